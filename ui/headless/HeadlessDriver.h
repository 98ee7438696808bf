// The headless driver's objects, shared by its files and its test hooks: windows, controls, boxes
// and timers held in memory, a clock that moves only when the program waits or a test moves it,
// and a queue of platform events that tests fill in any order. It keeps no rule: every event a
// test queues is reported to the layer as it is, whatever the layer has blocked, so that every rule
// a test meets here is the layer's own.
#ifndef UI_HEADLESS_HEADLESSDRIVER_H
#define UI_HEADLESS_HEADLESSDRIVER_H

#include "Driver.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::driver {

struct Control {
    Window *window = nullptr;
    ControlSpec spec;
    std::string text;
    bool checked = false;
    bool tabstop = true;
    bool selected = false; // an edit box's whole text is selected
    long repaints = 0;
    long textsets = 0; // SetControlText's calls: each one a change assistive technology hears of
    // What assistive technology is told.
    std::string accessiblename;
    Control *label = nullptr;
    std::vector<Column> columns; // a columns control's
    int chosen = -1;
    std::vector<std::string> announcements;
};

struct Window {
    WindowSpec spec;
    bool shown = false;
    bool input = true;
    bool main = false;
    int width = 0; // the client area
    int height = 0;
    std::vector<TColor> pixels;      // the client area as the screen shows it, row by row
    std::vector<Control *> controls; // in the order they were made
    std::vector<Control *> taborder;
    Control *focus = nullptr; // the control that has the focus while the window has the keyboard
    long paints = 0;
};

struct Timer {
    Handle handle = 0;
    int period = 0; // 0: stopped
    long long due = 0;
};

struct Box {
    BoxSpec spec;
    bool shown = false;
    bool input = true;
};

struct Surface {
    Window *window = nullptr;
};

}

namespace ui::headless {

// Every object alive now, in the order made.
std::vector<driver::Window *> &Windows();
std::vector<driver::Box *> &Boxes(); // bottom to top on the screen
std::vector<driver::Timer *> &Timers();

// What has the keyboard: a window (and its focus control), or a box, or nothing. No box or window
// takes it back by itself when a box closes: the layer gives it.
extern driver::Window *active;
extern driver::Box *keyboardbox;
// Gives the window the keyboard and the control the focus.
void Activate(driver::Control &control);
// After the keyboard moved: reports events::FocusChanged for the columns control that had the focus
// and for the one that has it now, as the platforms report focus in and out.
void NoteFocus();
// The control is going: it has the focus no more, and no event names it.
void ForgetFocus(const driver::Control *control);

// Queues a platform event, reported at the next Process.
void Queue(std::function<void()> event);
// The clock, in milliseconds.
extern long long now;

// Draws the control's stand-in on its window's picture: its bounds filled with a colour that stands
// for its text and state, so that a change of either shows as changed pixels. A columns control has
// none: it draws nothing.
void DrawControl(driver::Control &control);

// The colour of the focus rectangle's frame (DrawFocusRect).
constexpr TColor focusframe = RGBColor(0, 128, 0);

}

#endif
