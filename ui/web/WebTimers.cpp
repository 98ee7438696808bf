// The timers on the web: an interval of the page's, each of whose periods the page queues as a tick
// for the loop; stopping or starting it afresh takes back the ticks still queued, so that none of
// the old period arrives after.
//
// Gives: start with a period, stop. Not given: periods below the browser's own smallest (4 ms once
// timers nest).
#include "WebPage.h"

namespace ui::driver {

Timer *MakeTimer(Handle handle)
{
    auto *timer = new Timer{handle};
    web::tamlo_make_timer(handle);
    return timer;
}

void DestroyTimer(Timer *timer)
{
    if (timer == nullptr)
        return;
    web::tamlo_destroy(timer->handle);
    delete timer;
}

void StartTimer(Timer *timer, int milliseconds)
{
    if (timer != nullptr)
        web::tamlo_start_timer(timer->handle, milliseconds);
}

void StopTimer(Timer *timer)
{
    if (timer != nullptr)
        web::tamlo_stop_timer(timer->handle);
}

}
