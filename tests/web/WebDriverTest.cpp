// The web driver's own faults, each where only the page can make it: a tick the page queued while
// a handler waited for the screen, a box whose making fails, a string the page cannot copy for want
// of memory.
#include "WebPage.h"

#include "Dialogs.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "WaitFor.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// The size of the next allocation that fails, once; 0 for none.
std::size_t failingsize = 0;

}

void *operator new(std::size_t size)
{
    if (size == failingsize && size != 0) {
        failingsize = 0;
        throw std::bad_alloc();
    }
    if (void *block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, std::size_t) noexcept { std::free(block); }

extern "C" {
// The page's next call of malloc fails (the program's own allocations, and the page's after that
// one, go on: throwing the exception takes memory of the page's too).
EM_JS(void, tamlo_test_page_malloc_fails_once, (), {
    const real = _malloc;
    _malloc = function () {
        _malloc = real;
        return 0;
    };
});
EM_JS(int, tamlo_test_box_elements, (), { return document.querySelectorAll('[role=alertdialog]').length;
});
EM_JS(int, tamlo_test_page_records, (), { return TamloLayer.records.size; });
EM_JS(int, tamlo_test_byte, (int at), { return HEAPU8[at]; });
}

namespace {

struct ButtonForm : TForm {
    ButtonForm()
        : TForm("object F: TForm\n  Left = 20\n  Top = 20\n  Caption = 'Driver'\n"
                "  object B: TButton\n    Left = 10\n    Top = 10\n    Width = 80\n"
                "    Height = 25\n    TabOrder = 0\n  end\n"
                "  object E: TEdit\n    Left = 10\n    Top = 40\n    Width = 120\n"
                "    Height = 21\n    TabOrder = 1\n    Text = 'The text of the edit box, longer"
                " than what the program keeps at the start of its memory'\n  end\n"
                "end\n",
                TPublishedEvents{})
    {
        Show();
        SetClientSize(200, 100);
        ui::testhooks::ProcessEvents(0);
    }
};

enum class Stop { zero, restarted };

class QueuedTicks : public testing::TestWithParam<Stop> {};

// The first timer's handler waits for the screen (the page runs meanwhile and queues the second's
// ticks), then stops the second or starts it afresh with a long period: no tick of the second's old
// period runs after that.
TEST_P(QueuedTicks, OfATimerStoppedOrRestartedMeanwhileNeverRun)
{
    ButtonForm form;
    TButton *button = form.Component<TButton>("B");
    TTimer first, second;
    bool stopped = false;
    int late = 0;
    first.OnTimer = [&](TObject *) {
        if (stopped)
            return;
        // Three of the second's periods, each wait a frame of the browser's.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
        while (std::chrono::steady_clock::now() < until)
            button->Repaint();
        second.SetInterval(GetParam() == Stop::zero ? 0 : 100000);
        stopped = true;
    };
    second.OnTimer = [&](TObject *) {
        if (stopped)
            ++late;
    };
    first.SetInterval(10);
    second.SetInterval(20);
    WaitFor([&] { return stopped; });
    first.SetEnabled(false);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(WitnessTicks(10, 5));
    EXPECT_EQ(late, 0);
}

INSTANTIATE_TEST_SUITE_P(Web, QueuedTicks, testing::Values(Stop::zero, Stop::restarted),
                         [](const auto &test) {
                             return std::string(test.param == Stop::zero ? "Zero" : "Restarted");
                         });

// The box's native record cannot be made: nothing of the box is left in the page and the form
// takes input again; a box before and after opens and closes as usual.
TEST(WebBoxes, ABoxThatCannotBeMadeLeavesNothingBehind)
{
    ButtonForm form;
    bool seen = false;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        if (!ui::testhooks::OpenBoxes().empty()) {
            seen = tamlo_test_box_elements() > 0;
            ui::testhooks::CloseInnermostBox();
        }
    };
    closer.SetInterval(5);
    const auto opens = [&] {
        seen = false;
        ui::MessageBox(&form, "Invalid Move !", "Message");
        return seen;
    };
    // The first box leaves the layer's list room for one: the one allocation of that size on the
    // way to the failing box is then its native record.
    EXPECT_TRUE(opens());
    const int records = tamlo_test_page_records();
    failingsize = sizeof(ui::driver::Box);
    EXPECT_THROW(ui::MessageBox(&form, "Invalid Move !", "Message"), std::bad_alloc);
    EXPECT_EQ(failingsize, 0u) << "nothing of that size was allocated";
    failingsize = 0;
    EXPECT_EQ(tamlo_test_box_elements(), 0);
    EXPECT_EQ(tamlo_test_page_records(), records) << "the page keeps a record of the box";
    EXPECT_TRUE(ui::testhooks::OpenBoxes().empty());
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
    EXPECT_TRUE(opens());
    closer.SetEnabled(false);
    EXPECT_EQ(tamlo_test_box_elements(), 0);
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
}

// Under a message box, a handler fails and the exception box cannot be made either: the box of
// last resort says so over the form and the message box, neither of which takes input meanwhile,
// timers tick on under it, and once it is closed nothing of it is left and the message box takes
// input again, then the form once that has closed.
TEST(WebBoxes, TheBoxOfLastResortBlocksTheFormsAndBoxesUntilItCloses)
{
    ButtonForm form;
    int seen = 0;
    bool formblocked = false, boxblocked = false, shown = false, boxback = false;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        const auto open = ui::testhooks::OpenBoxes();
        if (open.empty())
            return;
        if (open.back().text == "Out of memory.") {
            if (++seen == 3) {
                formblocked = !ui::testhooks::TakesInput(form);
                boxblocked = open.size() == 2 && !open[0].takesinput;
                shown = tamlo_test_box_elements() == 2;
                ui::testhooks::CloseInnermostBox();
            }
        } else if (seen >= 3) {
            boxback = open.back().takesinput;
            ui::testhooks::CloseInnermostBox();
        }
    };
    closer.SetInterval(5);
    bool thrown = false;
    TTimer failing;
    failing.OnTimer = [&](TObject *) {
        if (thrown || ui::testhooks::OpenBoxes().empty())
            return;
        thrown = true;
        failingsize = sizeof(ui::driver::Box);
        throw std::runtime_error("Broken");
    };
    const int records = tamlo_test_page_records();
    failing.SetInterval(5);
    ui::MessageBox(&form, "Invalid Move !", "Message");
    failing.SetEnabled(false);
    closer.SetEnabled(false);
    EXPECT_EQ(failingsize, 0u) << "nothing of that size was allocated";
    failingsize = 0;
    EXPECT_GE(seen, 3) << "the box of last resort never showed, or the timer stopped under it";
    EXPECT_TRUE(formblocked) << "the form took input under the box of last resort";
    EXPECT_TRUE(boxblocked) << "the message box took input under the box of last resort";
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxback) << "the message box took no input once the box of last resort closed";
    EXPECT_TRUE(ui::testhooks::OpenBoxes().empty());
    EXPECT_EQ(tamlo_test_box_elements(), 0);
    EXPECT_EQ(tamlo_test_page_records(), records);
    EXPECT_TRUE(ui::testhooks::TakesInput(form));
}

// The page cannot copy a text for the program: the program gets std::bad_alloc, and nothing is
// written where a null pointer points.
TEST(WebStrings, TheCopyOfAPageStringThatFindsNoMemoryWritesNothing)
{
    ButtonForm form;
    TEdit *edit = form.Component<TEdit>("E");
    const std::string text = edit->Text();
    ASSERT_GT(text.size(), 64u);
    std::string before;
    for (int at = 0; at <= static_cast<int>(text.size()); ++at)
        before += static_cast<char>(tamlo_test_byte(at));
    tamlo_test_page_malloc_fails_once();
    EXPECT_THROW(edit->Text(), std::bad_alloc);
    tamlo_test_page_malloc_fails_once();
    EXPECT_THROW(form.Caption(), std::bad_alloc);
    std::string after;
    for (int at = 0; at <= static_cast<int>(text.size()); ++at)
        after += static_cast<char>(tamlo_test_byte(at));
    EXPECT_EQ(after, before) << "the page wrote at address 0";
    EXPECT_EQ(edit->Text(), text);
}

}
