// The platform on Win32: the application's window, the named mutex, the message loop's primitives
// and the clock.
//
// Gives: the application's window that owns every form, shown from the start (before the first
// form is made, so that the task bar shows its button at once), titled with the application's title
// and with the icon MAINICON: its button brings the box that takes input or else the main form to
// the front, restores a minimized main form, and asks the program to close from the button's
// menu (events::applicationclose); the named mutex that marks the program as running while the application lives (the
// uninstaller refuses to remove a running game); Process over the thread's queue, counting the
// input Wine has not handed out yet; the performance counter's milliseconds. Not given: desktop
// entries (the task bar takes the program's own icon and title).
#include "Win32Driver.h"

#include "Dialogs.h"

#include <objbase.h>

#include <stdexcept>

namespace {

// The running program's mark, held from Start to Stop.
HANDLE running = nullptr;
bool comstarted = false;
ui::driver::Window *mainwindow = nullptr;

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_ACTIVATE:
        // Activated from the task bar: the window in front takes the activation.
        if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) {
            HWND front = win32::FrontWindow();
            if (front != nullptr) {
                SetActiveWindow(front);
                return 0;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // Restored from the task bar after the main form was minimized: the form comes back.
        if ((wparam & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) {
            DefWindowProcW(hwnd, message, wparam, lparam);
            if (mainwindow != nullptr) {
                ShowWindow(mainwindow->hwnd, SW_SHOW);
                if (HWND front = win32::FrontWindow())
                    SetActiveWindow(front);
            }
            return 0;
        }
        break;
    case WM_CLOSE:
        // Close from the button's menu is the program's; the layer decides what it closes.
        ui::events::CloseAsked(ui::events::applicationclose);
        return 0;
    case WM_ENTERIDLE:
        // The loop of a box that has no form of its own.
        win32::BoxLoopIdle();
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
        wc.hIcon = MainIcon(false);
        wc.hIconSm = MainIcon(true);
        wc.lpszClassName = L"TamloApplication";
        if (RegisterClassExW(&wc) == 0)
            throw std::runtime_error("Cannot register the application's window class");
        // A popup with a caption and the minimize box, so that the task bar gives it a button, of
        // no size at the screen's middle, so that nothing of it shows.
        HWND hwnd =
            CreateWindowExW(0, wc.lpszClassName, Wide(ui::ApplicationTitle()).c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                            GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                            0, nullptr, nullptr, Instance(), nullptr);
        if (hwnd == nullptr)
            throw std::runtime_error("Cannot create the application's window");
        return hwnd;
    }();
    return window;
}

ui::driver::Window *MainWindow() { return mainwindow; }

void ForgetMainWindow(ui::driver::Window *window)
{
    if (mainwindow == window)
        mainwindow = nullptr;
}

bool InputWaits() { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

}

namespace ui::driver {

void Start(int, char *[])
{
    running = CreateMutexW(nullptr, FALSE, TAMLO_RUNNING_MUTEX);
    // The controls' objects for assistive technology are handed to other processes through COM.
    comstarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    win32::PrepareLastResort();
    // Wine's task bar looks at which windows show whenever a top-level window is made: shown now,
    // before the first form is made, the application's window has its button from the start.
    ShowWindow(win32::ApplicationWindow(), SW_SHOWNOACTIVATE);
}

void Stop()
{
    ShowWindow(win32::ApplicationWindow(), SW_HIDE);
    if (running != nullptr)
        CloseHandle(running);
    running = nullptr;
    if (comstarted)
        CoUninitialize();
    comstarted = false;
}

void SetDesktopEntry(const std::string &) {}

std::string ProgramFile()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return win32::Utf8(path);
        }
        path.resize(path.size() * 2);
    }
}

bool Process(int waitmilliseconds)
{
    if (waitmilliseconds != 0)
        MsgWaitForMultipleObjectsEx(0, nullptr,
                                    waitmilliseconds < 0 ? INFINITE
                                                         : static_cast<DWORD>(waitmilliseconds),
                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // What waits now, in the queue's own order, to a budget: a timer whose period is shorter than
    // the time its message takes always has one more waiting.
    bool handled = false;
    MSG message;
    for (int budget = 64; budget > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
         --budget) {
        handled = true;
        // The program's loop is the layer's: a quit message ends nothing.
        if (message.message != WM_QUIT)
            win32::DispatchLoopMessage(message);
    }
    return handled || win32::InputWaits();
}

long long Now()
{
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / frequency * 1000 + now.QuadPart % frequency * 1000 / frequency;
}

void SetMainWindow(Window *window) { mainwindow = window; }

}
