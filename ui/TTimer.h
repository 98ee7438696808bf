// A repeating timer with an interval in milliseconds. A new interval restarts the period, the same
// one changes nothing, and 0 or less stops the ticks until a positive value is set. Ticks keep
// coming while a modal box is open, but never inside the timer's own handler.
#ifndef TTIMER_H
#define TTIMER_H

#include "TTypes.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
public:
    explicit TTimer(QObject *owner = nullptr);

    int Interval() const { return interval; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Whether ticks are coming: enabled with a positive interval.
    bool Ticking() const { return timer.isActive(); }
    // Milliseconds until the next tick, -1 while no ticks are coming.
    int RemainingTime() const { return timer.remainingTime(); }

    TNotifyEvent OnTimer;

    // Delivers one tick now, as the timer itself does: OnTimer runs unless it is running already.
    void Tick();

private:
    void Update();

    QTimer timer;
    int interval = 1000;
    bool enabled = true;
    bool inhandler = false;
};

#endif
