// The boxes the backend has open now, the innermost last: for the test hooks.
#ifndef WEB_BOXES_H
#define WEB_BOXES_H

#include <vector>

namespace web {
struct OpenBox {
    int handle; // the box's record in the page
    long serial;
};
const std::vector<OpenBox> &OpenBoxes();
}

#endif
