// The loop's tick rule on a platform that keeps none of it: a due tick waits for the input that
// waited when it came, a timer is owed one tick however often the platform says it is due, and a
// tick owed to a timer that was stopped, restarted or deleted never runs.
#include "Dialogs.h"
#include "Headless.h"
#include "LayerProbe.h"
#include "ProbeForm.h"
#include "TTimer.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A timer that notes its ticks in the form's list, with a period that never comes by itself.
struct Noted {
    TTimer timer;
    explicit Noted(ProbeForm &form, const char *name)
    {
        timer.OnTimer = [&form, name](TObject *) { form.events += std::string(name) + " "; };
        timer.SetInterval(1000000);
    }
};

// A few turns of the loop, each reporting what waits or paying one owed tick: the clock moves no
// further than the timers above allow.
void Turns(int n)
{
    for (int turn = 0; turn < n; ++turn)
        ui::testhooks::ProcessEvents(1);
}

// The tick came due before the click arrived, but the click waited when the loop came to pay it.
TEST(Ticks, ADueTickWaitsForTheInputThatWaitsWhenItIsPaid)
{
    ProbeForm form;
    Noted tick(form, "tick");
    ui::headless::QueueTimerDue(tick.timer.Handle());
    ui::headless::QueueEvent([&form] {
        ui::headless::QueuePress(form.Handle(), TMouseButton::mbLeft);
        ui::headless::QueueRelease(form.Handle(), TMouseButton::mbLeft, 10, 100);
    });
    Turns(5);
    EXPECT_EQ(form.events, "click up 10,100 tick ");
}

TEST(Ticks, ATimerIsOwedOneTickHoweverOftenItCameDue)
{
    ProbeForm form;
    Noted tick(form, "tick");
    for (int due = 0; due < 3; ++due)
        ui::headless::QueueTimerDue(tick.timer.Handle());
    Turns(5);
    EXPECT_EQ(form.events, "tick ");
}

// Two timers owed a tick each: the first one's handler does something to the second before the
// second's tick is paid.
enum class Change { stopped, disabled, restarted, deleted };
class OwedTicks : public testing::TestWithParam<Change> {};

TEST_P(OwedTicks, NeverRunForATimerChangedBeforeTheyArePaid)
{
    ProbeForm form;
    TTimer first;
    auto second = std::make_unique<TTimer>();
    second->OnTimer = [&form](TObject *) { form.events += "second "; };
    second->SetInterval(1000000);
    first.OnTimer = [&](TObject *) {
        form.events += "first ";
        first.SetEnabled(false);
        switch (GetParam()) {
        case Change::stopped:
            second->SetInterval(0);
            break;
        case Change::disabled:
            second->SetEnabled(false);
            break;
        case Change::restarted:
            second->SetInterval(2000000);
            break;
        case Change::deleted:
            second.reset();
            break;
        }
        EXPECT_EQ(ui::probe::OwedCount(), 0u) << "the second timer's tick is still owed";
    };
    first.SetInterval(1000000);
    ui::headless::QueueTimerDue(first.Handle());
    ui::headless::QueueTimerDue(second->Handle());
    Turns(5);
    EXPECT_EQ(form.events, "first ");
}

INSTANTIATE_TEST_SUITE_P(Layer, OwedTicks,
                         testing::Values(Change::stopped, Change::disabled, Change::restarted,
                                         Change::deleted));

// A handler that sets itself anew and opens a box: the ticks due meanwhile, paid in the box's loop,
// never run it inside itself.
TEST(Ticks, NeverRunAHandlerInsideItself)
{
    ProbeForm form;
    TTimer timer;
    int depth = 0, deepest = 0, ticks = 0;
    TNotifyEvent handler = [&](TObject *) {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {
            timer.OnTimer = handler;
            TTimer answer;
            int waited = 0;
            answer.OnTimer = [&](TObject *) {
                if (++waited == 20)
                    ui::testhooks::CloseInnermostBox();
            };
            answer.SetInterval(5);
            ui::MessageBox(&form, "inside", "Message");
        }
        --depth;
    };
    timer.OnTimer = handler;
    timer.SetInterval(1);
    for (int turn = 0; turn < 200 && ticks < 3; ++turn)
        ui::testhooks::ProcessEvents(1);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(deepest, 1) << "the handler ran inside itself";
}

// A tick the platform reports for a timer that no longer ticks is dropped.
TEST(Ticks, ADueTickOfAStoppedTimerIsDropped)
{
    ProbeForm form;
    Noted tick(form, "tick");
    tick.timer.SetEnabled(false);
    ui::headless::QueueTimerDue(tick.timer.Handle());
    Turns(5);
    EXPECT_EQ(form.events, "");
}

}
