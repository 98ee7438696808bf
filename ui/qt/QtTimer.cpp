// The timer on Qt: a precise QTimer, started and stopped to match the layer's rules. Its timeout
// does not tick at once: the tick is owed, and paid from the queue at the loop's next turn (as it
// is about to wait for events), after the events that were waiting when the period came. So input
// queued behind a long handler is all handled before the next tick, as the Windows timer message
// waits for an empty queue.
//
// Gives: start, stop and a new period on Update, RemainingTime, ticks only when no event waits, in
// nested loops (boxes) too. Not given: a tick for each period missed while the loop was busy (one
// is owed at most, as on Windows).
#include "Peers.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <vector>

namespace {

// The timers whose period has come and whose tick waits for the loop to run dry, oldest first.
std::vector<TTimer *> &Owed()
{
    static std::vector<TTimer *> owed;
    return owed;
}

bool paying = false; // a payment is posted and has not run yet

// Ticks the oldest owed timer. Each tick waits for a dry loop of its own, so that input that came
// during one timer's handler is handled before the next timer's.
void PayOne()
{
    paying = false;
    if (Owed().empty())
        return;
    TTimer *timer = Owed().front();
    Owed().erase(Owed().begin());
    timer->Tick();
}

// The loop is about to wait for events: a tick owed is paid from the queue, behind what is queued
// already, and the loop wakes at once for it. Where the queue cannot take it (memory exhausted),
// it is paid at once: nothing escapes into Qt's loop, and the timers tick on.
void LoopRunsDry() noexcept
{
    if (paying || Owed().empty())
        return;
    paying = true;
    try {
        QMetaObject::invokeMethod(QCoreApplication::instance(), PayOne, Qt::QueuedConnection);
    } catch (...) {
        PayOne();
    }
}

void Forget(TTimer *timer)
{
    Owed().erase(std::remove(Owed().begin(), Owed().end(), timer), Owed().end());
}

void Owe(TTimer *timer)
{
    static bool watching = false;
    if (!watching) {
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, LoopRunsDry);
        watching = true;
    }
    // Every timer has its place in the list already (its constructor made it): owing allocates
    // nothing.
    if (std::find(Owed().begin(), Owed().end(), timer) == Owed().end())
        Owed().push_back(timer);
}

int timers = 0; // timers alive, each with a place of its own in Owed()

} // namespace

namespace qt {
int TicksOwed() { return static_cast<int>(Owed().size()); }
}

TTimer::TTimer() : peer(std::make_unique<Peer>())
{
    Owed().reserve(static_cast<size_t>(++timers));
    peer->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&peer->timer, &QTimer::timeout, [this] { Owe(this); });
    Update();
}

TTimer::~TTimer()
{
    Forget(this);
    --timers;
}

void TTimer::Update()
{
    // A tick owed from the old period is dropped with it.
    Forget(this);
    // Qt's interval 0 would fire whenever the queue is empty: here it means no ticks.
    if (Ticking())
        peer->timer.start(interval);
    else
        peer->timer.stop();
}

int TTimer::RemainingTime() const { return peer->timer.remainingTime(); }
