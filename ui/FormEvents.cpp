// What the platform's events mean, decided here for every backend: the backend names the object
// an event is for by its handle (an object that has gone is not found, and its event is dropped),
// and every handler runs through ui::Dispatch.
//
// The press and release rule: a release belongs to what the button went down on. Only a press on
// the form's free area gives the form its release (also outside the window, where the platform
// keeps the pointer for it): a left press and release inside the client area is a click (OnClick,
// then OnMouseUp), any other such release gives OnMouseUp alone. A press on a control, labels
// included, gives the form nothing; a columns control is not there for the mouse: a press on it is
// the form's.
//
// The modal rule: while a box is open, no form takes any input, whatever the platform lets through;
// a close asked meanwhile, of a form or of the program (the main form's), is refused.
#include "Dispatch.h"
#include "Layer.h"
#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

namespace ui {

// The form's side of the events, with access to its state.
struct FormEvents {
    static TForm::Press &PressOf(TForm &form, TMouseButton button)
    {
        return form.presses[static_cast<int>(button)];
    }

    static void Pressed(TForm &form, Handle target, TMouseButton button)
    {
        TForm::Press &press = PressOf(form, button);
        if (!TakesInput(form)) {
            press = TForm::Press{};
            return;
        }
        press.target = target;
        press.clickable = target == form.handle;
    }

    static void Released(TForm &form, Handle target, TMouseButton button, TShiftState shift, int x,
                         int y)
    {
        const TForm::Press press = PressOf(form, button);
        PressOf(form, button) = TForm::Press{};
        if (target != form.handle || press.target != form.handle || !form.loaded || modal::Any())
            return;
        const bool clicked = button == TMouseButton::mbLeft && press.clickable && x >= 0 &&
                             y >= 0 && x < form.ClientWidth() && y < form.ClientHeight();
        const Lifeline::Watch watch(form.lifeline);
        if (clicked) {
            DispatchHeld(form.OnClick, form.lifeline, static_cast<TObject *>(&form));
            if (watch.Ended())
                return;
        }
        DispatchHeld(form.OnMouseUp, form.lifeline, static_cast<TObject *>(&form), button, shift, x,
                     y);
    }

    static void CaptureLost(TForm &form)
    {
        for (TForm::Press &press : form.presses)
            press.clickable = false;
    }

    static void Paint(TForm &form, driver::Surface &surface)
    {
        const int width = form.ClientWidth(), height = form.ClientHeight();
        form.canvas.SetSurface(&surface, width, height);
        const Lifeline::Watch watch(form.lifeline);
        // The background first: the platform may have erased it already, but not everywhere.
        const TColor brush = form.canvas.Brush->Color;
        form.canvas.Brush->Color = form.color;
        form.canvas.FillRect(TRect{0, 0, width, height});
        form.canvas.Brush->Color = brush;
        if (form.loaded)
            DispatchHeld(form.OnPaint, form.lifeline, static_cast<TObject *>(&form));
        if (watch.Ended())
            return;
        DrawFocus(form, surface);
        form.canvas.SetSurface(nullptr, 0, 0);
    }

    // The focus rectangle of a columns control that has the focus, over what the form drew: around
    // the chosen column, or the whole control while it has no columns.
    static void DrawFocus(TForm &form, driver::Surface &surface)
    {
        for (const auto &component : form.components) {
            const auto *picker = dynamic_cast<const TColumnPicker *>(component.get());
            if (picker == nullptr || !picker->Focused())
                continue;
            const TRect rect = picker->Chosen() >= 0
                                   ? picker->Columns()[static_cast<size_t>(picker->Chosen())].bounds
                                   : picker->BoundsRect();
            if (rect.Right > rect.Left && rect.Bottom > rect.Top)
                driver::DrawFocusRect(surface, rect);
        }
    }

    static void Resized(TForm &form)
    {
        if (form.loaded)
            DispatchHeld(form.OnResize, form.lifeline, static_cast<TObject *>(&form));
    }

    static void Clicked(TControl &control)
    {
        if (auto *radio = dynamic_cast<TRadioButton *>(&control)) {
            // A radio button that is not checked was not clicked (one that takes the focus says so
            // on some platforms); a checked one unchecks the rest of its group.
            if (!radio->Checked())
                return;
            const Lifeline::Watch watch(control.Owner()->lifeline);
            Dispatch([radio] { radio->SetChecked(true); });
            if (watch.Ended())
                return;
        }
        DispatchHeld(control.OnClick, control.Owner()->lifeline, static_cast<TObject *>(&control));
    }

    static bool TakesInput(const TForm &form) { return form.loaded && !modal::Any(); }
};

namespace {

// The control's form, while it takes input.
TControl *InputControl(Handle handle)
{
    TControl *control = ControlNamed(handle);
    if (control == nullptr || !FormEvents::TakesInput(*control->Owner()))
        return nullptr;
    return control;
}

// The form of a form's or a control's handle.
TForm *FormOf(Handle target)
{
    if (TForm *form = FormNamed(target))
        return form;
    if (TControl *control = ControlNamed(target))
        return control->Owner();
    return nullptr;
}

// What the mouse's press or release on target is for: a columns control's is its form's.
Handle MouseTarget(Handle target)
{
    if (auto *picker = dynamic_cast<TColumnPicker *>(ControlNamed(target)))
        return picker->Owner()->Handle();
    return target;
}

// A key on a columns control: Left and Right move the chosen column, Home, End and the digits
// choose one, Enter and Space pick it.
void ColumnKey(TColumnPicker &picker, events::Key key)
{
    const int last = static_cast<int>(picker.Columns().size()) - 1;
    switch (key) {
    case events::Key::left:
        picker.Choose(picker.Chosen() - 1);
        break;
    case events::Key::right:
        picker.Choose(picker.Chosen() + 1);
        break;
    case events::Key::home:
        picker.Choose(0);
        break;
    case events::Key::end:
        picker.Choose(last);
        break;
    case events::Key::enter:
    case events::Key::space:
        picker.Pick();
        break;
    case events::Key::up:
    case events::Key::down:
        break;
    default: {
        // A digit past the last column chooses nothing.
        const int column = static_cast<int>(key) - static_cast<int>(events::Key::digit1);
        if (column <= last)
            picker.Choose(column);
    }
    }
}

// Moves through the radio group from the radio button by step, round at the ends: the button
// reached takes the focus and is checked, as a click checks it.
void MoveInGroup(TRadioButton &from, int step)
{
    const std::vector<TRadioButton *> group = RadioGroup(*from.Owner());
    const auto count = static_cast<long>(group.size());
    long at = 0;
    while (at < count && group[static_cast<size_t>(at)] != &from)
        ++at;
    // from is one of its form's radio buttons, so the group holds it and count is at least 1.
    // NOLINTNEXTLINE(clang-analyzer-core.DivideZero): the group is never empty
    TRadioButton *next = group[static_cast<size_t>(((at + step) % count + count) % count)];
    next->SetFocus();
    if (!next->Checked())
        next->Click();
}

} // namespace

namespace events {

void Pressed(Handle target, TMouseButton button) noexcept
{
    if (TForm *form = FormOf(target))
        FormEvents::Pressed(*form, MouseTarget(target), button);
}

void Released(Handle target, TMouseButton button, TShiftState shift, int x, int y) noexcept
{
    if (TForm *form = FormOf(target))
        FormEvents::Released(*form, MouseTarget(target), button, shift, x, y);
}

void CaptureLost(Handle form) noexcept
{
    if (TForm *found = FormNamed(form))
        FormEvents::CaptureLost(*found);
}

void Clicked(Handle handle) noexcept
{
    if (TControl *control = InputControl(handle))
        FormEvents::Clicked(*control);
}

void KeyPressed(Handle handle, Key key) noexcept
{
    TControl *control = InputControl(handle);
    if (control == nullptr)
        return;
    if (auto *button = dynamic_cast<TButton *>(control)) {
        // Enter on a focused push button clicks it, as Space does.
        if (key == Key::enter)
            button->Click();
        return;
    }
    if (auto *radio = dynamic_cast<TRadioButton *>(control)) {
        const int step = key == Key::down || key == Key::right ? 1
                         : key == Key::up || key == Key::left  ? -1
                                                               : 0;
        if (step != 0)
            Dispatch([radio, step] { MoveInGroup(*radio, step); });
        return;
    }
    if (auto *picker = dynamic_cast<TColumnPicker *>(control))
        Dispatch([picker, key] { ColumnKey(*picker, key); });
}

void FocusChanged(Handle handle) noexcept
{
    // The focus rectangle comes or goes with the focus.
    auto *picker = dynamic_cast<TColumnPicker *>(ControlNamed(handle));
    if (picker != nullptr && picker->Owner()->Visible())
        Dispatch([picker] { picker->Owner()->Repaint(); });
}

void ColumnActivated(Handle handle, int column) noexcept
{
    auto *picker = dynamic_cast<TColumnPicker *>(InputControl(handle));
    if (picker == nullptr || column < 0 || column >= static_cast<int>(picker->Columns().size()))
        return;
    Dispatch([picker, column] {
        picker->Choose(column);
        picker->Pick();
    });
}

void Paint(Handle form, driver::Surface &surface) noexcept
{
    if (TForm *found = FormNamed(form))
        FormEvents::Paint(*found, surface);
}

void Resized(Handle form) noexcept
{
    if (TForm *found = FormNamed(form))
        FormEvents::Resized(*found);
}

void CloseAsked(Handle form) noexcept
{
    TForm *found = form == applicationclose ? MainForm() : FormNamed(form);
    if (found != nullptr && FormEvents::TakesInput(*found))
        found->Close();
}

void TimerDue(Handle timer) noexcept
{
    if (TTimer *found = TimerNamed(timer))
        if (found->Ticking())
            loop::Owe(*found);
}

void BoxAnswered(Handle box, bool ok) noexcept { modal::Answered(box, ok); }

void LoopIdle() noexcept { loop::PayOne(); }

}

}
