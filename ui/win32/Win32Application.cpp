// The application on Win32: the application's window, the main form shown, and the message loop
// (with the dialog manager's keyboard handling for the forms) until the main form is closed.
//
// Gives: the application's window that owns every form, so that the task bar shows the
// application's title with the icon MAINICON (its button brings back the main form, or the box in
// front of it, and closes the main form from the button's menu; the main form minimized goes to
// that button), the message loop, the main form's close ending it, the named mutex that marks the program
// as running while the application lives (the uninstaller refuses to remove a running game). Not
// given: desktop entries (Initialize does nothing on Windows: the task bar takes the program's own
// icon and title).
#include "Peers.h"

#include "Dialogs.h"
#include "TApplication.h"

#include <stdexcept>

namespace {

// The window in front when the application's button is used: the box the main form's last use
// opened over it, or else the main form.
HWND FrontWindow()
{
    HWND main = win32::MainWindow();
    return main != nullptr ? GetLastActivePopup(main) : nullptr;
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Activated from the task bar: the window in front takes the activation.
        if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) {
            HWND front = FrontWindow();
            if (front != nullptr && IsWindowVisible(front)) {
                SetActiveWindow(front);
                return 0;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // Restored from the task bar after the main form was minimized: the form comes back.
        if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) {
            DefWindowProcW(hwnd, message, wparam, lparam);
            if (win32::MainWindow() != nullptr) {
                ShowWindow(win32::MainWindow(), SW_SHOW);
                SetActiveWindow(FrontWindow());
            }
            return 0;
        }
        break;
    case WM_CLOSE:
        // Close from the button's menu closes the main form, as its own Close does.
        if (win32::MainWindow() != nullptr)
            PostMessageW(win32::MainWindow(), WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

namespace win32 {

HWND ApplicationWindow()
{
    static HWND window = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ApplicationProc;
        wc.hInstance = Instance();
        wc.hIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXICON),
                                                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        wc.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        wc.lpszClassName = L"TamloApplication";
        if (RegisterClassExW(&wc) == 0)
            throw std::runtime_error("Cannot register the application's window class");
        // A popup with a caption and the minimize box, so that the task bar gives it a button, of
        // no size at the screen's middle, so that nothing of it shows.
        HWND hwnd = CreateWindowExW(0, wc.lpszClassName, Wide(ui::ApplicationTitle()).c_str(),
                                    WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU |
                                        WS_MINIMIZEBOX,
                                    GetSystemMetrics(SM_CXSCREEN) / 2,
                                    GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                                    Instance(), nullptr);
        if (hwnd == nullptr)
            throw std::runtime_error("Cannot create the application's window");
        return hwnd;
    }();
    return window;
}

}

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
    ShowWindow(win32::ApplicationWindow(), SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DispatchLoopMessage(message);
}
