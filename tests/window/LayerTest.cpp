// The form layer: the resource reader, the canvas's pixels on the screen, the timer's interval
// rules, the boxes, the exception box and the program title.
#include "BoxCatcher.h"
#include "Dialogs.h"
#include "Dispatch.h"
#include "EllipseSpans.h"
#include "FormResource.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <memory>
#include <stdexcept>

namespace {

using ui::testhooks::Picture;

// Checks each reader against one small text that holds a negative number, a quoted string, an
// empty set, a flag, a handler name and a child object. The getters take a fallback, so a test of
// a present property uses a fallback that differs from the expected value: 0 against -89, false
// against True.
TEST(Resource, ReadsObjectsPropertiesAndValuesOfEveryKind)
{
    // Two quotes inside a string stand for one, so 'It''s 1 = 1' reads as It's 1 = 1. The equals
    // sign within it also shows that only the first one, outside the quotes, separates name from
    // value.
    const TResourceObject form = ParseFormResource("object Form1: TForm1\n"
                                                   "  Left = -89\n"
                                                   "  Caption = 'It''s 1 = 1'\n"
                                                   "  Font.Style = []\n"
                                                   "  Visible = True\n"
                                                   "  object Timer1: TTimer\n"
                                                   "    OnTimer = Timer1Timer\n"
                                                   "  end\n"
                                                   "end\n");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.classname, "TForm1");
    EXPECT_EQ(form.Number("Left", 0), -89);
    EXPECT_EQ(form.Text("Caption"), "It's 1 = 1");
    EXPECT_EQ(form.Find("Font.Style")->kind, TResourceValue::Kind::set);
    EXPECT_TRUE(form.Flag("Visible", false));
    // The text has no Top, so the fallback 7 comes back. The next reading but two shows the other
    // side: a property that is present but of the wrong kind throws instead of giving the
    // fallback.
    EXPECT_EQ(form.Number("Top", 7), 7);
    ASSERT_EQ(form.children.size(), 1u);
    EXPECT_EQ(form.children[0].Name("OnTimer"), "Timer1Timer");
    EXPECT_THROW(form.Number("Caption", 0), std::runtime_error);
}

// The two ends of the range are the hard cases: 2147483648 without its sign does not fit an int,
// so a reader that parsed the digits into an int and negated them afterwards could not read
// INT_MIN. The bad resources below go one past each end.
TEST(Resource, ReadsEveryNumberOfAnInt)
{
    const TResourceObject form = ParseFormResource("object F: TForm\n"
                                                   "  Left = -2147483648\n"
                                                   "  Top = 2147483647\n"
                                                   "end\n");
    EXPECT_EQ(form.Number("Left", 0), INT_MIN);
    EXPECT_EQ(form.Number("Top", 0), INT_MAX);
}

struct BadResource {
    const char *text;
    const char *error;
};

// Each case pairs a text with the whole message it must raise, line number included, so a change
// to the wording or to the line counting of the reader shows here.
class BadResources : public testing::TestWithParam<BadResource> {};

TEST_P(BadResources, AreRefusedWithTheLine)
{
    // The exception is caught by hand because its message is compared too. FAIL covers the path
    // where the parser returns normally; an exception of another type is not caught here and fails
    // the test by itself.
    try {
        ParseFormResource(GetParam().text);
        FAIL() << "accepted: " << GetParam().text;
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layer, BadResources,
    testing::Values(BadResource{"", "Form resource, line 1: expected \"object\""},
                    BadResource{"object F: TForm\n  Left = 1\n",
                                "Form resource, line 3: expected \"end\""},
                    BadResource{"object F: TForm\n  Caption = 'open\nend\n",
                                "Form resource, line 2: unterminated string"},
                    BadResource{"object F: TForm\n  Left 1\nend\n",
                                "Form resource, line 2: expected \"=\" after Left"},
                    BadResource{"object F: TForm\n  Left = 99999999999\nend\n",
                                "Form resource, line 2: number out of range"},
                    BadResource{"object F: TForm\n  Left = 2147483648\nend\n",
                                "Form resource, line 2: number out of range"},
                    BadResource{"object F: TForm\n  Left = -2147483649\nend\n",
                                "Form resource, line 2: number out of range"},
                    BadResource{"object F: TForm\nend\nend\n",
                                "Form resource, line 3: text after the form's end"}));

// A form that paints one shape on white, made from a resource of its own.
struct ShapeForm : TForm {
    // Called at the end of every paint, after the background has been filled. While it is empty
    // the form paints plain white.
    std::function<void(TCanvas *)> shape;
    static TPublishedEvents Events(ShapeForm *self)
    {
        // The handler fills the whole 200 by 200 client area with white first, so in a picture of
        // the form a pixel of another colour comes from the shape. The form's own colour is
        // yellow, which would show up as wrong pixels wherever this fill did not reach.
        TPublishedEvents events;
        events.notify["FormPaint"] = [self](TObject *) {
            self->Canvas->Brush->Color = clWhite;
            self->Canvas->FillRect(TRect{0, 0, 200, 200});
            if (self->shape)
                self->shape(self->Canvas);
        };
        return events;
    }
    // Events(this) runs before the base class and the member shape are constructed. That works
    // because it only stores the pointer in the handler; reading a member of self there would be
    // too early. Show comes in the body, when the whole object exists.
    ShapeForm()
        : TForm("object ShapeForm: TForm\n  Caption = 'Shapes'\n  Color = clYellow\n"
                "  OnPaint = FormPaint\nend\n",
                Events(this))
    {
        Show();
        SetClientSize(200, 200);
        ui::testhooks::ProcessEvents(0);
    }
    // Set shape before calling this: the constructor has already painted without one, and the
    // repaint here brings the shape to the screen before the picture is read back.
    Picture Painted()
    {
        Repaint();
        return ui::testhooks::ScreenPicture(*this);
    }
};

// A form that notes its click and mouse-up events in the order they come.
struct MouseForm : TForm {
    // Each event adds one entry that ends in a space, so a left click at 30,40 reads "click up
    // left 30,40 ". Comparing the whole string checks order, number and coordinates at once.
    std::string events;
    static TPublishedEvents Events(MouseForm *self)
    {
        TPublishedEvents events;
        events.notify["FormClick"] = [self](TObject *) { self->events += "click "; };
        events.mouse["FormMouseUp"] = [self](TObject *, TMouseButton button, TShiftState, int x,
                                             int y) {
            const char *name = button == TMouseButton::mbLeft    ? "left"
                               : button == TMouseButton::mbRight ? "right"
                                                                 : "middle";
            self->events +=
                std::string("up ") + name + " " + std::to_string(x) + "," + std::to_string(y) + " ";
        };
        return events;
    }
    MouseForm()
        : TForm("object MouseForm: TForm\n  OnClick = FormClick\n  OnMouseUp = FormMouseUp\nend\n",
                Events(this))
    {
        Show();
        SetClientSize(200, 100);
        ui::testhooks::ProcessEvents(0);
    }
};

// A left press and release on the form is a click, told before the mouse-up; the other buttons
// give the mouse-up alone. Through the platform, so it needs the mouse (a Focus suite).
TEST(FocusForm, LeftClickGivesOnClickBeforeOnMouseUpOtherButtonsOnlyTheMouseUp)
{
    // The log is cleared between the two halves. The second half then has to hold exactly two
    // mouse-ups and no "click". Its last point, 199,99, is the bottom right pixel of the 200 by
    // 100 client area.
    MouseForm form;
    ui::testhooks::ClickForm(form, TMouseButton::mbLeft, 30, 40);
    EXPECT_EQ(form.events, "click up left 30,40 ");
    form.events.clear();
    ui::testhooks::ClickForm(form, TMouseButton::mbRight, 150, 60);
    ui::testhooks::ClickForm(form, TMouseButton::mbMiddle, 199, 99);
    EXPECT_EQ(form.events, "up right 150,60 up middle 199,99 ");
}

// A form whose resource fails once its window exists: on the form itself, or on a control made
// after others.
struct HalfMade : TForm {
    // "Clicked" is the one handler published, so a resource that names "Missing" cannot be
    // connected and makes the constructor throw.
    static TPublishedEvents Events()
    {
        TPublishedEvents events;
        events.notify["Clicked"] = [](TObject *) {};
        return events;
    }
    explicit HalfMade(const char *resource) : TForm(resource, Events()) {}
};

class FailingResources : public testing::TestWithParam<const char *> {};

TEST_P(FailingResources, ThrowAndLeaveNoWindowBehind)
{
    // Counts are compared with this starting value rather than with 0, so windows that exist
    // already do not disturb the test.
    const int before = ui::testhooks::FormWindowCount();
    EXPECT_THROW(HalfMade{GetParam()}, std::runtime_error);
    EXPECT_EQ(ui::testhooks::FormWindowCount(), before);
    // A window left behind with the form gone would read freed memory here.
    ui::testhooks::ProcessEvents(0);
    // The good form uses the same class and handlers and must raise the count by one. Without it,
    // the equality above would also hold for a counter that never sees these windows.
    HalfMade good("object F: TForm\n  OnClick = Clicked\nend\n");
    EXPECT_EQ(ui::testhooks::FormWindowCount(), before + 1);
}

// The second resource fails at B2, when B1 and L1 come before it and B1 already has its handler;
// the third fails at an object of class TShape after an edit box. Both need the earlier controls
// taken down along with the window.
INSTANTIATE_TEST_SUITE_P(Form, FailingResources,
                         testing::Values("object F: TForm\n  OnPaint = Missing\nend\n",
                                         "object F: TForm\n"
                                         "  object B1: TButton\n    OnClick = Clicked\n  end\n"
                                         "  object L1: TLabel\n  end\n"
                                         "  object B2: TButton\n    OnClick = Missing\n  end\n"
                                         "end\n",
                                         "object F: TForm\n"
                                         "  object E1: TEdit\n  end\n"
                                         "  object X: TShape\n  end\n"
                                         "end\n"));

// A form whose click, or whose button's click, deletes the form; its mouse-up is counted outside it.
struct SelfDeleting : TForm {
    // Both references are to variables of the test that outlive the form. The handlers therefore
    // never reach through the form itself, which may be gone when they would be used.
    static TPublishedEvents Events(std::unique_ptr<SelfDeleting> &owner, int &ups)
    {
        TPublishedEvents events;
        // Destroys the form, and with it the tables its handlers came from, while this handler is
        // still running. Nothing may be done after the reset in here, since the form no longer
        // exists.
        events.notify["Delete"] = [&owner](TObject *) { owner.reset(); };
        events.mouse["Up"] = [&ups](TObject *, TMouseButton, TShiftState, int, int) { ++ups; };
        return events;
    }
    // The button covers x from 100 to 179 and y from 10 to 34, so the test's click at 30,40 lands
    // on the bare form and not on the button.
    SelfDeleting(std::unique_ptr<SelfDeleting> &owner, int &ups)
        : TForm("object F: TForm\n  OnClick = Delete\n  OnMouseUp = Up\n"
                "  object B: TButton\n    Left = 100\n    Top = 10\n    Width = 80\n"
                "    Height = 25\n    TabOrder = 0\n    OnClick = Delete\n  end\n"
                "end\n",
                Events(owner, ups))
    {
    }
};

enum class Deleter { formclick, buttonclick };

class FocusDeletingHandlers : public testing::TestWithParam<Deleter> {};

TEST_P(FocusDeletingHandlers, EndTheEventWithTheForm)
{
    // The owner is declared empty and passed by reference to the form it will hold. The assignment
    // must finish before any click is made, because the handler resets this very pointer.
    const int before = ui::testhooks::FormWindowCount();
    std::unique_ptr<SelfDeleting> form;
    int ups = 0;
    form = std::make_unique<SelfDeleting>(form, ups);
    form->Show();
    form->SetClientSize(200, 100);
    ui::testhooks::ProcessEvents(0);
    if (GetParam() == Deleter::formclick)
        ui::testhooks::ClickForm(*form, TMouseButton::mbLeft, 30, 40);
    else
        ui::testhooks::ClickControl(*form->Component<TButton>("B"));
    // A null owner proves that the click reached the handler. The mouse-up that normally follows a
    // form's click must then not be delivered, so ups stays 0.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(ups, 0);
    // The window may go a little later than the form object, so the count is given time to fall.
    // The expectation after the wait, not the wait itself, decides the test.
    WaitFor([&] { return ui::testhooks::FormWindowCount() == before; });
    EXPECT_EQ(ui::testhooks::FormWindowCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Form, FocusDeletingHandlers,
                         testing::Values(Deleter::formclick, Deleter::buttonclick),
                         [](const auto &test) {
                             return std::string(test.param == Deleter::formclick ? "FormClick"
                                                                                 : "ButtonClick");
                         });

// One drawing, the rectangle it was asked to cover and the colour expected in its middle. The box
// must repeat the coordinates in the draw function; changing one without the other fails the test.
struct ShapeCase {
    const char *name;
    void (*draw)(TCanvas *);
    TRect box;     // pixels outside it stay white; its four edges are all touched
    TColor inside; // colour at the box's centre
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

// Finds the smallest rectangle around all non-white pixels and compares it with the requested one.
// It does not look for holes inside; the tests of the outline and of the ellipse's spans check
// pixel by pixel.
TEST_P(CanvasShapes, CoverExactlyTheirRectangleWithTheRightAndBottomEdgesLeftOut)
{
    const ShapeCase &shape = GetParam();
    ShapeForm form;
    form.shape = shape.draw;
    const Picture picture = form.Painted();
    ASSERT_EQ(picture.width, 200);
    // The minimums start beyond the 200 pixel picture and the maximums below 0, so the first
    // coloured pixel replaces all four. If nothing is drawn they keep these values and the
    // comparisons fail.
    int minx = 1000, miny = 1000, maxx = -1, maxy = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) != clWhite) {
                minx = std::min(minx, x);
                miny = std::min(miny, y);
                maxx = std::max(maxx, x);
                maxy = std::max(maxy, y);
            }
    EXPECT_EQ(minx, shape.box.Left);
    EXPECT_EQ(miny, shape.box.Top);
    // Right and Bottom are the first column and row not drawn. FillRect from 10,20 to 60,50
    // therefore ends at pixel 59,49.
    EXPECT_EQ(maxx, shape.box.Right - 1);
    EXPECT_EQ(maxy, shape.box.Bottom - 1);
    // For the ellipse this gives (3 + 99) / 2 = 51 and (58 + 114) / 2 = 86, well inside the
    // outline, so the brush's colour is read and not the pen's.
    const int cx = (shape.box.Left + shape.box.Right) / 2;
    const int cy = (shape.box.Top + shape.box.Bottom) / 2;
    EXPECT_EQ(picture.At(cx, cy), shape.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Layer, CanvasShapes,
    testing::Values(ShapeCase{"FillRect", DrawFill, {10, 20, 60, 50}, clBlue},
                    ShapeCase{"Rectangle", DrawRectangle, {1, 56, 101, 116}, clRed},
                    ShapeCase{"Ellipse", DrawEllipse, {3, 58, 99, 114}, clBlue}),
    [](const auto &test) { return std::string(test.param.name); });

TEST(Canvas, RectangleOutlineIsOneBlackPixelAroundTheBrush)
{
    ShapeForm form;
    form.shape = DrawRectangle;
    const Picture picture = form.Painted();
    // The rectangle was asked for as 1, 56, 101, 116, so its last column is 100 and its last row
    // 115. The loops visit just these pixels: the border must be black and all within it red, with
    // no gap between the two.
    for (int y = 56; y <= 115; ++y)
        for (int x = 1; x <= 100; ++x) {
            const bool edge = x == 1 || x == 100 || y == 56 || y == 115;
            ASSERT_EQ(picture.At(x, y), edge ? clBlack : clRed) << "at " << x << ", " << y;
        }
}

// The ellipse on the screen is the layer's spans, pixel for pixel: on Qt because the canvas fills
// them; on Windows because GDI's own Ellipse draws the same, at the board's cell sizes and at small
// sizes of every kind (thin, flat, tall, odd, even).
struct EllipseSize {
    int w, h;
};

class ScreenEllipses : public testing::TestWithParam<EllipseSize> {};

TEST_P(ScreenEllipses, AreTheLayersSpans)
{
    // Every size has to fit the 200 by 200 picture from this corner, because the spans are written
    // into the expected pixels without a bounds check. The largest, 92 by 57, ends at 99, 62.
    const int left = 7, top = 5, w = GetParam().w, h = GetParam().h;
    ShapeForm form;
    form.shape = [&](TCanvas *c) {
        c->Brush->Color = clBlue;
        c->Ellipse(left, top, left + w, top + h);
    };
    const Picture picture = form.Painted();
    ASSERT_EQ(picture.width, 200);
    // Builds the wanted picture row by row: white everywhere, then each span from left up to but
    // not including right, black for the pen and blue for the brush. The pixel at x, y has the
    // index y * width + x.
    std::vector<TColor> expected(picture.pixels.size(), clWhite);
    for (const ui::Span &span : ui::EllipseSpans(left, top, left + w, top + h))
        for (int x = span.left; x < span.right; ++x)
            expected[static_cast<size_t>(span.y * picture.width + x)] = span.pen ? clBlack : clBlue;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const TColor want = expected[static_cast<size_t>(y * picture.width + x)];
            // The counter rises for every wrong pixel, but only the first five are printed, so a
            // shifted ellipse does not flood the log. The total is checked after the loops.
            if (picture.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << picture.At(x, y)
                              << " instead of " << want;
        }
    EXPECT_EQ(wrong, 0) << "pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Layer, ScreenEllipses,
    testing::Values(EllipseSize{92, 57}, EllipseSize{92, 47}, EllipseSize{63, 26},
                    EllipseSize{29, 11}, EllipseSize{1, 1}, EllipseSize{2, 5}, EllipseSize{5, 2},
                    EllipseSize{3, 8}, EllipseSize{4, 16}, EllipseSize{6, 16}, EllipseSize{9, 7},
                    EllipseSize{10, 10}, EllipseSize{13, 4}, EllipseSize{16, 9}),
    [](const auto &test) {
        return std::to_string(test.param.w) + "x" + std::to_string(test.param.h);
    });

TEST(Canvas, DrawsNothingOutsideAPaintAndNothingForAnEmptyRectangle)
{
    ShapeForm form;
    EXPECT_FALSE(form.Canvas->CanDraw());
    form.Canvas->Rectangle(0, 0, 100, 100); // outside a paint: must neither draw nor crash
    // Three ways to be empty: a rectangle of no width, an ellipse of no height, and a fill whose
    // right edge, 70, lies left of its left edge, 80. None may leave even an outline, and the last
    // must not be turned round and filled.
    form.shape = [](TCanvas *c) {
        c->Brush->Color = clRed;
        c->Rectangle(50, 50, 50, 90);
        c->Ellipse(60, 60, 90, 60);
        c->FillRect(TRect{80, 80, 70, 90});
    };
    const Picture picture = form.Painted();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            ASSERT_EQ(picture.At(x, y), clWhite) << "at " << x << ", " << y;
}

// Shapes of any ints' rectangle: what falls inside the client area is drawn, the rest is not, and
// nothing overflows on the way (the sanitizers' tree would report it).
TEST(Canvas, ShapesReachingTheEndsOfTheIntsDrawTheirPartInsideTheClientArea)
{
    // The drawing lambda captures nothing and can still read these two because they are const ints
    // with constant initialisers. Making them ordinary variables would need a capture.
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    ShapeForm form;
    form.shape = [](TCanvas *c) {
        c->Brush->Color = clBlue;
        c->Rectangle(min, min, max, max); // its outline far outside: all blue inside
        c->Brush->Color = clRed;
        c->FillRect(TRect{150, 150, max, max});   // the bottom right corner
        c->Ellipse(max - 40, max - 40, max, max); // nothing of it inside
        c->Ellipse(min, min, min + 40, min + 40);
    };
    const Picture picture = form.Painted();
    ASSERT_EQ(picture.width, 200);
    // Later shapes cover earlier ones. The pixel at 149,149 is the last blue one on the diagonal
    // and 150,150 the first red one, so the fill starts exactly at its left and top edges; the two
    // ellipses must change nothing at these points.
    EXPECT_EQ(picture.At(0, 0), clBlue);
    EXPECT_EQ(picture.At(149, 149), clBlue);
    EXPECT_EQ(picture.At(150, 150), clRed);
    EXPECT_EQ(picture.At(199, 199), clRed);
}

struct IntervalStep {
    int interval;
    bool ticking;
};

class TimerIntervals : public testing::TestWithParam<std::vector<IntervalStep>> {};

// Runs all steps of a case on one timer, so each step also tests the change from the state before
// it. The interval reads back exactly as set, even -5, and the remaining time is negative just
// when the timer is stopped.
TEST_P(TimerIntervals, ZeroOrLessStopsAndAPositiveValueRuns)
{
    TTimer timer;
    for (const IntervalStep &step : GetParam()) {
        timer.SetInterval(step.interval);
        EXPECT_EQ(timer.Interval(), step.interval);
        EXPECT_EQ(timer.Ticking(), step.ticking) << "after interval " << step.interval;
        EXPECT_EQ(timer.RemainingTime() >= 0, step.ticking) << "after interval " << step.interval;
    }
}

// The repeated values matter: setting -5 or 0 a second time must leave the timer stopped, and a
// positive value afterwards must start it again.
INSTANTIATE_TEST_SUITE_P(
    Layer, TimerIntervals,
    testing::Values(std::vector<IntervalStep>{{100, true}, {0, false}, {100, true}},
                    std::vector<IntervalStep>{{100, true}, {-5, false}, {-5, false}, {7, true}},
                    std::vector<IntervalStep>{{0, false}, {0, false}}));

TEST(Timer, ZeroIntervalDeliversNoTicks)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    timer.SetInterval(0);
    // Asserted, because a count of 0 ticks would say nothing if this wait had not run its course.
    ASSERT_TRUE(WitnessTicks(10, 3));
    EXPECT_EQ(ticks, 0);
}

TEST(Timer, TheSameIntervalKeepsThePeriodAndANewOneRestartsIt)
{
    TTimer timer;
    timer.SetInterval(1000);
    // After about 300 of the 1000 have passed, some 700 remain. Setting 1000 again must leave that
    // alone, hence the limit of 800; a restarted period would show nearly 1000. The new value 2000
    // must start afresh, which the old period could not reach.
    ui::testhooks::ProcessEvents(300);
    timer.SetInterval(1000);
    EXPECT_LE(timer.RemainingTime(), 800);
    timer.SetInterval(2000);
    EXPECT_GT(timer.RemainingTime(), 1500);
}

// Enabled and the interval are separate: an interval set while the timer is disabled is kept, and
// enabling it starts the ticks without setting the interval again.
TEST(Timer, DisabledTimerHoldsItsIntervalWithoutTicking)
{
    TTimer timer;
    timer.SetEnabled(false);
    timer.SetInterval(50);
    EXPECT_FALSE(timer.Ticking());
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Ticking());
}

// Tempts the timer to call its handler while the handler still runs, in three ways: a new
// interval, events processed while a box is open, and events processed after the box has closed.
// The variable deepest records how far calls were ever nested and must stay 1.
TEST(Timer, HandlerThatChangesTheIntervalAndOpensABoxIsNeverReentered)
{
    TTimer timer;
    BoxCatcher catcher;
    int depth = 0, deepest = 0, calls = 0;
    timer.OnTimer = [&](TObject *) {
        ++calls;
        deepest = std::max(deepest, ++depth);
        if (depth == 1) { // a nested call only records itself
            // Switches between 10 and 11 because setting the same interval again would keep the
            // running period; only a new value restarts it.
            timer.SetInterval(timer.Interval() == 10 ? 11 : 10);
            ui::MessageBox(nullptr, "tick", "Message");
            ui::testhooks::ProcessEvents(60);
        }
        --depth;
    };
    // Runs while the box is open and lets several periods of 10 or 11 go by, time enough for a
    // tick to arrive inside the handler.
    catcher.inside = [](const CaughtBox &) { ui::testhooks::ProcessEvents(60); };
    timer.SetInterval(10);
    WaitFor([&] { return calls >= 3; });
    timer.SetEnabled(false);
    EXPECT_GE(calls, 3);
    EXPECT_EQ(deepest, 1);
}

TEST(Timer, HandlerThatDeletesItsOwnTimerEndsItsTicks)
{
    auto timer = std::make_unique<TTimer>();
    int ticks = 0;
    // Counts first and resets last: the reset destroys the timer whose OnTimer holds this very
    // lambda, so nothing may follow it.
    timer->OnTimer = [&](TObject *) {
        ++ticks;
        timer.reset();
    };
    timer->SetInterval(10);
    WaitFor([&] { return timer == nullptr; });
    ASSERT_EQ(timer, nullptr);
    // Two ticks of another timer of the same period: the deleted one had its chances meanwhile.
    TTimer other;
    int otherticks = 0;
    other.OnTimer = [&](TObject *) { ++otherticks; };
    other.SetInterval(10);
    WaitFor([&] { return otherticks >= 2; });
    EXPECT_GE(otherticks, 2);
    EXPECT_EQ(ticks, 1);
}

TEST(Timer, BoxOpenedElsewhereDoesNotStopTheTicks)
{
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    timer.SetInterval(10);
    BoxCatcher catcher;
    int ticksinside = 0;
    // Stands in for the time a user leaves the box open. The count is taken on entry and compared
    // before the box closes, so ticks before or after the box do not count.
    catcher.inside = [&](const CaughtBox &) {
        const int before = ticks;
        WaitFor([&] { return ticks > before; });
        ticksinside = ticks - before;
    };
    ui::MessageBox(nullptr, "About", "About");
    EXPECT_GT(ticksinside, 0);
}

TEST(Dispatch, EscapingExceptionShowsTheStopBoxAndTheLoopGoesOn)
{
    BoxCatcher catcher;
    bool after = false;
    // The exception must end inside Dispatch; if it came through, the test would end here and the
    // lines below would not be reached. The box shows the exception's message with a full stop
    // added.
    ui::Dispatch([] { throw std::runtime_error("Out of memory"); });
    after = true;
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Out of memory.");
    EXPECT_EQ(catcher.boxes[0].caption, ui::ApplicationTitle());
    EXPECT_FALSE(catcher.boxes[0].caption.empty());
    EXPECT_TRUE(catcher.boxes[0].stopicon);
    EXPECT_TRUE(catcher.boxes[0].ok);
    EXPECT_FALSE(catcher.boxes[0].cancel);
    EXPECT_TRUE(after);
}

// The handler throws on every tick, and each throw shows a box of its own, so three ticks give at
// least three boxes. An exception that stopped the timer would leave the count at 1.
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
    WaitFor([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
    ASSERT_GE(catcher.boxes.size(), 3u);
    EXPECT_EQ(catcher.boxes[0].text, "std::bad_alloc.");
}

// The counterpart of the stop box above: this one offers Cancel as well as OK and carries no icon,
// with OK as the default button. The text is shown as given, with no full stop added.
TEST(Dialogs, MessageBoxHasOkAndCancelNoIconAndTheCaption)
{
    BoxCatcher catcher;
    ui::MessageBox(nullptr, "Invalid Move !", "Message");
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(catcher.boxes[0].caption, "Message");
    EXPECT_FALSE(catcher.boxes[0].anyicon);
    EXPECT_TRUE(catcher.boxes[0].ok);
    EXPECT_TRUE(catcher.boxes[0].cancel);
    EXPECT_TRUE(catcher.boxes[0].okdefault);
}

#ifndef __EMSCRIPTEN__
// (The web's C library has no locale of one byte a character.)

// The C library's character type for the length of a test.
class CharacterLocale {
public:
    // Calling setlocale with a null name only asks for the current setting. The answer is copied
    // into a string because a later setlocale call may overwrite the buffer it points to.
    CharacterLocale() : previous(std::setlocale(LC_CTYPE, nullptr)) {}
    // The character type belongs to the whole process, so it is put back even when an assertion
    // leaves the test early; otherwise later tests would run under the changed locale.
    ~CharacterLocale() { std::setlocale(LC_CTYPE, previous.c_str()); }
    bool Set(const char *name) { return std::setlocale(LC_CTYPE, name) != nullptr; }

private:
    std::string previous;
};

TEST(Title, LowersTheLettersAToZOnlyWhateverTheLocale)
{
    CharacterLocale locale;
    // A locale of one byte a character lowers the bytes of UTF-8 letters too (0xC3 to 0xE3).
    bool latin1 = false;
    // The names differ between platforms, so they are tried in turn. Once one is accepted, the ||
    // skips the remaining calls and that locale stays set.
    for (const char *name : {"en_US.ISO-8859-1", "English_United States.1252", ".1252"})
        latin1 = latin1 || locale.Set(name);
    ASSERT_TRUE(latin1) << "no Latin-1 locale here: scripts/deps.sh test makes en_US.ISO-8859-1";
    // Makes sure the locale really lowers this byte. In a locale that left 0xC3 alone, the next
    // check would pass even for a title made with std::tolower.
    ASSERT_EQ(std::tolower(0xC3), 0xE3);
    // The first letter is kept, MLO becomes mlo, and the bytes of the two UTF-8 letters stay as
    // they are. Lowering byte by byte would turn each 0xC3 into 0xE3 and break both letters.
    EXPECT_EQ(ui::TitleFromFileName("/usr/games/T\xC3\x84MLO\xC3\x96.bin"), "T\xC3\x84mlo\xC3\x96");
}
#endif

struct TitleCase {
    const char *path;
    const char *title;
};

class Titles : public testing::TestWithParam<TitleCase> {};

TEST_P(Titles, FromTheFileNameCutAtTheFirstStopTheRestInLowerCase)
{
    EXPECT_EQ(ui::TitleFromFileName(GetParam().path), GetParam().title);
}

// Both kinds of slash end a directory, and a stop in a directory's name does not count:
// "/opt/a.b/my.Game.bin" gives "my". The first letter keeps its case, so "TAMLO.EXE" gives "Tamlo"
// but "tAmLo" gives "tamlo". A name that starts with a stop leaves an empty title.
INSTANTIATE_TEST_SUITE_P(Layer, Titles,
                         testing::Values(TitleCase{"/usr/games/tamlo", "tamlo"},
                                         TitleCase{"TAMLO.EXE", "Tamlo"},
                                         TitleCase{"C:\\Program Files\\TAMLO\\TAMLO.EXE", "Tamlo"},
                                         TitleCase{"/opt/a.b/my.Game.bin", "my"},
                                         TitleCase{"build/window/tAmLo", "tamlo"},
                                         TitleCase{".hidden", ""}));

} // namespace
