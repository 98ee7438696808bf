// What the tests of the layer's rules do with the headless platform: queue any platform event in
// any order, move the clock, and read what the driver was told. The program never has this.
#ifndef UI_HEADLESS_HEADLESS_H
#define UI_HEADLESS_HEADLESS_H

#include "Driver.h"
#include "TTypes.h"

#include <functional>
#include <string>
#include <vector>

class TControl;
class TForm;

namespace ui::headless {

// ---- Platform events, reported in the order queued at the next Process ----

void QueuePress(Handle target, TMouseButton button);
void QueueRelease(Handle target, TMouseButton button, int x, int y);
void QueueCaptureLost(Handle form);
void QueueClicked(Handle control);
void QueueKey(Handle control, events::Key key);
void QueueClose(Handle form); // events::applicationclose for the program's own close
void QueueTimerDue(Handle timer);
void QueueAnswer(Handle box, bool ok);
// An assistive client's press of a columns control's column.
void QueueColumnActivated(Handle control, int column);
// Any event of the driver interface.
void QueueEvent(std::function<void()> event);
// How many events wait in the queue.
int Queued();

// ---- The clock ----

// Moves the clock on by milliseconds: every timer due by then is reported at the next Process.
void Advance(int milliseconds);

// ---- What the driver was told ----

// The box on top of the screen, and the box that has the keyboard (null when none).
driver::Box *TopBox();
driver::Box *KeyboardBox();
// Whether the box takes input, as the layer set it.
bool TakesInput(const driver::Box *box);
// The box a box was opened above (BoxSpec::above).
driver::Box *Above(const driver::Box *box);
// The box the layer knows by that handle, or null.
driver::Box *BoxNamed(Handle box);
// Whether an edit box's whole text is selected, as the focus Tab gives selects it.
bool Selected(const TControl &control);
// How many timers the platform runs now.
int RunningTimers();
// Whether the form's window is the one whose close ends the program.
bool IsMainWindow(const TForm &form);

// What assistive technology was told of a control: its name where its text does not say it, and
// the label that gives it (null: none); a columns control's columns, its chosen column, and every
// announcement, the first first.
std::string AccessibleName(const TControl &control);
const driver::Control *LabelOf(const TControl &control);
const std::vector<driver::Column> &AccessibleColumns(const TControl &control);
int AccessibleChosenColumn(const TControl &control);
const std::vector<std::string> &Announcements(const TControl &control);
// How many times the control's text was set.
long TextSets(const TControl &control);
// The colour of the frame DrawFocusRect draws.
TColor FocusFrameColour();

// ---- How the driver reports ----

// Whether ShowWindow and SetClientSize report Resized and Paint before they return (as Qt and Win32
// do) or at the next Process (as the web does, and by default here).
void ReportAtOnce(bool atonce);

}

#endif
