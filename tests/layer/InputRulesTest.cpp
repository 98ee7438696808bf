// The input rules on a platform that keeps none of them: a release belongs to what the button went
// down on, a pointer taken away between press and release makes no click, an unchecked radio button
// was not clicked, the first control of the tab order has the focus at start, and a handler that
// deletes its form runs to its end.
#include "Headless.h"
#include "ProbeForm.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ui::headless::QueuePress;
using ui::headless::QueueRelease;

enum class Down { form, label, button };
struct Release {
    const char *name;
    Down down;
    TMouseButton button;
    bool onform; // released on the form's window (else on the control's)
    int x, y;
    const char *events;
};

class Releases : public testing::TestWithParam<Release> {};

// The platform reports the press and the release on whatever it likes; the form has a click only
// from a left press and release on its free area inside the client area, and a mouse-up only after
// a press on the form.
TEST_P(Releases, BelongToWhatTheButtonWentDownOn)
{
    const Release &release = GetParam();
    ProbeForm form;
    const ui::Handle down = release.down == Down::form    ? form.Handle()
                            : release.down == Down::label ? form.L->Handle()
                                                          : form.B->Handle();
    QueuePress(down, release.button);
    QueueRelease(release.onform ? form.Handle() : down, release.button, release.x, release.y);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, release.events);
}

INSTANTIATE_TEST_SUITE_P(
    Layer, Releases,
    testing::Values(
        Release{"LeftInside", Down::form, TMouseButton::mbLeft, true, 10, 100, "click up 10,100 "},
        Release{"LeftOutside", Down::form, TMouseButton::mbLeft, true, 500, 100, "up 500,100 "},
        Release{"LeftAbove", Down::form, TMouseButton::mbLeft, true, 10, -3, "up 10,-3 "},
        Release{"Right", Down::form, TMouseButton::mbRight, true, 10, 100, "up 10,100 "},
        Release{"FromALabelOntoTheForm", Down::label, TMouseButton::mbLeft, true, 10, 100, ""},
        Release{"FromAButtonOntoTheForm", Down::button, TMouseButton::mbLeft, true, 10, 100, ""},
        Release{"OnTheLabel", Down::label, TMouseButton::mbLeft, false, 10, 100, ""}),
    [](const testing::TestParamInfo<Release> &param) { return std::string(param.param.name); });

TEST(Press, APointerTakenAwayBeforeTheReleaseMakesNoClick)
{
    ProbeForm form;
    QueuePress(form.Handle(), TMouseButton::mbLeft);
    ui::headless::QueueCaptureLost(form.Handle());
    QueueRelease(form.Handle(), TMouseButton::mbLeft, 10, 100);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "up 10,100 ");
}

TEST(Press, AReleaseWithoutItsPressGivesNothing)
{
    ProbeForm form;
    QueueRelease(form.Handle(), TMouseButton::mbLeft, 10, 100);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "");
}

// Some platforms report a click on a radio button that only took the focus.
TEST(Radio, AnUncheckedButtonsClickIsNoClickAndACheckedOnesUnchecksTheGroup)
{
    ProbeForm form;
    ui::headless::QueueClicked(form.R2->Handle());
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "");
    EXPECT_TRUE(form.R1->Checked());
    // The platform checked it, then reported the click.
    ui::driver::SetChecked(form.R2->Native(), true);
    ui::headless::QueueClicked(form.R2->Handle());
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "r2 ");
    EXPECT_FALSE(form.R1->Checked());
}

TEST(Focus, TheFirstControlOfTheTabOrderHasTheFocusAtStartWithItsTextSelected)
{
    ProbeForm form;
    EXPECT_TRUE(form.E1->Focused());
    EXPECT_TRUE(ui::headless::Selected(*form.E1)) << "the first key typed would not replace it";
}

enum class Deleter { click, mouseup, button, timer };

class DeletingHandlers : public testing::TestWithParam<Deleter> {};

// The handler deletes the form (and so its controls) and the timer it belongs to, then goes on; a
// token among its captures, held by nothing else, says whether the handler itself was destroyed
// while it ran.
TEST_P(DeletingHandlers, RunToTheirEndInAHandlerThatStillExists)
{
    auto form = std::make_unique<ProbeForm>();
    auto timer = std::make_unique<TTimer>();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> held = token;
    bool ran = false, destroyedinside = false;
    const auto body = [&] {
        form.reset();
        timer.reset();
        destroyedinside = held.expired();
        ran = true;
    };
    switch (GetParam()) {
    case Deleter::click:
        form->OnClick = [body, token](TObject *) { body(); };
        break;
    case Deleter::mouseup:
        form->OnMouseUp = [body, token](TObject *, TMouseButton, TShiftState, int, int) { body(); };
        break;
    case Deleter::button:
        form->B->OnClick = [body, token](TObject *) { body(); };
        break;
    case Deleter::timer:
        timer->OnTimer = [body, token](TObject *) { body(); };
        break;
    }
    token.reset();
    ASSERT_FALSE(held.expired());
    switch (GetParam()) {
    case Deleter::click:
    case Deleter::mouseup:
        QueuePress(form->Handle(), TMouseButton::mbLeft);
        QueueRelease(form->Handle(), TMouseButton::mbLeft, 10, 100);
        break;
    case Deleter::button:
        ui::headless::QueueClicked(form->B->Handle());
        break;
    case Deleter::timer:
        timer->SetInterval(1);
        break;
    }
    for (int turn = 0; turn < 100 && !ran; ++turn)
        ui::testhooks::ProcessEvents(1);
    ASSERT_TRUE(ran);
    EXPECT_FALSE(destroyedinside) << "the handler was destroyed while it ran";
    EXPECT_TRUE(held.expired()) << "the handler outlived its call";
}

INSTANTIATE_TEST_SUITE_P(Layer, DeletingHandlers,
                         testing::Values(Deleter::click, Deleter::mouseup, Deleter::button,
                                         Deleter::timer));

}
