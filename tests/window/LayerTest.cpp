// The form layer: the canvas's pixels, the timer's interval rules, the exception box and the
// program title.
#include "BoxCatcher.h"
#include "Dialogs.h"
#include "Dispatch.h"
#include "TForm.h"
#include "TTimer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <stdexcept>

namespace {

// A form that paints one shape with the given brush on a white background.
struct ShapeForm : TForm {
    std::function<void(TCanvas *)> shape;
    ShapeForm()
    {
        resize(200, 200);
        OnPaint = [this](TObject *) {
            Canvas->Brush->Color = clWhite;
            Canvas->FillRect(TRect{0, 0, 200, 200});
            shape(Canvas);
        };
    }
    QImage Picture() { return grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

struct ShapeCase {
    const char *name;
    void (*draw)(TCanvas *);
    TRect box; // pixels outside it stay white; its four edges are all touched
    QRgb inside; // colour at the box's centre
};

void DrawFill(TCanvas *c)
{
    c->Brush->Color = clBlue;
    c->FillRect(TRect{10, 20, 60, 50});
}
void DrawRectangle(TCanvas *c)
{
    c->Brush->Color = clRed;
    c->Rectangle(1, 56, 101, 116);
}
void DrawEllipse(TCanvas *c)
{
    c->Brush->Color = clBlue;
    c->Ellipse(3, 58, 99, 114);
}

class CanvasShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(CanvasShapes, CoverExactlyTheirRectangleWithTheRightAndBottomEdgesLeftOut)
{
    const ShapeCase &shape = GetParam();
    ShapeForm form;
    form.shape = shape.draw;
    const QImage image = form.Picture();
    int minx = 1000, miny = 1000, maxx = -1, maxy = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                minx = std::min(minx, x);
                miny = std::min(miny, y);
                maxx = std::max(maxx, x);
                maxy = std::max(maxy, y);
            }
    EXPECT_EQ(minx, shape.box.Left);
    EXPECT_EQ(miny, shape.box.Top);
    EXPECT_EQ(maxx, shape.box.Right - 1);
    EXPECT_EQ(maxy, shape.box.Bottom - 1);
    const int cx = (shape.box.Left + shape.box.Right) / 2;
    const int cy = (shape.box.Top + shape.box.Bottom) / 2;
    EXPECT_EQ(image.pixel(cx, cy), shape.inside | 0xff000000u);
}

INSTANTIATE_TEST_SUITE_P(Layer, CanvasShapes,
                         testing::Values(ShapeCase{"FillRect", DrawFill, {10, 20, 60, 50}, clBlue},
                                         ShapeCase{"Rectangle", DrawRectangle, {1, 56, 101, 116}, clRed},
                                         ShapeCase{"Ellipse", DrawEllipse, {3, 58, 99, 114}, clBlue}),
                         [](const auto &test) { return std::string(test.param.name); });

TEST(Canvas, RectangleOutlineIsOneBlackPixelAroundTheBrush)
{
    ShapeForm form;
    form.shape = DrawRectangle;
    const QImage image = form.Picture();
    for (int y = 56; y <= 115; ++y)
        for (int x = 1; x <= 100; ++x) {
            const bool edge = x == 1 || x == 100 || y == 56 || y == 115;
            ASSERT_EQ(image.pixel(x, y), edge ? qRgb(0, 0, 0) : qRgb(255, 0, 0))
                << "at " << x << ", " << y;
        }
}

TEST(Canvas, DrawsNothingOutsideAPaintAndNothingForAnEmptyRectangle)
{
    ShapeForm form;
    EXPECT_FALSE(form.Canvas->CanDraw());
    form.Canvas->Rectangle(0, 0, 100, 100); // outside a paint: must neither draw nor crash
    form.shape = [](TCanvas *c) {
        c->Brush->Color = clRed;
        c->Rectangle(50, 50, 50, 90);
        c->Ellipse(60, 60, 90, 60);
        c->FillRect(TRect{80, 80, 70, 90});
    };
    const QImage image = form.Picture();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << "at " << x << ", " << y;
}

struct IntervalStep {
    int interval;
    bool ticking;
};

class TimerIntervals : public testing::TestWithParam<std::vector<IntervalStep>> {};

TEST_P(TimerIntervals, ZeroOrLessStopsAndAPositiveValueRuns)
{
    TTimer timer;
    for (const IntervalStep &step : GetParam()) {
        timer.SetInterval(step.interval);
        EXPECT_EQ(timer.Interval(), step.interval);
        EXPECT_EQ(timer.Ticking(), step.ticking) << "after interval " << step.interval;
    }
}

INSTANTIATE_TEST_SUITE_P(Layer, TimerIntervals,
                         testing::Values(std::vector<IntervalStep>{{100, true}, {0, false}, {100, true}},
                                         std::vector<IntervalStep>{{100, true}, {-5, false}, {-5, false},
                                                                   {7, true}},
                                         std::vector<IntervalStep>{{0, false}, {0, false}}));

TEST(Timer, TheSameIntervalKeepsThePeriodAndANewOneRestartsIt)
{
    TTimer timer;
    timer.SetInterval(1000);
    QTest::qWait(300);
    timer.SetInterval(1000);
    EXPECT_LE(timer.RemainingTime(), 800);
    timer.SetInterval(2000);
    EXPECT_GT(timer.RemainingTime(), 1500);
}

TEST(Timer, DisabledTimerHoldsItsIntervalWithoutTicking)
{
    TTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(50);
    EXPECT_FALSE(timer.Ticking());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Ticking());
}

TEST(Timer, HandlerThatChangesTheIntervalAndOpensABoxIsNeverReentered)
{
    TTimer timer;
    BoxCatcher catcher;
    int depth = 0, deepest = 0, calls = 0;
    timer.OnTimer = [&](TObject *) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (depth == 1) { // a nested call only records itself
            timer.SetInterval(timer.Interval() == 10 ? 11 : 10);
            ui::MessageBox(nullptr, QStringLiteral("tick"), QStringLiteral("Message"));
            QTest::qWait(60);
        }
        --depth;
    };
    catcher.inside = [](QMessageBox *) { QTest::qWait(60); };
    timer.SetInterval(10);
    QElapsedTimer clock;
    clock.start();
    while (calls < 3 && clock.elapsed() < 5000)
        QTest::qWait(10);
    timer.SetEnabled(false);
    EXPECT_GE(calls, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(Timer, BoxOpenedElsewhereDoesNotStopTheTicks)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    timer.SetInterval(10);
    BoxCatcher catcher;
    int ticksinside = 0;
    catcher.inside = [&](QMessageBox *) {
        const int before = ticks;
        QTest::qWait(100);
        ticksinside = ticks - before;
    };
    ui::MessageBox(nullptr, QStringLiteral("About"), QStringLiteral("About"));
    EXPECT_GT(ticksinside, 0);
}

TEST(Dispatch, EscapingExceptionShowsTheStopBoxAndTheLoopGoesOn)
{
    BoxCatcher catcher;
    bool after = false;
    ui::Dispatch([] { throw std::runtime_error("Out of memory"); });
    after = true;
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Out of memory.");
    EXPECT_EQ(catcher.boxes[0].caption, ui::ApplicationTitle().toStdString());
    EXPECT_EQ(catcher.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(after);
}

TEST(Dispatch, TimerWhoseHandlerThrowsKeepsTicking)
{
    TTimer timer;
    BoxCatcher catcher;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) {
        ++ticks;
        throw std::bad_alloc();
    };
    timer.SetInterval(10);
    QElapsedTimer clock;
    clock.start();
    while (ticks < 3 && clock.elapsed() < 5000)
        QTest::qWait(10);
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
    ASSERT_GE(catcher.boxes.size(), 3u);
    EXPECT_EQ(catcher.boxes[0].text, "std::bad_alloc.");
}

TEST(Dialogs, MessageBoxHasOkAndCancelNoIconAndTheCaption)
{
    BoxCatcher catcher;
    ui::MessageBox(nullptr, QStringLiteral("Invalid Move !"), QStringLiteral("Message"));
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(catcher.boxes[0].caption, "Message");
    EXPECT_EQ(catcher.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(catcher.boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(catcher.boxes[0].defaultbutton, QMessageBox::Ok);
}

struct TitleCase {
    const char *path;
    const char *title;
};

class Titles : public testing::TestWithParam<TitleCase> {};

TEST_P(Titles, FromTheFileNameCutAtTheFirstStopTheRestInLowerCase)
{
    EXPECT_EQ(ui::TitleFromFileName(QString::fromUtf8(GetParam().path)).toStdString(),
              GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Layer, Titles,
                         testing::Values(TitleCase{"/usr/games/tamlo", "tamlo"},
                                         TitleCase{"TAMLO.EXE", "Tamlo"},
                                         TitleCase{"/opt/a.b/my.Game.bin", "my"},
                                         TitleCase{"build/window/tAmLo", "tamlo"},
                                         TitleCase{".hidden", ""}));

} // namespace
