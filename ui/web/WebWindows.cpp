// The forms' windows on the web: an element of the form's colour with a canvas under its controls.
// A form sits at its designed place with its client area the designed one, or, once it is the main
// form, fills the browser's viewport: resizing the browser resizes it.
//
// Gives: show and hide, the client size, painting on the canvas (whole-pixel fills, which the
// browser fills exactly), input blocked (inert), the tab order (Tab goes round the form's stops in
// it), the caption as the page's title for the main form, the designed face where the page has
// it and else the fallback face the layer names. Not given: a frame, a moveable window, a close
// button.
#include "WebPage.h"

#include <cstdlib>
#include <memory>

namespace {

// The CSS size for a designed height (negative: the characters' height without the leading). The
// designed face ships beside the page, drawn from its 13-pixel strike, which is the designed
// 8-point face at 96 pixels per inch: its characters' height of 11 pixels is 13 with the leading.
int FontSizeFor(int height) { return std::abs(height) + 2; }

} // namespace

namespace web {

void Paint(ui::Handle form)
{
    if (tamlo_visible(form) == 0)
        return;
    tamlo_begin_paint(form);
    ui::driver::Surface surface{form};
    ui::events::Paint(form, surface);
}

}

namespace ui::driver {

Window *MakeWindow(const WindowSpec &spec)
{
    auto window = std::make_unique<Window>(Window{spec.handle, spec.outer});
    // The fallback face at its own height, which a face of the system's has as its size.
    web::tamlo_make_form(spec.handle, spec.caption.c_str(), spec.color, spec.face.c_str(),
                         FontSizeFor(spec.fontheight), spec.fallbackface.c_str(),
                         std::abs(spec.fallbackheight), spec.outer.Left, spec.outer.Top,
                         spec.clientwidth, spec.clientheight);
    return window.release();
}

void DestroyWindow(Window *window)
{
    if (window == nullptr)
        return;
    web::tamlo_destroy(window->handle);
    delete window;
}

void ShowWindow(Window *window, bool shown)
{
    if (window != nullptr)
        web::tamlo_show_form(window->handle, shown ? 1 : 0);
}

bool WindowShown(const Window *window)
{
    return window != nullptr && web::tamlo_visible(window->handle) != 0;
}

void SetMainWindow(Window *window)
{
    if (window != nullptr)
        web::tamlo_fill_viewport(window->handle);
}

std::string WindowCaption(const Window *window)
{
    return window != nullptr ? web::Taken(web::tamlo_caption(window->handle)) : std::string();
}

int ClientWidth(const Window *window)
{
    return window != nullptr ? web::tamlo_client_width(window->handle) : 0;
}

int ClientHeight(const Window *window)
{
    return window != nullptr ? web::tamlo_client_height(window->handle) : 0;
}

void SetClientSize(Window *window, int width, int height)
{
    if (window != nullptr)
        web::tamlo_set_client_size(window->handle, width, height);
}

TRect WindowBounds(const Window *window)
{
    if (window == nullptr)
        return TRect{};
    // No frame: the outer bounds are the client area at the form's place.
    return TRect{window->outer.Left, window->outer.Top, window->outer.Left + ClientWidth(window),
                 window->outer.Top + ClientHeight(window)};
}

void RepaintWindow(Window *window)
{
    if (window != nullptr)
        web::Paint(window->handle);
}

void EnableInput(Window *window, bool enabled)
{
    if (window != nullptr)
        web::tamlo_set_input(window->handle, enabled ? 1 : 0);
}

bool InputEnabled(const Window *window)
{
    return window != nullptr && web::tamlo_takes_input(window->handle) != 0;
}

void SetTabOrder(Window *window, const std::vector<Control *> &order)
{
    int place = 0;
    for (Control *control : order)
        if (control != nullptr)
            web::tamlo_set_tab_order(control->handle, place++);
    // The document's order is the tab order, which is what a screen reader reads the form in.
    if (window != nullptr)
        web::tamlo_arrange(window->handle);
}

void Fill(Surface &surface, TColor color, const TRect &rect)
{
    web::tamlo_fill(surface.form, color, rect.Left, rect.Top, rect.Right - rect.Left,
                    rect.Bottom - rect.Top);
}

void DrawFocusRect(Surface &surface, const TRect &rect)
{
    web::tamlo_focus_rect(surface.form, rect.Left, rect.Top, rect.Right - rect.Left,
                          rect.Bottom - rect.Top);
}

}
