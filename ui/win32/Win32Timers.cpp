// The timers on Win32: SetTimer on a hidden message-only window of the thread, whose WM_TIMER
// messages every loop dispatches, the boxes' own loops among them; each one is reported as due.
// KillTimer leaves a WM_TIMER that was already queued, and SetTimer on an id that runs keeps it: so
// each start takes an id never used before, and a message of an id that no longer runs is dropped.
//
// Gives: start (a period afresh), stop, ticks reported as due without allocating. Not given:
// periods under USER_TIMER_MINIMUM (10 ms); Windows raises them to it.
#include "Win32Driver.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// The timers alive; each one's place is made with it.
std::vector<ui::driver::Timer *> timers;
UINT_PTR lastid = 0;

LRESULT CALLBACK TimerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_TIMER)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    const auto id = static_cast<UINT_PTR>(wparam);
    for (const ui::driver::Timer *timer : timers)
        if (timer->id == id) {
            ui::events::TimerDue(timer->handle);
            return 0;
        }
    // A stopped or restarted timer's last message: it owes nothing.
    KillTimer(hwnd, id);
    return 0;
}

HWND TimerWindow()
{
    static HWND window = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TimerProc;
        wc.hInstance = win32::Instance();
        wc.lpszClassName = L"TamloTimers";
        RegisterClassExW(&wc);
        HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    win32::Instance(), nullptr);
        if (hwnd == nullptr)
            throw std::runtime_error("Cannot create the timers' window");
        return hwnd;
    }();
    return window;
}

} // namespace

namespace ui::driver {

Timer *MakeTimer(Handle handle)
{
    TimerWindow();
    timers.reserve(timers.size() + 1);
    auto *timer = new Timer;
    timer->handle = handle;
    timers.push_back(timer);
    return timer;
}

void DestroyTimer(Timer *timer)
{
    if (timer == nullptr)
        return;
    StopTimer(timer);
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
    delete timer;
}

void StartTimer(Timer *timer, int milliseconds)
{
    if (timer == nullptr)
        return;
    StopTimer(timer);
    const UINT_PTR id = ++lastid;
    if (SetTimer(TimerWindow(), id, static_cast<UINT>(milliseconds), nullptr) == 0)
        throw std::runtime_error("Cannot start a timer");
    timer->id = id;
}

void StopTimer(Timer *timer)
{
    if (timer == nullptr || timer->id == 0)
        return;
    KillTimer(TimerWindow(), timer->id);
    timer->id = 0;
}

}
