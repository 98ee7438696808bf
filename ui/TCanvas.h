// The drawing surface of a form, in the Windows drawing model: a rectangle is left, top, right,
// bottom with the right and bottom edges left out, the pen is one black pixel, nothing is smoothed.
// A canvas draws only while its form is being painted (inside OnPaint); outside a paint the
// drawing operations do nothing, and the form's Repaint() is the way to draw at once.
#ifndef TCANVAS_H
#define TCANVAS_H

#include "TTypes.h"

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
public:
    TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // The brush that fills rectangles and ellipses: Brush->Color = clBlue.
    TBrush *const Brush;

    // Whether drawing reaches the form now: true only while the form is being painted.
    bool CanDraw() const { return device != nullptr; }

    // Fills the rectangle with the brush, no outline.
    void FillRect(const TRect &rect);
    // Outlines the rectangle with the pen and fills its inside with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the rectangle, outlined with the pen, filled with the brush; it keeps
    // inside the rectangle.
    void Ellipse(int left, int top, int right, int bottom);

    // What the backend draws on (a painter, a device context). The form hands its paint's device in
    // for the length of the paint and takes it back (null) afterwards.
    struct Device;
    void SetDevice(Device *active) { device = active; }

private:
    TBrush brush;
    Device *device = nullptr;
};

#endif
