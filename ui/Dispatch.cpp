#include "Dispatch.h"

#include "Dialogs.h"

#include <exception>

namespace ui {

void Dispatch(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
}

}
