// The boxes' rules on a platform that keeps none of them: a box opens above the innermost, which
// alone takes input and gets the keyboard back when the box over it closes; no form takes input
// while any box is open, a form shown meanwhile included; the focus comes back after the last box;
// the box of last resort runs the layer's loop.
#include "Dialogs.h"
#include "Headless.h"
#include "Layer.h"
#include "ProbeForm.h"
#include "Steps.h"
#include "TestHooks.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::headless::BoxNamed;
using ui::testhooks::OpenBoxes;

long Serial(size_t index) { return OpenBoxes().at(index).serial; }

TEST(Boxes, OpenAboveTheInnermostWhichGetsTheKeyboardBackWhenTheBoxOverItCloses)
{
    ProbeForm form;
    const InnerBox inner(form);
    Steps steps({Open(2),
                 [&] {
                     EXPECT_EQ(ui::headless::Above(BoxNamed(Serial(1))), BoxNamed(Serial(0)))
                         << "the inner box was not opened above the outer one";
                     EXPECT_EQ(ui::headless::TopBox(), BoxNamed(Serial(1)));
                     return AnswerInnermost();
                 },
                 Open(1),
                 [&] {
                     EXPECT_EQ(ui::headless::KeyboardBox(), BoxNamed(Serial(0)))
                         << "the outer box did not get the keyboard back";
                     EXPECT_EQ(ui::headless::TopBox(), BoxNamed(Serial(0)));
                     EXPECT_TRUE(ui::headless::TakesInput(BoxNamed(Serial(0))));
                     return AnswerInnermost();
                 }});
    ui::MessageBox(&form, "outer", "About");
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(inner.Opened());
}

// The platform reports answers from every box; the layer takes only the innermost's.
TEST(Boxes, OnlyTheInnermostTakesAnAnswer)
{
    ProbeForm form;
    const InnerBox inner(form);
    Steps steps({Open(2),
                 [&] {
                     EXPECT_FALSE(ui::headless::TakesInput(BoxNamed(Serial(0))));
                     ui::headless::QueueAnswer(Serial(0), true);
                     return true;
                 },
                 Turns(3),
                 [&] {
                     EXPECT_EQ(OpenBoxes().size(), 2u) << "the outer box took an answer";
                     return AnswerInnermost();
                 },
                 Open(1), AnswerInnermost});
    ui::MessageBox(&form, "outer", "About");
    EXPECT_TRUE(steps.Done());
}

// Every kind of input reaches the layer while a box is open; none of it reaches the form. The same
// input once the box has closed does, so the events themselves are good.
TEST(Boxes, NoFormTakesInputWhileABoxIsOpen)
{
    ProbeForm form;
    const auto queueall = [&form] {
        ui::headless::QueuePress(form.Handle(), TMouseButton::mbLeft);
        ui::headless::QueueRelease(form.Handle(), TMouseButton::mbLeft, 10, 100);
        ui::headless::QueueClicked(form.B->Handle());
        ui::headless::QueueKey(form.B->Handle(), ui::events::Key::enter);
        ui::headless::QueueKey(form.R1->Handle(), ui::events::Key::down);
        ui::headless::QueueClose(form.Handle());
    };
    Steps steps({[&] {
                     EXPECT_FALSE(ui::testhooks::TakesInput(form));
                     queueall();
                     return true;
                 },
                 Turns(3), AnswerInnermost});
    ui::MessageBox(&form, "About", "About");
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(form.events, "") << "input reached the form under the box";
    EXPECT_TRUE(form.R1->Checked());
    EXPECT_TRUE(form.Visible()) << "the close under the box was taken";
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
    queueall();
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "click up 10,100 button button r2 ");
    EXPECT_FALSE(form.Visible());
}

// The button went down before the box opened and comes up under it: no click, no mouse-up, then or
// after.
TEST(Boxes, AReleaseUnderABoxOfAPressBeforeItGivesNothing)
{
    ProbeForm form;
    ui::headless::QueuePress(form.Handle(), TMouseButton::mbLeft);
    ui::testhooks::ProcessEvents(0);
    Steps steps({[&] {
                     ui::headless::QueueRelease(form.Handle(), TMouseButton::mbLeft, 10, 100);
                     return true;
                 },
                 Turns(3), AnswerInnermost});
    ui::MessageBox(&form, "About", "About");
    EXPECT_TRUE(steps.Done());
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "");
}

TEST(Boxes, AFormShownUnderABoxTakesNoInputUntilTheLastBoxCloses)
{
    ProbeForm form;
    std::unique_ptr<ProbeForm> later;
    Steps steps({[&] {
                     later = std::make_unique<ProbeForm>();
                     EXPECT_FALSE(ui::testhooks::TakesInput(*later))
                         << "a form shown under a box was given input";
                     ui::headless::QueueClicked(later->B->Handle());
                     return true;
                 },
                 Turns(3), AnswerInnermost});
    ui::MessageBox(&form, "About", "About");
    ASSERT_TRUE(steps.Done());
    EXPECT_EQ(later->events, "");
    EXPECT_TRUE(ui::testhooks::TakesInput(*later));
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
}

// The platform gives the keyboard to the box; the control that had the focus before the first box
// has it back once the last one has closed.
TEST(Boxes, TheFocusComesBackAfterTheLastBox)
{
    ProbeForm form;
    form.E2->SetFocus();
    const InnerBox inner(form);
    Steps steps({Open(2), AnswerInnermost, Open(1), [&] {
                     EXPECT_FALSE(form.E2->Focused()) << "the focus came back under a box";
                     return AnswerInnermost();
                 }});
    ui::MessageBox(&form, "outer", "About");
    EXPECT_TRUE(steps.Done());
    EXPECT_TRUE(form.E2->Focused()) << "the focus did not come back";
}

// The box of last resort runs the layer's loop: the ticks owed meanwhile are paid, the forms take no
// input, it ends when the box is answered, and the focus comes back.
TEST(Boxes, TheBoxOfLastResortRunsTheLoopUntilItIsAnswered)
{
    ProbeForm form;
    form.E2->SetFocus();
    int ticks = 0;
    bool blocked = false;
    TTimer ticking;
    ticking.OnTimer = [&](TObject *) {
        if (++ticks == 1) {
            blocked = !ui::testhooks::TakesInput(form);
            ui::headless::QueueClicked(form.B->Handle());
        }
        if (ticks == 5) {
            const auto open = OpenBoxes();
            EXPECT_TRUE(!open.empty() && open.back().text == "Out of memory.");
            ui::testhooks::CloseInnermostBox();
        }
    };
    ticking.SetInterval(1);
    ui::modal::ShowLastResort();
    EXPECT_EQ(ticks, 5) << "the ticks under the box of last resort";
    EXPECT_EQ(form.events, "") << "the form took a click under the box of last resort";
    EXPECT_TRUE(blocked) << "the form was not blocked under the box of last resort";
    EXPECT_TRUE(OpenBoxes().empty());
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
    EXPECT_TRUE(form.E2->Focused()) << "the focus did not come back after the box of last resort";
}

}
