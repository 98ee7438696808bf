// The drawing surface of a form, in the Windows drawing model: a rectangle is left, top, right,
// bottom with the right and bottom edges left out, the pen is one black pixel, nothing is smoothed.
#ifndef TCANVAS_H
#define TCANVAS_H

#include "TTypes.h"

class QPainter;

struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
public:
    TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // The brush that fills rectangles and ellipses; Brush->Color = clBlue.
    TBrush *const Brush;

    // Whether drawing reaches the screen now. Qt lets a window be painted only while it handles its
    // paint event; outside it the operations below draw nothing.
    bool CanDraw() const { return painter != nullptr; }

    // Fills the rectangle with the brush, no outline.
    void FillRect(const TRect &rect);
    // Outlines the rectangle with the pen and fills its inside with the brush.
    void Rectangle(int left, int top, int right, int bottom);
    // The ellipse inscribed in the rectangle, outlined with the pen, filled with the brush.
    void Ellipse(int left, int top, int right, int bottom);

    // The paint event's painter goes in for its duration and out again (null).
    void SetPainter(QPainter *active);

private:
    TBrush brush;
    QPainter *painter = nullptr;
};

#endif
