/*
 * Calls handlers, counting nested ones, and shows whatever they throw.
 */
#include "Dispatch.h"

#include "Dialogs.h"

namespace ui {

namespace {
int running = 0; // handlers running now, nested ones included
}

bool Dispatching() noexcept { return running > 0; }

void Dispatch(HandlerRef handler) noexcept
{
    // Declared outside the try, so the count stays raised while the exception box is open.
    struct Running {
        Running() noexcept { ++running; }
        ~Running() { --running; }
    } const counted;
    try {
        handler();
    } catch (...) {
        ShowExceptionBeingHandled();
    }
}

}
