// The application's life, the same on every platform: Run shows the main form and runs the
// backend's message loop until it is closed; the main form goes with the application.
#include "TApplication.h"

#include "Dialogs.h"

TApplication::~TApplication()
{
    delete mainform;
    mainform = nullptr;
}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    mainform->Show();
    RunMessageLoop();
}

std::string TApplication::Title() const { return ui::ApplicationTitle(); }
