// The platform on the web: the page, already set up when the program starts; the program's name is
// the one the page gives it (Module.thisProgram).
//
// Gives: the program's file name, a steady clock (WebLoop.cpp), the layer's table of the keys it
// takes on each kind of control, handed to the page at the start. Not given: desktop entries.
#include "WebPage.h"

namespace ui::driver {

void Start(int, char *[])
{
    web::MakeTitle();
    constexpr ControlKind kinds[] = {ControlKind::label,  ControlKind::edit,
                                     ControlKind::button, ControlKind::checkbox,
                                     ControlKind::radio,  ControlKind::columns};
    constexpr int keys = static_cast<int>(events::Key::digit9) + 1;
    for (const ControlKind kind : kinds) {
        int reported = 0;
        for (int key = 0; key < keys; ++key)
            if (events::Reported(kind, static_cast<events::Key>(key)))
                reported |= 1 << key;
        web::tamlo_report_keys(web::KindName(kind), reported);
    }
}

void Stop() {}

void SetDesktopEntry(const std::string &) {}

std::string ProgramFile() { return web::Taken(web::tamlo_program_name()); }

}
