// The boxes on the web: elements of the page over the forms, made apart and shown at once; the
// answer comes as an event (OK, Cancel, Enter for the focused button, Escape for Cancel).
//
// Gives: the message box (OK and Cancel, OK the default and focused), the exception box (OK and the
// stop icon), a box blocked (inert), a box stacked above the box it opened over whatever is raised
// later, and the box of last resort, made of fixed texts and of no memory of the program's, whose
// answer comes as events::BoxAnswered(lastresortbox) through the loop (WebLoop.cpp). Not given: a
// box the user can move.
#include "WebPage.h"

#include "Dialogs.h"

#include <cstdio>
#include <memory>

namespace {

// The application's title, made at the start while there was memory.
std::string &Title()
{
    static std::string title;
    return title;
}

} // namespace

namespace web {

void MakeTitle() { Title() = ui::ApplicationTitle(); }

}

namespace ui::driver {

Box *MakeBox(const BoxSpec &spec)
{
    // The box's memory first: a box that cannot be made leaves nothing on the page.
    auto box = std::make_unique<Box>(Box{spec.handle});
    web::tamlo_make_box(spec.handle, spec.caption.c_str(), spec.text.c_str(), spec.cancel ? 1 : 0,
                        spec.stopicon ? 1 : 0, spec.owner != nullptr ? spec.owner->handle : 0,
                        spec.above != nullptr ? spec.above->handle : 0);
    return box.release();
}

void ShowBox(Box *box)
{
    if (box != nullptr)
        web::tamlo_show_box(box->handle);
}

void CloseBox(Box *box)
{
    if (box == nullptr)
        return;
    web::tamlo_close_box(box->handle);
    delete box;
}

void EnableBox(Box *box, bool enabled)
{
    if (box != nullptr)
        web::tamlo_set_input(box->handle, enabled ? 1 : 0);
}

void RaiseBox(Box *box)
{
    if (box != nullptr)
        web::tamlo_raise_box(box->handle);
}

// Shown at once; the page takes it down when it is answered (WebLoop.cpp). Where the page cannot
// show it, the line on the standard error, and the answer comes all the same.
void ShowOutOfMemoryBox() noexcept
{
    if (web::tamlo_show_last_resort(events::lastresortbox, Title().c_str()) == 0)
        std::fputs("Out of memory.\n", stderr);
}

}
