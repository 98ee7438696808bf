// The drawing surface of a form, in the Windows drawing model: a rectangle is left, top, right,
// bottom with the right and bottom edges left out, the pen is one black pixel, nothing is smoothed.
// A canvas draws only while its form is being painted (inside OnPaint); outside a paint the
// drawing operations do nothing, and the form's Repaint() is the way to draw at once.
#ifndef TCANVAS_H
#define TCANVAS_H

#include "Driver.h"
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
    bool CanDraw() const { return surface != nullptr; }

    // Fills the rectangle with the brush, no outline.
    void FillRect(const TRect &rect);
    // Outlines the rectangle with the pen and fills its inside with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the rectangle, outlined with the pen, filled with the brush; it keeps
    // inside the rectangle.
    void Ellipse(int left, int top, int right, int bottom);

    // What the backend draws on, and the client area's size, handed in by the form for the length
    // of its paint and taken back (null) afterwards. Nothing is drawn outside that area.
    void SetSurface(ui::driver::Surface *active, int clientwidth, int clientheight)
    {
        surface = active;
        width = clientwidth;
        height = clientheight;
    }

private:
    // Fills the part of the rectangle inside the client area.
    void Fill(TColor colour, long long left, long long top, long long right, long long bottom);

    TBrush brush;
    ui::driver::Surface *surface = nullptr;
    int width = 0;
    int height = 0;
};

#endif
