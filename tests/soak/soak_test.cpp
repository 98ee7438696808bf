// A long seeded stream of user actions against the real game window on the test platform: texts
// of every kind in the four setting boxes, Start Game, the mode buttons, "Computer first", mouse
// clicks anywhere, resizes down to 1 x 1, timer ticks (called and real), the About box. Every
// message box is closed from a timer through the real modal loop. Throughout, the window and the
// engine must agree, no two boxes of one origin may be open at once, and memory must stay flat.
// Then boxes alone, thousands of them. Everything goes through the form layer and its test hooks.
#include "ResidentMemory.h"
#include "TControl.h"
#include "TForm1.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "tamlo.h"
#include "tamlo_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifndef SOAK_ACTIONS
#define SOAK_ACTIONS 4000
#endif

namespace ti = tamlo_internal;

namespace {

// Where a box comes from. The tick opens "Invalid Move !" and the results; the buttons open the
// About box and the refusal of a board beyond the bound. The timer keeps ticking under a box a
// button opened, so a two-computer match may end there and show its result over it; two boxes
// of one origin would mean a handler ran inside itself.
enum class Origin { tick, button, unknown };

bool isresult(const std::string &text)
{
    return text == "Player 1  wins!" || text == "Player 2 wins !" || text == "There was a tie !";
}

using ui::testhooks::Box;

Origin originof(const Box &box)
{
    if (box.caption == "Message" && (isresult(box.text) || box.text == "Invalid Move !"))
        return Origin::tick;
    if (box.caption == "About" ||
        (box.caption == "Message" && box.text.rfind("The largest board", 0) == 0))
        return Origin::button;
    return Origin::unknown;
}

// The mode the checked radio button stands for.
int checkedmode(const TForm1 &form)
{
    if (form.hc->Checked())
        return 1;
    if (form.hh->Checked())
        return 2;
    if (form.cc->Checked())
        return 3;
    return 0;
}

class Soak : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        random.seed(GetParam());
        form.Show();
        for (int i = 0; i < 400 && ui::testhooks::PaintCount(form) == 0; ++i)
            ui::testhooks::ProcessEvents(5);
        ASSERT_GT(ui::testhooks::PaintCount(form), 0) << "the window never showed";
        baselineblocks = ti::blocksheld;
        closer.OnTimer = [this](TObject *) { Poll(); };
        closer.SetInterval(2);
    }

    void TearDown() override
    {
        closer.SetEnabled(false);
        ticks.clear();
        if (form.gameon)
            finishgame();
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // A board side: mostly small, sometimes up to the bound, sometimes beyond it or not a number.
    std::string sidetext()
    {
        static const char *const odd[] = {"",           "   ",        "+",           "-",
                                          "+-3",        "abc",        "8x",          " \t 6",
                                          "\n5",        "-5",         "0",           "-0",
                                          "+4",         "007",        "99999999999", "-99999999999",
                                          "2147483648", "4294967302", "1e9",         "٣"};
        const int kind = pick(1, 100);
        if (kind <= 70)
            return std::to_string(pick(1, 9));
        if (kind <= 80)
            return std::to_string(pick(10, maxboardside));
        if (kind <= 84)
            return std::to_string(pick(maxboardside + 1, maxboardside + 3));
        if (kind <= 88)
            return std::to_string(pick(maxboardside + 4, 100000));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    std::string leveltext()
    {
        static const char *const odd[] = {"",   "1",   "16",          "0",           "-3", "abc",
                                          " 7", "15x", "99999999999", "-2147483649", "+2"};
        if (chance(80))
            return std::to_string(pick(2, 15));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    std::string delaytext()
    {
        static const char *const odd[] = {"", "0", "-1", "-500", "x", "99999999999", "+3", " 2ms"};
        if (chance(75))
            return std::to_string(pick(1, 8));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    // Boards whose computer moves are slow (both sides large) are kept rare, so that the soak is
    // about the window's paths rather than the engine's search time.
    void settext()
    {
        switch (pick(0, 3)) {
        case 0:
            form.width->SetText(sidetext());
            break;
        case 1:
            form.height->SetText(chance(85) ? std::to_string(pick(1, 7)) : sidetext());
            break;
        case 2:
            form.level->SetText(leveltext());
            break;
        default:
            form.delay->SetText(delaytext());
            break;
        }
    }

    // A push button clicked with the mouse through the platform, or as the program clicks it.
    void press(TButton *button)
    {
        if (chance(70))
            ui::testhooks::ClickControl(*button);
        else
            button->Click();
    }

    void choose(TRadioButton *button)
    {
        if (chance(70))
            ui::testhooks::ClickControl(*button);
        else
            button->Click();
        EXPECT_TRUE(button->Checked()) << "the click left " << button->Name() << " unchecked";
    }

    void toggle(TCheckBox *box)
    {
        const bool before = box->Checked();
        ui::testhooks::ClickControl(*box);
        EXPECT_NE(box->Checked(), before) << "the click missed " << box->Name();
    }

    // A click on the form: inside the board, right of it, left of the window, above it, with any
    // button. Sometimes a left press on the free area released elsewhere with Shift held, which
    // the platform reports to the form as a mouse-up where the release was; the hooks click at one
    // point only, so that one goes to the form's handler as the platform would call it.
    void mouseup()
    {
        const int w = form.ClientWidth();
        const int x = chance(80) ? pick(0, w > 0 ? w - 1 : 0) : pick(-3 * w - 50, 3 * w + 50);
        const int y = chance(85) ? pick(56, 56 + 300) : pick(-100, 55);
        const int kind = pick(1, 100);
        if (kind <= 70)
            ui::testhooks::ClickForm(form, TMouseButton::mbLeft, x, y);
        else if (kind <= 85)
            ui::testhooks::ClickForm(form,
                                     chance(50) ? TMouseButton::mbRight : TMouseButton::mbMiddle, x,
                                     y);
        else
            form.FormMouseUp(&form, TMouseButton::mbLeft, ssShift, x, y);
    }

    void resize()
    {
        static const int sizes[][2] = {{1, 1}, {1, 400}, {700, 1}, {6, 57}, {673, 362}, {3, 60}};
        if (chance(60)) {
            const auto &size = sizes[pick(0, static_cast<int>(std::size(sizes)) - 1)];
            form.SetClientSize(size[0], size[1]);
        } else {
            form.SetClientSize(pick(1, 1000), pick(1, 800));
        }
        ui::testhooks::ProcessEvents(0);
        if (chance(50)) {
            form.SetClientSize(673, 362);
            ui::testhooks::ProcessEvents(0);
        }
    }

    // Lets the real timer run for a few milliseconds.
    void run(int milliseconds) { ui::testhooks::ProcessEvents(milliseconds); }

    // A tick as the form's timer delivers it: never inside a tick that is still running, as when
    // the tick's own box is open.
    void tick() { form.Timer1->Tick(); }

    // A tick from a timer of its own, on the next turn of the loop: a box it opens needs the
    // caller to have returned first, since a timer never runs its handler inside itself.
    void ticksoon()
    {
        auto timer = std::make_unique<TTimer>();
        TTimer *once = timer.get();
        once->OnTimer = [this, once](TObject *) {
            once->SetEnabled(false);
            tick();
        };
        once->SetInterval(1);
        ticks.push_back(std::move(timer));
    }

    void act()
    {
        const int action = pick(1, 100);
        if (action <= 24)
            settext();
        else if (action <= 36)
            press(form.Button1);
        else if (action <= 44)
            choose(pick(0, 2) == 0 ? form.hc : pick(0, 1) == 0 ? form.hh : form.cc);
        else if (action <= 48)
            toggle(form.firstturn);
        else if (action <= 68)
            mouseup();
        else if (action <= 73)
            resize();
        else if (action <= 88)
            tick();
        else if (action <= 97)
            run(pick(0, 25));
        else
            press(form.Button2);
    }

    // What must hold whenever no handler is running.
    void checkstate(const char *where, bool inmodal)
    {
        SCOPED_TRACE(where);
        const std::vector<Box> boxes = ui::testhooks::OpenBoxes();
        if (!inmodal) {
            EXPECT_TRUE(boxes.empty()) << "a box is still open after its handler returned";
        }
        bool resultopen = false;
        int tickboxes = 0;
        int buttonboxes = 0;
        std::string texts;
        for (const Box &box : boxes) {
            texts += " \"" + box.text + "\"";
            const Origin origin = originof(box);
            if (origin == Origin::unknown)
                ADD_FAILURE() << "unexpected box \"" << box.text << "\" captioned \"" << box.caption
                              << "\"";
            tickboxes += origin == Origin::tick;
            buttonboxes += origin == Origin::button;
            resultopen = resultopen || isresult(box.text);
        }
        EXPECT_LE(tickboxes, 1) << "boxes from the tick open at once:" << texts;
        EXPECT_LE(buttonboxes, 1) << "boxes from the buttons open at once:" << texts;
        maxopen = std::max(maxopen, static_cast<int>(boxes.size()));

        if (resultopen) {
            EXPECT_FALSE(form.gameon);
            EXPECT_TRUE(ti::gameinprogress);
        } else {
            EXPECT_EQ(form.gameon, ti::gameinprogress);
        }
        EXPECT_FALSE(ti::moveinprogress);
        EXPECT_EQ(ti::depth, 0);
        EXPECT_EQ(form.mode, checkedmode(form)) << "the mode and the checked button disagree";
        EXPECT_TRUE(form.turn == 0 || form.turn == 1) << form.turn;
        EXPECT_TRUE(form.clickused == 0 || form.clickused == 1) << form.clickused;
        if (ti::gameinprogress) {
            EXPECT_EQ(ti::width, form.cols);
            EXPECT_EQ(ti::height, form.rows);
            EXPECT_GE(form.cols, 1);
            EXPECT_LE(form.cols, maxboardside);
            EXPECT_GE(form.rows, 1);
            EXPECT_LE(form.rows, maxboardside);
        } else {
            EXPECT_EQ(ti::blocksheld, baselineblocks) << "a finished game left engine memory held";
        }
        if (HasFailure())
            failed = true;
    }

    // The box closer: checks the state inside the modal loop, keeps each box open for a few polls
    // so that ticks run under it, sometimes has the tick run under it, then closes the innermost
    // box as Enter on it would. Every box of the window has OK and Cancel and reports neither, so
    // OK stands for every way a user closes it.
    void Poll()
    {
        // After a failure the boxes are still closed, so that the test ends, but nothing more is
        // checked.
        if (!failed)
            checkstate("inside a modal loop", true);
        const std::vector<Box> open = ui::testhooks::OpenBoxes();
        if (open.empty())
            return;
        const Box &box = open.back();
        auto polls = pollsleft.find(box.serial);
        if (polls == pollsleft.end()) {
            polls = pollsleft.emplace(box.serial, pick(0, 6)).first;
            if (isresult(box.text))
                ++results;
            else if (box.text == "Invalid Move !")
                ++invalid;
            else if (box.caption == "About")
                ++about;
            else if (box.text.rfind("The largest board", 0) == 0)
                ++refusals;
            if (open.size() > 1)
                ++stacked;
        }
        if (polls->second > 0) {
            --polls->second;
            if (chance(30))
                ticksoon();
            return;
        }
        ui::testhooks::CloseInnermostBox();
    }

    std::mt19937 random;
    TForm1 form;
    TTimer closer;
    // The ticks ticksoon() asked for; those that have run are dropped between actions.
    std::vector<std::unique_ptr<TTimer>> ticks;
    std::map<long, int> pollsleft; // polls each box (by serial) stays open for
    long baselineblocks = 0;
    bool failed = false;
    int maxopen = 0;
    int results = 0;
    int invalid = 0;
    int about = 0;
    int refusals = 0;
    int stacked = 0;
};

TEST_P(Soak, WindowAndEngineAgreeThroughoutAndMemoryStaysFlat)
{
    const int actions = SOAK_ACTIONS;
    const int warmup = actions / 5;
    long warmrss = -1;
    for (int i = 0; i < actions && !failed; ++i) {
        act();
        checkstate("between actions", false);
        ticks.erase(std::remove_if(ticks.begin(), ticks.end(),
                                   [](const std::unique_ptr<TTimer> &t) { return !t->Enabled(); }),
                    ticks.end());
        if (i == warmup)
            warmrss = ResidentKiB();
    }
    ASSERT_FALSE(failed);
    // Let whatever is still pending settle, then measure.
    run(20);
    const long endrss = ResidentKiB();
    ASSERT_GT(warmrss, 0) << "resident memory cannot be read here";
    ASSERT_GT(endrss, 0) << "resident memory cannot be read here";
    std::printf("seed %u: %d results, %d invalid moves, %d About boxes, %d refusals, %d boxes over "
                "another, resident %ld KiB after warm-up, %ld KiB at the end\n",
                GetParam(), results, invalid, about, refusals, stacked, warmrss, endrss);
#ifndef SOAK_SANITIZED
    EXPECT_LE(endrss - warmrss, 8 * 1024) << "resident memory grew by more than 8 MiB";
#else
    // AddressSanitizer keeps freed blocks in quarantine, so resident memory grows by design there;
    // its leak checker watches memory in that build instead.
#endif

    // The stream must have reached every kind of box, or it proved little about them.
    EXPECT_GT(results, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(about, 0);
    EXPECT_GT(refusals, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1u, 2u, 3u));

} // namespace

namespace {

// Boxes opened and closed one after another, each through its own modal loop and each on the screen
// before it is closed, as a player who reads the About box again and again: memory stays flat, box
// after box. (Run on a real X server, where the desktop's theme may give a box's buttons icons.)
TEST(BoxSoak, OpeningAndClosingBoxesKeepsMemoryFlat)
{
    TForm1 form;
    form.Show();
    TTimer closer;
    long closed = 0;
    closer.OnTimer = [&closed](TObject *) {
        const std::vector<Box> open = ui::testhooks::OpenBoxes();
        if (!open.empty() && open.back().shown && ui::testhooks::CloseInnermostBox())
            ++closed;
    };
    closer.SetInterval(1);
    const auto boxes = [&form, &closed](long count) {
        for (const long end = closed + count; closed < end;)
            form.Button2->Click();
    };
    boxes(300);
    const long warmrss = ResidentKiB();
    boxes(3000);
    const long endrss = ResidentKiB();
    ASSERT_GT(warmrss, 0) << "resident memory cannot be read here";
    ASSERT_GT(endrss, 0) << "resident memory cannot be read here";
    std::printf("resident %ld KiB after 300 boxes, %ld KiB after 3,000 more\n", warmrss, endrss);
    EXPECT_LE(endrss - warmrss, 2 * 1024) << "resident memory grew by more than 2 MiB";
}

} // namespace
