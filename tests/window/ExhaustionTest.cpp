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
    timer.SetInterval(10);
    TurnLoopUntil([&] { return ticks >= 3; });
    timer.SetEnabled(false);
    testalloc::failing = false;
    EXPECT_GE(ticks, 3);
    // The box needs nothing of the program's own memory: it was made while there was.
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
