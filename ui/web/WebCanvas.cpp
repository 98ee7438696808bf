// The canvas on the web: the form's canvas element, drawn in whole-pixel rectangles only, which the
// browser fills exactly; ellipses are laid out as rows of pixels here, since the browser smooths
// every curve it draws.
#include "Peers.h"

#include <algorithm>
#include <cmath>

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
    if (device == nullptr || right - left < 1 || bottom - top < 1)
        return;
    // Each row of the ellipse inscribed in the rectangle: the outline where the outer ellipse and the
    // one a pixel inside it differ, the brush inside that.
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    const double cx = left + a;
    const double cy = top + b;
    auto halfwidth = [](double ra, double rb, double dy) {
        if (ra <= 0 || rb <= 0 || std::fabs(dy) >= rb)
            return -1.0;
        return ra * std::sqrt(1.0 - (dy / rb) * (dy / rb));
    };
    const int form = device->form;
    for (int y = top; y < bottom; ++y) {
        const double dy = y + 0.5 - cy;
        const double outer = halfwidth(a, b, dy);
        if (outer < 0)
            continue;
        const int x0 = static_cast<int>(std::lround(cx - outer));
        const int x1 = static_cast<int>(std::lround(cx + outer));
        if (x1 <= x0)
            continue;
        const double inner = halfwidth(a - 1, b - 1, dy);
        const double up = halfwidth(a, b, dy - 1), down = halfwidth(a, b, dy + 1);
        if (inner < 0 || up < 0 || down < 0) {
            web::tamlo_fill(form, clBlack, x0, y, x1 - x0, 1);
            continue;
        }
        const int i0 = std::max(x0 + 1, static_cast<int>(std::lround(cx - inner)));
        const int i1 = std::min(x1 - 1, static_cast<int>(std::lround(cx + inner)));
        web::tamlo_fill(form, clBlack, x0, y, x1 - x0, 1);
        if (i1 > i0)
            web::tamlo_fill(form, Brush->Color, i0, y, i1 - i0, 1);
    }
}
