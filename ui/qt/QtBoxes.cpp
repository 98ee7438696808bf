// The boxes on Qt: QMessageBox, shown application-modal and answered through its finished signal,
// while the layer's loop runs. Each box is wide enough for its caption and never wraps a line of
// its text, as the Windows box does not.
#include "QtDriver.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

#include <memory>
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

std::string &LastResortCaption()
{
    static std::string caption;
    return caption;
}

} // namespace

namespace qt {

void PrepareLastResort() { LastResortCaption() = ui::ApplicationTitle(); }

}

namespace ui::driver {

Box *MakeBox(const BoxSpec &spec)
{
    auto made = std::make_unique<Box>();
    made->handle = spec.handle;
    QWidget *owner = spec.owner != nullptr ? spec.owner->widget.data() : nullptr;
    auto *box = new UnwrappedBox(spec.stopicon ? QMessageBox::Critical : QMessageBox::NoIcon,
                                 QString::fromStdString(spec.caption),
                                 QString::fromStdString(spec.text),
                                 spec.cancel ? QMessageBox::Ok | QMessageBox::Cancel
                                             : QMessageBox::Ok,
                                 owner);
    made->box = box;
    qt::MakeGrave();
    Prepare(*box);
    const Handle handle = spec.handle;
    QObject::connect(box, &QDialog::finished, box, [handle](int result) {
        const qt::Reporting reporting;
        ui::events::BoxAnswered(handle, result == QMessageBox::Ok);
    });
    return made.release();
}

void ShowBox(Box *box) { box->box->show(); }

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
    box->enabled = enabled;
    qt::Block(box->box, !enabled);
}

void RaiseBox(Box *box)
{
    if (box->box == nullptr)
        return;
    box->box->raise();
    box->box->activateWindow();
}

// Qt allocates for every box: the fixed-text box is tried, and where even it cannot be made, the
// standard error has the line.
void ShowOutOfMemoryBox() noexcept
{
    try {
        UnwrappedBox box(QMessageBox::Critical, QString::fromStdString(LastResortCaption()),
                         QStringLiteral("Out of memory."), QMessageBox::Ok);
        Prepare(box);
        box.exec();
    } catch (...) {
        static const char line[] = "Out of memory.\n";
        const ssize_t written = ::write(2, line, sizeof line - 1);
        static_cast<void>(written);
    }
    // Its own loop has run until it closed.
    ui::events::BoxAnswered(ui::events::lastresortbox, true);
}

}
