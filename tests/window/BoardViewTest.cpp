// The board view: the column a mouse-up chooses, and the pixels the screen shows of the board, read
// back from the screen after each handler returns without painting the form again.
#include "FormFixture.h"

namespace {

using ui::testhooks::Picture;

struct MappingCase {
    int clientwidth;
    int x;
    int column;
};

class ClickMapping : public FormTest, public testing::WithParamInterface<MappingCase> {};

TEST_P(ClickMapping, ChoosesXOverTheCellWidth)
{
    Start();
    form.SetClientSize(GetParam().clientwidth, 356);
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
    form.SetClientSize(5, 356);
    form.FormMouseUp(&form, TMouseButton::mbLeft, 0, 2, 100);
    Tick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(Discs(), 0);
}

TEST_F(Focus, RealMouseClicksReachTheFormButNotThroughALabel)
{
    Start();
    ui::testhooks::ClickForm(form, TMouseButton::mbLeft, 250, 200);
    EXPECT_EQ(form.clickcolumn, 2);
    EXPECT_EQ(form.clickused, 0);
    form.clickused = 1;
    ui::testhooks::ClickControl(*form.Label1);
    EXPECT_EQ(form.clickused, 1);
    ui::testhooks::ClickForm(form, TMouseButton::mbMiddle, 650, 300);
    EXPECT_EQ(form.clickcolumn, 6);
    EXPECT_EQ(form.clickused, 0);
}

// A left click on the form redraws the board twice: once for the click and once for the
// mouse-up; another button only for the mouse-up.
TEST_F(Focus, APlainClickOnTheFormRedrawsTheBoard)
{
    Start();
    long before = ui::testhooks::PaintCount(form);
    ui::testhooks::ClickForm(form, TMouseButton::mbRight, 250, 200);
    EXPECT_EQ(ui::testhooks::PaintCount(form) - before, 1);
    before = ui::testhooks::PaintCount(form);
    ui::testhooks::ClickForm(form, TMouseButton::mbLeft, 250, 200);
    EXPECT_EQ(ui::testhooks::PaintCount(form) - before, 2);
    before = ui::testhooks::PaintCount(form);
    form.FormClick(&form);
    EXPECT_EQ(ui::testhooks::PaintCount(form) - before, 1);
}

// Pixels of the default 7 x 5 board on a 700 x 356 client area: cells 100 x 60, the top row's
// first cell is (1, 56)-(101, 116), engine row 0 is drawn at y = 296 ... 355.
class BoardPixels : public FormTest {};

struct Probe {
    int x, y;
    TColor colour;
};

void ExpectPixels(const Picture &screen, std::initializer_list<Probe> probes)
{
    for (const Probe &p : probes)
        EXPECT_EQ(screen.At(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

TEST_F(BoardPixels, CellsOutlinesDiscsAndTheYellowMarginsAreOnTheScreenAfterEachMove)
{
    Mode(form.hh);
    Start("7", "5");
    ClickAndTick(2); // blue at the bottom of column 2
    EXPECT_EQ(Screen().At(251, 326), clBlue);
    ClickAndTick(2); // red above it
    const Picture screen = Screen();
    ASSERT_EQ(screen.width, 700);
    ASSERT_EQ(screen.height, 356);
    ExpectPixels(screen,
                 {
                     {0, 100, clYellow},  {0, 355, clYellow},
                     {5, 55, clYellow},   {650, 55, clYellow},
                     {1, 56, clBlack},    {100, 56, clBlack},
                     {1, 115, clBlack},   {100, 115, clBlack},
                     {50, 56, clBlack},   {50, 115, clBlack},
                     {1, 86, clBlack},    {100, 86, clBlack}, // outline of the top-left cell
                     {101, 86, clBlack},  {50, 116, clBlack}, // the next cells' outlines
                     {50, 86, clWhite},   {2, 57, clWhite},
                     {99, 114, clWhite},                       // inside, and the empty cell
                     {251, 326, clBlue},  {251, 266, clRed},   // disc centres in column 2
                     {203, 298, clWhite}, {298, 353, clWhite}, // cell corners outside the disc
                     {351, 326, clWhite},                      // empty column 3, bottom row
                 });
}

TEST_F(BoardPixels, AreaRightOfAndBelowTheCellsIsWhite)
{
    form.SetClientSize(705, 359); // cw 100, ch 60: 4 columns and 3 rows of pixels left over
    Start();
    const Picture screen = Screen();
    for (int y = 56; y < 359; ++y)
        for (int x = 701; x < 705; ++x)
            ASSERT_EQ(screen.At(x, y), clWhite) << "at " << x << ", " << y;
    for (int x = 1; x < 705; ++x)
        ASSERT_EQ(screen.At(x, 358), clWhite) << "at " << x;
    EXPECT_EQ(screen.At(700, 200), clBlack);
    EXPECT_EQ(screen.At(200, 355), clBlack);
}

TEST_F(BoardPixels, ResizingRedrawsAtTheNewCellSize)
{
    Start();
    form.SetClientSize(350, 206); // cw 50, ch 30
    ui::testhooks::ProcessEvents(0);
    const Picture screen = Screen();
    ExpectPixels(screen,
                 {{50, 70, clBlack}, {51, 70, clBlack}, {25, 70, clWhite}, {25, 85, clBlack}});
}

// Counts the pixels of the area below the settings strip that are not yellow.
int BoardPixelsShown(const Picture &screen)
{
    int n = 0;
    for (int y = 56; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.At(x, y) != clYellow)
                ++n;
    return n;
}

TEST_F(BoardPixels, NoBoardBeforeStartGameNorWhereTheWindowIsRepaintedAfterTheMatch)
{
    form.Repaint();
    EXPECT_EQ(BoardPixelsShown(Screen()), 0);
    Mode(form.hh);
    Start("3", "3");
    EXPECT_GT(BoardPixelsShown(Screen()), 0);
    for (int column : {0, 0, 0, 1, 1, 1, 2, 2, 2})
        ClickAndTick(column);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    form.Repaint();
    EXPECT_EQ(BoardPixelsShown(Screen()), 0);
}

TEST_F(BoardPixels, WindowTooLowForTheRowsShowsNoBoard)
{
    Start("7", "5");
    form.SetClientSize(700, 60); // 4 pixels for 5 rows
    form.Repaint();
    EXPECT_EQ(BoardPixelsShown(Screen()), 0);
    form.SetClientSize(700, 61); // one pixel a row
    ui::testhooks::ProcessEvents(0);
    EXPECT_GT(BoardPixelsShown(Screen()), 0);
}

} // namespace
