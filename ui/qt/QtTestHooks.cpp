// The test hooks on Qt: the offscreen platform, the forms' paints counted by an event filter on the
// whole application, the screen read back from the window's backing store, and input through QTest.
#include "QtDriver.h"

#include "TForm.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

#include <map>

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

QWidget *FormWidgetOf(const TForm &form) { return form.NativeWindow()->widget.data(); }

} // namespace

namespace ui::testhooks::driver {

bool BoxShown(const ui::driver::Box *box)
{
    // An exposed window has had its expose event, which paints it.
    const QMessageBox *shown = box->box.data();
    return shown != nullptr && shown->windowHandle() != nullptr &&
           shown->windowHandle()->isExposed();
}

// Enter on the box presses its default button.
static void Enter(QMessageBox *shown)
{
    if (shown == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(shown, &release);
}

void PressOk(ui::driver::Box *box) { Enter(box->box.data()); }

bool BoxTakesInput(const ui::driver::Box *box)
{
    return box->box != nullptr && !qt::Blocked(box->box.data());
}

void ClickOk(ui::driver::Box *box)
{
    QMessageBox *shown = box->box.data();
    if (shown == nullptr || shown->button(QMessageBox::Ok) == nullptr)
        return;
    QAbstractButton *ok = shown->button(QMessageBox::Ok);
    // Through the application, whose filters see it first, as they see a user's click.
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
}

void CloseLastResort() { Enter(qt::LastResortBox()); }

void LetPlatformDeliver() {}

}

namespace ui::testhooks {

struct TestApplication::Peer {
    QString runtime;     // the private runtime directory made here, removed at the end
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
    char *name[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallback, nullptr};
    ui::driver::Start(1, name);
    qApp->installEventFilter(&peer->paints);
    counter = &peer->paints;
}

TestApplication::~TestApplication()
{
    counter = nullptr;
    qApp->removeEventFilter(&peer->paints);
    ui::driver::Stop();
    if (!peer->runtime.isEmpty())
        QDir(peer->runtime).removeRecursively();
    delete peer;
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
    picture.pixels.reserve(static_cast<size_t>(picture.width) *
                           static_cast<size_t>(picture.height));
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

void PressAndRelease(TForm &form, TMouseButton button, int pressx, int pressy, int releasex,
                     int releasey)
{
    // To the form's window, which finds the widget under the press, keeps the pointer for it and
    // hands it the release, as it does with a user's.
    QWidget *widget = FormWidgetOf(form);
    QWindow *window = widget->windowHandle();
    const Qt::MouseButton which = QtButton(button);
    const QPointF press(pressx, pressy), release(releasex, releasey);
    QMouseEvent down(QEvent::MouseButtonPress, press, press, widget->mapToGlobal(press), which,
                     which, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, release, widget->mapToGlobal(release),
                   which, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &up);
    ProcessEvents(0);
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    // Into the queue where the platform keeps the windowing system's input, as a user's clicks
    // wait there behind a long handler: Qt hands it out after its own timers' events.
    QWidget *widget = FormWidgetOf(form);
    QWindow *window = widget->windowHandle();
    const QPointF at(x, y);
    const QPointF global = widget->mapToGlobal(at);
    const Qt::MouseButton which = QtButton(button);
    QWindowSystemInterface::handleMouseEvent(window, at, global, which, which,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, at, global, Qt::NoButton, which,
                                             QEvent::MouseButtonRelease);
}

void ClickControl(TControl &control)
{
    QWidget *widget = control.Native()->widget.data();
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
    case Key::home:
        QTest::keyClick(target, Qt::Key_Home);
        break;
    case Key::end:
        QTest::keyClick(target, Qt::Key_End);
        break;
    default: // the main keyboard's digits
        QTest::keyClick(target, static_cast<Qt::Key>(Qt::Key_1 + (static_cast<int>(key) -
                                                                  static_cast<int>(Key::digit1))));
        break;
    }
}

}
