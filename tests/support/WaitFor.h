// Waits in the form layer's message loop until done() holds or five seconds have passed; the
// caller checks done() again afterwards.
#ifndef WAITFOR_H
#define WAITFOR_H

#include "TTimer.h"
#include "TestHooks.h"

#include <chrono>

template <class Done> void WaitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        ui::testhooks::ProcessEvents(10);
}

// The sign a negative check waits for: a witness timer of the given period has ticked count times in
// the message loop, so every timer due before it has had its chances. False if it never got there.
inline bool WitnessTicks(int period, int count)
{
    TTimer witness;
    int ticks = 0;
    witness.OnTimer = [&](TObject *) { ++ticks; };
    witness.SetInterval(period);
    WaitFor([&] { return ticks >= count; });
    return ticks >= count;
}

#endif
