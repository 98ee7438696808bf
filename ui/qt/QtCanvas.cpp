// The canvas on Qt: drawn with the paint's QPainter, antialiasing off, pixel for pixel as GDI draws
// the same calls.
#include "EllipseSpans.h"
#include "Peers.h"

TCanvas::TCanvas() : Brush(&brush) {}

void TCanvas::FillRect(const TRect &rect)
{
    if (device == nullptr || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    device->painter->fillRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                              QtColor(Brush->Color));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    QPainter *painter = device->painter;
    const int w = right - left;
    const int h = bottom - top;
    // Written as fills, so that every pixel is exactly where GDI puts it.
    if (w > 2 && h > 2)
        painter->fillRect(left + 1, top + 1, w - 2, h - 2, QtColor(Brush->Color));
    const QColor pen = painter->pen().color();
    painter->fillRect(left, top, w, 1, pen);
    painter->fillRect(left, bottom - 1, w, 1, pen);
    painter->fillRect(left, top, 1, h, pen);
    painter->fillRect(right - 1, top, 1, h, pen);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    QPainter *painter = device->painter;
    // Qt's own ellipses differ from GDI's by a pixel here and there: the layer's spans are GDI's.
    const QColor pen = painter->pen().color();
    const QColor fill = QtColor(Brush->Color);
    for (const ui::Span &span : ui::EllipseSpans(left, top, right, bottom))
        painter->fillRect(span.left, span.y, span.right - span.left, 1, span.pen ? pen : fill);
}
