// Catches the message boxes the code under test opens, through the real modal loop: a polling
// timer finds the active modal widget, records it, runs an optional action while it is still open
// (for instance a nested tick), and closes it with OK.
#ifndef BOXCATCHER_H
#define BOXCATCHER_H

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

struct CaughtBox {
    std::string text;
    std::string caption;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultbutton;
};

class BoxCatcher : public QObject {
public:
    BoxCatcher() { Schedule(); }
    ~BoxCatcher() override { stopped = true; }

    std::vector<CaughtBox> boxes;
    // Runs while the box is open, before it is closed.
    std::function<void(QMessageBox *)> inside;

private:
    // Every poll arms the next one first, so that a box opened inside the action is caught too.
    void Schedule()
    {
        if (!stopped)
            QTimer::singleShot(5, this, [this] { Poll(); });
    }

    void Poll()
    {
        Schedule();
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || box->property("caught").toBool())
            return;
        box->setProperty("caught", true);
        QPushButton *def = box->defaultButton();
        boxes.push_back({box->text().toStdString(), box->windowTitle().toStdString(), box->icon(),
                         box->standardButtons(),
                         def != nullptr ? box->standardButton(def) : QMessageBox::NoButton});
        if (inside)
            inside(box);
        box->done(QMessageBox::Ok);
    }

    bool stopped = false;
};

#endif
