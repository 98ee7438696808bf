// The test hooks on Qt: the offscreen platform, the open boxes found among the application's windows,
// the forms' paints counted by an event filter on the whole application, the screen read back from
// the window's backing store, and input through QTest.
#include "Peers.h"

#include "TestHooks.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The offscreen platform says at every shown window that it cannot pass size hints on; nothing else
// Qt says is dropped.
QtMessageHandler qtshandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QStringLiteral("does not support propagateSizeHints")))
        return;
    if (qtshandler != nullptr)
        qtshandler(type, context, message);
}

// Sees every event of the application before its receiver does, and counts each widget's paints.
class PaintCounter : public QObject {
public:
    std::map<const QObject *, long> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (paints.count(watched) == 0)
            connect(watched, &QObject::destroyed, this, [this, watched] { paints.erase(watched); });
        ++paints[watched];
        return false;
    }
};

PaintCounter *counter = nullptr;

// A message box on the screen, with the number it got when the hooks first saw it.
struct Shown {
    QPointer<QMessageBox> box;
    long serial;
};

// The message boxes shown now, the innermost last: those seen before in the order they were first
// seen, then any new ones, the active modal one last.
std::vector<Shown> ShownBoxes()
{
    static std::vector<Shown> seen;
    static long serials = 0;
    seen.erase(std::remove_if(seen.begin(), seen.end(),
                              [](const Shown &shown) {
                                  return shown.box.isNull() || !shown.box->isVisible();
                              }),
               seen.end());
    std::vector<QMessageBox *> fresh;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (box == nullptr || !box->isVisible())
            continue;
        if (std::none_of(seen.begin(), seen.end(),
                         [box](const Shown &shown) { return shown.box == box; }))
            fresh.push_back(box);
    }
    QWidget *innermost = QApplication::activeModalWidget();
    std::stable_partition(fresh.begin(), fresh.end(),
                          [innermost](const QMessageBox *box) { return box != innermost; });
    for (QMessageBox *box : fresh)
        seen.push_back({box, ++serials});
    return seen;
}

} // namespace

namespace ui::testhooks {

struct TestApplication::Peer {
    int argc = 1;
    char *argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application;
    QString runtime; // the private runtime directory made here, removed at the end
    PaintCounter paints; // taken off the application before it goes
};

TestApplication::TestApplication(int argc, char *argv[]) : peer(new Peer)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_FONT_DPI");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/tamlo-tests-runtime-") +
                                QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        peer->runtime = runtime;
    }
    qtshandler = qInstallMessageHandler(QuietHandler);
    static char fallback[] = "tests";
    peer->argv[0] = argc > 0 && argv[0] != nullptr ? argv[0] : fallback;
    peer->application = std::make_unique<QApplication>(peer->argc, peer->argv);
    peer->application->installEventFilter(&peer->paints);
    counter = &peer->paints;
}

TestApplication::~TestApplication()
{
    counter = nullptr;
    peer->application->removeEventFilter(&peer->paints);
    peer->application.reset();
    if (!peer->runtime.isEmpty())
        QDir(peer->runtime).removeRecursively();
    delete peer;
}

std::vector<Box> OpenBoxes()
{
    std::vector<Box> boxes;
    for (const Shown &open : ShownBoxes()) {
        QMessageBox *shown = open.box;
        Box box;
        box.serial = open.serial;
        box.text = shown->text().toStdString();
        box.caption = shown->windowTitle().toStdString();
        box.ok = shown->button(QMessageBox::Ok) != nullptr;
        box.cancel = shown->button(QMessageBox::Cancel) != nullptr;
        box.okdefault = box.ok && shown->defaultButton() == shown->button(QMessageBox::Ok);
        box.stopicon = shown->icon() == QMessageBox::Critical;
        box.anyicon = shown->icon() != QMessageBox::NoIcon;
        // An exposed window has had its expose event, which paints it.
        box.shown = shown->windowHandle() != nullptr && shown->windowHandle()->isExposed();
        boxes.push_back(box);
    }
    return boxes;
}

bool CloseInnermostBox()
{
    const std::vector<Shown> shown = ShownBoxes();
    if (shown.empty())
        return false;
    QMessageBox *box = shown.back().box;
    // Enter on the box presses its default button.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    return true;
}

bool TakesInput(const TForm &form)
{
    QWidget *widget = FormWidgetOf(form);
    QWidget *modal = QApplication::activeModalWidget();
    return widget->isEnabled() && (modal == nullptr || modal == widget);
}

Picture ScreenPicture(const TForm &form)
{
    QWidget *widget = FormWidgetOf(form);
    Picture picture;
    QScreen *screen = widget->screen();
    if (screen == nullptr || !widget->isVisible())
        return picture;
    const QImage image =
        screen->grabWindow(widget->winId(), 0, 0, widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            picture.pixels.push_back(RGBColor(qRed(p), qGreen(p), qBlue(p)));
        }
    return picture;
}

int FormWindowCount()
{
    int count = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowType() == Qt::Window)
            ++count;
    return count;
}

long PaintCount(const TForm &form)
{
    if (counter == nullptr)
        return 0;
    const auto found = counter->paints.find(FormWidgetOf(form));
    return found == counter->paints.end() ? 0 : found->second;
}

void ProcessEvents(int milliseconds)
{
    // As the application's loop does, each pass also deletes what was handed to deleteLater at this
    // level of the loop.
    if (milliseconds <= 0) {
        // What is queued, then the ticks owed, each at a turn of the loop (a timer owed again
        // meanwhile waits for the next call).
        QCoreApplication::processEvents();
        for (int budget = 2 * qt::TicksOwed() + 1; qt::TicksOwed() > 0 && budget > 0; --budget)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    // The loop waits as the program's own does, so that the timers' ticks come; a timer of its own
    // wakes it at least every 5 ms to the deadline.
    QTimer waker;
    waker.setTimerType(Qt::PreciseTimer);
    waker.start(std::min(milliseconds, 5));
    QDeadlineTimer deadline(milliseconds);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!deadline.hasExpired());
}

static Qt::MouseButton QtButton(TMouseButton button)
{
    switch (button) {
    case TMouseButton::mbRight:
        return Qt::RightButton;
    case TMouseButton::mbMiddle:
        return Qt::MiddleButton;
    case TMouseButton::mbLeft:
        break;
    }
    return Qt::LeftButton;
}

void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    QTest::mouseClick(FormWidgetOf(form), QtButton(button), Qt::NoModifier, QPoint(x, y));
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    // The form's window takes the press and the release as the platform's: it finds the widget,
    // grabs the pointer for it and delivers them.
    QWidget *widget = FormWidgetOf(form);
    QWindow *window = widget->windowHandle();
    const QPointF at(x, y);
    const QPointF global = widget->mapToGlobal(at);
    const Qt::MouseButton which = QtButton(button);
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, at, at, global,
                                                        which, which, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, at, at, global,
                                                        which, Qt::NoButton, Qt::NoModifier));
}

void ClickControl(TControl &control)
{
    QWidget *widget = control.GetPeer()->widget;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void PressKey(TForm &form, Key key)
{
    QWidget *target = FormWidgetOf(form)->focusWidget();
    if (target == nullptr)
        target = FormWidgetOf(form);
    switch (key) {
    case Key::tab:
        QTest::keyClick(target, Qt::Key_Tab);
        break;
    case Key::backtab:
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Key::enter:
        QTest::keyClick(target, Qt::Key_Return);
        break;
    case Key::space:
        QTest::keyClick(target, Qt::Key_Space);
        break;
    case Key::up:
        QTest::keyClick(target, Qt::Key_Up);
        break;
    case Key::down:
        QTest::keyClick(target, Qt::Key_Down);
        break;
    case Key::left:
        QTest::keyClick(target, Qt::Key_Left);
        break;
    case Key::right:
        QTest::keyClick(target, Qt::Key_Right);
        break;
    }
}

TControl *FocusedControl(const TForm &form)
{
    for (const auto &component : form.Components())
        if (auto *control = dynamic_cast<TControl *>(component.get()))
            if (control->Focused())
                return control;
    return nullptr;
}

}
