// The application: sets up the toolkit, creates the main form, runs the event loop until the main
// form is closed. It hands the toolkit only the program's name; the program reads no arguments.
#ifndef TAPPLICATION_H
#define TAPPLICATION_H

#include <QString>
#include <QWidget>

#include <memory>

class QApplication;

class TApplication {
public:
    TApplication(int argc, char *argv[]);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Ties the running windows to the desktop entry named id (id.desktop).
    void Initialize(const QString &desktopid);

    // Creates a form of class T; the first one created becomes the main form.
    template <class T> void CreateForm(T *&form)
    {
        form = new T();
        if (mainform == nullptr)
            mainform = form;
    }

    // Shows the main form and runs the event loop until it is closed.
    void Run();

    QString Title() const;

private:
    int toolkitargc = 1;
    char *toolkitargv[2];
    std::unique_ptr<QApplication> application;
    QWidget *mainform = nullptr;
};

#endif
