// The timers on the web: an interval of the page's, whose ticks the page queues for the loop, once
// at most until the loop has taken the last one; stopping or starting it afresh takes back a tick
// still queued.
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
    web::tamlo_destroy(timer->handle);
    delete timer;
}

void StartTimer(Timer *timer, int milliseconds) { web::tamlo_start_timer(timer->handle, milliseconds); }

void StopTimer(Timer *timer) { web::tamlo_stop_timer(timer->handle); }

}
