/*
 * Runs one handler and shows whatever it throws.
 */
#include "Dispatch.h"

#include "Dialogs.h"

namespace ui {

void Dispatch(HandlerRef handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // Needs the active catch: it rethrows the current exception.
        ShowExceptionBeingHandled();
    }
}

}
