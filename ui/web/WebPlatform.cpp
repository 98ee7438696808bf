// The platform on the web: the page, already set up when the program starts; the program's name is
// the one the page gives it (Module.thisProgram).
//
// Gives: the program's file name, a steady clock (WebLoop.cpp). Not given: desktop entries.
#include "WebPage.h"


namespace ui::driver {

void Start(int, char *[]) { web::MakeTitle(); }

void Stop() {}

void SetDesktopEntry(const std::string &) {}

std::string ProgramFile() { return web::Taken(web::tamlo_program_name()); }

}
