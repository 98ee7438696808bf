// The timer on Qt: a precise QTimer, whose timeouts say that a tick is due; the layer's loop runs
// it once the events that waited have been handled.
#include "QtDriver.h"

namespace ui::driver {

Timer *MakeTimer(Handle handle)
{
    auto *timer = new Timer(handle);
    timer->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer->timer, &QTimer::timeout, [handle] {
        const qt::Reporting reporting;
        ui::events::TimerDue(handle);
    });
    return timer;
}

void DestroyTimer(Timer *timer) { delete timer; }

void StartTimer(Timer *timer, int milliseconds)
{
    if (timer != nullptr)
        timer->timer.start(milliseconds);
}

void StopTimer(Timer *timer)
{
    if (timer != nullptr)
        timer->timer.stop();
}

}
