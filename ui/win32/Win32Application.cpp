// The application on Win32: the main form shown, and the message loop (with the dialog manager's
// keyboard handling for the forms) until the main form is closed.
//
// Gives: the message loop, the main form's close ending it, the named mutex that marks the program
// as running while the application lives (the uninstaller refuses to remove a running game). Not
// given: desktop entries (Initialize does nothing on Windows: the task bar takes the program's own
// icon and title).
#include "Peers.h"

#include "TApplication.h"

TApplication::TApplication(int, char *[]) : peer(new Peer)
{
    peer->running = CreateMutexW(nullptr, FALSE, TAMLO_RUNNING_MUTEX);
}

// The main form has gone with the application already.
void TApplication::PeerDeleter::operator()(Peer *p) const
{
    if (p->running != nullptr)
        CloseHandle(p->running);
    delete p;
}

void TApplication::Initialize(const std::string &) {}

void TApplication::RunMessageLoop()
{
    win32::SetMainWindow(mainform->GetPeer()->hwnd);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DispatchLoopMessage(message);
}
