// The layer's own state, shared by its files and its test hooks (not by programs): the objects by
// handle, the message loop with the ticks it owes, and the stack of open boxes.
#ifndef UI_LAYER_H
#define UI_LAYER_H

#include "Driver.h"

#include <cstddef>

#include <string>
#include <vector>

class TControl;
class TForm;
class TRadioButton;
class TTimer;

namespace ui {

// ---- The objects by handle ----

// A handle no object has had.
Handle NewHandle();
// The objects alive now, by handle: each registers as it is made and goes as it goes. Finding
// allocates nothing; an object that has gone is not found.
void Register(Handle handle, TForm *form);
void Register(Handle handle, TControl *control);
void Register(Handle handle, TTimer *timer);
void Unregister(Handle handle) noexcept;
TForm *FormNamed(Handle handle);
TControl *ControlNamed(Handle handle);
TTimer *TimerNamed(Handle handle);

// The forms alive now, the first made first.
const std::vector<TForm *> &Forms();

// The application's main form, whose close ends the loop; null when there is none.
TForm *MainForm();
void SetMainForm(TForm *form);

// ---- The controls' order ----

// The controls Tab visits, in their tab order (the resource's order where two share one).
std::vector<TControl *> TabOrder(const TForm &form);
// The form's radio buttons in the order the arrow keys go through them: those outside the tab
// order first, then by tab order, each in the resource's order among equals.
std::vector<TRadioButton *> RadioGroup(const TForm &form);
// Tab stops at every control of the tab order but the radio buttons that are not checked.
void UpdateTabStops(const TForm &form);

// ---- The loop ----

namespace loop {

// One turn of the message loop: the platform's events that wait, or else one tick that is owed,
// or else a wait for an event (up to waitmilliseconds, for ever when negative).
void Turn(int waitmilliseconds);
// The main form was closed: the program's loop ends. A new Run starts with Resume.
void Quit();
void Resume();
bool Quitting();

// The ticks owed: a timer's period came, and its tick waits for the input that waited then. At
// most one a timer; every timer has its place already, so owing allocates nothing.
void Make(TTimer &timer); // a timer's place, made with it
void Unmake(TTimer &timer) noexcept;
void Owe(TTimer &timer) noexcept;
void Drop(TTimer &timer) noexcept; // its owed tick never runs
// Runs the oldest owed tick; false when none is owed.
bool PayOne();

}

// ---- The boxes ----

namespace modal {

// Whether any box is open, the box of last resort included: the forms take no input, and no box
// but the innermost.
bool Any();
// Shows one box and runs the loop until it is answered.
void Show(TForm *owner, const std::string &text, const std::string &caption, bool cancel,
          bool stopicon);
// Shows the box of last resort and runs the loop until it is answered; one at a time (while it is
// open, another failure shows nothing more).
void ShowLastResort() noexcept;
// The form is going: its boxes are taken down and their loops end.
void FormGoing(const TForm &form) noexcept;
// A box's answer.
void Answered(Handle box, bool ok);

}

}

#endif
