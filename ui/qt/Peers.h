// What stands behind the layer's classes on Qt: the widgets, the painter, the timer.
#ifndef QT_PEERS_H
#define QT_PEERS_H

#include "Backend.h"
#include "TApplication.h"
#include "TCanvas.h"
#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

class FormWidget;

struct TForm::Peer {
    explicit Peer(TForm &form);
    ~Peer();
    std::unique_ptr<FormWidget> widget; // its children are the controls' widgets
    ui::FormEvents events;
};

struct TControl::Peer {
    QPointer<QWidget> widget; // a child of the form's widget, which deletes it
};

struct TCanvas::Device {
    QPainter *painter;
};

struct TTimer::Peer {
    QTimer timer;
};

struct TApplication::Peer {
    int argc = 1;
    char *argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
};

namespace qt {
// How many timers have a tick owed, waiting for the event loop to run dry.
int TicksOwed();
}

// The widget of a form, for the other files of the backend.
QWidget *FormWidgetOf(const TForm &form);

// The program's icon MAINICON as an XPM picture, compiled in from the program's data.
const char *const *MainIconPicture();

// The colour as Qt has it.
inline QColor QtColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

#endif
