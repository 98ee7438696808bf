// The message loop and the tick rule, the same on every platform: a due tick runs only once the
// input that waited when it came has been handled (as Windows hands a timer's message out only when
// no other message waits: of several clicks queued behind a long handler, the last one's column is
// played, once), at most one tick is owed a timer, and a stopped or deleted timer's owed tick never
// runs.
#include "Layer.h"
#include "LayerProbe.h"

#include "TTimer.h"

#include <algorithm>
#include <vector>

namespace ui::loop {

namespace {

bool quitting = false;

// The timers owed a tick, the oldest first; its capacity is a place for every timer alive.
std::vector<TTimer *> &Owed()
{
    static std::vector<TTimer *> owed;
    return owed;
}
size_t timers = 0;

} // namespace

void Turn(int waitmilliseconds)
{
    if (driver::Process(0))
        return;
    if (PayOne())
        return;
    driver::Process(waitmilliseconds);
}

void Quit() { quitting = true; }
void Resume() { quitting = false; }
bool Quitting() { return quitting; }

void Make(TTimer &) { Owed().reserve(++timers); }

void Unmake(TTimer &timer) noexcept
{
    Drop(timer);
    --timers;
}

void Owe(TTimer &timer) noexcept
{
    if (std::find(Owed().begin(), Owed().end(), &timer) == Owed().end())
        Owed().push_back(&timer); // within the capacity Make reserved
}

void Drop(TTimer &timer) noexcept
{
    Owed().erase(std::remove(Owed().begin(), Owed().end(), &timer), Owed().end());
}

bool PayOne()
{
    if (Owed().empty())
        return false;
    TTimer *timer = Owed().front();
    Owed().erase(Owed().begin());
    timer->Tick();
    return true;
}

}

namespace ui::probe {

size_t OwedCount() { return loop::Owed().size(); }

}
