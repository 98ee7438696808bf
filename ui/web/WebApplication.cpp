// The application on the web: the page is the platform, already set up; the main form fills the
// browser's viewport and gives the page its title, and the loop runs until the form is closed.
#include "Peers.h"

#include "TApplication.h"

TApplication::TApplication(int, char *[]) : peer(new Peer) {}

void TApplication::PeerDeleter::operator()(Peer *p) const { delete p; }

void TApplication::Initialize(const std::string &) {}

void TApplication::RunMessageLoop()
{
    // The page shows nothing before the loop first waits: the form fills the viewport as it
    // appears.
    web::tamlo_fill_viewport(mainform->GetPeer()->handle);
    TForm *form = mainform;
    web::RunUntil([form] { return !form->Visible(); });
}
