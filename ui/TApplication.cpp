// The application's life, the same on every platform: Run shows the main form and runs the
// backend's message loop until it is closed; the forms go with the application.
#include "TApplication.h"

#include "Dialogs.h"

TApplication::~TApplication()
{
    // The forms go before the platform, the last created first.
    mainform = nullptr;
    while (!forms.empty())
        forms.pop_back();
}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    mainform->Show();
    RunMessageLoop();
}

std::string TApplication::Title() const { return ui::ApplicationTitle(); }
