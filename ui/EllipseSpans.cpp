// The ellipse's outline walked with integer error terms, after A. Zingl's rasterizing of an ellipse
// in a rectangle ("A Rasterizing Algorithm for Drawing Curves", 2012): one quarter is walked from
// the middle row at the left edge up to the top, and mirrored to the other three; each step goes
// right, up, or both, whichever keeps the implicit equation's error smallest. Because the walk is
// made on the rectangle's corners rather than on a centre and radii, odd and even sides come out
// alike. The walk ends when it reaches the middle column: an ellipse three or four pixels wide and
// much taller stops short of its rectangle's top and bottom rows there, and so does GDI's.
#include "EllipseSpans.h"

#include <cstdint>

namespace ui {

namespace {

// The pen's reach on one row of the left half: the outline's pixels from first to last.
struct Reach {
    int first = 0;
    int last = -1; // below first while the row has no pen yet
    void Add(int x)
    {
        if (last < first) {
            first = last = x;
        } else {
            if (x < first)
                first = x;
            if (x > last)
                last = x;
        }
    }
};

}

std::vector<Span> EllipseSpans(int left, int top, int right, int bottom)
{
    std::vector<Span> spans;
    if (right <= left || bottom <= top)
        return spans;
    // The sides in 64 bits: those of any two ints' rectangle.
    const std::int64_t width = std::int64_t{right} - left, height = std::int64_t{bottom} - top;
    if (width > ellipsemaxside || height > ellipsemaxside)
        return spans;
    if (width == 1 && height == 1)
        return spans;
    // Two pixels wide or less, GDI's ellipse is its whole rectangle in the pen.
    if (width <= 2) {
        for (int y = top; y < bottom; ++y)
            spans.push_back(Span{y, left, right, true});
        return spans;
    }

    // The rectangle's corners, both inside it, and its sides less one (the diameters).
    const int x0 = left, y0 = top, x1 = right - 1, y1 = bottom - 1;
    const std::int64_t a = x1 - x0, b = y1 - y0, oddb = b & 1;
    std::vector<Reach> rows(static_cast<size_t>(b + 1)); // the left half's pen, by row from the top
    const auto plot = [&](std::int64_t x, std::int64_t y) {
        rows[static_cast<size_t>(y - y0)].Add(static_cast<int>(x));
    };

    // The walk's position: wx on the left edge going right; low and high the two middle rows (one
    // row when the height is odd) going apart, up and down.
    std::int64_t wx = x0, wxright = x1;
    std::int64_t high = y0 + (b + 1) / 2, low = high - oddb;
    // The error terms: what one step in x, and one in y, adds to the error, and their growth.
    std::int64_t stepx = 4 * (1 - a) * b * b, stepy = 4 * (oddb + 1) * a * a;
    std::int64_t error = stepx + stepy + oddb * a * a;
    const std::int64_t growx = 8 * b * b, growy = 8 * a * a;
    while (wx <= wxright) {
        plot(wx, high);
        plot(wx, low);
        const std::int64_t twice = 2 * error;
        if (twice <= stepy) { // one row further out
            ++high;
            --low;
            stepy += growy;
            error += stepy;
        }
        if (twice >= stepx || 2 * error > stepy) { // one column further in
            ++wx;
            --wxright;
            stepx += growx;
            error += stepx;
        }
    }
    for (int y = y0; y <= y1; ++y) {
        const Reach &pen = rows[static_cast<size_t>(y - y0)];
        if (pen.last < pen.first)
            continue;
        // The right half mirrors the left one about the rectangle's middle. In 64 bits, the sums
        // stay exact near the ints' ends; each span's ends are inside the rectangle, so ints.
        const std::int64_t mirrorfirst = std::int64_t{x0} + x1 - pen.first;
        const std::int64_t mirrorlast = std::int64_t{x0} + x1 - pen.last;
        const auto end = [](std::int64_t x) { return static_cast<int>(x); };
        if (std::int64_t{pen.last} + 1 >= mirrorlast) {
            spans.push_back(Span{y, pen.first, end(mirrorfirst + 1), true});
            continue;
        }
        spans.push_back(Span{y, pen.first, end(std::int64_t{pen.last} + 1), true});
        spans.push_back(Span{y, end(std::int64_t{pen.last} + 1), end(mirrorlast), false});
        spans.push_back(Span{y, end(mirrorlast), end(mirrorfirst + 1), true});
    }
    return spans;
}

}
