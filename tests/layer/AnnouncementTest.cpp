// What the game tells screen readers as a match goes, read from the headless platform: each move of
// either side once, as it is made, and nothing for a move refused or a tick that moves nothing.
#include "FormFixture.h"
#include "Headless.h"

#include <string>
#include <vector>

namespace {

using Said = std::vector<std::string>;

class Announcements : public FormTest {
protected:
    // What was announced since the last look.
    Said Since()
    {
        const Said &all = ui::headless::Announcements(*form.board);
        Said news(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return news;
    }
    size_t seen = 0;
};

TEST_F(Announcements, EachMoveOfBothSidesIsToldOnceAsItIsMade)
{
    Start();
    EXPECT_EQ(Since(), Said{});
    Click(3);
    EXPECT_EQ(Since(), Said{}) << "a click waiting for the tick is no move yet";
    Tick();
    const Said said = Since();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "Player 1 played column 4");
    EXPECT_EQ(said[1], "Player 2 played column " + std::to_string(form.clickcolumn + 1));
    Tick();
    Tick();
    EXPECT_EQ(Since(), Said{}) << "ticks that move nothing told something";
}

TEST_F(Announcements, TheComputersOpeningIsToldAndARefusedMoveIsNot)
{
    form.firstturn->SetChecked(true);
    Start("7", "1");
    EXPECT_EQ(Since(), (Said{"Player 2 played column " + std::to_string(form.clickcolumn + 1)}));
    ClickAndTick(form.clickcolumn); // the one row of that column is full
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(Since(), Said{});
}

TEST_F(Announcements, TwoComputersAreToldMoveByMove)
{
    Mode(form.cc);
    Start();
    Tick();
    EXPECT_EQ(Since().size(), 2u);
    Tick();
    const Said said = Since();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].rfind("Player 1 played column ", 0), 0u) << said[0];
    EXPECT_EQ(said[1].rfind("Player 2 played column ", 0), 0u) << said[1];
}

TEST_F(Announcements, TheStatusBoxIsSetOnlyWhenItsTextChanges)
{
    Mode(form.hh);
    Start();
    const long before = ui::headless::TextSets(*form.message);
    for (int tick = 0; tick < 5; ++tick)
        Tick();
    EXPECT_EQ(ui::headless::TextSets(*form.message), before) << "ticks without a move re-set it";
    ClickAndTick(2);
    EXPECT_EQ(Status(), "Player 2...");
    EXPECT_GT(ui::headless::TextSets(*form.message), before);
}

} // namespace
