#include "Dispatch.h"

#include "Dialogs.h"

#include <exception>

namespace ui {

namespace {
int running = 0; // handlers running now, nested ones included
}

bool Dispatching() { return running > 0; }

void Dispatch(const std::function<void()> &handler)
{
    struct Running {
        Running() { ++running; }
        ~Running() { --running; }
    } const counted;
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
}

}
