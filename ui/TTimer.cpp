#include "TTimer.h"

#include "Dispatch.h"

TTimer::TTimer(QObject *owner) : QObject(owner)
{
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &TTimer::Tick);
    Update();
}

void TTimer::SetInterval(int milliseconds)
{
    // Qt restarts a running timer even for its current interval; here that must change nothing.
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
    if (enabled && interval > 0)
        timer.start(interval);
    else
        timer.stop();
}

void TTimer::Tick()
{
    // A handler that opens a modal box runs a nested loop; a tick arriving there must not run the
    // handler a second time inside itself.
    if (inhandler || !OnTimer)
        return;
    inhandler = true;
    ui::Dispatch([this] { OnTimer(this); });
    inhandler = false;
}
