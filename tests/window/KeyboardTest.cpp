// Playing by keyboard alone, through the platform's own key events: Tab reaches the board after the
// settings, Left, Right, Home, End and the digits choose a column, Enter and Space play it as a
// click does, and the chosen column is framed only while the board has the focus. The board's
// columns tell screen readers what each holds.
#include "FormFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ui::testhooks::Key;
using ui::testhooks::PressKey;

// Tab from the first control until the board has the focus; how many presses it took, or -1.
int TabToBoard(TForm1 &form)
{
    form.width->SetFocus();
    for (int presses = 1; presses <= 16; ++presses) {
        PressKey(form, Key::tab);
        if (ui::testhooks::FocusedControl(form) == form.board)
            return presses;
    }
    return -1;
}

bool Full(const TForm1 &form, int column)
{
    const std::string &name = form.board->Columns()[static_cast<size_t>(column)].name;
    return name.size() >= 4 && name.compare(name.size() - 4, 4, "full") == 0;
}

class FocusKeyboardMatch : public Focus {
protected:
    int ColumnDiscs(int column, int player) const
    {
        int n = 0;
        for (int r = 0; r < form.rows; ++r)
            n += boardcells()[column][r] == player;
        return n;
    }
};

TEST_F(FocusKeyboardMatch, AgainstTheComputerIsPlayedByKeysAloneToItsResult)
{
    form.width->SetFocus();
    PressKey(form, Key::tab);
    PressKey(form, Key::tab);
    ASSERT_EQ(ui::testhooks::FocusedControl(form), form.Button1);
    PressKey(form, Key::enter);
    ASSERT_TRUE(form.gameon) << "Enter on Start Game started no match";
    // The board is the one stop after the settings: message, check box, About, the checked radio
    // button, Level and Delay lie between.
    ASSERT_EQ(TabToBoard(form), 9);
    int moves = 0;
    while (form.gameon && moves < 40) {
        // The first column with room: Home, then Right past the full ones, as a player who hears
        // "full" would.
        PressKey(form, Key::home);
        while (Full(form, form.board->Chosen()))
            PressKey(form, Key::right);
        const int column = form.board->Chosen();
        const int before = ColumnDiscs(column, 0);
        PressKey(form, moves % 2 == 0 ? Key::enter : Key::space);
        Tick();
        ASSERT_TRUE(boxes.boxes.empty() || boxes.boxes.back().text != "Invalid Move !")
            << "column " << column + 1 << " was refused";
        if (form.gameon) {
            ASSERT_EQ(ColumnDiscs(column, 0), before + 1)
                << "the key played no disc of player 1 in column " << column + 1;
        }
        ++moves;
    }
    ASSERT_FALSE(form.gameon) << "no result after " << moves << " moves";
    ASSERT_FALSE(boxes.boxes.empty());
    const std::string result = boxes.boxes.back().text;
    EXPECT_TRUE(result == "Player 1  wins!" || result == "Player 2 wins !" ||
                result == "There was a tie !")
        << result;
}

// Two players at one keyboard: the arrows reach the kind of match, and Player 1 wins with four
// discs in column 1 while Player 2 plays column 2.
TEST_F(FocusKeyboardMatch, TwoPlayersPlayByKeysAloneAndPlayer1Wins)
{
    form.width->SetFocus();
    for (int presses = 0; presses < 6 && ui::testhooks::FocusedControl(form) != form.hc; ++presses)
        PressKey(form, Key::tab);
    ASSERT_EQ(ui::testhooks::FocusedControl(form), form.hc);
    PressKey(form, Key::left); // back from Human vs Comp. to 2 computer players
    PressKey(form, Key::left); // and to 2 human players
    ASSERT_TRUE(form.hh->Checked());
    ASSERT_EQ(form.mode, 2);
    for (int presses = 0; presses < 12 && ui::testhooks::FocusedControl(form) != form.Button1;
         ++presses)
        PressKey(form, Key::tab);
    PressKey(form, Key::space);
    ASSERT_TRUE(form.gameon) << "Space on Start Game started no match";
    ASSERT_GT(TabToBoard(form), 0);
    for (int move = 0; move < 7 && form.gameon; ++move) {
        PressKey(form, move % 2 == 0 ? Key::digit1 : Key::digit2);
        PressKey(form, Key::enter);
        Tick();
    }
    ASSERT_FALSE(form.gameon);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Player 1  wins!");
    EXPECT_EQ(Status(), "Player 1  wins!");
}

struct ChoiceCase {
    const char *name;
    const char *width; // the board's columns
    std::vector<Key> keys;
    int chosen; // the chosen column after the keys, from 0
};

class FocusBoardChoice : public Focus, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(FocusBoardChoice, KeysChooseTheColumnAndPlayNothing)
{
    const ChoiceCase &c = GetParam();
    Start(c.width);
    ASSERT_GT(TabToBoard(form), 0);
    ASSERT_EQ(form.board->Chosen(), 0) << "a new board's chosen column is the first";
    for (const Key key : c.keys)
        PressKey(form, key);
    EXPECT_EQ(form.board->Chosen(), c.chosen);
    Tick();
    EXPECT_EQ(Discs(), 0) << "choosing a column played it";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusBoardChoice,
    testing::Values(
        ChoiceCase{"RightTwice", "7", {Key::right, Key::right}, 2},
        ChoiceCase{"LeftStopsAtTheFirst", "7", {Key::right, Key::left, Key::left}, 0},
        ChoiceCase{"RightStopsAtTheLast", "3", {Key::right, Key::right, Key::right}, 2},
        ChoiceCase{"End", "7", {Key::end}, 6},
        ChoiceCase{"HomeAfterEnd", "7", {Key::end, Key::home}, 0},
        ChoiceCase{"DigitFive", "7", {Key::digit5}, 4},
        ChoiceCase{"DigitPastTheLastChoosesNothing", "7", {Key::digit3, Key::digit9}, 2},
        ChoiceCase{"DigitNineOnTwenty", "20", {Key::digit9}, 8},
        ChoiceCase{"EndOfTwenty", "20", {Key::end}, 19},
        ChoiceCase{"UpAndDownChooseNothing", "7", {Key::right, Key::up, Key::down}, 1}),
    [](const testing::TestParamInfo<ChoiceCase> &choice) {
        return std::string(choice.param.name);
    });

TEST_F(Focus, EnterPlaysTheChosenColumnAsAClickOnItDoes)
{
    Start();
    ASSERT_GT(TabToBoard(form), 0);
    PressKey(form, Key::digit4);
    PressKey(form, Key::enter);
    EXPECT_EQ(form.clickcolumn, 3);
    EXPECT_EQ(form.clickused, 0);
    Tick();
    EXPECT_EQ(boardcells()[3][0], 0) << "player 1's disc is not at the bottom of column 4";
    EXPECT_EQ(Discs(1), 1) << "the computer did not reply";
}

TEST_F(Focus, AFullColumnPlayedByKeysIsOneInvalidMoveAsAClick)
{
    Mode(form.hh);
    Start("7", "2");
    ASSERT_GT(TabToBoard(form), 0);
    PressKey(form, Key::digit2);
    for (int disc = 0; disc < 2; ++disc) {
        PressKey(form, Key::enter);
        Tick();
    }
    ASSERT_TRUE(Full(form, 1)) << form.board->Columns()[1].name;
    PressKey(form, Key::enter);
    Tick();
    Tick(); // no later tick repeats a refused move
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(Status(), "Player 1...");
    EXPECT_EQ(Discs(), 2);
}

// The pixels of a and b that differ inside the rectangle, as points. (The controls above the board
// look as their platform draws them focused and unfocused: a focused edit box's frame and caret.)
std::vector<std::pair<int, int>> Differences(const ui::testhooks::Picture &a,
                                             const ui::testhooks::Picture &b, const TRect &inside)
{
    std::vector<std::pair<int, int>> points;
    for (int y = std::max(inside.Top, 0); y < std::min(inside.Bottom, a.height); ++y)
        for (int x = std::max(inside.Left, 0); x < std::min(inside.Right, a.width); ++x)
            if (a.At(x, y) != b.At(x, y))
                points.emplace_back(x, y);
    return points;
}

TEST_F(Focus, TheChosenColumnIsFramedOnlyWhileTheBoardHasTheFocus)
{
    Start();
    form.width->SetFocus();
    ui::testhooks::ProcessEvents(0);
    const ui::testhooks::Picture unfocused = Screen();
    ASSERT_GT(TabToBoard(form), 0);
    PressKey(form, Key::digit3);
    ui::testhooks::ProcessEvents(0);
    const ui::testhooks::Picture focused = Screen();
    ASSERT_EQ(focused.width, unfocused.width);
    ASSERT_EQ(focused.height, unfocused.height);
    // The frame: changed pixels near the edges of column 3's rectangle, and nowhere else.
    const TRect column = form.board->Columns()[2].bounds;
    const TRect board = form.board->BoundsRect();
    const std::vector<std::pair<int, int>> framed = Differences(unfocused, focused, board);
    ASSERT_GT(framed.size(), 20u) << "no focus rectangle shows while the board has the focus";
    for (const auto &[x, y] : framed) {
        const bool inside = x >= column.Left - 2 && x < column.Right + 2 && y >= column.Top - 2 &&
                            y < column.Bottom + 2;
        const bool nearedge = x < column.Left + 4 || x >= column.Right - 4 || y < column.Top + 4 ||
                              y >= column.Bottom - 4;
        ASSERT_TRUE(inside && nearedge)
            << "a pixel at " << x << "," << y << " changed away from column 3's frame";
    }
    // Tab on: the board leaves the focus, and the picture is what it was.
    PressKey(form, Key::tab);
    ui::testhooks::ProcessEvents(0);
    EXPECT_TRUE(Differences(unfocused, Screen(), board).empty())
        << "the frame stayed after the board lost the focus";
}

TEST_F(FormTest, TheBoardsColumnsTellWhatEachHoldsFromTheBottomUp)
{
    Mode(form.hh);
    Start("4", "3");
    ClickAndTick(1);
    ClickAndTick(1);
    ClickAndTick(3);
    ClickAndTick(1);
    const std::vector<std::string> expected = {"Column 1: empty; 3 free",
                                               "Column 2: blue, red, red; full",
                                               "Column 3: empty; 3 free", "Column 4: blue; 2 free"};
    ASSERT_EQ(form.board->Columns().size(), expected.size());
    for (size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(form.board->Columns()[c].name, expected[c]);
    EXPECT_EQ(form.board->Caption(), "Board");
}

} // namespace
