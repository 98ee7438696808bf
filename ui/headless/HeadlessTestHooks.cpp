// The test hooks on the headless platform: input as a user's reaches a program, reported to the
// layer at once (or queued, for QueueClickForm), with what the platform itself does to the controls
// (a click checks a radio button, Space toggles a check box, Tab moves the focus through the tab
// order); the screen read from the windows' pictures. Nothing is refused here: a blocked window or
// box is still reported every input, and the layer must drop it.
#include "Headless.h"
#include "HeadlessDriver.h"

#include "TForm.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"

#include <algorithm>

namespace ui::headless {

void CloseLastResortBox();
int QueuedCount();

namespace {

driver::Control *ControlAt(driver::Window &window, int x, int y)
{
    // The control made last is on top.
    for (auto control = window.controls.rbegin(); control != window.controls.rend(); ++control) {
        const TRect &at = (*control)->spec.bounds;
        if (x >= at.Left && x < at.Right && y >= at.Top && y < at.Bottom)
            return *control;
    }
    return nullptr;
}

// What the platform does when a control is clicked or Space pressed on it, before it reports the
// click: a check box toggles, a radio button is checked.
void PlatformClick(driver::Control &control)
{
    switch (control.spec.kind) {
    case driver::ControlKind::checkbox:
        control.checked = !control.checked;
        break;
    case driver::ControlKind::radio:
        control.checked = true;
        break;
    case driver::ControlKind::button:
        break;
    case driver::ControlKind::label:
    case driver::ControlKind::edit:
    case driver::ControlKind::columns:
        return;
    }
    events::Clicked(control.spec.handle);
}

// A press on a control gives it the focus, as the platforms do for all but labels and the
// columns control, which the mouse goes through.
void FocusOnPress(driver::Control &control)
{
    if (control.spec.kind == driver::ControlKind::label ||
        control.spec.kind == driver::ControlKind::columns)
        return;
    Activate(control);
    control.selected = false;
}

void MoveFocus(driver::Window &window, int step)
{
    std::vector<driver::Control *> stops;
    for (driver::Control *control : window.taborder)
        if (control->tabstop)
            stops.push_back(control);
    if (stops.empty())
        return;
    const auto at = std::find(stops.begin(), stops.end(), window.focus);
    const long count = static_cast<long>(stops.size());
    long next = at == stops.end() ? (step > 0 ? 0 : count - 1)
                                  : ((at - stops.begin()) + step + count) % count;
    driver::SetFocus(stops[static_cast<size_t>(next)]);
}

// Press and release of a button at one point and another, with the platform's click.
void PressReleaseNow(driver::Window &window, TMouseButton button, int pressx, int pressy,
                     int releasex, int releasey)
{
    driver::Control *pressed = ControlAt(window, pressx, pressy);
    const Handle target = pressed != nullptr ? pressed->spec.handle : window.spec.handle;
    const Handle windowhandle = window.spec.handle;
    if (pressed != nullptr && button == TMouseButton::mbLeft)
        FocusOnPress(*pressed);
    events::Pressed(target, button);
    events::Released(target, button, 0, releasex, releasey);
    if (pressed == nullptr || button != TMouseButton::mbLeft)
        return;
    // Released over the control it went down on: a click. The handlers may have taken it.
    for (driver::Window *still : Windows())
        if (still->spec.handle == windowhandle)
            for (driver::Control *control : still->controls)
                if (control->spec.handle == target) {
                    const TRect &at = control->spec.bounds;
                    if (releasex >= at.Left && releasex < at.Right && releasey >= at.Top &&
                        releasey < at.Bottom)
                        PlatformClick(*control);
                    return;
                }
}

} // namespace

void QueuePress(Handle target, TMouseButton button)
{
    Queue([=] { events::Pressed(target, button); });
}
void QueueRelease(Handle target, TMouseButton button, int x, int y)
{
    Queue([=] { events::Released(target, button, 0, x, y); });
}
void QueueCaptureLost(Handle form)
{
    Queue([=] { events::CaptureLost(form); });
}
void QueueClicked(Handle control)
{
    Queue([=] { events::Clicked(control); });
}
void QueueKey(Handle control, events::Key key)
{
    Queue([=] { events::KeyPressed(control, key); });
}
void QueueClose(Handle form)
{
    Queue([=] { events::CloseAsked(form); });
}
void QueueTimerDue(Handle timer)
{
    Queue([=] { events::TimerDue(timer); });
}
void QueueAnswer(Handle box, bool ok)
{
    Queue([=] { events::BoxAnswered(box, ok); });
}
void QueueEvent(std::function<void()> event) { Queue(std::move(event)); }
int Queued() { return QueuedCount(); }

void Advance(int milliseconds) { now += std::max(0, milliseconds); }

driver::Box *TopBox() { return Boxes().empty() ? nullptr : Boxes().back(); }
driver::Box *KeyboardBox() { return keyboardbox; }
bool TakesInput(const driver::Box *box) { return box != nullptr && box->input; }
driver::Box *Above(const driver::Box *box) { return box != nullptr ? box->spec.above : nullptr; }
driver::Box *BoxNamed(Handle handle)
{
    for (driver::Box *box : Boxes())
        if (box->spec.handle == handle)
            return box;
    return nullptr;
}
bool Selected(const TControl &control) { return control.Native()->selected; }
int RunningTimers()
{
    return static_cast<int>(std::count_if(Timers().begin(), Timers().end(),
                                          [](const driver::Timer *t) { return t->period > 0; }));
}
bool IsMainWindow(const TForm &form) { return form.NativeWindow()->main; }

}

namespace ui::testhooks::driver {

bool BoxShown(const ui::driver::Box *box) { return box != nullptr && box->shown; }

void PressOk(ui::driver::Box *box)
{
    if (box != nullptr)
        events::BoxAnswered(box->spec.handle, true);
}

bool BoxTakesInput(const ui::driver::Box *box) { return box != nullptr && box->input; }

void ClickOk(ui::driver::Box *box)
{
    // Reported whatever the layer set: the layer drops an answer from a box that takes no input.
    if (box != nullptr)
        events::BoxAnswered(box->spec.handle, true);
}

void CloseLastResort() { headless::CloseLastResortBox(); }

void LetPlatformDeliver() {}

}

namespace ui::testhooks {

struct TestApplication::Peer {};

TestApplication::TestApplication(int argc, char *argv[]) : peer(nullptr)
{
    ui::driver::Start(argc, argv);
}

TestApplication::~TestApplication() { ui::driver::Stop(); }

Picture ScreenPicture(const TForm &form)
{
    const ui::driver::Window *window = form.NativeWindow();
    Picture picture;
    if (!window->shown)
        return picture;
    picture.width = window->width;
    picture.height = window->height;
    picture.pixels = window->pixels;
    return picture;
}

int FormWindowCount() { return static_cast<int>(headless::Windows().size()); }

long PaintCount(const TForm &form) { return form.NativeWindow()->paints; }

void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    headless::PressReleaseNow(*form.NativeWindow(), button, x, y, x, y);
}

void ClickControl(TControl &control)
{
    const TRect at = control.Native()->spec.bounds;
    const int x = (at.Left + at.Right) / 2, y = (at.Top + at.Bottom) / 2;
    headless::PressReleaseNow(*control.Native()->window, TMouseButton::mbLeft, x, y, x, y);
}

void PressAndRelease(TForm &form, TMouseButton button, int pressx, int pressy, int releasex,
                     int releasey)
{
    headless::PressReleaseNow(*form.NativeWindow(), button, pressx, pressy, releasex, releasey);
    ProcessEvents(0);
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    const Handle window = form.Handle();
    headless::Queue([window, button, x, y] {
        for (ui::driver::Window *found : headless::Windows())
            if (found->spec.handle == window) {
                headless::PressReleaseNow(*found, button, x, y, x, y);
                return;
            }
    });
}

void PressKey(TForm &form, Key key)
{
    // To the form's focus control, whatever has the keyboard: the layer drops what a box blocks.
    ui::driver::Control *focused = form.NativeWindow()->focus;
    if (focused == nullptr) {
        if (key == Key::tab || key == Key::backtab)
            headless::MoveFocus(*form.NativeWindow(), key == Key::tab ? 1 : -1);
        return;
    }
    const auto report = [focused](events::Key reported) {
        if (events::Reported(focused->spec.kind, reported))
            events::KeyPressed(focused->spec.handle, reported);
    };
    switch (key) {
    case Key::tab:
        headless::MoveFocus(*focused->window, 1);
        break;
    case Key::backtab:
        headless::MoveFocus(*focused->window, -1);
        break;
    case Key::space:
        // Space is the platform's click but where the layer takes it.
        if (events::Reported(focused->spec.kind, events::Key::space))
            report(events::Key::space);
        else
            headless::PlatformClick(*focused);
        break;
    case Key::enter:
        report(events::Key::enter);
        break;
    case Key::up:
        report(events::Key::up);
        break;
    case Key::down:
        report(events::Key::down);
        break;
    case Key::left:
        report(events::Key::left);
        break;
    case Key::right:
        report(events::Key::right);
        break;
    case Key::home:
        report(events::Key::home);
        break;
    case Key::end:
        report(events::Key::end);
        break;
    default:
        report(static_cast<events::Key>(static_cast<int>(events::Key::digit1) +
                                        (static_cast<int>(key) - static_cast<int>(Key::digit1))));
        break;
    }
}

}

namespace ui::headless {

TColor FocusFrameColour() { return focusframe; }

void QueueColumnActivated(Handle control, int column)
{
    Queue([=] { events::ColumnActivated(control, column); });
}

const std::vector<std::string> &Announcements(const TControl &control)
{
    return control.Native()->announcements;
}

std::string AccessibleName(const TControl &control) { return control.Native()->accessiblename; }

const driver::Control *LabelOf(const TControl &control) { return control.Native()->label; }

const std::vector<driver::Column> &AccessibleColumns(const TControl &control)
{
    return control.Native()->columns;
}

int AccessibleChosenColumn(const TControl &control) { return control.Native()->chosen; }

long TextSets(const TControl &control) { return control.Native()->textsets; }

}
