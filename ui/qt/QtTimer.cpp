// The timer on Qt: a precise QTimer, started and stopped to match the layer's rules.
#include "Peers.h"

TTimer::TTimer() : peer(std::make_unique<Peer>())
{
    peer->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&peer->timer, &QTimer::timeout, [this] { Tick(); });
    Update();
}

TTimer::~TTimer() = default;

void TTimer::Update()
{
    // Qt's interval 0 would fire whenever the queue is empty: here it means no ticks.
    if (Ticking())
        peer->timer.start(interval);
    else
        peer->timer.stop();
}

int TTimer::RemainingTime() const { return peer->timer.remainingTime(); }
