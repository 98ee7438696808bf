// The timer on the web: an interval of the page's, whose ticks the page queues for the loop, once
// at most until the loop has taken the last one.
//
// Gives: start, stop and a new period on Update, RemainingTime from the time the next tick is due.
// Not given: periods below the browser's own smallest (4 ms once timers nest).
#include "Peers.h"

TTimer::TTimer() : peer(std::make_unique<Peer>())
{
    peer->handle = web::tamlo_make_timer();
    web::Register(peer->handle, this);
    Update();
}

TTimer::~TTimer() = default;

void TTimer::Update()
{
    web::tamlo_set_timer(peer->handle, Ticking() ? interval : 0);
    peer->due = web::tamlo_now() + interval;
}

int TTimer::RemainingTime() const
{
    if (!Ticking())
        return -1;
    return ui::UntilNextTick(peer->due, web::tamlo_now(), interval);
}
