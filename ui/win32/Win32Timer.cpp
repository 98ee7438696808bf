// The timer on Win32: SetTimer on a hidden message-only window of the thread, whose WM_TIMER
// messages every message loop dispatches, the message boxes' modal loops among them. Windows hands a
// timer's message out only when no other message waits; a tick that comes while input waits all the
// same (Wine reads the X server's input only now and then) is owed until the input is handled.
//
// Gives: start, stop and a new period on Update, RemainingTime from the time the next tick is due,
// ticks only when no input waits. Not given: periods under USER_TIMER_MINIMUM (10 ms); Windows
// raises them to it.
#include "Peers.h"

#include <map>
#include <stdexcept>

namespace {

struct Known {
    TTimer *timer;
    bool owed; // its tick came while input waited: it runs at the shortest period until paid
};

std::map<UINT_PTR, Known> &Timers()
{
    static std::map<UINT_PTR, Known> timers;
    return timers;
}

// Whether input waits in the thread's queue. Asking has Wine read what the X server holds.
bool InputWaits() { return HIWORD(GetQueueStatus(QS_INPUT)) != 0; }

LRESULT CALLBACK TimerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_TIMER)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    const UINT_PTR id = static_cast<UINT_PTR>(wparam);
    const auto found = Timers().find(id);
    if (found == Timers().end())
        return 0;
    Known &known = found->second;
    if (InputWaits()) {
        if (!known.owed)
            SetTimer(hwnd, id, USER_TIMER_MINIMUM, nullptr);
        known.owed = true;
        return 0;
    }
    if (known.owed) {
        known.owed = false;
        SetTimer(hwnd, id, static_cast<UINT>(known.timer->Interval()), nullptr);
    }
    known.timer->Tick();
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

UINT_PTR nextid = 1;

} // namespace

TTimer::TTimer() : peer(std::make_unique<Peer>())
{
    peer->id = nextid++;
    Timers()[peer->id] = Known{this, false};
    Update();
}

TTimer::~TTimer()
{
    if (peer->running)
        KillTimer(TimerWindow(), peer->id);
    Timers().erase(peer->id);
}

void TTimer::Update()
{
    // A tick owed from the old period is dropped with it.
    Timers()[peer->id].owed = false;
    if (Ticking()) {
        // SetTimer on an id that runs replaces its period and starts it afresh.
        SetTimer(TimerWindow(), peer->id, static_cast<UINT>(interval), nullptr);
        peer->running = true;
        peer->due = win32::NowMilliseconds() + interval;
    } else if (peer->running) {
        KillTimer(TimerWindow(), peer->id);
        peer->running = false;
    }
}

int TTimer::RemainingTime() const
{
    if (!Ticking())
        return -1;
    return ui::UntilNextTick(peer->due, win32::NowMilliseconds(), interval);
}
