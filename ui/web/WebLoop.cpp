// The driver's loop primitives on the web: Process takes the page's queued events one at a time and
// translates each into a ui::events call; with none queued and a wait asked for, it suspends in the
// page's wait (ASYNCIFY) until the page queues one. The program's loop, the boxes' nested loops and
// the test hooks all come through here for the page's events.
//
// Gives: presses and releases (any button; the release after a press on the form's free area also
// outside the page, by pointer capture), capture lost, clicks of buttons, check boxes and radio
// buttons (mouse and Space), the keys events::Reported names on each kind of control, paints,
// resizes, timer ticks, box answers (the box of last resort's too, which is taken down here), the
// focus coming to a columns control or leaving it, and a column pressed through the accessibility
// tree (a click of its button). Not
// given: a close button (the page has none).
#include "WebPage.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>

namespace {

// An event as the page queued it (layer.js): kind, target handle, then the kind's own values.
struct Event {
    int kind;
    ui::Handle target;
    int button; // a mouse button (0 left, 1 middle, 2 right), a key, a box's answer (1 OK), or a
                // column
    int shift;
    int x;
    int y;
};

// The page writes the event as six 32-bit words (tamlo_take), as a handle is passed to and from the
// page; a Handle of another size would need another layout there.
static_assert(sizeof(ui::Handle) == sizeof(std::int32_t) &&
                  sizeof(Event::target) == sizeof(ui::Handle),
              "the page writes a handle as 32 bits");
static_assert(offsetof(Event, target) == 4 && offsetof(Event, y) == 20 && sizeof(Event) == 24,
              "the page writes the event as six 32-bit words");

enum Kind {
    tick = 1,
    click = 2,
    press = 3,
    release = 4,
    lost = 5,
    key = 6,
    paint = 7,
    resize = 8,
    answer = 9,
    focus = 10,
    column = 11
};

}

extern "C" {

// Takes the next event into event; 0 when none is queued.
EM_JS(int, tamlo_take, (Event * event), {
    const e = TamloLayer.take();
    if (!e)
        return 0;
    const at = event >> 2;
    HEAP32[at] = e.kind;
    HEAP32[at + 1] = e.target;
    HEAP32[at + 2] = e.button || 0;
    HEAP32[at + 3] = e.shift || 0;
    HEAP32[at + 4] = e.x || 0;
    HEAP32[at + 5] = e.y || 0;
    return 1;
});

// The one suspension: until an event is queued, or milliseconds have passed (never when negative).
EM_ASYNC_JS(void, tamlo_wait, (int milliseconds), { await TamloLayer.wait(milliseconds); });
}

namespace {

TMouseButton ButtonOf(int button)
{
    if (button == 1)
        return TMouseButton::mbMiddle;
    if (button == 2)
        return TMouseButton::mbRight;
    return TMouseButton::mbLeft;
}

void Translate(const Event &event)
{
    const ui::Handle target = event.target;
    switch (event.kind) {
    case tick:
        ui::events::TimerDue(target);
        break;
    case click:
        ui::events::Clicked(target);
        break;
    case press:
        ui::events::Pressed(target, ButtonOf(event.button));
        break;
    case release:
        ui::events::Released(target, ButtonOf(event.button), static_cast<TShiftState>(event.shift),
                             event.x, event.y);
        break;
    case lost:
        ui::events::CaptureLost(target);
        break;
    case key:
        ui::events::KeyPressed(target, static_cast<ui::events::Key>(event.button));
        break;
    case paint:
        web::Paint(target);
        break;
    case resize:
        ui::events::Resized(target);
        break;
    case focus:
        ui::events::FocusChanged(target);
        break;
    case column:
        ui::events::ColumnActivated(target, event.button);
        break;
    case answer:
        // The box of last resort goes once answered, with OK whatever key closed it.
        if (target == ui::events::lastresortbox) {
            web::tamlo_close_last_resort(target);
            ui::events::BoxAnswered(target, true);
        } else {
            ui::events::BoxAnswered(target, event.button != 0);
        }
        break;
    default:
        break;
    }
}

// Handles every event queued now, and those their handlers queue; whether there was any.
bool TakeAll()
{
    bool any = false;
    for (Event event{}; tamlo_take(&event) != 0; any = true)
        Translate(event);
    return any;
}

} // namespace

namespace ui::driver {

bool Process(int waitmilliseconds)
{
    if (TakeAll())
        return true;
    if (waitmilliseconds == 0)
        return false;
    tamlo_wait(waitmilliseconds);
    return TakeAll();
}

long long Now() { return static_cast<long long>(web::tamlo_now()); }

}
