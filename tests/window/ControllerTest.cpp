// The match controller driven through the real window: Start Game's settings, the three modes
// played tick by tick, status texts, invalid moves, results and the timer's rate.
#include "FormFixture.h"
#include "WaitFor.h"

#include <chrono>
#include <climits>

namespace {

// A box of the game's own: OK (the default) and Cancel, no icon.
bool isplainbox(const CaughtBox &box)
{
    return box.ok && box.cancel && box.okdefault && !box.anyicon;
}

// The cols and rows of a refused case are placeholders, read only when starts is true. The level
// value is compared either way.
struct SettingsCase {
    const char *width;
    const char *height;
    const char *level;
    bool starts;
    int cols; // the board when it starts
    int rows;
    int levelvalue;
};

class StartSettings : public FormTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(StartSettings, StartOrAreIgnoredSilently)
{
    const SettingsCase &c = GetParam();
    // The level goes into its field before Start, because Start takes only the width and the
    // height and the press reads the level too.
    form.level->SetText(c.level);
    Start(c.width, c.height);
    // Checked before the split on starts: the level is stored even when the match is refused, so
    // the text "16" leaves 16 behind although no match begins.
    EXPECT_EQ(form.levelvalue, c.levelvalue);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(form.gameon, c.starts);
    if (c.starts) {
        EXPECT_EQ(form.cols, c.cols);
        EXPECT_EQ(form.rows, c.rows);
        EXPECT_EQ(Status(), "Player 1...");
        EXPECT_EQ(Discs(), 0);
    } else {
        // A refused start leaves the form as it was before its first match, here 10 by 10 with the
        // status label's initial text.
        EXPECT_EQ(form.cols, 10);
        EXPECT_EQ(form.rows, 10);
        EXPECT_EQ(Status(), "message");
    }
}

// Numbers are read from the front of the text: leading blanks and a plus sign are accepted and
// trailing letters dropped, so "8x" is 8, while "x7" and an empty text count as no usable size.
// Levels 2 and 15 start, 1 and 16 do not. A level too large for an int has to stop at INT_MAX:
// 4294967300 is 2^32 + 4, and wrapping round would turn it into 4, a level that starts.
INSTANTIATE_TEST_SUITE_P(
    Window, StartSettings,
    testing::Values(
        SettingsCase{"7", "5", "5", true, 7, 5, 5}, SettingsCase{"8x", "5", "5", true, 8, 5, 5},
        SettingsCase{"  \t9", "\n6", "5", true, 9, 6, 5},
        SettingsCase{"+4", "1", "2", true, 4, 1, 2}, SettingsCase{"7", "5", "15", true, 7, 5, 15},
        SettingsCase{"7", "5", "1", false, 0, 0, 1}, SettingsCase{"7", "5", "16", false, 0, 0, 16},
        SettingsCase{"0", "5", "5", false, 0, 0, 5}, SettingsCase{"7", "", "5", false, 0, 0, 5},
        SettingsCase{"x7", "5", "5", false, 0, 0, 5}, SettingsCase{"-7", "5", "5", false, 0, 0, 5},
        SettingsCase{"7", "5", "99999999999999999999", false, 0, 0, INT_MAX},
        SettingsCase{"7", "5", "-99999999999999999999", false, 0, 0, INT_MIN},
        SettingsCase{"7", "5", "4294967300", false, 0, 0, INT_MAX}));

TEST_F(FormTest, IgnoredSettingsLeaveTheRunningMatchAlone)
{
    Mode(form.hh);
    Start();
    ClickAndTick(3);
    // Only the width is spoiled, and the button's handler is called directly. The disc played in
    // column 3 must still be there, which shows that the settings are judged before the running
    // board is touched.
    form.width->SetText("0");
    form.Button1Click(form.Button1);
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(Discs(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FormTest, StartGameTwiceBeginsAFreshBoardWithoutAMessage)
{
    Mode(form.hh);
    Start();
    ClickAndTick(3);
    ClickAndTick(4);
    Start("6", "4");
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(Discs(), 0);
    EXPECT_EQ(form.turn, 0);
    // Column -1 together with clickused at 1 is the state with no click waiting. Without this
    // reset the first tick of the new match could play the old match's last column, 4.
    EXPECT_EQ(form.clickcolumn, -1);
    EXPECT_EQ(form.clickused, 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Unlike the settings that are ignored silently, a side above maxboardside opens a box. The width,
// the height and a number too long for an int are tried in turn, so three boxes are due, and the
// match on the 7-column board keeps its one disc.
TEST_F(FormTest, BoardsBeyondTheBoundAreRefusedAndTheMatchGoesOn)
{
    Mode(form.hh);
    Start();
    ClickAndTick(2);
    const std::string bound = std::to_string(maxboardside);
    const std::string beyond = std::to_string(maxboardside + 1);
    Start(beyond.c_str(), "5");
    Start("7", beyond.c_str());
    Start("99999999999999999999", "5");
    ASSERT_EQ(boxes.boxes.size(), 3u);
    for (const CaughtBox &box : boxes.boxes) {
        EXPECT_EQ(box.text, "The largest board allowed is " + bound + " x " + bound + ".");
        EXPECT_EQ(box.caption, "Message");
        EXPECT_TRUE(isplainbox(box));
    }
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(form.cols, 7);
    EXPECT_EQ(Discs(), 1);
    // The bound itself is allowed: the count stays at three boxes and the board takes the full
    // size.
    Start(bound.c_str(), bound.c_str());
    EXPECT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(form.cols, maxboardside);
    EXPECT_EQ(form.rows, maxboardside);
}

// Clicks made on the form while the computer searches its opening wait behind the search, and the
// timer's tick, due since the search, waits behind them: the last click's column is played, once.
TEST_F(FormTest, ClicksQueuedDuringTheOpeningSearchPlayTheLastOnesColumnOnce)
{
    int ticks = 0, ups = 0, ticksatlastup = 0;
    // The original handler is copied first and captured by value, since the wrapper replaces it in
    // OnTimer. A reference to OnTimer would make the wrapper call itself.
    const TNotifyEvent tick = form.Timer1->OnTimer;
    form.Timer1->OnTimer = [&ticks, tick](TObject *sender) {
        ++ticks;
        tick(sender);
    };
    const TMouseEvent up = form.OnMouseUp;
    form.OnMouseUp = [&, up](TObject *sender, TMouseButton button, TShiftState shift, int x,
                             int y) {
        ++ups;
        // Remembers how many ticks had begun when this mouse-up came. A larger count later proves
        // that a tick followed the last click.
        ticksatlastup = ticks;
        up(sender, button, shift, x, y);
    };
    // The timer runs at the match's rate already: a tick is due the moment the search ends.
    form.Timer1->SetInterval(100);
    form.Timer1->SetEnabled(true);
    form.firstturn->SetChecked(true);
    // The cell width for the 20 columns the match will have. Each click aims at the middle of its
    // cell: with a client width of 700, cw is 35, column 14 gives x = 14 * 35 + 17 = 507, and 507
    // / 35 is 14 again.
    const int cw = form.ClientWidth() / 20;
    const auto queue = [&](int column) {
        ui::testhooks::QueueClickForm(form, TMouseButton::mbLeft, column * cw + cw / 2, 200);
    };
    // One click waits from before the search, the others come while a tick is due already.
    queue(2);
    Start("20", "20");
    for (const int column : {5, 8, 11, 14})
        queue(column);
    // Start has returned with the computer's opening on the board and no click handled yet. Had
    // Start let the queued clicks through, the order examined below would not arise.
    ASSERT_EQ(Discs(), 1);
    ASSERT_EQ(ups, 0);
    // Every click handled, and a tick come after the last of them: no later tick has a click to play.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Five mouse-ups are due, one queued before the search and four after it. The deadline turns a
    // lost click or a stopped timer into a failure instead of an endless loop.
    while (!(ups == 5 && ticks > ticksatlastup) && std::chrono::steady_clock::now() < deadline)
        ui::testhooks::ProcessEvents(10);
    ASSERT_EQ(ups, 5);
    ASSERT_GT(ticks, ticksatlastup);
    EXPECT_EQ(Discs(0), 1);
    // Where the computer opened is the generator's choice: the human's disc may lie on its disc.
    signed char *const lastcolumn = boardcells()[14];
    EXPECT_TRUE(lastcolumn[0] == 0 || (lastcolumn[0] == 1 && lastcolumn[1] == 0))
        << "the human's disc is not in the last click's column";
    EXPECT_EQ(Discs(1), 2); // the opening and the reply to the one move
}

TEST_F(FormTest, HumanAgainstComputerPlaysTheClickAndTheReplyInOneTick)
{
    Start();
    Tick(); // no click waits: nothing is played
    EXPECT_EQ(Discs(), 0);
    EXPECT_EQ(Status(), "Player 1...");
    ClickAndTick(3);
    EXPECT_EQ(Discs(0), 1);
    EXPECT_EQ(Discs(1), 1);
    EXPECT_EQ(boardcells()[3][0], 0);
    EXPECT_EQ(form.turn, 0);
    EXPECT_EQ(form.clickused, 1);
    EXPECT_EQ(Status(), "Player 1...");
    // The computer writes its choice into the same clickcolumn that the mouse sets. Only
    // clickused, back at 1, keeps the next tick from playing that column as a human move.
    EXPECT_GE(form.clickcolumn, 0); // the computer's column
    EXPECT_LT(form.clickcolumn, 7);
    Tick();
    EXPECT_EQ(Discs(), 2);
}

TEST_F(FormTest, ComputerFirstOpensWithARedDiscAndLeavesTheTurnToPlayer1)
{
    form.firstturn->SetChecked(true);
    Start();
    EXPECT_EQ(Discs(1), 1);
    EXPECT_EQ(Discs(0), 0);
    // Asserted rather than expected, because the column is used as an index into the board just
    // below.
    ASSERT_GE(form.clickcolumn, 0);
    ASSERT_LT(form.clickcolumn, 7);
    EXPECT_EQ(boardcells()[form.clickcolumn][0], 1);
    EXPECT_EQ(form.clickused, 1);
    EXPECT_EQ(form.turn, 0);
    EXPECT_EQ(Status(), "Player 1...");
}

TEST_F(FormTest, ComputerFirstMeansNothingBetweenTwoHumansOrTwoComputers)
{
    // The box stays checked for both modes. The second Start comes while the first match is still
    // on, so it also replaces that match.
    form.firstturn->SetChecked(true);
    for (TRadioButton *mode : {form.hh, form.cc}) {
        Mode(mode);
        Start();
        EXPECT_EQ(Discs(), 0);
        EXPECT_EQ(form.clickcolumn, -1);
    }
}

TEST_F(FormTest, TwoHumansTakeTurnsThroughTheStatusTexts)
{
    Mode(form.hh);
    Start();
    ClickAndTick(2);
    EXPECT_EQ(form.turn, 1);
    EXPECT_EQ(Status(), "Player 2...");
    Tick(); // player 2 has not clicked
    EXPECT_EQ(Discs(), 1);
    EXPECT_EQ(Status(), "Player 2...");
    ClickAndTick(2);
    EXPECT_EQ(form.turn, 0);
    EXPECT_EQ(Status(), "Player 1...");
    EXPECT_EQ(boardcells()[2][0], 0);
    EXPECT_EQ(boardcells()[2][1], 1);
}

TEST_F(FormTest, TwoComputersPlayTwoDiscsEachTickAtTheDelay)
{
    // The timer is on while Start sets its interval from the delay field, then off, so that only
    // the explicit ticks below play moves.
    form.Timer1->SetEnabled(true);
    Mode(form.cc);
    form.delay->SetText("500");
    Start();
    form.Timer1->SetEnabled(false);
    EXPECT_EQ(form.Timer1->Interval(), 500);
    Tick();
    EXPECT_EQ(Discs(0), 1);
    EXPECT_EQ(Discs(1), 1);
    EXPECT_EQ(Status(), "Player 1...");
    // Ends because the match goes on only while there is room: the discs of successive ticks win
    // or fill the board. Who wins is left open, so three results are accepted.
    while (form.gameon)
        Tick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string result = boxes.boxes[0].text;
    EXPECT_TRUE(result == "Player 1  wins!" || result == "Player 2 wins !" ||
                result == "There was a tie !")
        << result;
}

struct DelayCase {
    const char *delay;
    bool ticking;
};

class Delays : public FormTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(Delays, ZeroOrNegativeStopsTheTwoComputerMatch)
{
    form.Timer1->SetEnabled(true);
    Mode(form.cc);
    form.delay->SetText(GetParam().delay);
    Start();
    // The timer was enabled above, yet with a delay of zero, a negative one or an empty text it
    // must not tick. Ticking is therefore asked for instead of the enabled state.
    EXPECT_EQ(form.Timer1->Ticking(), GetParam().ticking);
    if (GetParam().ticking)
        return;
    // Neither leaving the two-computer mode and returning to it nor a click may set the stopped
    // timer going again.
    Mode(form.hh);
    Mode(form.cc);
    Click(3);
    ASSERT_TRUE(WitnessTicks(200, 2)); // longer than any interval the match's timer could have
    EXPECT_FALSE(form.Timer1->Ticking());
    EXPECT_EQ(Discs(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, Delays,
                         testing::Values(DelayCase{"0", false}, DelayCase{"-250", false},
                                         DelayCase{"", false}, DelayCase{"30", true}));

TEST_F(FormTest, TheTimerRunsAt100MsUnlessTwoComputersPlay)
{
    form.Timer1->SetEnabled(true);
    EXPECT_EQ(form.Timer1->Interval(), 200);
    // A delay of 0 would stop a match between two computers; here it must have no effect, as a
    // human plays.
    form.delay->SetText("0");
    Start();
    EXPECT_EQ(form.Timer1->Interval(), 100);
    EXPECT_TRUE(form.Timer1->Ticking());
}

TEST_F(FormTest, SwitchingToTwoComputersTakesOverFromTheNextTickAtTheSameRate)
{
    Mode(form.hh);
    form.delay->SetText("700");
    Start();
    ClickAndTick(3);
    Mode(form.cc);
    // The interval is chosen when a match starts, not when the mode changes, so the 700 in the
    // delay field is not taken up.
    EXPECT_EQ(form.Timer1->Interval(), 100);
    Tick(); // player 2's move, then the turn is player 1's for the next tick
    EXPECT_EQ(Discs(), 2);
    Tick();
    EXPECT_EQ(Discs(), 4);
    EXPECT_EQ(form.mode, 3);
}

TEST_F(FormTest, SwitchingFromTwoComputersPlaysTheColumnTheyLeft)
{
    Mode(form.cc);
    Start();
    Click(0); // clicks are not played between computers, but the click stays waiting
    Tick();
    // The tick between the computers wrote its last column into clickcolumn but left the click
    // unused, so the two together now look like a waiting click on that column.
    EXPECT_EQ(form.clickused, 0);
    const int last = form.clickcolumn;
    Mode(form.hh);
    Tick();
    // Player 1 has one disc from the computers' tick and one from the column just taken over.
    EXPECT_EQ(Discs(0), 2);
    // Climbs to the highest disc of the column by stopping below the first empty cell, or at the
    // top row. That disc must be player 1's, the last one dropped.
    int top = 0;
    while (top + 1 < form.rows && boardcells()[last][top + 1] != 2)
        ++top;
    EXPECT_EQ(boardcells()[last][top], 0);
}

TEST_F(FormTest, ClickBetweenMatchesIsNeverPlayed)
{
    Click(3);
    EXPECT_EQ(form.clickused, 0);
    Mode(form.hh);
    Start();
    Tick();
    EXPECT_EQ(Discs(), 0);
}

struct InvalidCase {
    const char *name;
    // A pointer to member, because the cases are built before a form exists; the test applies it
    // to its own form.
    TRadioButton *TForm1::*mode;
    std::vector<int> moves; // valid clicks made first
    int rejected;           // the rejected click: a column, or 7 for right of the board
    int turn;               // whose turn it stays
    const char *status;     // status after the box
};

class InvalidMoves : public FormTest, public testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidMoves, AreReportedOnceAndTheTurnStays)
{
    const InvalidCase &c = GetParam();
    Mode(form.*c.mode);
    Start();
    for (int column : c.moves)
        ClickAndTick(column);
    ASSERT_TRUE(boxes.boxes.empty());
    const int before = Discs();
    // Starts at -1 so that the check for 0 also fails if the action inside the box did not run.
    int nestedboxes = -1;
    std::string statusinbox;
    boxes.inside = [&](const CaughtBox &) {
        statusinbox = Status();
        // The nested ticks run while the box is open. The rejected click must already count as
        // used by then, or they would report it again and open further boxes.
        const size_t open = boxes.boxes.size();
        Tick();
        Tick();
        nestedboxes = static_cast<int>(boxes.boxes.size() - open);
    };
    ClickAndTick(c.rejected);
    boxes.inside = nullptr;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Invalid Move !");
    EXPECT_EQ(boxes.boxes[0].caption, "Message");
    EXPECT_TRUE(isplainbox(boxes.boxes[0]));
    EXPECT_EQ(nestedboxes, 0);
    EXPECT_EQ(form.turn, c.turn);
    EXPECT_EQ(statusinbox, c.status);
    Tick();
    Tick();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Discs(), before);
    EXPECT_TRUE(form.gameon);
}

// On the 5-row board five clicks fill column 0. Player 1 made the first and the fifth, so player 2
// is next and is refused there; with one more move in column 1 the turn returns to player 1, who
// is refused instead.
INSTANTIATE_TEST_SUITE_P(
    Window, InvalidMoves,
    testing::Values(
        InvalidCase{"FullColumnPlayer1", &TForm1::hh, {0, 0, 0, 0, 0, 1}, 0, 0, "Player 1..."},
        InvalidCase{"FullColumnPlayer2", &TForm1::hh, {0, 0, 0, 0, 0}, 0, 1, "Your move..."},
        InvalidCase{"RightOfTheBoard", &TForm1::hc, {}, 7, 0, "Player 1..."}),
    [](const auto &test) { return std::string(test.param.name); });

TEST_F(FormTest, PlayerCanMoveAgainAfterAnInvalidMove)
{
    Mode(form.hh);
    Start();
    ClickAndTick(7); // right of the board
    ClickAndTick(4);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boardcells()[4][0], 0);
    EXPECT_EQ(form.turn, 1);
}

// The status and the box text are separate fields because a tie is worded with different spacing
// in the two places.
struct ResultCase {
    const char *name;
    const char *width;
    const char *height;
    std::vector<int> moves; // two humans, player 1 first
    const char *status;
    const char *box;
};

class Results : public FormTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(Results, AreShownInTheStatusAndInABoxAndTheMatchEnds)
{
    const ResultCase &c = GetParam();
    Mode(form.hh);
    Start(c.width, c.height);
    std::string statusinside;
    int nestedboxes = -1;
    // Starts true, so that the false expected later can only come from reading the form inside the
    // box: the match has to be over before the result is shown.
    bool gameoninside = true;
    boxes.inside = [&](const CaughtBox &) {
        statusinside = Status();
        gameoninside = form.gameon;
        const size_t open = boxes.boxes.size();
        Click(0);
        Tick(); // ticks inside the result box find no match
        nestedboxes = static_cast<int>(boxes.boxes.size() - open);
    };
    for (int column : c.moves) {
        ASSERT_TRUE(form.gameon);
        ClickAndTick(column);
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, c.box);
    EXPECT_EQ(boxes.boxes[0].caption, "Message");
    EXPECT_TRUE(isplainbox(boxes.boxes[0]));
    EXPECT_EQ(statusinside, c.status);
    EXPECT_FALSE(gameoninside);
    EXPECT_EQ(nestedboxes, 0);
    EXPECT_EQ(Status(), c.status);
    EXPECT_FALSE(form.gameon);
    // The engine's game was finished when the box closed: a new match can start.
    Start();
    EXPECT_TRUE(form.gameon);
}

// Player 1 has the even positions of the list, counted from 0. In the first case these put four
// discs in column 0 on the seventh move; in the second, player 1 turns to column 2 and player 2
// completes column 1 on the eighth. The nine moves of the third fill the 3 by 3 board, which has
// no room for four in a line.
INSTANTIATE_TEST_SUITE_P(
    Window, Results,
    testing::Values(
        ResultCase{
            "Player1", "7", "5", {0, 1, 0, 1, 0, 1, 0}, "Player 1  wins!", "Player 1  wins!"},
        ResultCase{
            "Player2", "7", "5", {0, 1, 0, 1, 0, 1, 2, 1}, "Player 2 wins !", "Player 2 wins !"},
        ResultCase{
            "Tie", "3", "3", {0, 0, 0, 1, 1, 1, 2, 2, 2}, "There was a tie!", "There was a tie !"}),
    [](const auto &test) { return std::string(test.param.name); });

struct FilledCase {
    const char *width;
    const char *height;
    std::vector<int> clicks; // the human's; the computer replies after each
};

class HumanFillsTheBoard : public FormTest, public testing::WithParamInterface<FilledCase> {};

TEST_P(HumanFillsTheBoard, AndTheComputerHasNoColumnLeftIsATie)
{
    Start(GetParam().width, GetParam().height);
    for (int column : GetParam().clicks)
        ClickAndTick(column);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "There was a tie !");
    EXPECT_EQ(Status(), "There was a tie!");
    EXPECT_FALSE(form.gameon);
}

// The heights are odd so that the human drops the last disc: in a column of 5 the human plays rows
// 0, 2 and 4 and the computer 1 and 3, so three clicks leave the last reply without a column.
INSTANTIATE_TEST_SUITE_P(Window, HumanFillsTheBoard,
                         testing::Values(FilledCase{"1", "1", {0}}, FilledCase{"1", "3", {0, 0}},
                                         FilledCase{"1", "5", {0, 0, 0}}));

TEST_F(FormTest, ComputerDropsOneMoreDiscAfterTheHumansWinningMove)
{
    Mode(form.hh);
    Start();
    for (int column : {0, 1, 0, 1, 0, 1})
        ClickAndTick(column);
    // Six moves between two humans give player 1 three discs in column 0 and the turn. Only then
    // does the computer take over as opponent, so the winning position does not depend on its
    // choices.
    Mode(form.hc);
    int discsinside = 0;
    boxes.inside = [&](const CaughtBox &) { discsinside = Discs(); };
    ClickAndTick(0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Player 1  wins!");
    // Six discs, the winning one and the computer's reply in the same tick make eight. The reply
    // does not change the result, which stays player 1's.
    EXPECT_EQ(discsinside, 8);
    EXPECT_EQ(Status(), "Player 1  wins!");
}

} // namespace
