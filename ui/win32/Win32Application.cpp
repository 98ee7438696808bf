// The application on Win32: the main form shown, and the message loop (with the dialog manager's
// keyboard handling for the forms) until the main form is closed.
//
// Gives: Run, Title, the main form's close ending the loop, the named mutex that marks the program
// as running while the application lives (the uninstaller refuses to remove a running game). Not
// given: desktop entries (Initialize does nothing on Windows: the task bar takes the program's own
// icon and title).
#include "Peers.h"

#include "Dialogs.h"
#include "TApplication.h"

TApplication::TApplication(int, char *[]) : peer(std::make_unique<Peer>())
{
    peer->running = CreateMutexW(nullptr, FALSE, TAMLO_RUNNING_MUTEX);
}

TApplication::~TApplication()
{
    delete mainform;
    mainform = nullptr;
    if (peer->running != nullptr)
        CloseHandle(peer->running);
}

void TApplication::Initialize(const std::string &) {}

void TApplication::Run()
{
    if (mainform == nullptr)
        return;
    win32::SetMainWindow(mainform->GetPeer()->hwnd);
    mainform->Show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DispatchLoopMessage(message);
}

std::string TApplication::Title() const { return ui::ApplicationTitle(); }
