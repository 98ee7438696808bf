// The application's life, the same on every platform: the platform set up first, Run shows the main
// form and turns the loop until the main form is closed, and the forms go with the application,
// the last created first, before the platform.
#include "TApplication.h"

#include "Dialogs.h"
#include "Layer.h"

TApplication::Platform::Platform(int argc, char *argv[]) { ui::driver::Start(argc, argv); }

TApplication::Platform::~Platform() { ui::driver::Stop(); }

TApplication::TApplication(int argc, char *argv[]) : platform(argc, argv) {}

TApplication::~TApplication()
{
    mainform = nullptr;
    while (!forms.empty())
        forms.pop_back();
}

void TApplication::Initialize(const std::string &desktopid)
{
    ui::driver::SetDesktopEntry(desktopid);
}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    // A Run after one that ended runs again until the main form is closed again.
    ui::loop::Resume();
    ui::SetMainForm(mainform);
    ui::driver::SetMainWindow(mainform->NativeWindow());
    mainform->Show();
    while (!ui::loop::Quitting() && ui::MainForm() != nullptr)
        ui::loop::Turn(-1);
}

std::string TApplication::Title() const { return ui::ApplicationTitle(); }
