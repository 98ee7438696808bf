// The modal boxes, the same on every platform. From the first box's opening until the outermost
// closes, no form and no box but the innermost takes any input, mouse or keyboard, in whatever
// order the boxes close: only the innermost box's answer counts, each box opens above the one
// before, and the innermost gets the keyboard back when the box over it closes. The control that
// had the focus when the first box opened has it back after the last. Each box runs the loop nested
// until it is answered, so that timers, painting and resizing go on; so does the box of last
// resort, under which the forms take no input either.
#include "Dialogs.h"
#include "Dispatch.h"
#include "Layer.h"
#include "LayerProbe.h"
#include "TForm.h"

#include <algorithm>
#include <exception>

namespace ui::modal {

namespace {

// A box open now, from before it shows until after it has closed.
struct OpenBox {
    Handle handle = 0;
    driver::BoxSpec spec;
    driver::Box *native = nullptr;
    Handle owner = 0;      // the form it is modal over, or 0
    bool answered = false; // OK or Cancel came, or its owner went
    bool ok = false;
};

std::vector<OpenBox *> &Stack()
{
    static std::vector<OpenBox *> stack;
    return stack;
}

// The box of last resort, open or not, and its answer.
bool lastresortopen = false;
bool lastresortanswered = false;

// The control that had the keyboard focus when the first box opened, which has it back once the
// last one has closed; 0 when none had it.
Handle focusbefore = 0;

// The control of any form that has the keyboard focus now, or 0. Allocates nothing.
Handle FocusedControl()
{
    for (TForm *form : Forms())
        for (const auto &component : form->Components())
            if (const auto *control = dynamic_cast<const TControl *>(component.get()))
                if (driver::Focused(control->Native()))
                    return control->Handle();
    return 0;
}

// Every form and every box takes input as the stack says: the forms when no box is open, the
// innermost box alone otherwise, and none of them while the box of last resort is open.
void Block()
{
    const bool any = !Stack().empty() || lastresortopen;
    for (TForm *form : Forms())
        driver::EnableInput(form->NativeWindow(), !any);
    for (OpenBox *box : Stack())
        if (box->native != nullptr)
            driver::EnableBox(box->native, box == Stack().back() && !lastresortopen);
}

// After a box has closed: the innermost box left gets the keyboard, or with none left, the control
// that had the focus before the first. Allocates nothing.
void GiveKeyboardBack()
{
    if (!Stack().empty()) {
        if (Stack().back()->native != nullptr)
            driver::RaiseBox(Stack().back()->native);
    } else if (TControl *control = ControlNamed(focusbefore)) {
        driver::SetFocus(control->Native());
    }
}

// One box on the stack for the length of its life, taken off whatever happens.
class OnStack {
public:
    explicit OnStack(OpenBox &opened) : box(opened)
    {
        if (Stack().empty() && !lastresortopen)
            focusbefore = FocusedControl();
        Stack().push_back(&box);
        Block();
    }
    ~OnStack()
    {
        if (box.native != nullptr)
            driver::CloseBox(box.native);
        Stack().erase(std::remove(Stack().begin(), Stack().end(), &box), Stack().end());
        // Taking input away allocates nothing once it has been taken: what remains open had it
        // taken when it opened.
        try {
            Block();
            if (!lastresortopen)
                GiveKeyboardBack();
        } catch (...) {
        }
    }
    OnStack(const OnStack &) = delete;
    OnStack &operator=(const OnStack &) = delete;

private:
    OpenBox &box;
};

} // namespace

bool Any() { return !Stack().empty() || lastresortopen; }

void Show(TForm *owner, const std::string &text, const std::string &caption, bool cancel,
          bool stopicon)
{
    OpenBox box;
    box.handle = NewHandle();
    box.owner = owner != nullptr ? owner->Handle() : 0;
    box.spec.handle = box.handle;
    box.spec.owner = owner != nullptr ? owner->NativeWindow() : nullptr;
    box.spec.text = text;
    box.spec.caption = caption;
    box.spec.cancel = cancel;
    box.spec.stopicon = stopicon;
    box.spec.above = Stack().empty() ? nullptr : Stack().back()->native;
    Stack().reserve(Stack().size() + 1);
    const OnStack open(box);
    box.native = driver::MakeBox(box.spec);
    Block();
    driver::ShowBox(box.native);
    while (!box.answered)
        loop::Turn(-1);
}

void ShowLastResort() noexcept
{
    if (lastresortopen)
        return;
    if (Stack().empty())
        focusbefore = FocusedControl();
    lastresortopen = true;
    lastresortanswered = false;
    // Taking input away and giving the keyboard back allocate nothing where the platform can; where
    // they cannot, the box is shown all the same.
    try {
        Block();
    } catch (...) {
    }
    driver::ShowOutOfMemoryBox();
    while (!lastresortanswered)
        loop::Turn(-1);
    lastresortopen = false;
    try {
        Block();
        GiveKeyboardBack();
    } catch (...) {
    }
}

void FormGoing(const TForm &form) noexcept
{
    for (OpenBox *box : Stack())
        if (box->owner == form.Handle()) {
            if (box->native != nullptr)
                driver::CloseBox(box->native);
            box->native = nullptr;
            box->owner = 0;
            box->answered = true;
        }
}

void Answered(Handle handle, bool ok)
{
    if (handle == events::lastresortbox) {
        lastresortanswered = lastresortanswered || lastresortopen;
        return;
    }
    // Only the innermost box takes input, and none while the box of last resort is open.
    if (Stack().empty() || lastresortopen)
        return;
    OpenBox &innermost = *Stack().back();
    if (innermost.handle == handle && !innermost.answered) {
        innermost.answered = true;
        innermost.ok = ok;
    }
}

}

namespace ui::probe {

std::vector<OpenBox> OpenBoxes()
{
    std::vector<OpenBox> boxes;
    for (const modal::OpenBox *open : modal::Stack()) {
        OpenBox box;
        box.handle = open->handle;
        box.text = open->spec.text;
        box.caption = open->spec.caption;
        box.cancel = open->spec.cancel;
        box.stopicon = open->spec.stopicon;
        box.native = open->native;
        boxes.push_back(box);
    }
    return boxes;
}

bool LastResortOpen() { return modal::lastresortopen; }

}

namespace ui {

void MessageBox(TForm *owner, const std::string &text, const std::string &caption)
{
    modal::Show(owner, text, caption, true, false);
}

void ShowException(const std::string &message)
{
    modal::Show(nullptr, message + ".", ApplicationTitle(), false, true);
}

void ShowExceptionBeingHandled() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &error) {
            ShowException(error.what());
        } catch (...) {
            ShowException("Unknown exception");
        }
    } catch (...) {
        modal::ShowLastResort();
    }
}

}
