// The timer's rules, the same on every platform: a new interval restarts the period, the same one
// changes nothing, 0 or less stops the ticks; the backend only starts and stops the platform's timer
// and says when a tick is due, which the loop then owes (Loop.cpp).
#include "TTimer.h"

#include "Dispatch.h"
#include "Layer.h"

TTimer::TTimer() : handle(ui::NewHandle()), native(ui::driver::MakeTimer(handle))
{
    ui::loop::Make(*this);
    try {
        ui::Register(handle, this);
    } catch (...) {
        ui::loop::Unmake(*this);
        throw;
    }
    Update();
}

TTimer::~TTimer()
{
    ui::Unregister(handle);
    ui::loop::Unmake(*this);
}

void TTimer::SetInterval(int milliseconds)
{
    // A platform timer restarts for its current interval too; here that must change nothing.
    if (milliseconds == interval)
        return;
    interval = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    Update();
}

void TTimer::Update()
{
    // A tick owed from the old period is dropped with it.
    ui::loop::Drop(*this);
    if (Ticking()) {
        ui::driver::StartTimer(native.get(), interval);
        due = ui::driver::Now() + interval;
    } else {
        ui::driver::StopTimer(native.get());
    }
}

int TTimer::RemainingTime() const
{
    if (!Ticking())
        return -1;
    // Ticks that came late do not move the rhythm: the due time moves on by whole periods until it
    // is no longer past.
    const long long now = ui::driver::Now();
    long long next = due;
    if (next < now)
        next += (now - next + interval - 1) / interval * interval;
    return static_cast<int>(next - now);
}

void TTimer::Tick()
{
    // A handler that opens a modal box runs a nested loop; a tick arriving there must not run the
    // handler a second time inside itself.
    if (inhandler || !OnTimer)
        return;
    inhandler = true;
    const ui::Lifeline::Watch watch(lifeline);
    ui::DispatchHeld(OnTimer, lifeline, static_cast<TObject *>(this));
    if (!watch.Ended())
        inhandler = false;
}
