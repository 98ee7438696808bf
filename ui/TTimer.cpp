// The timer's interval rules, the same on every platform; the backend only starts and stops the
// platform's timer (Update) and calls Tick when it fires.
#include "TTimer.h"

#include "Dispatch.h"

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

void TTimer::Tick()
{
    // A handler that opens a modal box runs a nested loop; a tick arriving there must not run the
    // handler a second time inside itself.
    if (inhandler || !OnTimer)
        return;
    inhandler = true;
    const ui::Lifeline::Watch watch(lifeline);
    ui::Dispatch([this] { OnTimer(this); });
    if (!watch.Ended())
        inhandler = false;
}
