// The rules every backend shares, written once: a backend translates the platform's events into the
// calls below and draws; what the form does with an event is decided here. How a backend uses it:
//
//   - Its TForm::Peer holds a ui::FormEvents made with the form. The window's events go to it:
//     MouseDown(button) for each press on the form's free area, MouseUp(button, shift, x, y) for each
//     release that follows (also outside the client area, with coordinates relative to it),
//     CaptureLost() when the platform takes the pointer away, Paint(device) inside the platform's
//     paint, Resized(), and ControlClicked(control) for a control's click. Nothing reaches a handler
//     before Loaded(), which TForm::Loaded calls last.
//   - TForm::Loaded takes the controls Tab visits from ui::TabOrder (the first of them has the focus
//     at start).
//   - Its boxes: the backend makes ui::ShowBox, which shows one modal box as a BoxRequest asks and
//     returns when it is closed; ui::MessageBox and ui::ShowException (Dialogs.h) are written here
//     on top of it, and every box passes through ui::ModalBox (box opened, box closed); when a box
//     closes over another, ui::KeepFormsBlocked, which the backend makes, keeps the forms blocked.
//     Where even the exception box cannot be made (memory exhausted), ui::ShowBoxOutOfMemory, which
//     the backend makes, is the last resort; the way from a platform's event to a handler and back
//     allocates nothing and lets no exception out.
//   - Its form's peer owns the native window and destroys it (the peer goes after the controls,
//     also when the form's constructor throws); a handler may delete its own form or timer, and the
//     backend touches neither after a call that may have run one.
//   - Its application: TApplication's constructor, Initialize and RunMessageLoop; Run (show the main
//     form, run the loop) and the teardown (every form deleted with the application, the last
//     created first) are here.
//   - Its timers call TTimer::Tick only once the input that waited when the period came has been
//     handled, as Windows hands out a timer's message only when no other message waits: of several
//     clicks queued behind a long handler, the last one's column is played, once.
//   - Its test hooks (TestHooks.h, a library of their own) find the open boxes and count the paints
//     themselves, from outside the backend; QueueClickForm leaves a click waiting in the platform's
//     queue.
#ifndef BACKEND_H
#define BACKEND_H

#include "Lifeline.h"
#include "TCanvas.h"
#include "TForm.h"
#include "TTypes.h"

#include <string>
#include <vector>

namespace ui {

// The form's events, as every platform delivers them.
class FormEvents {
public:
    explicit FormEvents(TForm &owner) : form(owner) {}
    FormEvents(const FormEvents &) = delete;
    FormEvents &operator=(const FormEvents &) = delete;

    // The form is wholly made: events reach its handlers from now on. Before, they are dropped.
    void Loaded() { loaded = true; }
    // The form is being taken apart: events are dropped again.
    void Unloaded() { loaded = false; }
    bool IsLoaded() const { return loaded; }

    // A button went down on the form's free area.
    void MouseDown(TMouseButton button);
    // A button came up after a press on the form, wherever the pointer is by then; x and y are
    // relative to the client area. A left press on the form whose release is inside the client area
    // is a click: OnClick runs, then OnMouseUp. Any other release gives OnMouseUp alone.
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // The platform took the pointer from the form between a press and its release: no click.
    void CaptureLost() { leftpressed = false; }

    // Inside the platform's paint, with what the canvas draws on: OnPaint with the canvas ready.
    void Paint(TCanvas::Device &device);
    void Resized();
    // A control of the form was clicked (with the mouse or the keyboard).
    void ControlClicked(TControl &control);

private:
    TForm &form;
    bool loaded = false;      // events reach the form only once all of it is made
    bool leftpressed = false; // the left button went down on the form and has not come up
    Lifeline lifeline;        // a handler may delete its own form, and these events with it
};

// The controls Tab visits, in their tab order (the resource's order where two share one); the
// first of them has the focus when the form starts.
std::vector<TControl *> TabOrder(const TForm &form);

// One modal box, as the backend shows it.
struct BoxRequest {
    TForm *owner = nullptr;  // the form it stays modal over, or null
    bool overactive = false; // with no owner, modal over the window in use where the platform can
    std::string text;
    std::string caption;
    bool cancel = false;     // OK and Cancel, OK the default; else OK alone
    bool stopicon = false;   // the stop (error) icon; else no icon
};
// Made by the backend: shows the box and returns when it is closed.
void ShowBox(const BoxRequest &request);

// The boxes open now, counted as they open and close: one of these lives for the length of each
// box.
class ModalBox {
public:
    ModalBox();
    ~ModalBox();
    ModalBox(const ModalBox &) = delete;
    ModalBox &operator=(const ModalBox &) = delete;
};

// For TTimer::RemainingTime: the milliseconds from now until the next tick of a timer whose ticks
// come one period apart from due, on the backend's clock. Ticks that came late do not move the
// rhythm: due is moved on by whole periods until it is no longer past.
template <class Milliseconds> int UntilNextTick(Milliseconds &due, Milliseconds now, int interval)
{
    while (due < now)
        due += interval;
    return static_cast<int>(due - now);
}

// Shows the exception being handled (inside a catch) in the exception box; where that box cannot be
// made, ShowBoxOutOfMemory. Never throws.
void ShowExceptionBeingHandled() noexcept;

// Made by the backend: the last resort when the exception box cannot be made, a box with the fixed
// text "Out of memory.", the application's title and the stop icon, shown without allocating where
// the platform can (Win32); elsewhere as near as the platform comes, down to a line on the standard
// error. Never throws.
void ShowBoxOutOfMemory() noexcept;

// Made by the backend: takes the forms' input away again when a box has closed while another is
// still open, where the platform's own box gives its owner the input back as it ends. The forms
// take no input from the first box's opening until the outermost one closes.
void KeepFormsBlocked();

}

#endif
