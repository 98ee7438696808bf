// The canvas on GDI: the paint's device context with its default black pen, a solid brush of the
// canvas's colour for each call, and GDI's own FillRect, Rectangle and Ellipse.
//
// Gives: brush colour, FillRect, Rectangle, Ellipse, pixel for pixel as the form layer's drawing
// model puts them. Not given: pens other than the default one, text.
#include "Peers.h"

namespace {

// A solid brush of the colour, selected into the device context for the length of one call.
class SolidBrush {
public:
    SolidBrush(HDC device, TColor colour)
        : dc(device), brush(CreateSolidBrush(static_cast<COLORREF>(colour))),
          previous(SelectObject(dc, brush))
    {
    }
    ~SolidBrush()
    {
        SelectObject(dc, previous);
        DeleteObject(brush);
    }
    SolidBrush(const SolidBrush &) = delete;
    SolidBrush &operator=(const SolidBrush &) = delete;
    HBRUSH Handle() const { return brush; }

private:
    HDC dc;
    HBRUSH brush;
    HGDIOBJ previous;
};

} // namespace

TCanvas::TCanvas() : Brush(&brush) {}

// GDI turns a rectangle given right to left or bottom to top round; here, as in the drawing model,
// it covers no pixel.
void TCanvas::FillRect(const TRect &rect)
{
    if (device == nullptr || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    SolidBrush fill(device->dc, Brush->Color);
    ::FillRect(device->dc, &r, fill.Handle());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    SolidBrush fill(device->dc, Brush->Color);
    ::Rectangle(device->dc, left, top, right, bottom);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    SolidBrush fill(device->dc, Brush->Color);
    ::Ellipse(device->dc, left, top, right, bottom);
}
