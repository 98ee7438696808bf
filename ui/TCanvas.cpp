// The canvas, the same on every platform: every shape is filled rectangles of whole pixels, which
// each platform fills exactly, so that the pictures are the same everywhere: a rectangle's outline
// is four one-pixel fills in the pen, an ellipse is the layer's spans (GDI's pixels). Whatever the
// rectangle, only its part inside the client area reaches the backend.
#include "TCanvas.h"

#include "EllipseSpans.h"

#include <algorithm>

TCanvas::TCanvas() : Brush(&brush) {}

void TCanvas::Fill(TColor colour, long long left, long long top, long long right, long long bottom)
{
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(width));
    bottom = std::min(bottom, static_cast<long long>(height));
    if (right <= left || bottom <= top)
        return;
    ui::driver::Fill(*surface, colour,
                     TRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                           static_cast<int>(bottom)});
}

void TCanvas::FillRect(const TRect &rect)
{
    if (surface != nullptr)
        Fill(Brush->Color, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (surface == nullptr || right <= left || bottom <= top)
        return;
    // In 64 bits: the sides of any two ints' rectangle.
    const long long l = left, t = top, r = right, b = bottom;
    Fill(Brush->Color, l + 1, t + 1, r - 1, b - 1);
    const TColor pen = clBlack;
    Fill(pen, l, t, r, t + 1);
    Fill(pen, l, b - 1, r, b);
    Fill(pen, l, t, l + 1, b);
    Fill(pen, r - 1, t, r, b);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (surface == nullptr)
        return;
    for (const ui::Span &span : ui::EllipseSpans(left, top, right, bottom))
        Fill(span.pen ? clBlack : Brush->Color, span.left, span.y, span.right, span.y + 1LL);
}
