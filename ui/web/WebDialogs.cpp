// The boxes on the web: elements of the page over the forms, which take no input meanwhile (inert),
// each running the backend's message loop nested until OK or Cancel, so that timers, painting and
// resizing go on and a box opened from a tick under another box opens over it.
//
// Gives: the message box (OK and Cancel, OK the default and focused, Enter for the focused button,
// Escape for Cancel), the exception box (OK and the stop icon, the application's title as caption),
// the application's title from the program's name as the page gives it. Not given: the box's answer
// (the layer does not report it); a box the user can move.
#include "Peers.h"

#include "Backend.h"
#include "Dialogs.h"

#include <cstdio>

namespace web {

// Shows one box and runs the loop until it is answered.
void RunBox(const std::string &text, const std::string &caption, bool cancel, bool stopicon)
{
    const int box = web::tamlo_make_box(caption.c_str(), text.c_str(), cancel ? 1 : 0,
                                        stopicon ? 1 : 0);
    web::RunUntil([box] { return web::AnswerOf(box) != 0; });
    web::Unregister(box);
    web::tamlo_close_box(box);
}

}

namespace ui {

std::string ApplicationTitle() { return TitleFromFileName(web::Taken(web::tamlo_program_name())); }

// The page's box is made of allocated texts: the fixed-text box is tried, and where even it cannot
// be made, the standard error (the browser's console) has the line.
void ShowBoxOutOfMemory() noexcept
{
    try {
        const ModalBox open;
        web::RunBox("Out of memory.", ApplicationTitle(), false, true);
    } catch (...) {
        std::fputs("Out of memory.\n", stderr);
    }
}

// The page keeps the forms inert while any box is open.
void KeepFormsBlocked() {}

void ShowBox(const BoxRequest &request)
{
    web::RunBox(request.text, request.caption, request.cancel, request.stopicon);
}

}
