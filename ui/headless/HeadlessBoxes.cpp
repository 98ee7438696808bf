// The headless boxes: a box goes on top of the screen when shown and takes the keyboard, and comes
// off when the layer closes it; answers come only as the tests queue or press them. The box of last
// resort is made at start, and goes on the screen and off it without allocating.
#include "HeadlessDriver.h"

#include <algorithm>

namespace ui::headless {

driver::Box *keyboardbox = nullptr;

driver::Box &LastResort()
{
    static driver::Box box;
    return box;
}

std::vector<driver::Box *> &Boxes()
{
    static std::vector<driver::Box *> boxes;
    return boxes;
}

namespace {

void OffScreen(driver::Box *box) noexcept
{
    auto &boxes = Boxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
    if (keyboardbox == box)
        keyboardbox = nullptr;
    // Nothing takes the keyboard by itself: the layer gives it back.
    NoteFocus();
}

} // namespace

void CloseLastResortBox()
{
    if (!LastResort().shown)
        return;
    LastResort().shown = false;
    OffScreen(&LastResort());
    events::BoxAnswered(events::lastresortbox, true);
}

}

namespace ui::driver {

using namespace ui::headless;

Box *MakeBox(const BoxSpec &spec)
{
    Boxes().reserve(Boxes().size() + 1);
    auto *box = new Box;
    box->spec = spec;
    return box;
}

void ShowBox(Box *box)
{
    if (box == nullptr)
        return;
    box->shown = true;
    Boxes().push_back(box);
    keyboardbox = box;
    active = nullptr;
    NoteFocus();
}

void CloseBox(Box *box)
{
    if (box == nullptr)
        return;
    OffScreen(box);
    delete box;
}

void EnableBox(Box *box, bool enabled)
{
    if (box != nullptr)
        box->input = enabled;
}

void RaiseBox(Box *box)
{
    if (box == nullptr || !box->shown)
        return;
    OffScreen(box);
    Boxes().push_back(box);
    keyboardbox = box;
    active = nullptr;
    NoteFocus();
}

void ShowOutOfMemoryBox() noexcept
{
    Box &box = LastResort();
    box.spec.handle = events::lastresortbox;
    box.shown = true;
    Boxes().push_back(&box); // within the room Start made
    keyboardbox = &box;
    active = nullptr;
    // No focus change is reported: that would allocate (the queue), and the box needs none.
}

}
