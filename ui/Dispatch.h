// The one place through which every event handler is called. An exception escaping a handler is
// caught here, shown in the exception box, and the message loop goes on.
#ifndef DISPATCH_H
#define DISPATCH_H

#include <functional>

namespace ui {

void Dispatch(const std::function<void()> &handler);

// Whether a handler is running now (called through Dispatch, nested ones included).
bool Dispatching();

}

#endif
