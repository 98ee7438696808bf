// The canvas on the web: the form's canvas element, drawn in whole-pixel rectangles only, which the
// browser fills exactly. Ellipses are the layer's spans (GDI's pixels), since the browser smooths
// every curve it draws.
#include "EllipseSpans.h"
#include "Peers.h"

TCanvas::TCanvas() : Brush(&brush) {}

void TCanvas::FillRect(const TRect &rect)
{
    if (device == nullptr || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    web::tamlo_fill(device->form, Brush->Color, rect.Left, rect.Top, rect.Right - rect.Left,
                    rect.Bottom - rect.Top);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    const int w = right - left;
    const int h = bottom - top;
    const int form = device->form;
    if (w > 2 && h > 2)
        web::tamlo_fill(form, Brush->Color, left + 1, top + 1, w - 2, h - 2);
    web::tamlo_fill(form, clBlack, left, top, w, 1);
    web::tamlo_fill(form, clBlack, left, bottom - 1, w, 1);
    web::tamlo_fill(form, clBlack, left, top, 1, h);
    web::tamlo_fill(form, clBlack, right - 1, top, 1, h);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (device == nullptr || right <= left || bottom <= top)
        return;
    for (const ui::Span &span : ui::EllipseSpans(left, top, right, bottom))
        web::tamlo_fill(device->form, span.pen ? clBlack : Brush->Color, span.left, span.y,
                        span.right - span.left, 1);
}
