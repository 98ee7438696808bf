// The driver interface: every entry point a backend provides to the form layer, and the calls by
// which it reports the platform's events back. A backend (ui/qt, ui/win32, ui/web) defines the five
// native types and every function of ui::driver below, and calls the functions of ui::events; it
// keeps no rule of its own. What an event means (boxes, presses and releases, ticks, tab order,
// lifetimes) is decided by the layer, once, for every backend.
//
// To write a fourth backend: make ui/NAME with a CMakeLists.txt that defines tamlo_ui_NAME (linking
// tamlo_ui_core), implement what this header declares in ui::driver, translate the platform's
// events into the ui::events calls, and add NAME to TAMLO_UI_BACKENDS. The test hooks
// (TestHooks.h) are a library of their own beside it; their shared part is in ui/TestHooks.cpp.
//
// The rules a driver keeps:
//   - Names: the layer gives every form, control, timer and box a Handle, which the driver keeps
//     with the native object and names the object by in every event. An event for an object that
//     has gone is dropped by the layer, so a driver never holds a pointer to the layer's objects.
//   - Re-entrancy: every ui::events call may run handlers, which may open boxes (nested loops),
//     delete the form or timer the event was for, or end the program's loop. After such a call a
//     driver touches nothing of the native object that may have gone with it.
//   - Errors: Make* throw std::runtime_error when the platform cannot make the object; nothing else
//     here throws, except where memory runs out.
//   - Null: Destroy*, CloseBox and the other calls that take an object take null, and then do
//     nothing (return false, 0 or an empty text where they answer); MakeControl on a null window
//     throws std::runtime_error.
//   - When events come: ShowWindow, SetClientSize and RepaintWindow may report Resized and Paint
//     before they return (Qt, Win32) or later, from Process (the web); the layer expects either.
//     RepaintControl and RepaintWindow may let the platform show the picture (the web yields to the
//     browser for it) but report no input meanwhile. Every other event comes from Process alone, or
//     from a loop a box runs itself (ShowBox, ShowOutOfMemoryBox).
//   - Input: the platform's own rules (its modal windows, its mouse grab, its focus restore) may
//     repeat the layer's, but a driver decides none of them itself: it takes input away where
//     EnableInput and EnableBox say, reports every press, release and key below as it comes, and
//     leaves the rest to the layer.
//   - Assistive technology: what the platform's accessibility interface (AT-SPI, MSAA, the page's
//     accessibility tree) shows of a window is the driver's translation of what the layer says:
//     each control's role (by its kind), name (SetAccessibleName, else its text) and state
//     (checked, read-only); a columns control as a group of its columns; the announcements; each
//     box as an alert with its caption and text. A client that asks for what has gone (a column
//     past the last, an object whose control was destroyed) gets the platform's error, never a
//     crash.
#ifndef UI_DRIVER_H
#define UI_DRIVER_H

#include "TTypes.h"

#include <string>
#include <vector>

namespace ui {

// The layer's number for a form, control, timer or box: made with the object, never used again.
using Handle = long;

namespace driver {

// The native objects, each defined by the backend.
struct Window;  // a form's top-level window
struct Control; // a control on a form's window
struct Timer;   // a repeating platform timer
struct Box;     // a modal message box
struct Surface; // what one paint draws on

// ---- The platform and its loop ----

// Sets the platform up before the first window (argv[0] is the program's file; nothing else of the
// arguments is read), and takes it down after the last window has gone.
void Start(int argc, char *argv[]);
void Stop();
// Ties the running windows to the desktop entry named id, where the platform has such entries.
void SetDesktopEntry(const std::string &id);
// The running program's file, from which the application's title is made.
std::string ProgramFile();
// Handles the platform events that wait now, each translated into a ui::events call. With
// waitmilliseconds above 0, and none waiting, it first waits up to that long for one; below 0, for
// as long as it takes. Returns whether it handled any (input the platform has not yet handed out
// counts as waiting).
bool Process(int waitmilliseconds);
// A steady clock in milliseconds.
long long Now();

// ---- Windows ----

struct WindowSpec {
    Handle handle = 0;
    std::string caption;
    TColor color = clWhite;
    std::string face;     // the designed font face
    int fontheight = -11; // negative: the characters' height without the leading, in pixels
    std::string charset;  // "DEFAULT_CHARSET" and the like
    // Where the platform cannot draw the designed face as designed (not installed, or a scaled
    // screen, which a bitmap face cannot follow), this face of this height keeps every caption
    // inside its designed width.
    std::string fallbackface;
    int fallbackheight = -10;
    TRect outer{};        // the designed place and outer size on the screen
    int clientwidth = 0;  // the client area inside the designed frame, for a platform that
    int clientheight = 0; // does not know its frame until the window is shown
};
// A hidden top-level window, sending no event before ShowWindow. Its face is spec.face where the
// platform draws it as designed, else spec.fallbackface: the layer chooses both.
Window *MakeWindow(const WindowSpec &spec);
// Destroys the window with every control still on it. May be called from inside one of the
// window's own events: the native window then goes once that event is over.
void DestroyWindow(Window *window);
void ShowWindow(Window *window, bool shown);
bool WindowShown(const Window *window);
// The window whose close ends the program. Where the platform closes the program other than through
// a window (a task-bar button of its own), it reports that as events::CloseAsked(applicationclose).
void SetMainWindow(Window *window);
std::string WindowCaption(const Window *window);
int ClientWidth(const Window *window);
int ClientHeight(const Window *window);
void SetClientSize(Window *window, int width, int height);
// The outer frame on the screen, as far as the platform reports it.
TRect WindowBounds(const Window *window);
// Paints the whole window now: events::Paint has run for it when this returns.
void RepaintWindow(Window *window);
// Whether the window and its controls take the mouse and the keyboard. Blocked, they take neither.
void EnableInput(Window *window, bool enabled);
bool InputEnabled(const Window *window);
// The controls Tab visits, in order; the others are skipped. Called once, with every control made.
void SetTabOrder(Window *window, const std::vector<Control *> &order);

// ---- Controls ----

// columns: a row of columns the form draws itself (a board), which the keyboard and assistive
// technology choose from (SetColumns below).
enum class ControlKind { label, edit, button, checkbox, radio, columns };
struct ControlSpec {
    Handle handle = 0;
    ControlKind kind = ControlKind::label;
    std::string name;
    std::string text;      // the caption, or an edit box's text
    TRect bounds{};        // in the window's client area
    bool readonly = false; // an edit box the user cannot change
    bool checked = false;  // a check box or radio button
};
// A control on the window, shown, in the window's font. A label takes the presses made on it.
// The layer keeps the radio buttons' group (SetChecked on each); a platform's own grouping may check
// and uncheck along with it, but must not refuse what the layer sets.
Control *MakeControl(Window *window, const ControlSpec &spec);
void DestroyControl(Control *control);
std::string ControlText(const Control *control);
// The new text shows at the platform's next paint of the control, or at once with RepaintControl.
void SetControlText(Control *control, const std::string &text);
bool Checked(const Control *control);
void SetChecked(Control *control, bool checked);
// Whether Tab stops at the control (one of SetTabOrder's).
void SetTabStop(Control *control, bool stop);
// Whether the control has the keyboard now: not while a box, another window or another program has
// it.
bool Focused(const Control *control);
// Gives the control the keyboard focus as Tab gives it: an edit box's whole text is selected when
// the focus arrives, so that the first key typed replaces it. On a window not shown yet, the focus
// arrives when it is shown. The layer chooses the first focus and gives it back after the boxes; a
// driver gives no focus of its own, except that where the platform leaves the focus on a window
// itself when it comes back to the front (Alt+Tab, the task bar), the driver gives it back to the
// control that had it when the window was left.
void SetFocus(Control *control);
TRect ControlBounds(const Control *control);
// Paints the control now, as the platform shows it.
void RepaintControl(Control *control);
// What assistive technology calls the control, where its text does not say it (an edit box, named
// by the caption of its label); label, when not null, is that label, for a platform that relates
// the two. Called once for each such control, with every control made.
void SetAccessibleName(Control *control, const std::string &name, Control *label);

// ---- The columns control ----

// A columns control draws nothing (the form draws the columns on its own canvas), and the mouse
// goes through it: a press or release over it is the form's, reported on the form or on the
// control alike (the layer counts it as the form's). It takes the
// keyboard focus as other controls do, and its keys are reported (events::Reported). To assistive
// technology it is a group named by its text, with one child per column: a push button named by
// the column's name, at the column's bounds, whose default action (press) is reported as
// events::ColumnActivated. Focused is true while the control or one of its columns has the focus.
struct Column {
    TRect bounds; // in the window's client area
    std::string name;
};
// The columns now, the first leftmost (none: a group without children). Assistive technology is
// told of each column that came, went, or changed its name, and of nothing else.
void SetColumns(Control *control, const std::vector<Column> &columns);
// The column the keys have chosen (-1: none): while the control has the focus, assistive technology
// is told that this column has it.
void SetChosenColumn(Control *control, int column);
// Tells assistive technology the text once, now, as news of the control (a move made): politely,
// after what is being read, not interrupting it.
void Announce(Control *control, const std::string &text);

// ---- Boxes ----

struct BoxSpec {
    Handle handle = 0;
    Window *owner = nullptr; // the form it is modal over; null: over the window in use, if any
    std::string text;
    std::string caption;
    bool cancel = false;   // OK and Cancel, OK the default; else OK alone
    bool stopicon = false; // the stop (error) icon; else no icon
    // The innermost box open when this one opens, or null: the box stays above it (and so above
    // every window and box under it) whatever a window manager does, as an owned window stays above
    // its owner.
    Box *above = nullptr;
};
// A box, not shown yet.
Box *MakeBox(const BoxSpec &spec);
// Shows the box, modal, with the keyboard (its OK button focused); assistive technology is told it
// as an alert, named by its caption, its text said. Where the platform can, it returns at once and the answer comes later
// through events::BoxAnswered; where the platform's box runs a loop of its own (Win32), it returns
// once the box has been answered, having called events::BoxAnswered, and events::LoopIdle whenever
// that loop ran dry.
void ShowBox(Box *box);
// Takes the box down, answered or not (its owner may be going), and frees it. The layer then gives
// the keyboard (RaiseBox, SetFocus); where the platform gives it somewhere first, the layer's call
// overrules it.
void CloseBox(Box *box);
// As EnableInput, for a box, shown or not yet; a blocked box stays on the screen.
void EnableBox(Box *box, bool enabled);
// Brings the box above its owner and gives it the keyboard: the layer raises the innermost box
// whenever the one above it closes, and no other box holds the keyboard meanwhile.
void RaiseBox(Box *box);
// The last resort when even the exception box cannot be made: a box with the text "Out of
// memory.", the application's title (made at Start, while there was memory) and the stop icon,
// made without allocating where the platform can; where even showing it needs memory (Qt), it shows
// as soon as it can, and the standard error has the line meanwhile. As ShowBox: it returns at once where the platform can, and the layer's loop
// runs until events::BoxAnswered(lastresortbox, ...) comes; where the platform's box runs a loop of
// its own, it returns once the box is closed, having reported the answer (and LoopIdle whenever
// that loop ran dry).
void ShowOutOfMemoryBox() noexcept;

// ---- Timers ----

// A stopped timer.
Timer *MakeTimer(Handle handle);
void DestroyTimer(Timer *timer);
// Starts the timer's period afresh: events::TimerDue every milliseconds (above 0) from now. No
// TimerDue of the period before arrives after StartTimer or StopTimer returns, even one the
// platform had queued already.
void StartTimer(Timer *timer, int milliseconds);
void StopTimer(Timer *timer);

// ---- Drawing, inside events::Paint only ----

// Fills the rectangle (left, top inside; right, bottom outside; never empty) with the colour.
void Fill(Surface &surface, TColor color, const TRect &rect);
// Draws the keyboard focus's rectangle around the rectangle's inside, as the platform draws one on
// a control that has the focus (a dotted frame on Windows).
void DrawFocusRect(Surface &surface, const TRect &rect);

} // namespace driver

// What a driver reports: each call translates one platform event. None of them throws: what a
// handler lets escape is shown in the exception box, and the loop goes on.
namespace events {

// The box of last resort's name in BoxAnswered; no other object has it.
constexpr Handle lastresortbox = -1;
// The program's close asked other than through a window's (CloseAsked): the main form's close.
constexpr Handle applicationclose = 0;

// A mouse button went down on the form's free area (target: the form) or on a control (target:
// the control).
void Pressed(Handle target, TMouseButton button) noexcept;
// A button came up on the form's window, or on a control's; x and y relative to the form's client
// area (negative left of or above it). Also outside the window, where the platform keeps sending
// the pointer to the window a button went down on.
void Released(Handle target, TMouseButton button, TShiftState shift, int x, int y) noexcept;
// The platform took the pointer from the form between a press and its release (a modal window
// opened over it, another window or the window manager grabbed it, the window went): reported
// whenever the platform says so.
void CaptureLost(Handle form) noexcept;
// A control was clicked: with the mouse, or with Space. A radio button or check box has changed
// state already.
void Clicked(Handle control) noexcept;
// Keys the layer gives a meaning to, pressed on the focused control. Which key is reported on which
// kind of control is the layer's choice, Reported below: the driver reports exactly those and
// suppresses the platform's own handling of them; every other key keeps the platform's meaning
// (Space on a button, a check box or a radio button clicks it, and is reported as Clicked).
// The digits are those of the main keyboard and of the keypad alike.
enum class Key {
    enter,
    up,
    down,
    left,
    right,
    home,
    end,
    space,
    digit1,
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9
};
constexpr bool IsArrow(Key key)
{
    return key == Key::up || key == Key::down || key == Key::left || key == Key::right;
}
constexpr bool Reported(driver::ControlKind kind, Key key)
{
    switch (kind) {
    case driver::ControlKind::button:
        return key == Key::enter; // Enter presses a button as Space does
    case driver::ControlKind::radio:
        return IsArrow(key); // the arrows move through the group
    case driver::ControlKind::columns:
        // Left, Right, Home, End and the digits choose a column; Enter and Space play it.
        return key != Key::up && key != Key::down;
    case driver::ControlKind::label:
    case driver::ControlKind::edit:
    case driver::ControlKind::checkbox:
        break;
    }
    return false;
}
void KeyPressed(Handle control, Key key) noexcept;
// The keyboard focus came to a columns control or left it (reported for that kind alone; the layer
// asks Focused which).
void FocusChanged(Handle control) noexcept;
// An assistive client asked a column of a columns control for its default action (press), by its
// place among SetColumns's; one that is no longer there is ignored.
void ColumnActivated(Handle control, int column) noexcept;
// Inside the platform's paint of the form's window, with what it draws on.
void Paint(Handle form, driver::Surface &surface) noexcept;
void Resized(Handle form) noexcept;
// The user asked to close the form's window (its close button, Alt+F4), or the program
// (applicationclose: a task-bar button of the program's own): the window stays as it is until the
// layer decides.
void CloseAsked(Handle form) noexcept;
void TimerDue(Handle timer) noexcept;
void BoxAnswered(Handle box, bool ok) noexcept;
// A loop the platform runs itself (a native box's) has handled what waited and is about to wait.
void LoopIdle() noexcept;

} // namespace events

} // namespace ui

#endif
