// The board view: the column a mouse-up chooses, and the pixels of the painted board.
#include "FormFixture.h"

#include <QTest>

namespace {

constexpr QRgb yellow = 0xffffff00u;
constexpr QRgb white = 0xffffffffu;
constexpr QRgb black = 0xff000000u;
constexpr QRgb blue = 0xff0000ffu;
constexpr QRgb red = 0xffff0000u;

struct MappingCase {
    int clientwidth;
    int x;
    int column;
};

class ClickMapping : public FormTest, public testing::WithParamInterface<MappingCase> {};

TEST_P(ClickMapping, ChoosesXOverTheCellWidth)
{
    Start();
    form.resize(GetParam().clientwidth, 356);
    form.clickused = 1;
    form.FormMouseUp(&form, TMouseButton::mbRight, ssShift, GetParam().x, 10);
    EXPECT_EQ(form.clickcolumn, GetParam().column);
    EXPECT_EQ(form.clickused, 0);
}

INSTANTIATE_TEST_SUITE_P(Window, ClickMapping,
                         testing::Values(MappingCase{700, 0, 0}, MappingCase{700, 99, 0},
                                         MappingCase{700, 100, 1}, // the right outline of column 0
                                         MappingCase{700, 699, 6}, MappingCase{673, 672, 7},
                                         MappingCase{700, -1, 0}, MappingCase{700, -99, 0},
                                         MappingCase{700, -100, -1}, MappingCase{6, 3, -1},
                                         MappingCase{6, -50, -1}));

TEST_F(FormTest, ClickOnANarrowWindowIsAnInvalidMoveNotACrash)
{
    Mode(form.hh);
    Start();
    form.resize(5, 356);
    form.FormMouseUp(&form, TMouseButton::mbLeft, 0, 2, 100);
    Tick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(Discs(), 0);
}

TEST_F(FormTest, RealMouseClicksReachTheFormButNotThroughALabel)
{
    Start();
    QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));
    EXPECT_EQ(form.clickcolumn, 2);
    EXPECT_EQ(form.clickused, 0);
    form.clickused = 1;
    QTest::mouseClick(form.Label1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form.clickused, 1);
    QTest::mouseClick(&form, Qt::MiddleButton, Qt::NoModifier, QPoint(650, 300));
    EXPECT_EQ(form.clickcolumn, 6);
    EXPECT_EQ(form.clickused, 0);
}

// Pixels of the default 7 x 5 board on a 700 x 356 client area: cells 100 x 60, the top row's
// first cell is (1, 56)-(101, 116), engine row 0 is drawn at y = 296 ... 355.
class BoardPixels : public FormTest {};

TEST_F(BoardPixels, CellsOutlinesDiscsAndTheYellowMargins)
{
    Mode(form.hh);
    Start("7", "5");
    ClickAndTick(2); // blue at the bottom of column 2
    ClickAndTick(2); // red above it
    const QImage image = Picture();
    ASSERT_EQ(image.width(), 700);
    ASSERT_EQ(image.height(), 356);
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {0, 100, yellow}, {0, 355, yellow}, {5, 55, yellow}, {650, 55, yellow},
        {1, 56, black}, {100, 56, black}, {1, 115, black}, {100, 115, black}, {50, 56, black},
        {50, 115, black}, {1, 86, black}, {100, 86, black},  // outline of the top-left cell
        {101, 86, black}, {50, 116, black},                   // the next cells' outlines
        {50, 86, white}, {2, 57, white}, {99, 114, white},    // inside, and the empty cell
        {251, 326, blue}, {251, 266, red},                    // disc centres in column 2
        {203, 298, white}, {298, 353, white},                 // cell corners outside the disc
        {351, 326, white},                                    // empty column 3, bottom row
    };
    for (const Probe &p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

TEST_F(BoardPixels, AreaRightOfAndBelowTheCellsIsWhite)
{
    form.resize(705, 359); // cw 100, ch 60: 4 columns and 3 rows of pixels left over
    Start();
    const QImage image = Picture();
    for (int y = 56; y < 359; ++y)
        for (int x = 701; x < 705; ++x)
            ASSERT_EQ(image.pixel(x, y), white) << "at " << x << ", " << y;
    for (int x = 1; x < 705; ++x)
        ASSERT_EQ(image.pixel(x, 358), white) << "at " << x;
    EXPECT_EQ(image.pixel(700, 200), black);
    EXPECT_EQ(image.pixel(200, 355), black);
}

TEST_F(BoardPixels, ResizingRedrawsAtTheNewCellSize)
{
    Start();
    form.resize(350, 206); // cw 50, ch 30
    const QImage image = Picture();
    EXPECT_EQ(image.pixel(50, 70), black);
    EXPECT_EQ(image.pixel(51, 70), black);
    EXPECT_EQ(image.pixel(25, 70), white);
    EXPECT_EQ(image.pixel(25, 85), black);
}

// Counts the pixels of the area below the settings strip that are not yellow.
int BoardPixelsShown(const QImage &image)
{
    int n = 0;
    for (int y = 56; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != yellow)
                ++n;
    return n;
}

TEST_F(BoardPixels, NoBoardBeforeStartGameNorAfterTheMatch)
{
    EXPECT_EQ(BoardPixelsShown(Picture()), 0);
    Mode(form.hh);
    Start("3", "3");
    EXPECT_GT(BoardPixelsShown(Picture()), 0);
    for (int column : {0, 0, 0, 1, 1, 1, 2, 2, 2})
        ClickAndTick(column);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(BoardPixelsShown(Picture()), 0);
}

TEST_F(BoardPixels, WindowTooLowForTheRowsShowsNoBoard)
{
    Start("7", "5");
    form.resize(700, 60); // 4 pixels for 5 rows
    EXPECT_EQ(BoardPixelsShown(Picture()), 0);
    form.resize(700, 61); // one pixel a row
    EXPECT_GT(BoardPixelsShown(Picture()), 0);
}

TEST_F(BoardPixels, WindowShowsTheBoardAsSoonAsDrawBoardReturns)
{
    // DrawBoard paints at once, without waiting for the event loop.
    Mode(form.hh);
    Start();
    ClickAndTick(5);
    QImage shown(form.size(), QImage::Format_RGB32);
    form.render(&shown);
    EXPECT_EQ(shown.pixel(551, 326), blue);
}

} // namespace
