// The boxes the backend has open now, the innermost last: for the test hooks.
#ifndef QT_BOXES_H
#define QT_BOXES_H

#include <vector>

class QMessageBox;

namespace ui {
const std::vector<QMessageBox *> &ShownBoxes();
}

#endif
