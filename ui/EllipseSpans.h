// The ellipse inscribed in an integer rectangle as horizontal spans, pixel for pixel as GDI's
// Ellipse draws it with the one-pixel pen: the outline (pen) and the inside (brush). A backend whose
// platform smooths its curves, or draws them a pixel off, fills these spans instead, so that the
// discs are the same on every platform. Nothing here knows the platform.
#ifndef ELLIPSESPANS_H
#define ELLIPSESPANS_H

#include "TTypes.h"

#include <vector>

namespace ui {

// The pixels left ... right - 1 of row y, drawn with the pen or with the brush.
struct Span {
    int y;
    int left;
    int right;
    bool pen;
};

// The spans of the ellipse inscribed in the rectangle left, top, right, bottom (right and bottom
// outside it, as GDI's Ellipse takes them), row by row from the top, each row's spans from the left;
// no two overlap and all keep inside the rectangle. An empty rectangle gives none, and so does a
// single pixel, which GDI leaves blank. Sides longer than ellipsemaxside give none either: no form
// is that large, and the arithmetic stays exact below it.
constexpr int ellipsemaxside = 1 << 16;
std::vector<Span> EllipseSpans(int left, int top, int right, int bottom);

}

#endif
