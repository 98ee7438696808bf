// The headless platform: the program's file, the queue of platform events, the clock and the timers.
// Process reports what the tests queued, then the timers that are due. Time passes only as the
// program looks: a look that finds nothing takes a millisecond, and a wait moves the clock on to the
// next timer that is due (or by the time waited) at once. A wait for ever with no timer running and
// nothing queued ends the program with a message, since nothing could ever end it.
#include "HeadlessDriver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace ui::headless {

long long now = 0;

namespace {

std::string programfile;

std::deque<std::function<void()>> &Pending()
{
    static std::deque<std::function<void()>> pending;
    return pending;
}

// Reports the events queued before this call, in their order; those they queue wait for the next.
bool Deliver()
{
    size_t count = Pending().size();
    bool any = false;
    while (count-- > 0 && !Pending().empty()) {
        const std::function<void()> event = std::move(Pending().front());
        Pending().pop_front();
        event();
        any = true;
    }
    return any;
}

// Reports each timer due by now, once, and moves its due time past now by whole periods. Nothing
// here allocates (a test may make every allocation fail), and reporting a tick due runs no handler.
bool ReportDue()
{
    bool any = false;
    for (driver::Timer *timer : Timers())
        if (timer->period > 0 && timer->due <= now) {
            timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
            events::TimerDue(timer->handle);
            any = true;
        }
    return any;
}

long long NextDue()
{
    long long next = -1;
    for (const driver::Timer *timer : Timers())
        if (timer->period > 0 && (next < 0 || timer->due < next))
            next = timer->due;
    return next;
}

} // namespace

std::vector<driver::Timer *> &Timers()
{
    static std::vector<driver::Timer *> timers;
    return timers;
}

void Queue(std::function<void()> event) { Pending().push_back(std::move(event)); }

int QueuedCount() { return static_cast<int>(Pending().size()); }

}

namespace ui::driver {

using namespace ui::headless;

void Start(int argc, char *argv[])
{
    programfile = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";
    // The box of last resort goes on the screen without allocating.
    Boxes().reserve(64);
}

void Stop() { Pending().clear(); }

void SetDesktopEntry(const std::string &) {}

std::string ProgramFile() { return programfile; }

bool Process(int waitmilliseconds)
{
    bool handled = Deliver();
    handled = ReportDue() || handled;
    if (handled)
        return true;
    if (waitmilliseconds == 0) {
        ++now;
        return false;
    }
    const long long next = NextDue();
    if (waitmilliseconds < 0 && next < 0) {
        std::fputs("headless: the program waits for ever, with no timer running and no event "
                   "queued: nothing could end the wait\n",
                   stderr);
        std::abort();
    }
    long long until = waitmilliseconds < 0 ? next : now + waitmilliseconds;
    if (next >= 0)
        until = std::min(until, next);
    now = std::max(now, until);
    return ReportDue();
}

long long Now() { return now; }

Timer *MakeTimer(Handle handle)
{
    Timers().reserve(Timers().size() + 1);
    auto *timer = new Timer;
    timer->handle = handle;
    Timers().push_back(timer);
    return timer;
}

void DestroyTimer(Timer *timer)
{
    if (timer == nullptr)
        return;
    Timers().erase(std::remove(Timers().begin(), Timers().end(), timer), Timers().end());
    delete timer;
}

void StartTimer(Timer *timer, int milliseconds)
{
    if (timer == nullptr)
        return;
    timer->period = std::max(0, milliseconds);
    timer->due = now + timer->period;
}

void StopTimer(Timer *timer)
{
    if (timer != nullptr)
        timer->period = 0;
}

}
