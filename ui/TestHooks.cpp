// The test hooks' shared part: what the layer knows itself. The open boxes are the layer's own
// list (each box's handle is its serial), the focus and the input are asked of the backend, and the
// loop is the program's own.
#include "TestHooks.h"

#include "Dialogs.h"
#include "Layer.h"
#include "LayerProbe.h"
#include "TestHooksDriver.h"

namespace ui::testhooks {

std::vector<Box> OpenBoxes()
{
    std::vector<Box> boxes;
    for (const probe::OpenBox &open : probe::OpenBoxes()) {
        Box box;
        box.serial = open.handle;
        box.text = open.text;
        box.caption = open.caption;
        box.ok = true;
        box.cancel = open.cancel;
        box.okdefault = true;
        box.stopicon = open.stopicon;
        box.anyicon = open.stopicon;
        box.shown = open.native != nullptr && driver::BoxShown(open.native);
        box.takesinput = open.native != nullptr && driver::BoxTakesInput(open.native);
        boxes.push_back(box);
    }
    if (probe::LastResortOpen()) {
        Box box;
        box.serial = 0;
        box.text = "Out of memory.";
        box.caption = ApplicationTitle();
        box.ok = true;
        box.okdefault = true;
        box.stopicon = box.anyicon = true;
        box.shown = box.takesinput = true;
        boxes.push_back(box);
    }
    return boxes;
}

bool CloseInnermostBox()
{
    if (probe::LastResortOpen()) {
        driver::CloseLastResort();
        return true;
    }
    const std::vector<probe::OpenBox> open = probe::OpenBoxes();
    if (open.empty() || open.back().native == nullptr)
        return false;
    driver::PressOk(open.back().native);
    return true;
}

bool ClickOk(long serial)
{
    for (const probe::OpenBox &open : probe::OpenBoxes())
        if (open.handle == serial && open.native != nullptr) {
            driver::ClickOk(open.native);
            return true;
        }
    return false;
}

bool TakesInput(const TForm &form) { return ui::driver::InputEnabled(form.NativeWindow()); }

TControl *FocusedControl(const TForm &form)
{
    for (const auto &component : form.Components())
        if (auto *control = dynamic_cast<TControl *>(component.get()))
            if (control->Focused())
                return control;
    return nullptr;
}

void ProcessEvents(int milliseconds)
{
    const long long start = ui::driver::Now();
    if (milliseconds <= 0) {
        // What is pending now, then the ticks owed by then, each followed by what it left
        // pending; a tick owed again meanwhile waits for the next call. A second at most.
        const auto drain = [start] {
            while (ui::driver::Now() - start < 1000 && ui::driver::Process(0)) {
            }
        };
        driver::LetPlatformDeliver();
        drain();
        for (size_t owed = probe::OwedCount(); owed > 0 && loop::PayOne(); --owed)
            drain();
        return;
    }
    for (long long now = start; now - start < milliseconds; now = ui::driver::Now())
        loop::Turn(static_cast<int>(milliseconds - (now - start)));
}

}
