// Catches the message boxes the code under test opens, through the real modal loop: a polling
// timer of the form layer finds the innermost open box, records it, runs an optional action while
// it is still open (for instance a nested tick), and closes it with OK. A box that the action opens
// is caught too: each action runs with a poller of its own, since a timer never ticks inside its
// own handler.
#ifndef BOXCATCHER_H
#define BOXCATCHER_H

#include "AllocationFailure.h"
#include "TTimer.h"
#include "TestHooks.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

using CaughtBox = ui::testhooks::Box;

class BoxCatcher {
public:
    BoxCatcher() : poller(NewPoller()) {}

    std::vector<CaughtBox> boxes;
    // Runs while the box is open, before it is closed.
    std::function<void(const CaughtBox &)> inside;

private:
    std::unique_ptr<TTimer> NewPoller()
    {
        auto timer = std::make_unique<TTimer>();
        timer->OnTimer = [this](TObject *) { Poll(); };
        timer->SetInterval(5);
        return timer;
    }

    void Poll()
    {
        // The catcher's own work allocates, also while a test makes every allocation fail.
        const testalloc::Allowed allowed;
        const std::vector<CaughtBox> open = ui::testhooks::OpenBoxes();
        if (open.empty() || caught.count(open.back().serial) != 0)
            return;
        const CaughtBox box = open.back();
        caught.insert(box.serial);
        boxes.push_back(box);
        if (inside) {
            const std::unique_ptr<TTimer> nested = NewPoller();
            inside(box);
        }
        ui::testhooks::CloseInnermostBox();
    }

    std::set<long> caught;
    std::unique_ptr<TTimer> poller;
};

#endif
