// The application: sets up the platform, creates the main form, runs the message loop until the
// main form is closed. The program's arguments are not read.
#ifndef TAPPLICATION_H
#define TAPPLICATION_H

#include "TForm.h"

#include <memory>
#include <string>
#include <vector>

class TApplication {
public:
    TApplication(int argc, char *argv[]);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Ties the running windows to the desktop entry named id (id.desktop) where the platform has
    // such entries.
    void Initialize(const std::string &desktopid);

    // Creates a form of class T, owned by the application until it ends, and points form at it;
    // the first one created becomes the main form. A constructor that throws leaves form as it was.
    template <class T> void CreateForm(T *&form)
    {
        forms.reserve(forms.size() + 1);
        auto made = std::make_unique<T>();
        form = made.get();
        forms.push_back(std::move(made));
        if (mainform == nullptr)
            mainform = form;
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();

    // The application's title, from the program file's name.
    std::string Title() const;

private:
    // The platform is set up first and taken down last.
    struct Platform {
        Platform(int argc, char *argv[]);
        ~Platform();
        Platform(const Platform &) = delete;
        Platform &operator=(const Platform &) = delete;
    } platform;
    // The forms, the main form first; they go before the platform, the last created first.
    std::vector<std::unique_ptr<TForm>> forms;
    TForm *mainform = nullptr; // the first of forms, or null before the first CreateForm
};

#endif
