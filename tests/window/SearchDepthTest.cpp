// What the window asks of the engine's search: the computer opens a match seven moves deep and
// makes every other move five deep, and the status box shows "Thinking..." while the opening is
// searched. Each move is compared with a search made straight through the engine from the same
// position and generator state: the same column and the same number of leaves.
#include "FormFixture.h"
#include "tamlo_internal.h"

namespace {

namespace ti = tamlo_internal;

struct Searched {
    int column;
    unsigned long long leaves;
};

// The move player's search at level makes on a fresh width x height board after moves (the
// players alternating, from player 0), from the generator state given.
Searched SearchFromTheEngine(int width, int height, const std::vector<int> &moves, int player,
                             int level, std::uint32_t state)
{
    startgame(width, height, 4);
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_TRUE(playcolumn(static_cast<int>(i % 2), moves[i], nullptr));
    ti::setrandomstate(state);
    const unsigned long long before = ti::leafcount;
    int column = -1;
    EXPECT_TRUE(computermove(player, level, &column, nullptr));
    const Searched searched{column, ti::leafcount - before};
    finishgame();
    return searched;
}

class SearchDepth : public FormTest {
protected:
    // The process's first game seeds the generator from the clock: have it happen now, so that the
    // state read before a move is the one the move's search starts from.
    SearchDepth()
    {
        startgame(1, 1, 4);
        finishgame();
    }
    // Ends the window's match in the engine, which then has room for a comparison game.
    void FinishTheWindowsMatch()
    {
        finishgame();
        form.gameon = false;
    }
};

TEST_F(SearchDepth, TheComputersOpeningIsSevenMovesDeep)
{
    form.firstturn->SetChecked(true);
    const std::uint32_t state = ti::randomstate();
    const unsigned long long before = ti::leafcount;
    Start("7", "5");
    const Searched window{form.clickcolumn, ti::leafcount - before};
    FinishTheWindowsMatch();
    const Searched engine = SearchFromTheEngine(7, 5, {}, 1, 7, state);
    EXPECT_EQ(window.column, engine.column);
    EXPECT_EQ(window.leaves, engine.leaves);
    EXPECT_GT(engine.leaves, 0u);
}

TEST_F(SearchDepth, TheComputersReplyToAHumanIsFiveMovesDeep)
{
    Start("7", "5");
    Click(2);
    const std::uint32_t state = ti::randomstate();
    const unsigned long long before = ti::leafcount;
    Tick();
    const Searched window{form.clickcolumn, ti::leafcount - before};
    FinishTheWindowsMatch();
    const Searched engine = SearchFromTheEngine(7, 5, {2}, 1, 5, state);
    EXPECT_EQ(window.column, engine.column);
    EXPECT_EQ(window.leaves, engine.leaves);
}

TEST_F(SearchDepth, BothComputersSearchFiveMovesDeep)
{
    Mode(form.cc);
    Start("7", "5");
    const std::uint32_t state = ti::randomstate();
    const unsigned long long before = ti::leafcount;
    Tick();
    const int second = form.clickcolumn;
    const unsigned long long leaves = ti::leafcount - before;
    int first = -1;
    for (int c = 0; c < 7; ++c)
        if (boardcells()[c][0] == 0)
            first = c;
    ASSERT_GE(first, 0);
    FinishTheWindowsMatch();
    // Player 1's search, then player 2's from where the generator stood after it.
    startgame(7, 5, 4);
    ti::setrandomstate(state);
    const unsigned long long enginebefore = ti::leafcount;
    int column = -1;
    ASSERT_TRUE(computermove(0, 5, &column, nullptr));
    EXPECT_EQ(column, first);
    ASSERT_TRUE(computermove(1, 5, &column, nullptr));
    EXPECT_EQ(column, second);
    EXPECT_EQ(ti::leafcount - enginebefore, leaves);
    finishgame();
}

// What the engine's search hook runs: a plain function pointer cannot hold a test's state.
std::function<void()> onsearch;

TEST_F(SearchDepth, StatusBoxShowsThinkingOnTheScreenWhileTheOpeningIsSearched)
{
    form.firstturn->SetChecked(true);
    const ui::testhooks::Picture before = Screen(); // the status box as it shows "message"
    const TRect box = form.message->BoundsRect();
    std::string status;
    bool repainted = false;
    int searches = 0;
    onsearch = [&] {
        if (searches++ > 0)
            return;
        status = form.message->Text();
        const ui::testhooks::Picture now = Screen();
        for (int y = box.Top; y < box.Bottom; ++y)
            for (int x = box.Left; x < box.Right; ++x)
                repainted = repainted || now.At(x, y) != before.At(x, y);
    };
    ti::searchstarting = [] { onsearch(); };
    Start("7", "5");
    ti::searchstarting = nullptr;
    onsearch = nullptr;
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(status, "Thinking...");
    EXPECT_TRUE(repainted) << "the status box was not repainted before the search";
    EXPECT_EQ(Status(), "Player 1...");
}

} // namespace
