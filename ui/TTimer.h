// A repeating timer with an interval in milliseconds. A new interval restarts the period, the same
// one changes nothing, and 0 or less stops the ticks until a positive value is set. Ticks keep
// coming while a modal box is open, but never inside the timer's own handler.
#ifndef TTIMER_H
#define TTIMER_H

#include "Driver.h"
#include "Lifeline.h"
#include "TTypes.h"

#include <memory>

class TTimer : public TObject {
public:
    TTimer();
    ~TTimer() override;

    int Interval() const { return interval; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Whether ticks are coming: enabled with a positive interval.
    bool Ticking() const { return enabled && interval > 0; }
    // Milliseconds until the next tick, -1 while no ticks are coming.
    int RemainingTime() const;

    TNotifyEvent OnTimer;

    // Delivers one tick now, as the platform's timer does: OnTimer runs unless it is running already.
    void Tick();

    // The layer's name for the timer, by which the backend reports that a tick is due.
    ui::Handle Handle() const { return handle; }

private:
    // Starts or stops the platform's timer to match Ticking() and the interval; a tick still
    // pending from before is dropped.
    void Update();

    int interval = 1000;
    bool enabled = true;
    bool inhandler = false;
    const ui::Handle handle;
    long long due = 0; // when the next tick comes, on the backend's clock, while ticking
    struct TimerDeleter {
        void operator()(ui::driver::Timer *t) const { ui::driver::DestroyTimer(t); }
    };
    std::unique_ptr<ui::driver::Timer, TimerDeleter> native;
    ui::Lifeline lifeline; // a handler may delete its own timer
};

#endif
