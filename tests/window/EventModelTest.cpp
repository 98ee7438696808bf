// What an event means, the same on every backend: the modal boxes hold every other window's input
// until the outermost closes, a release belongs to what the button went down on, a stopped timer's
// tick never comes late, and handlers may delete the form whose event or box is running.
#include "BoxCatcher.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// A form with a button whose clicks are counted, and its click and mouse-up events noted in the
// order they come.
struct InputForm : TForm {
    std::string events;
    int buttonclicks = 0;
    static TPublishedEvents Events(InputForm *self)
    {
        TPublishedEvents events;
        events.notify["Click"] = [self](TObject *) { self->events += "click "; };
        events.notify["ButtonClick"] = [self](TObject *) { ++self->buttonclicks; };
        events.mouse["Up"] = [self](TObject *, TMouseButton, TShiftState, int x, int y) {
            self->events += "up " + std::to_string(x) + "," + std::to_string(y) + " ";
        };
        return events;
    }
    InputForm()
        : TForm("object F: TForm\n  Left = 20\n  Top = 20\n  OnClick = Click\n  OnMouseUp = Up\n"
                "  object B: TButton\n    Left = 100\n    Top = 10\n    Width = 80\n"
                "    Height = 25\n    TabOrder = 0\n    OnClick = ButtonClick\n  end\n"
                "end\n",
                Events(this))
    {
        Show();
        SetClientSize(200, 100);
        ui::testhooks::ProcessEvents(0);
    }
};

const ui::testhooks::Box *Innermost(const std::vector<ui::testhooks::Box> &open)
{
    return open.empty() ? nullptr : &open.back();
}

// About, and a box a tick opens over it (a match's result): from the first box's opening until the
// outermost closes, no form and no box but the innermost takes any input, whichever the user tries
// to close first; the forms come back only with the last box.
TEST(FocusModal, NoFormAndNoBoxButTheInnermostTakesInputUntilTheOutermostCloses)
{
    InputForm form, other;
    bool innerdone = false;
    TTimer opener; // opens the inner box once the outer one shows
    opener.OnTimer = [&](TObject *) {
        const auto open = ui::testhooks::OpenBoxes();
        if (open.size() != 1 || !open[0].shown || innerdone)
            return;
        innerdone = true;
        ui::MessageBox(&form, "Player 1  wins!", "Message");
    };
    std::vector<std::string> seen;
    int stage = 0, waited = 0;
    TTimer user; // acts as the user would
    user.OnTimer = [&](TObject *) {
        const auto open = ui::testhooks::OpenBoxes();
        const ui::testhooks::Box *inner = Innermost(open);
        if (stage == 0 && open.size() == 2 && inner->shown) {
            EXPECT_FALSE(open[0].takesinput) << "the outer box under the inner one";
            EXPECT_TRUE(inner->takesinput);
            EXPECT_FALSE(ui::testhooks::TakesInput(form));
            EXPECT_FALSE(ui::testhooks::TakesInput(other));
            // The outer box first, then the keys and the mouse on the form: none takes.
            EXPECT_TRUE(ui::testhooks::ClickOk(open[0].serial));
            ui::testhooks::PressKey(form, ui::testhooks::Key::space);
            ui::testhooks::PressKey(form, ui::testhooks::Key::enter);
            ui::testhooks::PressAndRelease(form, TMouseButton::mbLeft, 20, 60, 20, 60);
            stage = 1;
        } else if (stage == 1 && ++waited >= 3) { // three turns of the loop: the clicks had time
            EXPECT_EQ(open.size(), 2u) << "the outer box closed under the inner one";
            ASSERT_NE(inner, nullptr);
            seen.push_back(inner->text);
            EXPECT_TRUE(ui::testhooks::ClickOk(inner->serial));
            stage = 2;
        } else if (stage == 2 && open.size() == 1 && inner->shown) {
            seen.push_back(inner->text);
            EXPECT_TRUE(inner->takesinput) << "the outer box, innermost now";
            EXPECT_FALSE(ui::testhooks::TakesInput(form));
            EXPECT_FALSE(ui::testhooks::TakesInput(other));
            EXPECT_TRUE(ui::testhooks::ClickOk(inner->serial));
            stage = 3;
        }
    };
    opener.SetInterval(5);
    user.SetInterval(5);
    ui::MessageBox(&form, "About", "About");
    opener.SetEnabled(false);
    user.SetEnabled(false);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Player 1  wins!", "About"}));
    EXPECT_EQ(form.buttonclicks, 0) << "Space or Enter reached the form under the boxes";
    EXPECT_EQ(form.events, "") << "the mouse reached the form under the boxes";
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
    EXPECT_TRUE(ui::testhooks::TakesInput(other)) << "the second form stays blocked";
}

// A tick deletes a form while that form's box is open: the box goes with it, its loop ends, and
// nothing of either is touched again.
TEST(Modal, DeletingAFormWhoseBoxIsOpenTakesTheBoxDown)
{
    const int before = ui::testhooks::FormWindowCount();
    auto form = std::make_unique<InputForm>();
    TTimer deleter;
    deleter.OnTimer = [&](TObject *) {
        const auto open = ui::testhooks::OpenBoxes();
        if (!open.empty() && open.back().shown)
            form.reset();
    };
    deleter.SetInterval(5);
    ui::MessageBox(form.get(), "Invalid Move !", "Message");
    deleter.SetEnabled(false);
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(ui::testhooks::OpenBoxes().empty());
    WaitFor([&] { return ui::testhooks::FormWindowCount() == before; });
    EXPECT_EQ(ui::testhooks::FormWindowCount(), before);
}

// A form whose button's click deletes the form.
struct DeletedByItsButton : TForm {
    static TPublishedEvents Events(std::unique_ptr<DeletedByItsButton> &owner)
    {
        TPublishedEvents events;
        events.notify["Delete"] = [&owner](TObject *) { owner.reset(); };
        return events;
    }
    explicit DeletedByItsButton(std::unique_ptr<DeletedByItsButton> &owner)
        : TForm("object F: TForm\n"
                "  object B: TButton\n    Left = 100\n    Top = 10\n    Width = 80\n"
                "    Height = 25\n    TabOrder = 0\n    OnClick = Delete\n  end\n"
                "end\n",
                Events(owner))
    {
    }
};

// The first of two clicks queued on a button deletes its form: the second finds nothing.
TEST(FocusModal, AFormDeletedByItsButtonWithASecondClickQueuedTakesNothingMore)
{
    const int before = ui::testhooks::FormWindowCount();
    std::unique_ptr<DeletedByItsButton> form;
    form = std::make_unique<DeletedByItsButton>(form);
    form->Show();
    form->SetClientSize(200, 100);
    ui::testhooks::ProcessEvents(0);
    ui::testhooks::QueueClickForm(*form, TMouseButton::mbLeft, 140, 22);
    ui::testhooks::QueueClickForm(*form, TMouseButton::mbLeft, 140, 22);
    WaitFor([&] { return form == nullptr; });
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(WitnessTicks(5, 3));
    EXPECT_EQ(ui::testhooks::FormWindowCount(), before);
}

// A click that waits in the platform's queue when a timer's period comes is handled before that
// tick, as Windows hands a timer's message out only when no other message waits.
TEST(FocusTimer, ATickDueWhileAClickWaitsRunsAfterTheClick)
{
    InputForm form;
    TTimer timer;
    std::string atticks;
    timer.OnTimer = [&](TObject *) { atticks += form.events.empty() ? "before " : "after "; };
    timer.SetInterval(5);
    // Hold the loop past the period, with the click queued: both wait when the loop comes back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    ui::testhooks::QueueClickForm(form, TMouseButton::mbLeft, 30, 60);
    while (std::chrono::steady_clock::now() < until) {
    }
    WaitFor([&] { return !atticks.empty(); });
    timer.SetEnabled(false);
    EXPECT_EQ(atticks.substr(0, 6), "after ");
    EXPECT_EQ(form.events, "click up 30,60 ");
}

enum class Stop { zero, restarted };

class StoppedTimers : public testing::TestWithParam<Stop> {};

// Two timers of one period come due together; the first one's tick stops the second, or starts it
// afresh with a long period: the second's tick that was due already never runs.
TEST_P(StoppedTimers, NeverTickForAPeriodTheyNoLongerHave)
{
    TTimer first, second;
    bool stopped = false;
    int late = 0, firstticks = 0;
    first.OnTimer = [&](TObject *) {
        if (++firstticks == 1) {
            second.SetInterval(GetParam() == Stop::zero ? 0 : 100000);
            stopped = true;
        }
    };
    second.OnTimer = [&](TObject *) {
        if (stopped)
            ++late;
    };
    first.SetInterval(10);
    second.SetInterval(10);
    WaitFor([&] { return stopped; });
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(WitnessTicks(10, 3));
    EXPECT_EQ(late, 0);
}

INSTANTIATE_TEST_SUITE_P(Timer, StoppedTimers, testing::Values(Stop::zero, Stop::restarted),
                         [](const auto &test) {
                             return std::string(test.param == Stop::zero ? "Zero" : "Restarted");
                         });

// A release belongs to what the button went down on: the left button pressed on the form and
// released outside the client area gives the mouse-up alone, with coordinates outside it.
struct ReleaseCase {
    const char *name;
    int x, y;
    const char *events;
};

class FocusReleases : public testing::TestWithParam<ReleaseCase> {};

TEST_P(FocusReleases, AfterAPressOnTheFormGiveTheClickOnlyInsideTheClientArea)
{
    InputForm form;
    ui::testhooks::PressAndRelease(form, TMouseButton::mbLeft, 30, 60, GetParam().x, GetParam().y);
    WaitFor([&] { return !form.events.empty(); });
    EXPECT_EQ(form.events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Form, FocusReleases,
                         testing::Values(ReleaseCase{"Inside", 199, 99, "click up 199,99 "},
                                         ReleaseCase{"RightOfIt", 200, 60, "up 200,60 "},
                                         ReleaseCase{"BelowIt", 30, 100, "up 30,100 "},
                                         ReleaseCase{"LeftOfIt", -5, 60, "up -5,60 "}),
                         [](const auto &test) { return std::string(test.param.name); });

// A press on a control released over the board plays nothing: the release is the control's.
class FocusPressOnAControl : public FormTest, public testing::WithParamInterface<const char *> {};

TEST_P(FocusPressOnAControl, ReleasedOverTheBoardPlaysNothing)
{
    form.hh->SetChecked(true);
    form.hhClick(form.hh);
    Start();
    std::vector<int> ups; // where each mouse-up the form took was
    const TMouseEvent up = form.OnMouseUp;
    form.OnMouseUp = [&, up](TObject *sender, TMouseButton button, TShiftState shift, int x,
                             int y) {
        ups.push_back(x);
        up(sender, button, shift, x, y);
    };
    const TRect at = form.Component<TControl>(GetParam())->BoundsRect();
    ui::testhooks::PressAndRelease(form, TMouseButton::mbLeft, (at.Left + at.Right) / 2,
                                   (at.Top + at.Bottom) / 2, 250, 200);
    // A press and release on the board after it: once its mouse-up is seen, the first had its
    // chance.
    ui::testhooks::PressAndRelease(form, TMouseButton::mbRight, 650, 200, 650, 200);
    WaitFor([&] { return !ups.empty() && ups.back() == 650; });
    EXPECT_EQ(ups, std::vector<int>{650})
        << "the release after the press on " << GetParam() << " was taken for a click on the board";
    EXPECT_EQ(form.clickcolumn, 6);
}

INSTANTIATE_TEST_SUITE_P(Window, FocusPressOnAControl,
                         testing::Values("Button1", "width", "message", "Label1", "firstturn",
                                         "hc"));

}
