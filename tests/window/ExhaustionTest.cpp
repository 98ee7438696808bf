// Every allocation failing, as when memory is exhausted, from inside a handler on: nothing escapes
// the way from the platform's event to the handler and back, the box of last resort says "Out of
// memory.", and the timer whose handler failed ticks on. A program of its own: operator new is
// replaced here for the whole program, and fails while testalloc::failing is on.
#include "AllocationFailure.h"
#include "BoxCatcher.h"
#include "Dialogs.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// The replacement pairs malloc with free itself; GCC takes the inlined pair for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void *operator new(std::size_t size)
{
    if (testalloc::failing)
        throw std::bad_alloc();
    if (void *block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept { std::free(block); }

void operator delete(void *block, std::size_t) noexcept { std::free(block); }

namespace {

#ifndef _WIN32
// What the program writes to its standard error meanwhile, through a pipe of its own (a write that
// would fill the pipe fails rather than waits).
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        if (pipe(ends) != 0)
            ADD_FAILURE() << "no pipe";
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        saved = dup(2);
        dup2(ends[1], 2);
    }
    ~StandardErrorCapture() { Take(); }
    std::string Take()
    {
        if (saved < 0)
            return std::string();
        dup2(saved, 2);
        close(saved);
        saved = -1;
        close(ends[1]);
        std::string said;
        char block[512];
        for (ssize_t got; (got = read(ends[0], block, sizeof block)) > 0;)
            said.append(block, static_cast<size_t>(got));
        close(ends[0]);
        return said;
    }

private:
    int ends[2] = {-1, -1};
    int saved = -1;
};
#endif

// Turns the message loop until done() holds or five seconds have passed. The test hooks' timed wait
// makes a timer of its own, which cannot be made while every allocation fails: this one only runs
// what is pending, again and again.
template <class Done> void TurnLoopUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        ui::testhooks::ProcessEvents(0);
}

TEST(Exhaustion, HandlerFailingShowsTheBoxOfLastResortAndItsTimerTicksOn)
{
    BoxCatcher catcher;
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TObject *) {
        ++ticks;
        if (ticks == 1) {
            testalloc::failing = true; // from here on, every allocation fails
        } else if (ticks == 2) {
            const std::string grown(100, 'x');
            ADD_FAILURE() << "allocated " << grown.size() << " bytes";
        } else if (ticks == 3) {
            testalloc::failing = false; // this tick came with every allocation failing
        }
    };
    // Another timer's ticks while the box of last resort is open: the loop runs under it.
    TTimer witness;
    int underbox = 0;
    witness.OnTimer = [&](TObject *) {
        const testalloc::Allowed allowed;
        const std::vector<CaughtBox> open = ui::testhooks::OpenBoxes();
        if (!open.empty() && open.back().text == "Out of memory.")
            ++underbox;
    };
    witness.SetInterval(5);
    catcher.inside = [&](const CaughtBox &) { TurnLoopUntil([&] { return underbox >= 3; }); };
#ifndef _WIN32
    // Where the box cannot be shown yet (Qt allocates to show it), the standard error has the line.
    StandardErrorCapture capture;
#endif
    timer.SetInterval(10);
    TurnLoopUntil([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    witness.SetEnabled(false);
    testalloc::failing = false;
    EXPECT_GE(ticks, 3);
    EXPECT_GE(underbox, 3) << "the loop did not run under the box of last resort";
    // The box was made while there was memory.
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, "Out of memory.");
    EXPECT_EQ(catcher.boxes[0].caption, ui::ApplicationTitle());
    EXPECT_TRUE(catcher.boxes[0].stopicon);
}

// A form whose click makes every allocation fail; its mouse-up, which comes next, notes that it ran.
struct ExhaustingForm : TForm {
    bool up = false;
    static TPublishedEvents Events(ExhaustingForm *self)
    {
        TPublishedEvents events;
        events.notify["Click"] = [](TObject *) { testalloc::failing = true; };
        events.mouse["Up"] = [self](TObject *, TMouseButton, TShiftState, int, int) {
            testalloc::failing = false;
            self->up = true;
        };
        return events;
    }
    ExhaustingForm()
        : TForm("object F: TForm\n  OnClick = Click\n  OnMouseUp = Up\nend\n", Events(this))
    {
    }
};

TEST(Exhaustion, TheMouseUpAfterAClickComesWithEveryAllocationFailing)
{
    BoxCatcher catcher;
    ExhaustingForm form;
    form.Show();
    form.SetClientSize(200, 100);
    ui::testhooks::ProcessEvents(0);
    ui::testhooks::ClickForm(form, TMouseButton::mbLeft, 150, 60);
    testalloc::failing = false;
    EXPECT_TRUE(form.up);
    EXPECT_TRUE(catcher.boxes.empty());
}

} // namespace
