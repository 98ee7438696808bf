// What the test hooks read of the layer's state that no program needs: the ticks owed now and the
// boxes open now, as the layer holds them. Tests only.
#ifndef UI_LAYERPROBE_H
#define UI_LAYERPROBE_H

#include "Driver.h"

#include <cstddef>

#include <string>
#include <vector>

namespace ui::probe {

// How many ticks the loop owes now.
std::size_t OwedCount();

// A box open now, as the layer opened it.
struct OpenBox {
    Handle handle = 0;
    std::string text;
    std::string caption;
    bool cancel = false;
    bool stopicon = false;
    driver::Box *native = nullptr; // null once its owner has gone
};
// The boxes open now, the innermost last.
std::vector<OpenBox> OpenBoxes();
// Whether the box of last resort is open.
bool LastResortOpen();

}

#endif
