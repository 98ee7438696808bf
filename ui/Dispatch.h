// The one place through which every event handler is called. An exception escaping a handler is
// caught here, shown in the exception box, and the message loop goes on. Nothing on the way to the
// handler and back allocates, and nothing escapes: when the exception box cannot be made (memory
// exhausted), a box of fixed text says "Out of memory." instead.
#ifndef DISPATCH_H
#define DISPATCH_H

#include <memory>
#include <type_traits>
#include <utility>

namespace ui {

// A handler to call, by reference: made at the call from any callable (a lambda), never copied,
// allocating nothing. It lives no longer than the call it is made for.
class HandlerRef {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, HandlerRef>>>
    HandlerRef(F &&handler) noexcept
        : object(const_cast<void *>(static_cast<const void *>(std::addressof(handler)))),
          call(&Caller<std::remove_reference_t<F>>::Call)
    {
    }
    void operator()() const { call(object); }

private:
    template <class F> struct Caller {
        static void Call(void *handler) { (*static_cast<F *>(handler))(); }
    };
    void *object;
    void (*call)(void *);
};

void Dispatch(HandlerRef handler) noexcept;

// Calls the handler that slot holds, through Dispatch, holding it on the stack meanwhile: a handler
// that deletes the object slot belongs to (watched by owner) runs on to its end in an object that
// still exists. The slot is empty while its handler runs, and gets the handler back after, unless the
// handler set another or the object has gone. Moving a handler allocates nothing.
template <class Handler, class Lifeline, class... Args>
void DispatchHeld(Handler &slot, Lifeline &owner, Args... args) noexcept
{
    if (!slot)
        return;
    Handler held = std::move(slot);
    // A moved-from handler is only valid, not empty (libc++ keeps a small target in both).
    slot = nullptr;
    const typename Lifeline::Watch watch(owner);
    Dispatch([&held, &args...] { held(args...); });
    if (!watch.Ended() && !slot)
        slot = std::move(held);
}

}

#endif
