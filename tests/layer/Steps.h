// Runs steps one a tick of a timer of its own while the message loop runs (under a box, say): each
// step returns whether it is done, and the next runs from the tick after. A run that is not done
// after a thousand ticks fails the test and stops.
#ifndef STEPS_H
#define STEPS_H

#include "Dialogs.h"
#include "Headless.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Steps {
public:
    using Step = std::function<bool()>;
    explicit Steps(std::vector<Step> steps) : todo(std::move(steps))
    {
        timer.OnTimer = [this](TObject *) { Next(); };
        timer.SetInterval(1);
    }
    bool Done() const { return at == todo.size(); }

private:
    void Next()
    {
        if (Done())
            return;
        if (++ticks > 1000) {
            ADD_FAILURE() << "step " << at << " never done";
            at = todo.size();
            // What is open is asked to go, so that the test ends (a box that takes no answer
            // stays, and the test's own loop ends with the ticks' failsafe of the box under it).
            for (size_t left = ui::testhooks::OpenBoxes().size(); left > 0; --left)
                ui::testhooks::CloseInnermostBox();
            return;
        }
        if (todo[at]())
            ++at;
    }

    std::vector<Step> todo;
    size_t at = 0;
    int ticks = 0;
    TTimer timer;
};

// Opens a box over the form once, from a timer of its own, as soon as one box is open: a result box
// over About, say.
class InnerBox {
public:
    explicit InnerBox(TForm &form)
    {
        timer.OnTimer = [this, &form](TObject *) {
            if (ui::testhooks::OpenBoxes().size() == 1 && !opened) {
                opened = true;
                ui::MessageBox(&form, "inner", "Message");
            }
        };
        timer.SetInterval(1);
    }
    bool Opened() const { return opened; }

private:
    bool opened = false;
    TTimer timer;
};

// A step that answers the innermost box with OK through the platform's queue.
inline bool AnswerInnermost()
{
    const auto open = ui::testhooks::OpenBoxes();
    if (open.empty())
        return false;
    ui::headless::QueueAnswer(open.back().serial, true);
    return true;
}

// A step that waits until n boxes are open.
inline Steps::Step Open(size_t n)
{
    return [n] { return ui::testhooks::OpenBoxes().size() == n; };
}

// A step that waits for a few ticks: the events queued before it have been reported by then.
inline Steps::Step Turns(int n)
{
    auto left = std::make_shared<int>(n);
    return [left] { return --*left <= 0; };
}

#endif
