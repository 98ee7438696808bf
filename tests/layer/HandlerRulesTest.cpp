// A handler held while it runs, whatever the C++ library does with a moved-from handler: the slot
// is empty meanwhile, so that the handler is never run inside itself through it, and holds it again
// after, unless the handler set another. The handler type here keeps its target when moved from, as
// libc++'s std::function does with a small one.
#include "Dispatch.h"
#include "Lifeline.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>

namespace {

class CopyOnMove {
public:
    CopyOnMove() = default;
    explicit CopyOnMove(std::function<void()> call) : target(std::move(call)) {}
    CopyOnMove(const CopyOnMove &) = default;
    CopyOnMove &operator=(const CopyOnMove &) = default;
    // A move that leaves the source as it was.
    CopyOnMove(CopyOnMove &&other) noexcept : target(other.target) {}
    CopyOnMove &operator=(CopyOnMove &&other) noexcept
    {
        target = other.target;
        return *this;
    }
    CopyOnMove &operator=(std::nullptr_t) noexcept
    {
        target = nullptr;
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(target); }
    void operator()() const { target(); }

private:
    std::function<void()> target;
};

TEST(HeldHandler, SlotIsEmptyWhileItsHandlerRunsAndHoldsItAgainAfter)
{
    ui::Lifeline line;
    CopyOnMove slot;
    bool emptyinside = false;
    slot = CopyOnMove([&] { emptyinside = !slot; });
    ui::DispatchHeld(slot, line);
    EXPECT_TRUE(emptyinside) << "the slot still held its handler while the handler ran";
    EXPECT_TRUE(static_cast<bool>(slot)) << "the slot did not get its handler back";
}

TEST(HeldHandler, IsNotRunInsideItselfThroughItsOwnSlot)
{
    ui::Lifeline line;
    CopyOnMove slot;
    int calls = 0;
    slot = CopyOnMove([&] {
        if (++calls < 4)
            ui::DispatchHeld(slot, line);
    });
    ui::DispatchHeld(slot, line);
    EXPECT_EQ(calls, 1) << "the handler ran inside itself";
}

TEST(HeldHandler, AHandlerThatSetsAnotherKeepsTheOther)
{
    ui::Lifeline line;
    CopyOnMove slot;
    int first = 0, second = 0;
    slot = CopyOnMove([&] {
        ++first;
        slot = CopyOnMove([&] { ++second; });
    });
    ui::DispatchHeld(slot, line);
    ui::DispatchHeld(slot, line);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}
