// The platform on Qt: the QApplication, handed the program's name only; its events run by the
// layer's loop; the widgets the layer destroys while one of their events is on the stack, deleted
// once it is over; the input of blocked windows dropped.
#include "QtDriver.h"

#include "QtColumns.h"

#include "Dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

struct Platform {
    int argc = 1;
    char *argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<QTimer>
        limit; // ends a wait with a limit; made at Start, so a wait allocates nothing
    QElapsedTimer clock;
};

Platform &TheQt()
{
    static Platform platform;
    return platform;
}

int reporting = 0; // calls into the layer on the stack now

std::vector<QPointer<QObject>> &Graves()
{
    static std::vector<QPointer<QObject>> graves;
    return graves;
}
size_t natives = 0;

void DeleteBuried()
{
    std::vector<QPointer<QObject>> &graves = Graves();
    while (!graves.empty()) {
        QPointer<QObject> object = graves.back();
        graves.pop_back();
        delete object.data();
    }
    // What Qt itself handed to deleteLater meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drops the mouse, keyboard and touch events of every blocked window and its children.
class InputBlocker : public QObject {
public:
    std::set<const QWidget *> blocked;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            break;
        default:
            return false;
        }
        const auto *widget = qobject_cast<const QWidget *>(watched);
        return widget != nullptr && blocked.count(widget->window()) != 0;
    }
};

InputBlocker *blocker = nullptr;

} // namespace

namespace qt {

Reporting::Reporting() { ++reporting; }
Reporting::~Reporting() { --reporting; }

void MakeGrave() { Graves().reserve(++natives); }
void UnmakeGrave() noexcept { --natives; }

void Bury(QObject *object) noexcept
{
    if (object == nullptr)
        return;
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->hide();
    if (reporting == 0) {
        delete object;
        return;
    }
    Graves().push_back(object); // within the place MakeGrave made
}

void Block(QWidget *window, bool blocked)
{
    if (blocker == nullptr)
        return;
    if (blocked)
        blocker->blocked.insert(window);
    else
        blocker->blocked.erase(window);
}

bool Blocked(const QWidget *window) { return blocker != nullptr && blocker->blocked.count(window); }

}

namespace ui::driver {

void Start(int argc, char *argv[])
{
    Platform &qt = TheQt();
    static char fallback[] = "tamlo";
    qt.argv[0] = argc > 0 && argv[0] != nullptr ? argv[0] : fallback;
    qt.application = std::make_unique<QApplication>(qt.argc, qt.argv);
    // The layer's loop ends with the main form, not with the last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // After the QApplication, whose widget factory would otherwise answer first.
    qt::InstallAccessibleFactory();
    blocker = new InputBlocker;
    qt.application->installEventFilter(blocker);
    qt.limit = std::make_unique<QTimer>();
    qt.limit->setSingleShot(true);
    qt.limit->setTimerType(Qt::PreciseTimer);
    qt.clock.start();
    qt::PrepareLastResort();
}

void Stop()
{
    Platform &qt = TheQt();
    DeleteBuried();
    qt::UnprepareLastResort();
    qt.limit.reset();
    if (qt.application != nullptr)
        qt.application->removeEventFilter(blocker);
    delete blocker;
    blocker = nullptr;
    qt.application.reset();
    qt::RemoveAccessibleFactory();
}

void SetDesktopEntry(const std::string &id)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

std::string ProgramFile()
{
    if (QCoreApplication::instance() == nullptr)
        return TheQt().argv[0] != nullptr ? TheQt().argv[0] : "";
    return QCoreApplication::applicationFilePath().toStdString();
}

bool Process(int waitmilliseconds)
{
    if (reporting == 0)
        DeleteBuried();
    qt::ShowPendingLastResort();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr)
        return false;
    if (dispatcher->processEvents(QEventLoop::AllEvents))
        return true;
    if (waitmilliseconds == 0)
        return false;
    QTimer *limit = TheQt().limit.get();
    if (waitmilliseconds > 0 && limit != nullptr)
        limit->start(waitmilliseconds);
    dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (limit != nullptr)
        limit->stop();
    return true;
}

long long Now() { return TheQt().clock.isValid() ? TheQt().clock.elapsed() : 0; }

}
