// The headless windows and controls: each window's client area is a picture in memory, painted by
// the layer's fills; a control is drawn over it as a stand-in, its bounds in a colour made from its
// text and state. Showing, resizing and changing a text report their paints later, from Process, as
// a platform that paints when it next runs does (or at once, as tests may ask).
#include "Headless.h"
#include "HeadlessDriver.h"

#include <algorithm>

namespace ui::headless {

// Keeps the open windows and their controls in memory and answers the layer's driver calls by
// changing that stored state. Queued paints, resizes and redraws carry a handle, looked up again
// when they run, so work for something destroyed meanwhile does nothing. A paint calls the layer's
// handler first, whose fills write into the window's pixels, and then draws the controls over the
// result. Keyboard focus is worked out from the active window, that window's focused control and
// keyboardbox together.
driver::Window *active = nullptr;

// NoteFocus comes last because it reads all three values set before it.
void Activate(driver::Control &control)
{
    active = control.window;
    control.window->focus = &control;
    keyboardbox = nullptr;
    NoteFocus();
}

namespace {
driver::Control *columnsfocus = nullptr; // the columns control that had the focus at the last look
}

// Compares the columns control that has the focus now with the one remembered, and queues a change
// for each of the two that exists. Moving from a columns control to an edit box queues one event,
// for the control left; moving between two columns controls queues two.
void NoteFocus()
{
    driver::Control *focused = nullptr;
    if (keyboardbox == nullptr && active != nullptr && active->focus != nullptr &&
        active->focus->spec.kind == driver::ControlKind::columns)
        focused = active->focus;
    if (focused == columnsfocus)
        return;
    for (driver::Control *changed : {columnsfocus, focused})
        if (changed != nullptr) {
            // The handle is copied out because the control may be deleted before the queued call
            // runs.
            const Handle handle = changed->spec.handle;
            Queue([handle] { events::FocusChanged(handle); });
        }
    columnsfocus = focused;
}

// Must run before a control is deleted: NoteFocus would otherwise read the handle of a freed
// control at the next focus change. No event is queued for the loss.
void ForgetFocus(const driver::Control *control)
{
    if (columnsfocus == control)
        columnsfocus = nullptr;
}

namespace {

bool atonce = false;

driver::Window *WindowNamed(Handle handle)
{
    for (driver::Window *window : Windows())
        if (window->spec.handle == handle)
            return window;
    return nullptr;
}

driver::Control *ControlNamed(Handle handle)
{
    for (driver::Window *window : Windows())
        for (driver::Control *control : window->controls)
            if (control->spec.handle == handle)
                return control;
    return nullptr;
}

// The whole window painted: the layer's paint, then the controls over it.
void PaintNow(Handle handle)
{
    // Looked up and checked when the paint runs, so a window hidden or destroyed since it was
    // queued is skipped and not counted.
    driver::Window *window = WindowNamed(handle);
    if (window == nullptr || !window->shown)
        return;
    ++window->paints;
    driver::Surface surface{window};
    events::Paint(handle, surface);
    // The paint's handler may have taken the window.
    if ((window = WindowNamed(handle)) == nullptr)
        return;
    for (driver::Control *control : window->controls)
        DrawControl(*control);
}

void PaintLater(Handle window)
{
    if (atonce)
        PaintNow(window);
    else
        Queue([window] { PaintNow(window); });
}

void ResizedLater(Handle window)
{
    // Captures the handle alone and checks that the window still exists, as it may be destroyed
    // before the queue reaches this.
    const auto report = [window] {
        if (WindowNamed(window) != nullptr)
            events::Resized(window);
    };
    if (atonce)
        report();
    else
        Queue(report);
}

} // namespace

std::vector<driver::Window *> &Windows()
{
    // The list holds plain pointers: MakeWindow adds them, and DestroyWindow removes and deletes
    // them.
    static std::vector<driver::Window *> windows;
    return windows;
}

void DrawControl(driver::Control &control)
{
    driver::Window &window = *control.window;
    // A columns control is left as the layer's own paint drew it, and its repaints count does not
    // move here.
    if (!window.shown || control.spec.kind == driver::ControlKind::columns)
        return;
    // A stand-in for the text's pixels: a change of text or state changes the colour.
    unsigned long hash = 2166136261u;
    for (const char c : control.text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // The multiplier is odd, so for the same text the checked and unchecked colours always differ.
    // Different texts may still share a colour, as only 24 bits are kept.
    hash = (hash ^ (control.checked ? 1u : 0u)) * 16777619u;
    const TColor colour = static_cast<TColor>(hash & 0xffffffu);
    const TRect &at = control.spec.bounds;
    // Bounds are clipped to the client area, with Right and Bottom exclusive: Left -5 and Right 20
    // in a window 100 wide paint x from 0 to 19.
    for (int y = std::max(0, at.Top); y < std::min(window.height, at.Bottom); ++y)
        for (int x = std::max(0, at.Left); x < std::min(window.width, at.Right); ++x)
            window.pixels[static_cast<size_t>(y) * static_cast<size_t>(window.width) +
                          static_cast<size_t>(x)] = colour;
    ++control.repaints;
}

// Affects later window paints and resize reports only. What is already queued stays queued, and
// control redraws and focus changes are queued either way.
void ReportAtOnce(bool reportatonce) { atonce = reportatonce; }

}

namespace ui::driver {

using namespace ui::headless;

Window *MakeWindow(const WindowSpec &spec)
{
    // Room is made before the window is allocated, so push_back cannot fail and lose it.
    Windows().reserve(Windows().size() + 1);
    auto *window = new Window;
    window->spec = spec;
    window->width = spec.clientwidth;
    window->height = spec.clientheight;
    window->pixels.assign(static_cast<size_t>(window->width) * static_cast<size_t>(window->height),
                          clBlack);
    Windows().push_back(window);
    return window;
}

void DestroyWindow(Window *window)
{
    if (window == nullptr)
        return;
    // Taken off the list first, so that lookups by handle no longer find the window while it is
    // torn down.
    Windows().erase(std::remove(Windows().begin(), Windows().end(), window), Windows().end());
    if (active == window)
        active = nullptr;
    for (Control *control : window->controls) {
        ForgetFocus(control);
        delete control;
    }
    delete window;
}

void ShowWindow(Window *window, bool shown)
{
    // Showing a window that is already shown queues no second paint. Hiding queues nothing and
    // leaves the pixels as they were.
    if (window == nullptr || window->shown == shown)
        return;
    window->shown = shown;
    if (shown)
        PaintLater(window->spec.handle);
}

bool WindowShown(const Window *window) { return window != nullptr && window->shown; }

void SetMainWindow(Window *window)
{
    // Clears the flag on the other windows, so at most one is main; null leaves none.
    for (Window *each : Windows())
        each->main = each == window;
}

std::string WindowCaption(const Window *window)
{
    return window != nullptr ? window->spec.caption : std::string();
}

int ClientWidth(const Window *window) { return window != nullptr ? window->width : 0; }

int ClientHeight(const Window *window) { return window != nullptr ? window->height : 0; }

void SetClientSize(Window *window, int width, int height)
{
    if (window == nullptr)
        return;
    width = std::max(0, width);
    height = std::max(0, height);
    // Compared after clamping, so asking for -5 when the size is already 0 reports nothing.
    if (width == window->width && height == window->height)
        return;
    window->width = width;
    window->height = height;
    // The picture must change together with width and height, since pixels are indexed as y *
    // width + x. The old contents are lost to black until the next paint.
    window->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), clBlack);
    const Handle handle = window->spec.handle;
    ResizedLater(handle);
    if (window->shown)
        PaintLater(handle);
}

TRect WindowBounds(const Window *window)
{
    if (window == nullptr)
        return TRect{0, 0, 0, 0};
    // The designed frame around the client area.
    const TRect &outer = window->spec.outer;
    // The frame is the designed outer size less the designed client size, and stays constant. With
    // an outer width of 116 and a client width of 100 it is 16, so a client resized to 200 gives
    // bounds 216 wide.
    const int framewidth = (outer.Right - outer.Left) - window->spec.clientwidth;
    const int frameheight = (outer.Bottom - outer.Top) - window->spec.clientheight;
    return TRect{outer.Left, outer.Top, outer.Left + window->width + framewidth,
                 outer.Top + window->height + frameheight};
}

void RepaintWindow(Window *window)
{
    // Paints before returning, whatever ReportAtOnce was told.
    if (window != nullptr)
        PaintNow(window->spec.handle);
}

void EnableInput(Window *window, bool enabled)
{
    if (window != nullptr)
        window->input = enabled;
}

bool InputEnabled(const Window *window) { return window != nullptr && window->input; }

void SetTabOrder(Window *window, const std::vector<Control *> &order)
{
    if (window != nullptr)
        window->taborder = order;
}

Control *MakeControl(Window *window, const ControlSpec &spec)
{
    window->controls.reserve(window->controls.size() + 1);
    auto *control = new Control;
    control->window = window;
    control->spec = spec;
    // Text and checked state live in the control from here on; later changes leave the spec as it
    // was made.
    control->text = spec.text;
    control->checked = spec.checked;
    // Controls are drawn in this order, so a later one covers an earlier one where they overlap.
    window->controls.push_back(control);
    return control;
}

void DestroyControl(Control *control)
{
    if (control == nullptr)
        return;
    // Every list and focus pointer that the window holds to the control is cleared before the
    // delete.
    auto &controls = control->window->controls;
    controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
    auto &order = control->window->taborder;
    order.erase(std::remove(order.begin(), order.end(), control), order.end());
    if (control->window->focus == control)
        control->window->focus = nullptr;
    ForgetFocus(control);
    delete control;
}

std::string ControlText(const Control *control)
{
    return control != nullptr ? control->text : std::string();
}

namespace {

// A control's change shows at its next paint, which comes from Process.
void RedrawLater(Control &control)
{
    // Always queued, even when window paints run at once. The draw uses the text and state found
    // when it runs, so two quick changes give two draws of the latest one.
    const Handle handle = control.spec.handle;
    Queue([handle] {
        if (Control *found = headless::ControlNamed(handle))
            DrawControl(*found);
    });
}

} // namespace

void SetControlText(Control *control, const std::string &text)
{
    if (control == nullptr)
        return;
    control->text = text;
    ++control->textsets;
    // New text drops the selection that SetFocus gave an edit box.
    control->selected = false;
    RedrawLater(*control);
}

bool Checked(const Control *control) { return control != nullptr && control->checked; }

void SetChecked(Control *control, bool checked)
{
    if (control == nullptr)
        return;
    control->checked = checked;
    RedrawLater(*control);
}

void SetTabStop(Control *control, bool stop)
{
    if (control != nullptr)
        control->tabstop = stop;
}

bool Focused(const Control *control)
{
    // Each window remembers its own focused control, so that alone is not enough: the window must
    // be active and no box may hold the keyboard.
    return control != nullptr && keyboardbox == nullptr && active == control->window &&
           control->window->focus == control;
}

void SetFocus(Control *control)
{
    if (control == nullptr)
        return;
    Activate(*control);
    control->selected = control->spec.kind == ControlKind::edit;
}

TRect ControlBounds(const Control *control)
{
    return control != nullptr ? control->spec.bounds : TRect{0, 0, 0, 0};
}

void RepaintControl(Control *control)
{
    if (control != nullptr)
        DrawControl(*control);
}

void SetAccessibleName(Control *control, const std::string &name, Control *label)
{
    if (control == nullptr)
        return;
    control->accessiblename = name;
    control->label = label;
}

void SetColumns(Control *control, const std::vector<Column> &columns)
{
    if (control != nullptr)
        control->columns = columns;
}

void SetChosenColumn(Control *control, int column)
{
    if (control != nullptr)
        control->chosen = column;
}

void Announce(Control *control, const std::string &text)
{
    if (control != nullptr)
        control->announcements.push_back(text);
}

void DrawFocusRect(Surface &surface, const TRect &rect)
{
    // Four strips one pixel thick, kept inside the rectangle because Right and Bottom are
    // exclusive: for 10 to 20, the edges lie at 10 and 19.
    Fill(surface, focusframe, TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1});
    Fill(surface, focusframe, TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    Fill(surface, focusframe, TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    Fill(surface, focusframe, TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
}

void Fill(Surface &surface, TColor color, const TRect &rect)
{
    Window &window = *surface.window;
    // Clipped to the client area, so a rectangle that is empty, inverted or wholly outside paints
    // nothing.
    for (int y = std::max(0, rect.Top); y < std::min(window.height, rect.Bottom); ++y)
        for (int x = std::max(0, rect.Left); x < std::min(window.width, rect.Right); ++x)
            window.pixels[static_cast<size_t>(y) * static_cast<size_t>(window.width) +
                          static_cast<size_t>(x)] = color;
}

}
