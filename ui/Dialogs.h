// Modal boxes and the application's title. Each box runs a nested message loop: the other windows
// take no input meanwhile, while timers, painting and resizing go on.
#ifndef DIALOGS_H
#define DIALOGS_H

#include <string>

class TForm;

namespace ui {

// The title made from a program file's name: the directory dropped (at / or \), cut at the first
// full stop, and every letter after the first in lower case ("/usr/bin/tamlo" gives "tamlo",
// "C:\Games\TAMLO.EXE" "Tamlo").
std::string TitleFromFileName(const std::string &path);

// The running program's title, from the name of its executable file.
std::string ApplicationTitle();

// A box with text and caption, owned by owner (which may be null), the buttons OK (the default) and
// Cancel, and no icon. Returns when it is closed; which button closed it is not reported.
void MessageBox(TForm *owner, const std::string &text, const std::string &caption);

// The exception box: the message with a full stop added, the application's title as caption, an
// OK button and a stop icon.
void ShowException(const std::string &message);

// Shows the exception being handled (inside a catch, of any type) in the exception box; where that
// box cannot be made (memory exhausted), a box of fixed text says "Out of memory." instead. Never
// throws.
void ShowExceptionBeingHandled() noexcept;

}

#endif
