// What tests need of the platform and nothing else: a test application, the open modal boxes read
// and closed through the real modal loop, what a form shows on the screen, and user input sent
// through the platform's own event path. Programs never use this.
#ifndef TESTHOOKS_H
#define TESTHOOKS_H

#include "TForm.h"
#include "TTypes.h"

#include <string>
#include <vector>

namespace ui::testhooks {

// The platform made ready for tests that show real forms without a user's desktop: on Qt, the
// offscreen platform unless the caller chose one, logical pixels pinned to device pixels and a
// private runtime directory. Make one first in a test program's main, before anything lists or
// runs tests, and keep it for the program's life.
class TestApplication {
public:
    TestApplication(int argc, char *argv[]);
    ~TestApplication();
    TestApplication(const TestApplication &) = delete;
    TestApplication &operator=(const TestApplication &) = delete;
    struct Peer;

private:
    Peer *peer;
};

// A modal box as it shows on the screen.
struct Box {
    long serial = 0; // a number no other box of this run has had
    std::string text;
    std::string caption;
    bool ok = false;         // it has an OK button
    bool cancel = false;     // it has a Cancel button
    bool okdefault = false;  // OK is the default button
    bool stopicon = false;   // it shows the stop (error) icon
    bool anyicon = false;    // it shows an icon of any kind
    bool shown = false;      // it is on the screen, painted at least once
    bool takesinput = false; // the platform lets the user's mouse and keyboard reach it
};

// The modal boxes open now, the innermost last.
std::vector<Box> OpenBoxes();
// Closes the innermost open box with OK, as Enter on it would; false when none is open.
bool CloseInnermostBox();
// Clicks the OK button of the open box of that serial as a user would, through the platform's own
// routing of input: a box that takes no input now is not closed. False when no such box is open.
bool ClickOk(long serial);
// Whether the form takes the user's input now, as the platform decides it: not while a box holds it.
bool TakesInput(const TForm &form);

// The form's client area as the screen shows it now, read back without painting it again.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<TColor> pixels; // row by row from the top left
    TColor At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
Picture ScreenPicture(const TForm &form);

// How many forms' windows exist now, shown or hidden (the boxes are not counted).
int FormWindowCount();

#ifdef _WIN32
// The title of the task-bar button the form's program has while the form shows: the caption of the
// window that owns that button. (Elsewhere the desktop gives each window a button of its own.)
std::string TaskBarTitle(const TForm &form);
#endif

// How many times the platform has painted the form.
long PaintCount(const TForm &form);

// Runs the message loop for about the given time, or until nothing is pending when 0.
void ProcessEvents(int milliseconds);

// Presses and releases a mouse button at a point of the form's client area, or of a control, through
// the platform's event path.
void ClickForm(TForm &form, TMouseButton button, int x, int y);
void ClickControl(TControl &control);
// Presses a mouse button at one point of the form's client area and releases it at another (which
// may be outside the window), as the platform routes a user's: a press where a control lies goes to
// the control, and the release to whatever took the press.
void PressAndRelease(TForm &form, TMouseButton button, int pressx, int pressy, int releasex,
                     int releasey);
// Queues a press and release of a button at a point of the form's client area where the platform
// keeps its input, and returns at once, without running the loop: they wait there as a user's
// clicks wait behind a long handler.
void QueueClickForm(TForm &form, TMouseButton button, int x, int y);

enum class Key {
    tab,
    backtab,
    enter,
    space,
    up,
    down,
    left,
    right,
    home,
    end,
    digit1, // the main keyboard's digits 1 to 9
    digit2,
    digit3,
    digit4,
    digit5,
    digit6,
    digit7,
    digit8,
    digit9
};
// Presses and releases a key on the control that has the focus.
void PressKey(TForm &form, Key key);
// The control that has the keyboard focus, or null.
TControl *FocusedControl(const TForm &form);

}

#endif
