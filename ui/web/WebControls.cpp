// The controls on the web: real elements of the page, children of the form's element at their
// designed place and size, in the form's font: a div for a label, text inputs (read-only where
// asked), buttons, and a check box and radio buttons each in a label with its caption.
//
// Gives: captions and texts (UTF-8), check state, tab stops, focus (as Tab gives it: an edit box's
// text selected), the keys the layer takes on each kind (events::Reported, WebPlatform.cpp), and
// painting at once (the next frame the browser draws). Not given: a radio group of the browser's
// own (the layer keeps it).
#include "WebPage.h"

#include <emscripten.h>

#include <memory>

namespace web {

const char *KindName(ui::driver::ControlKind kind)
{
    switch (kind) {
    case ui::driver::ControlKind::edit:
        return "edit";
    case ui::driver::ControlKind::button:
        return "button";
    case ui::driver::ControlKind::checkbox:
        return "checkbox";
    case ui::driver::ControlKind::radio:
        return "radio";
    case ui::driver::ControlKind::label:
        break;
    }
    return "label";
}

}

extern "C" {
// The page's frame wait: the browser draws a changed element only at its next frame.
EM_ASYNC_JS(void, tamlo_frame, (), { await TamloLayer.frame(); });
}

namespace ui::driver {

Control *MakeControl(Window *window, const ControlSpec &spec)
{
    if (window == nullptr)
        return nullptr;
    auto control = std::make_unique<Control>(Control{spec.handle, spec.bounds});
    const bool flag = spec.kind == ControlKind::edit ? spec.readonly : spec.checked;
    web::tamlo_make_control(spec.handle, window->handle, web::KindName(spec.kind),
                            spec.name.c_str(), spec.text.c_str(), spec.bounds.Left, spec.bounds.Top,
                            spec.bounds.Right - spec.bounds.Left,
                            spec.bounds.Bottom - spec.bounds.Top, flag ? 1 : 0);
    return control.release();
}

void DestroyControl(Control *control)
{
    if (control == nullptr)
        return;
    web::tamlo_destroy(control->handle);
    delete control;
}

std::string ControlText(const Control *control)
{
    return control != nullptr ? web::Taken(web::tamlo_text(control->handle)) : std::string();
}

void SetControlText(Control *control, const std::string &text)
{
    if (control != nullptr)
        web::tamlo_set_text(control->handle, text.c_str());
}

bool Checked(const Control *control)
{
    return control != nullptr && web::tamlo_checked(control->handle) != 0;
}

void SetChecked(Control *control, bool checked)
{
    if (control != nullptr)
        web::tamlo_set_checked(control->handle, checked ? 1 : 0);
}

void SetTabStop(Control *control, bool stop)
{
    if (control != nullptr)
        web::tamlo_set_tab_stop(control->handle, stop ? 1 : 0);
}

bool Focused(const Control *control)
{
    return control != nullptr && web::tamlo_focused(control->handle) != 0;
}

void SetFocus(Control *control)
{
    if (control != nullptr)
        web::tamlo_set_focus(control->handle);
}

TRect ControlBounds(const Control *control)
{
    return control != nullptr ? control->bounds : TRect{};
}

void RepaintControl(Control *control)
{
    if (control != nullptr)
        tamlo_frame();
}

}
