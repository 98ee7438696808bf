// The boxes on Qt: QMessageBox run modally through its own nested loop. Each box is wide enough for
// its caption and never wraps a line of its text, as the Windows box does not.
#include "Peers.h"

#include "Backend.h"
#include "Dialogs.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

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

void Run(QMessageBox &box)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Where Qt would use a native alert (macOS), it has no title: the caption must show.
    box.setOption(QMessageBox::Option::DontUseNativeDialog, true);
#endif
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    // Decorations drawn by the program (Wayland) cut the caption at the box's width.
    const QFontMetrics metrics(box.font());
    box.setMinimumWidth(metrics.horizontalAdvance(box.windowTitle()) + 96);
    // Buttons with text alone, as the Windows box has them. The icons some desktops' themes give a
    // box's standard buttons are new ones for every box, and each one painted leaves its pixmap in
    // Qt's pixmap cache, under a key no later box uses: memory grew with every box.
    for (QAbstractButton *button : box.buttons())
        button->setIcon(QIcon());
    box.exec();
}

} // namespace

namespace ui {

std::string ApplicationTitle()
{
    if (QCoreApplication::instance() == nullptr)
        return std::string();
    return TitleFromFileName(QCoreApplication::applicationFilePath().toStdString());
}

void ShowBox(const BoxRequest &request)
{
    UnwrappedBox box(request.stopicon ? QMessageBox::Critical : QMessageBox::NoIcon,
                     QString::fromStdString(request.caption), QString::fromStdString(request.text),
                     request.cancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                     request.owner != nullptr ? FormWidgetOf(*request.owner) : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    Run(box);
}

// Qt allocates for every box: the fixed-text box is tried, and where even it cannot be made, the
// standard error has the line.
void ShowBoxOutOfMemory() noexcept
{
    try {
        UnwrappedBox box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle()),
                         QStringLiteral("Out of memory."), QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        const ModalBox open;
        Run(box);
    } catch (...) {
        static const char line[] = "Out of memory.\n";
        const ssize_t written = ::write(2, line, sizeof line - 1);
        static_cast<void>(written);
    }
}

// Qt's application-modal boxes keep the other windows blocked until the last of them closes.
void KeepFormsBlocked() {}

}
