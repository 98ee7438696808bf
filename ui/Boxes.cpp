// The modal boxes, the same on every platform. From the first box's opening until the outermost
// closes, no form and no box but the innermost takes any input, mouse or keyboard, in whatever
// order the boxes close, and the innermost box stays above its form. Each box runs the loop nested
// until it is answered, so that timers, painting and resizing go on.
#include "Dialogs.h"
#include "Dispatch.h"
#include "Layer.h"
#include "TForm.h"

#include <algorithm>
#include <exception>

namespace ui::modal {

namespace {

std::vector<OpenBox *> &Stack()
{
    static std::vector<OpenBox *> stack;
    return stack;
}

// Every form and every box takes input as the stack says: the forms when no box is open, the
// innermost box alone otherwise.
void Block()
{
    const bool any = !Stack().empty();
    for (TForm *form : Forms())
        driver::EnableInput(form->NativeWindow(), !any);
    for (OpenBox *box : Stack())
        if (box->native != nullptr)
            driver::EnableBox(box->native, box == Stack().back());
}

// One box on the stack for the length of its life, taken off whatever happens.
class OnStack {
public:
    explicit OnStack(OpenBox &opened) : box(opened)
    {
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
            if (!Stack().empty() && Stack().back()->native != nullptr)
                driver::RaiseBox(Stack().back()->native);
        } catch (...) {
        }
    }
    OnStack(const OnStack &) = delete;
    OnStack &operator=(const OnStack &) = delete;

private:
    OpenBox &box;
};

} // namespace

const std::vector<OpenBox *> &Open() { return Stack(); }

bool Any() { return !Stack().empty(); }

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
    Stack().reserve(Stack().size() + 1);
    const OnStack open(box);
    box.native = driver::MakeBox(box.spec);
    Block();
    driver::ShowBox(box.native);
    while (!box.answered)
        loop::Turn(-1);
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
    for (OpenBox *box : Stack())
        if (box->handle == handle && !box->answered) {
            box->answered = true;
            box->ok = ok;
        }
}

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
        driver::ShowOutOfMemoryBox();
    }
}

}
