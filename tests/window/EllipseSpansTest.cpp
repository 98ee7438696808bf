// The layer's ellipse spans on their own, without a screen: GDI's thin cases, a few pictures as
// GDI draws them, and the shape's properties over odd, even, flat, tall and board-cell sizes.
#include "EllipseSpans.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

namespace {

using ui::EllipseSpans;
using ui::Span;

// The spans of a rectangle at the origin as rows of text: '#' pen, 'o' brush, '.' nothing, '!' a
// pixel drawn twice or outside the rectangle's rows and columns.
std::vector<std::string> Drawing(int w, int h)
{
    std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
    for (const Span &span : EllipseSpans(0, 0, w, h))
        for (int x = span.left; x < span.right; ++x) {
            if (span.y < 0 || span.y >= h || x < 0 || x >= w)
                return {"! outside at " + std::to_string(x) + ", " + std::to_string(span.y)};
            char &pixel = rows[static_cast<size_t>(span.y)][static_cast<size_t>(x)];
            pixel = pixel == '.' ? (span.pen ? '#' : 'o') : '!';
        }
    return rows;
}

struct PictureCase {
    int w, h;
    std::vector<std::string> rows; // as Windows' GDI draws Ellipse(0, 0, w, h) with a 1-px pen
};

class EllipsePictures : public testing::TestWithParam<PictureCase> {};

TEST_P(EllipsePictures, AreGdisPixelForPixel)
{
    EXPECT_EQ(Drawing(GetParam().w, GetParam().h), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Layer, EllipsePictures,
    testing::Values(
        PictureCase{1, 1, {"."}},           // a single pixel is left blank
        PictureCase{1, 3, {"#", "#", "#"}}, // two pixels wide or less: all pen
        PictureCase{2, 5, {"##", "##", "##", "##", "##"}}, PictureCase{5, 1, {"#####"}},
        PictureCase{5, 2, {"#####", "#####"}},
        PictureCase{3, 8, {"...", ".#.", "#o#", "#o#", "#o#", "#o#", ".#.", "..."}}, // stops short
        PictureCase{14, 3, {"..##########..", "##oooooooooo##", "..##########.."}},
        PictureCase{13, 4, {"..#########..", "##ooooooooo##", "##ooooooooo##", "..#########.."}},
        PictureCase{9,
                    7,
                    {"..#####..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#", ".#ooooo#.",
                     "..#####.."}},
        PictureCase{10,
                    10,
                    {"...####...", "..#oooo#..", ".#oooooo#.", "#oooooooo#", "#oooooooo#",
                     "#oooooooo#", "#oooooooo#", ".#oooooo#.", "..#oooo#..", "...####..."}}),
    [](const auto &test) {
        return std::to_string(test.param.w) + "x" + std::to_string(test.param.h);
    });

struct SizeCase {
    int w, h;
    bool tips = true; // the middle column reaches the top and bottom rows: not for a needle
};

class EllipseShapes : public testing::TestWithParam<SizeCase> {};

// Each row is one run of pixels: pen at both ends, brush only between pen, the rows in order; the
// picture is the same mirrored left to right and top to bottom, and its run widens toward the middle
// row, as a convex shape's does.
TEST_P(EllipseShapes, AreConvexMirroredAndOutlinedOnEveryRow)
{
    const int w = GetParam().w, h = GetParam().h;
    const std::vector<std::string> rows = Drawing(w, h);
    ASSERT_EQ(rows.size(), static_cast<size_t>(h)) << rows[0];
    for (int y = 0; y < h; ++y) {
        const std::string &row = rows[static_cast<size_t>(y)];
        const std::string mirrored(row.rbegin(), row.rend());
        EXPECT_EQ(row, mirrored) << "row " << y;
        EXPECT_EQ(row, rows[static_cast<size_t>(h - 1 - y)]) << "row " << y;
        const size_t first = row.find_first_not_of('.');
        if (first == std::string::npos)
            continue;
        const size_t last = row.find_last_not_of('.');
        EXPECT_EQ(row[first], '#') << "row " << y << ": " << row;
        EXPECT_EQ(row[last], '#') << "row " << y << ": " << row;
        EXPECT_EQ(row.find('.', first), last + 1 == row.size() ? std::string::npos : last + 1)
            << "row " << y << ": " << row;
        if (2 * y + 2 < h) {
            const std::string &inner = rows[static_cast<size_t>(y + 1)];
            EXPECT_LE(inner.find_first_not_of('.'), first) << "rows " << y << " and " << y + 1;
        }
    }
    // The middle row reaches the left and right edges, the middle column the top and bottom ones
    // unless the walk reaches the middle column first.
    EXPECT_EQ(rows[static_cast<size_t>(h / 2)].front(), '#');
    EXPECT_EQ(rows.front()[static_cast<size_t>(w / 2)] == '#', GetParam().tips);
    std::vector<Span> spans = EllipseSpans(0, 0, w, h);
    for (size_t i = 1; i < spans.size(); ++i) {
        const Span &before = spans[i - 1], &span = spans[i];
        EXPECT_TRUE(before.y < span.y || (before.y == span.y && before.right <= span.left))
            << "span " << i << " is out of order";
    }
}

INSTANTIATE_TEST_SUITE_P(Layer, EllipseShapes,
                         testing::Values(SizeCase{92, 57}, SizeCase{92, 47}, SizeCase{63, 26},
                                         SizeCase{29, 11}, SizeCase{96, 56}, SizeCase{5, 5},
                                         SizeCase{6, 6}, SizeCase{16, 15}, SizeCase{15, 16},
                                         SizeCase{300, 7}, SizeCase{5, 16}, SizeCase{3, 8, false},
                                         SizeCase{7, 300, false}, SizeCase{1000, 999}),
                         [](const auto &test) {
                             return std::to_string(test.param.w) + "x" +
                                    std::to_string(test.param.h);
                         });

TEST(EllipseSpans, MovingTheRectangleMovesTheSpansAndNothingElse)
{
    const std::vector<Span> origin = EllipseSpans(0, 0, 29, 11);
    // Up to the ends of the ints: the arithmetic stays exact there (the sanitizers' tree would
    // report any overflow).
    const int nearmax = std::numeric_limits<int>::max() - 29,
              nearmin = std::numeric_limits<int>::min();
    for (const auto &[dx, dy] : std::vector<std::pair<int, int>>{{1, 0},
                                                                 {0, 1},
                                                                 {-40, -7},
                                                                 {1000, -3000},
                                                                 {nearmax, nearmax},
                                                                 {nearmin, nearmin},
                                                                 {nearmax, nearmin}}) {
        const std::vector<Span> moved = EllipseSpans(dx, dy, 29 + dx, 11 + dy);
        ASSERT_EQ(moved.size(), origin.size());
        for (size_t i = 0; i < moved.size(); ++i) {
            EXPECT_EQ(moved[i].y, origin[i].y + dy);
            EXPECT_EQ(moved[i].left, origin[i].left + dx);
            EXPECT_EQ(moved[i].right, origin[i].right + dx);
            EXPECT_EQ(moved[i].pen, origin[i].pen);
        }
    }
}

TEST(EllipseSpans, EmptyTurnedOverOrHugeRectanglesGiveNone)
{
    EXPECT_TRUE(EllipseSpans(5, 5, 5, 20).empty());
    EXPECT_TRUE(EllipseSpans(5, 5, 20, 5).empty());
    EXPECT_TRUE(EllipseSpans(20, 5, 5, 20).empty());
    EXPECT_TRUE(EllipseSpans(5, 20, 20, 5).empty());
    EXPECT_TRUE(EllipseSpans(0, 0, ui::ellipsemaxside + 1, 10).empty());
    EXPECT_FALSE(EllipseSpans(0, 0, ui::ellipsemaxside, 10).empty());
    // Sides whose difference an int cannot hold.
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    EXPECT_TRUE(EllipseSpans(min, 0, max, 10).empty());
    EXPECT_TRUE(EllipseSpans(0, min, 10, max).empty());
    EXPECT_TRUE(EllipseSpans(-1, -1, max, max).empty());
}

} // namespace
