// The application on the web: the page is the platform, already set up; the main form fills the
// browser's viewport and gives the page its title, and the loop runs until the form is closed.
#include "Peers.h"

#include "Dialogs.h"
#include "TApplication.h"

TApplication::TApplication(int, char *[]) : peer(std::make_unique<Peer>()) {}

TApplication::~TApplication()
{
    delete mainform;
    mainform = nullptr;
}

void TApplication::Initialize(const std::string &) {}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    web::tamlo_fill_viewport(mainform->GetPeer()->handle);
    mainform->Show();
    TForm *form = mainform;
    web::RunUntil([form] { return !form->Visible(); });
}

std::string TApplication::Title() const { return ui::ApplicationTitle(); }
