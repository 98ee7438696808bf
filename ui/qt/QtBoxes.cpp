// The boxes on Qt: QMessageBox, shown application-modal and answered through its finished signal,
// while the layer's loop runs. Each box is wide enough for its caption and never wraps a line of
// its text, as the Windows box does not.
//   - A box opened over another is that box's transient window, which a window manager keeps above.
//   - The box of last resort is made at Start, with its native window, while there is memory.
//     Qt allocates to show it: where that fails, the standard error has the line, and the box
//     shows at the first turn of the loop that has the memory.
#include "QtDriver.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QWindow>

#include <cstddef>
#include <memory>
#include <new>
#include <unistd.h>

namespace {

// A message box that keeps each line of its text on one line. QMessageBox wraps any line wider than
// a limit drawn from the screen's width whenever it is shown; here the box grows instead, as the
// Windows box does.
class UnwrappedBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || !label->wordWrap())
            return;
        label->setWordWrap(false);
        label->setMinimumSize(label->sizeHint());
        layout()->activate();
        setFixedSize(sizeHint().expandedTo(minimumSize()));
    }
};

void Prepare(QMessageBox &box)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Where Qt would use a native alert (macOS), it has no title: the caption must show.
    box.setOption(QMessageBox::Option::DontUseNativeDialog, true);
#endif
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // Decorations drawn by the program (Wayland) cut the caption at the box's width.
    const QFontMetrics metrics(box.font());
    box.setMinimumWidth(metrics.horizontalAdvance(box.windowTitle()) + 96);
    // Buttons with text alone, as the Windows box has them. The icons some desktops' themes give a
    // box's standard buttons are new ones for every box, and each one painted leaves its pixmap in
    // Qt's pixmap cache, under a key no later box uses: memory grew with every box.
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
}

// The box of last resort, made at Start; null before and after.
UnwrappedBox *lastresort = nullptr;
bool lastresortpending = false;                // to be shown, where showing it failed
constexpr std::size_t showmemory = 256 * 1024; // a margin over what Qt allocates to show a box

void SayOutOfMemory() noexcept
{
    static const char line[] = "Out of memory.\n";
    const ssize_t written = ::write(2, line, sizeof line - 1);
    static_cast<void>(written);
}

} // namespace

namespace qt {

void PrepareLastResort()
{
    auto *box =
        new UnwrappedBox(QMessageBox::Critical, QString::fromStdString(ui::ApplicationTitle()),
                         QStringLiteral("Out of memory."), QMessageBox::Ok);
    Prepare(*box);
    QObject::connect(box, &QDialog::finished, box, [](int result) {
        const qt::Reporting reporting;
        ui::events::BoxAnswered(ui::events::lastresortbox, result == QMessageBox::Ok);
    });
    box->ensurePolished();
    box->adjustSize();
    box->winId(); // the native window, while there is memory
    lastresort = box;
}

void UnprepareLastResort() noexcept
{
    delete lastresort;
    lastresort = nullptr;
    lastresortpending = false;
}

QMessageBox *LastResortBox() { return lastresort; }

bool ShowPendingLastResort() noexcept
{
    if (!lastresortpending)
        return true;
    // Qt, built without exceptions, is not left by a failed allocation in the middle of a show:
    // the show is tried only where a block of the size it takes can be had.
    try {
        ::operator delete(::operator new(showmemory));
    } catch (...) {
        return false;
    }
    try {
        // A show that failed half-way leaves Qt taking the box for shown.
        if (lastresort->isVisible())
            lastresort->hide();
        lastresort->show();
        lastresort->raise();
        lastresort->activateWindow();
        lastresortpending = false;
        return true;
    } catch (...) {
        return false;
    }
}

}

namespace ui::driver {

Box *MakeBox(const BoxSpec &spec)
{
    auto made = std::make_unique<Box>();
    made->handle = spec.handle;
    QWidget *owner = spec.owner != nullptr ? spec.owner->widget.data() : nullptr;
    auto *box =
        new UnwrappedBox(spec.stopicon ? QMessageBox::Critical : QMessageBox::NoIcon,
                         QString::fromStdString(spec.caption), QString::fromStdString(spec.text),
                         spec.cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                         owner);
    made->box = box;
    qt::MakeGrave();
    Prepare(*box);
    // Owned by the box it opens over for the window manager alone: Qt's ownership stays with the
    // form, so that the box under it may go first.
    if (spec.above != nullptr && spec.above->box != nullptr) {
        box->winId();
        spec.above->box->winId();
        box->windowHandle()->setTransientParent(spec.above->box->windowHandle());
    }
    const Handle handle = spec.handle;
    QObject::connect(box, &QDialog::finished, box, [handle](int result) {
        const qt::Reporting reporting;
        ui::events::BoxAnswered(handle, result == QMessageBox::Ok);
    });
    return made.release();
}

void ShowBox(Box *box)
{
    if (box != nullptr && box->box != nullptr)
        box->box->show();
}

void CloseBox(Box *box)
{
    if (box == nullptr)
        return;
    if (box->box != nullptr)
        qt::Block(box->box, false);
    qt::Bury(box->box);
    qt::UnmakeGrave();
    delete box;
}

void EnableBox(Box *box, bool enabled)
{
    if (box == nullptr)
        return;
    box->enabled = enabled;
    qt::Block(box->box, !enabled);
}

void RaiseBox(Box *box)
{
    if (box == nullptr || box->box == nullptr)
        return;
    box->box->raise();
    box->box->activateWindow();
}

// Shown, it returns at once: its answer comes through the box's finished signal, under the layer's
// loop. Where it cannot be shown now (Qt allocates for every show), the standard error has the line
// and Process tries again until it shows, so that it is answered once there is memory.
void ShowOutOfMemoryBox() noexcept
{
    if (lastresort == nullptr) {
        SayOutOfMemory();
        ui::events::BoxAnswered(ui::events::lastresortbox, true);
        return;
    }
    lastresortpending = true;
    if (!qt::ShowPendingLastResort())
        SayOutOfMemory();
}

}
