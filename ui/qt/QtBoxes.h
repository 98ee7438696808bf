// The boxes the backend has open now, the innermost last: for the test hooks.
#ifndef QT_BOXES_H
#define QT_BOXES_H

#include <vector>

class QMessageBox;

namespace ui {
struct ShownBox {
    QMessageBox *box;
    long serial;
};
const std::vector<ShownBox> &ShownBoxes();
}

#endif
