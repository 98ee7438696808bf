// The boxes on the web: elements of the page over the forms, made apart and shown at once; the
// answer comes as an event (OK, Cancel, Enter for the focused button, Escape for Cancel).
//
// Gives: the message box (OK and Cancel, OK the default and focused), the exception box (OK and the
// stop icon), a box blocked (inert) and raised above the others, and the box of last resort, made
// of fixed texts and of no memory of the program's. Not given: a box the user can move.
#include "WebPage.h"

#include "Dialogs.h"

#include <cstdio>
#include <memory>

namespace {

// A box of last resort open now, on the stack of the call that shows it: the innermost first.
struct LastResort {
    ui::Handle handle;
    bool answered;
    LastResort *outer;
};
LastResort *innermost = nullptr;

// The application's title, made at the start while there was memory.
std::string &Title()
{
    static std::string title;
    return title;
}

} // namespace

namespace web {

int LastResortDepth() { return innermost != nullptr ? static_cast<int>(-innermost->handle) : 0; }

void LastResortAnswered(ui::Handle box)
{
    for (LastResort *open = innermost; open != nullptr; open = open->outer)
        if (open->handle == box)
            open->answered = true;
}

void MakeTitle() { Title() = ui::ApplicationTitle(); }

}

namespace ui::driver {

Box *MakeBox(const BoxSpec &spec)
{
    // The box's memory first: a box that cannot be made leaves nothing on the page.
    auto box = std::make_unique<Box>(Box{spec.handle});
    web::tamlo_make_box(spec.handle, spec.caption.c_str(), spec.text.c_str(), spec.cancel ? 1 : 0,
                        spec.stopicon ? 1 : 0);
    return box.release();
}

void ShowBox(Box *box) { web::tamlo_show_box(box->handle); }

void CloseBox(Box *box)
{
    web::tamlo_close_box(box->handle);
    delete box;
}

void EnableBox(Box *box, bool enabled) { web::tamlo_set_input(box->handle, enabled ? 1 : 0); }

void RaiseBox(Box *box) { web::tamlo_raise_box(box->handle); }

void ShowOutOfMemoryBox() noexcept
{
    LastResort open{-(web::LastResortDepth() + 1L), false, innermost};
    innermost = &open;
    web::tamlo_show_last_resort(open.handle, Title().c_str());
    // The page's own loop, as a platform's box runs one: the events, and a tick owed whenever none
    // waits.
    try {
        while (!open.answered) {
            if (Process(0))
                continue;
            events::LoopIdle();
            if (!open.answered)
                Process(-1);
        }
    } catch (...) {
        std::fputs("Out of memory.\n", stderr);
    }
    innermost = open.outer;
    web::tamlo_close_last_resort(open.handle);
    // Its own loop has run until it closed.
    ui::events::BoxAnswered(ui::events::lastresortbox, true);
}

}
