// The backend's one message loop: it takes the page's events one at a time and dispatches them, and
// while none is queued it suspends in one wait (ASYNCIFY) until the page queues one. The program's
// loop, the boxes' nested loops and the test hooks all run through RunOne, so there is only ever one
// C++ stack, and only this loop resumes it.
#include "Peers.h"

#include <emscripten.h>

#include <map>

namespace {

// An event as the page queued it (layer.js): kind, target handle, then the kind's own values.
struct Event {
    int kind;
    int target;
    int down;   // a press (1) or a release (0) on a form
    int button; // 0 left, 1 middle, 2 right; -1: the form lost the pointer
    int shift;
    int x;
    int y;
    int answer; // a box's: 1 OK, 2 Cancel
};

enum Kind { tick = 1, click = 2, mouse = 3, paint = 4, resize = 5, answer = 6 };

}

extern "C" {

// Takes the next event into event; 0 when none is queued.
EM_JS(int, tamlo_take, (Event * event), {
    const e = TamloLayer.take();
    if (!e)
        return 0;
    const at = event >> 2;
    HEAP32[at] = e.kind;
    HEAP32[at + 1] = e.target;
    HEAP32[at + 2] = e.down ? 1 : 0;
    HEAP32[at + 3] = e.button || 0;
    HEAP32[at + 4] = e.shift || 0;
    HEAP32[at + 5] = e.x || 0;
    HEAP32[at + 6] = e.y || 0;
    HEAP32[at + 7] = e.answer || 0;
    return 1;
});

// The loop's one suspension: until an event is queued, or milliseconds have passed (never when
// negative).
EM_ASYNC_JS(void, tamlo_wait, (int milliseconds), { await TamloLayer.wait(milliseconds); });

EM_ASYNC_JS(void, tamlo_frame, (), { await TamloLayer.frame(); });
}

TForm::Peer::~Peer() { web::Forget(handle); }

TControl::Peer::~Peer() { web::Forget(handle); }

TTimer::Peer::~Peer() { web::Forget(handle); }

namespace web {

namespace {

struct Records {
    std::map<int, TForm *> forms;
    std::map<int, TControl *> controls;
    std::map<int, TTimer *> timers;
    std::map<int, int> answers; // box -> its answer, once one came
};

Records &Known()
{
    static Records records;
    return records;
}

template <class T> T *Find(const std::map<int, T *> &records, int handle)
{
    const auto found = records.find(handle);
    return found == records.end() ? nullptr : found->second;
}

TMouseButton ButtonOf(int button)
{
    if (button == 1)
        return TMouseButton::mbMiddle;
    if (button == 2)
        return TMouseButton::mbRight;
    return TMouseButton::mbLeft;
}

void MouseEvent(TForm &form, const Event &event)
{
    ui::FormEvents &events = form.GetPeer()->events;
    if (event.button < 0)
        events.CaptureLost();
    else if (event.down)
        events.MouseDown(ButtonOf(event.button));
    else
        events.MouseUp(ButtonOf(event.button), static_cast<TShiftState>(event.shift), event.x,
                       event.y);
}

void DispatchEvent(const Event &event)
{
    Records &known = Known();
    switch (event.kind) {
    case tick:
        if (TTimer *timer = Find(known.timers, event.target))
            timer->Tick();
        break;
    case click:
        if (TControl *control = Find(known.controls, event.target))
            if (TForm *form = FormOf(control->GetPeer()->form))
                form->GetPeer()->events.ControlClicked(*control);
        break;
    case mouse:
        if (TForm *form = Find(known.forms, event.target))
            MouseEvent(*form, event);
        break;
    case paint:
        if (TForm *form = Find(known.forms, event.target))
            Paint(*form);
        break;
    case resize:
        if (TForm *form = Find(known.forms, event.target))
            form->GetPeer()->events.Resized();
        break;
    case answer:
        known.answers[event.target] = event.answer;
        break;
    default:
        break;
    }
}

bool TakeAndDispatch()
{
    Event event{};
    if (tamlo_take(&event) == 0)
        return false;
    DispatchEvent(event);
    return true;
}

} // namespace

TForm *FormOf(int handle) { return Find(Known().forms, handle); }

TControl *ControlOf(int handle) { return Find(Known().controls, handle); }

void Register(int handle, TForm *form) { Known().forms[handle] = form; }

void Register(int handle, TControl *control) { Known().controls[handle] = control; }

void Register(int handle, TTimer *timer) { Known().timers[handle] = timer; }

void Unregister(int handle)
{
    Records &known = Known();
    known.forms.erase(handle);
    known.controls.erase(handle);
    known.timers.erase(handle);
    known.answers.erase(handle);
}

void Forget(int handle)
{
    if (handle == 0)
        return;
    Unregister(handle);
    tamlo_destroy(handle);
}

bool RunOne(int milliseconds)
{
    if (TakeAndDispatch())
        return true;
    tamlo_wait(milliseconds);
    return TakeAndDispatch();
}

void RunUntil(const std::function<bool()> &done)
{
    while (!done())
        RunOne(-1);
}

void RunPending()
{
    tamlo_wait(0);
    while (TakeAndDispatch()) {
    }
}

void PresentFrame() { tamlo_frame(); }

int AnswerOf(int box)
{
    const auto found = Known().answers.find(box);
    return found == Known().answers.end() ? 0 : found->second;
}

}
