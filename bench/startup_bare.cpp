// The bare Qt window the game's start-up is measured against: a plain QWidget with the same
// controls at the same places, the same colour, font, caption and timer, and nothing else (no
// engine, no form layer). Shows itself, reports its first paint, and ends.
#include "startup_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the window for its first paint event and, once that paint is done (the next turn of the
// event loop), reports and ends the loop.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(int descriptor) : fd(descriptor) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, this, [this] {
                ReportFirstPaint(fd);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int fd;
    bool seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    const int fd = ProbeDescriptor(argc, argv);
    int qtargc = 1;
    char *qtargv[] = {argv[0], nullptr};
    QApplication application(qtargc, qtargv);

    QWidget window;
    window.setGeometry(89, 159, 673, 362);
    window.setWindowTitle(QStringLiteral("Kelmar 2001 - TAMLO Verdisk"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    window.setPalette(palette);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);

    auto label = [&](const char *text, int x, int y, int w, int h) {
        auto *control = new QLabel(QString::fromLatin1(text), &window);
        control->setGeometry(x, y, w, h);
    };
    auto edit = [&](const char *text, int x, int y, int w, int h) {
        auto *control = new QLineEdit(QString::fromLatin1(text), &window);
        control->setGeometry(x, y, w, h);
        return control;
    };
    label("Width", 10, 12, 28, 13);
    label("Height", 163, 12, 31, 13);
    label("Level", 10, 37, 26, 13);
    label("Delay", 508, 37, 27, 13);
    edit("7", 56, 8, 97, 21);
    edit("5", 208, 8, 89, 21);
    (new QPushButton(QStringLiteral("Start Game"), &window))->setGeometry(304, 8, 97, 25);
    edit("message", 408, 8, 89, 21)->setReadOnly(true);
    (new QCheckBox(QStringLiteral("Computer first"), &window))->setGeometry(512, 8, 89, 25);
    (new QPushButton(QStringLiteral("About"), &window))->setGeometry(608, 8, 57, 25);
    (new QRadioButton(QStringLiteral("2 human players"), &window))->setGeometry(273, 37, 104, 17);
    (new QRadioButton(QStringLiteral("2 computer players"), &window))
        ->setGeometry(378, 36, 121, 17);
    auto *hc = new QRadioButton(QStringLiteral("Human vs Comp."), &window);
    hc->setGeometry(145, 37, 101, 17);
    hc->setChecked(true);
    edit("5", 56, 34, 81, 21);
    edit("500", 558, 34, 81, 21);
    QTimer timer;
    timer.start(200);

    FirstPaintProbe probe(fd);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
