// What stands behind the driver's native types on Qt: widgets, the paint's painter, a QTimer, a
// QMessageBox; and what the files of the backend share.
#ifndef QT_DRIVER_H
#define QT_DRIVER_H

#include "Driver.h"

#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QMessageBox;
class QMouseEvent;

namespace ui::driver {

struct Window {
    QPointer<QWidget> widget; // the form's widget; its children are the controls' widgets
};

struct Control {
    Handle handle;
    ControlKind kind;
    QPointer<QWidget> widget;    // a child of the form's widget
    QObject *reporter = nullptr; // its events' translator, a child of the widget (QtControls.cpp)
};

struct Timer {
    explicit Timer(Handle named) : handle(named) {}
    Handle handle;
    QTimer timer;
};

struct Box {
    Handle handle;
    QPointer<QMessageBox> box;
    bool enabled = true;
};

struct Surface {
    QPainter *painter;
};

}

namespace qt {

// Marks a call from one of the backend's widgets into the layer (ui::events) for its length: a
// widget the layer destroys meanwhile goes only once no such call is on the stack.
class Reporting {
public:
    Reporting();
    ~Reporting();
    Reporting(const Reporting &) = delete;
    Reporting &operator=(const Reporting &) = delete;
};

// Hides the object and deletes it once no call into the layer is on the stack (at once when none
// is). Every native object has its place in the list from its making: nothing is allocated here.
void Bury(QObject *object) noexcept;
void MakeGrave();
void UnmakeGrave() noexcept;

// Input to the window and its children passes only while it is not blocked (EnableInput,
// EnableBox).
void Block(QWidget *window, bool blocked);
bool Blocked(const QWidget *window);

// The layer's button for the event's; false for the buttons it does not know.
bool ButtonOf(const QMouseEvent *event, TMouseButton &button);
// The keys and buttons held at the event, as the layer has them.
TShiftState ShiftOf(const QMouseEvent *event);
// The buttons held now on the form's window (a press or release on it or on one of its controls):
// while any is, Qt taking the pointer from the window is reported as events::CaptureLost.
void NoteButtons(QWidget *window, Qt::MouseButtons held);

// Makes the box of last resort, while there is memory, and takes it down at Stop.
void PrepareLastResort();
void UnprepareLastResort() noexcept;
// The box of last resort, made at Start (for the test hooks).
QMessageBox *LastResortBox();
// Shows the box of last resort if it is to be shown and is not yet; false when that fails.
bool ShowPendingLastResort() noexcept;

// The colour as Qt has it.
inline QColor QtColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}

// The program's icon MAINICON as an XPM picture, compiled in from the program's data.
const char *const *MainIconPicture();

#endif
