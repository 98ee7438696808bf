// Waits in the form layer's message loop until done() holds or five seconds have passed; the
// caller checks done() again afterwards.
#ifndef WAITFOR_H
#define WAITFOR_H

#include "TestHooks.h"

#include <chrono>

template <class Done> void WaitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        ui::testhooks::ProcessEvents(10);
}

#endif
