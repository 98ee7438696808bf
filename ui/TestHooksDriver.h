// What a backend's test hooks provide to the hooks' shared part (TestHooks.cpp), besides the
// functions of TestHooks.h that only the platform can do (the test application, the screen, input,
// paints, windows): a box's state on the screen and the way a user closes it. Tests only.
#ifndef UI_TESTHOOKSDRIVER_H
#define UI_TESTHOOKSDRIVER_H

#include "Driver.h"

namespace ui::testhooks::driver {

// Whether the box is on the screen, painted at least once.
bool BoxShown(const ui::driver::Box *box);
// Closes the box with OK, as Enter on it does, through the platform's own event path.
void PressOk(ui::driver::Box *box);
// Whether the platform lets the user's input reach the box now.
bool BoxTakesInput(const ui::driver::Box *box);
// Clicks the box's OK button as a user would, through the platform's routing of input (which a
// blocked box does not let through).
void ClickOk(ui::driver::Box *box);
// Closes the box of last resort ("Out of memory."), open now, with OK, as Enter on it does.
void CloseLastResort();
// Has the platform hand the program's queue what it holds for it (the browser's events), so that
// a loop that runs what is pending sees it.
void LetPlatformDeliver();

}

#endif
