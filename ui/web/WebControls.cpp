// The controls on the web: real elements of the page, children of the form's element at their
// designed place and size, in the form's font: a div for a label, text inputs (read-only where
// asked), buttons, a check box and radio buttons each in a label with its caption, and for a
// columns control a group of invisible buttons over the canvas, one per column, that the pointer
// goes through.
//
// Gives: captions and texts (UTF-8), check state, tab stops, focus (as Tab gives it: an edit box's
// text selected), the keys the layer takes on each kind (events::Reported, WebPlatform.cpp), and
// painting at once (the next frame the browser draws); to the accessibility tree, each control's
// name (an edit box's by its label, aria-labelledby), a columns control's columns and its chosen
// one (aria-activedescendant), and announcements (a polite live region). Not given: a radio group
// of the browser's own (the layer keeps it).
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
    case ui::driver::ControlKind::columns:
        return "columns";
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

void SetAccessibleName(Control *control, const std::string &name, Control *label)
{
    if (control != nullptr)
        web::tamlo_set_accessible_name(control->handle, name.c_str(),
                                       label != nullptr ? label->handle : 0);
}

// The page touches only what changed (layer.js): a column's button is made or removed when the
// count changes, and its name and place are set only when they differ.
void SetColumns(Control *control, const std::vector<Column> &columns)
{
    if (control == nullptr)
        return;
    web::tamlo_set_column_count(control->handle, static_cast<int>(columns.size()));
    int index = 0;
    for (const Column &column : columns) {
        const TRect &r = column.bounds;
        web::tamlo_set_column(control->handle, index++, r.Left, r.Top, r.Right - r.Left,
                              r.Bottom - r.Top, column.name.c_str());
    }
}

void SetChosenColumn(Control *control, int column)
{
    if (control != nullptr)
        web::tamlo_set_chosen_column(control->handle, column);
}

void Announce(Control *control, const std::string &text)
{
    if (control != nullptr)
        web::tamlo_announce(control->handle, text.c_str());
}

}
