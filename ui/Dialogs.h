// Modal boxes and the application's title. Each box runs a nested event loop: the other windows
// take no input meanwhile, while timers, painting and resizing go on.
#ifndef DIALOGS_H
#define DIALOGS_H

#include <QString>

class QWidget;

namespace ui {

// The title made from a program file's name: the directory dropped, cut at the first full stop, and
// every letter after the first in lower case ("/usr/bin/tamlo" gives "tamlo", "TAMLO.EXE" "Tamlo").
QString TitleFromFileName(const QString &path);

// The running program's title, from the name of its executable file.
QString ApplicationTitle();

// A box with text and caption, the buttons OK (the default) and Cancel, and no icon. Returns when
// it is closed; which button closed it is not reported.
void MessageBox(QWidget *owner, const QString &text, const QString &caption);

// The exception box: the message with a full stop added, the application's title as caption, an
// OK button and a stop icon.
void ShowException(const QString &message);

}

#endif
