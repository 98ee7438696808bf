// The engine running out of memory during a match: the exception box shows it, the match stops, and
// neither later ticks nor the next Start Game call the engine without a game.
#include "Dispatch.h"
#include "FormFixture.h"
#include "tamlo_internal.h" // the engine's door for making one allocation fail

namespace {

enum class Failing { SettingUp, OpeningMove, ReplyInATick };

struct FailCase {
    const char *name;
    Failing where;
};

// How many allocations setting up an 8 x 5 game makes.
long long SetUpAllocations()
{
    const long long before = tamlo_internal::allocationsmade;
    startgame(8, 5, 4);
    const long long made = tamlo_internal::allocationsmade - before;
    finishgame();
    return made;
}

class OutOfMemory : public FormTest, public testing::WithParamInterface<FailCase> {};

TEST_P(OutOfMemory, StopsTheMatchAndTheNextStartGameWorks)
{
    const Failing where = GetParam().where;
    form.firstturn->SetChecked(where == Failing::OpeningMove);
    // Not 7 x 6, so that the computer searches from its first move on.
    form.width->SetText("8");
    if (where != Failing::ReplyInATick) {
        const int setup = static_cast<int>(SetUpAllocations());
        tamlo_internal::failallocationafter(where == Failing::SettingUp ? 0 : setup);
        ui::Dispatch([this] { form.Button1Click(form.Button1); });
    } else {
        Start("8", "5");
        Click(3);
        tamlo_internal::failallocationafter(0);
        ui::Dispatch([this] { form.Timer1Timer(form.Timer1); });
    }
    tamlo_internal::failallocationafter(-1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "std::bad_alloc.");
    EXPECT_TRUE(boxes.boxes[0].stopicon);
    EXPECT_FALSE(form.gameon);
    Click(2);
    Tick(); // would fail the engine's checks and end the process if it reached the engine
    Start("7", "5");
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Window, OutOfMemory,
                         testing::Values(FailCase{"SettingUp", Failing::SettingUp},
                                         FailCase{"OpeningMove", Failing::OpeningMove},
                                         FailCase{"ReplyInATick", Failing::ReplyInATick}),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace
