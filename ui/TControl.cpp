// The controls, the same on every platform: each one's window is the backend's, made from the
// resource's place, text and state; the layer keeps the names, the tab order and the radio group.
#include "TControl.h"

#include "Dispatch.h"
#include "FormResource.h"
#include "Layer.h"
#include "TForm.h"

namespace {

// Builds the description the backend makes a control from. The one state flag serves two meanings,
// chosen by kind, so a caller passes read-only for an edit box and checked for the rest.
ui::driver::ControlSpec SpecOf(const TResourceObject &object, ui::Handle handle,
                               ui::driver::ControlKind kind, const std::string &text, bool state)
{
    ui::driver::ControlSpec spec;
    spec.handle = handle;
    spec.kind = kind;
    spec.name = object.name;
    spec.text = text;
    const int left = object.Number("Left", 0), top = object.Number("Top", 0);
    // The resource gives a size, the rectangle wants edges: Left 8 and Width 75 make Right 83.
    // Missing numbers count as 0.
    spec.bounds =
        TRect{left, top, left + object.Number("Width", 0), top + object.Number("Height", 0)};
    spec.readonly = kind == ui::driver::ControlKind::edit && state;
    spec.checked = kind != ui::driver::ControlKind::edit && state;
    return spec;
}

// A control without a Caption in the resource shows its own name.
std::string CaptionOf(const TResourceObject &object) { return object.Text("Caption", object.name); }

} // namespace

// The members are initialised in their declared order, so handle is ready when SpecOf puts it into
// the spec. The owner's window must exist already, as the control's window is made on it.
TControl::TControl(TForm *ownerform, const TResourceObject &object,
                   ui::driver::ControlKind controlkind, const std::string &text, bool state)
    : form(ownerform), name(object.name), taborder(object.Number("TabOrder", -1)),
      accessiblename(object.Text("AccessibleName")), kind(controlkind), handle(ui::NewHandle()),
      native(ui::driver::MakeControl(ownerform->NativeWindow(),
                                     SpecOf(object, handle, controlkind, text, state)))
{
    // Registered last: if making the window throws, no handle is left pointing at a control that
    // never came to be.
    ui::Register(handle, this);
}

// The handle is withdrawn before native, a member, is destroyed, so the window goes when its
// handle is no longer registered.
TControl::~TControl() { ui::Unregister(handle); }

TRect TControl::BoundsRect() const { return ui::driver::ControlBounds(native.get()); }

bool TControl::Focused() const { return ui::driver::Focused(native.get()); }

void TControl::SetFocus() { ui::driver::SetFocus(native.get()); }

void TControl::Repaint() { ui::driver::RepaintControl(native.get()); }

// FocusControl is kept as a name only, since the control it names may come later in the resource;
// the form looks it up once all its components are made.
TLabel::TLabel(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::label, CaptionOf(object), false),
      focuscontrol(object.Name("FocusControl"))
{
}

std::string TLabel::Caption() const { return ui::driver::ControlText(Native()); }

TEdit::TEdit(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::edit, object.Text("Text", object.name),
               object.Flag("ReadOnly", false)),
      readonly(object.Flag("ReadOnly", false))
{
}

// Read from the backend at each call; no copy is kept here that could fall behind what the user
// typed.
std::string TEdit::Text() const { return ui::driver::ControlText(Native()); }

void TEdit::SetText(const std::string &text)
{
    // The same text again is no change: assistive technology hears of none, and nothing repaints.
    if (text != Text())
        ui::driver::SetControlText(Native(), text);
}

TButton::TButton(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::button, CaptionOf(object), false)
{
}

std::string TButton::Caption() const { return ui::driver::ControlText(Native()); }

// The handler may delete the form and this button with it, so the owner's lifeline goes along and
// nothing here touches the object after the call.
void TButton::Click() { ui::DispatchHeld(OnClick, Owner()->Life(), static_cast<TObject *>(this)); }

TCheckBox::TCheckBox(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::checkbox, CaptionOf(object),
               object.Flag("Checked", false))
{
}

std::string TCheckBox::Caption() const { return ui::driver::ControlText(Native()); }

bool TCheckBox::Checked() const { return ui::driver::Checked(Native()); }

void TCheckBox::SetChecked(bool checked) { ui::driver::SetChecked(Native(), checked); }

TRadioButton::TRadioButton(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::radio, CaptionOf(object), false)
{
    // Checked through the group, which unchecks the form's radio buttons made before this one.
    if (object.Flag("Checked", false))
        SetChecked(true);
}

std::string TRadioButton::Caption() const { return ui::driver::ControlText(Native()); }

bool TRadioButton::Checked() const { return ui::driver::Checked(Native()); }

// Unchecking leaves the others as they are, so a group can end with none checked, and then Tab
// stops at none of its buttons.
void TRadioButton::SetChecked(bool checked)
{
    if (checked)
        for (const auto &component : Owner()->Components())
            if (auto *other = dynamic_cast<TRadioButton *>(component.get()))
                if (other != this)
                    ui::driver::SetChecked(other->Native(), false);
    ui::driver::SetChecked(Native(), checked);
    // The tab stops follow the checked state, so they are worked out again after every change.
    ui::UpdateTabStops(*Owner());
}

void TRadioButton::Click()
{
    // The group is settled before the handler runs, so OnClick reads the new state.
    SetChecked(true);
    ui::DispatchHeld(OnClick, Owner()->Life(), static_cast<TObject *>(this));
}

namespace {

// Order counts: the same columns in another order are a change.
bool SameColumns(const std::vector<ui::driver::Column> &a, const std::vector<ui::driver::Column> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const TRect &p = a[i].bounds, &q = b[i].bounds;
        if (a[i].name != b[i].name || p.Left != q.Left || p.Top != q.Top || p.Right != q.Right ||
            p.Bottom != q.Bottom)
            return false;
    }
    return true;
}

} // namespace

TColumnPicker::TColumnPicker(TForm *owner, const TResourceObject &object)
    : TControl(owner, object, ui::driver::ControlKind::columns, CaptionOf(object), false)
{
}

std::string TColumnPicker::Caption() const { return ui::driver::ControlText(Native()); }

void TColumnPicker::SetColumns(const std::vector<ui::driver::Column> &newcolumns)
{
    // A form can hand in its columns at every paint; the backend hears nothing while they stay the
    // same.
    if (SameColumns(columns, newcolumns))
        return;
    columns = newcolumns;
    // Both the member and the backend have the new columns before a column is chosen, because
    // Among measures against the member.
    ui::driver::SetColumns(Native(), columns);
    // A new board's chosen column is its first.
    const int kept = Among(chosen < 0 ? 0 : chosen);
    if (kept != chosen) {
        chosen = kept;
        ui::driver::SetChosenColumn(Native(), chosen);
    }
}

void TColumnPicker::Choose(int column)
{
    const int kept = Among(column);
    if (kept == chosen)
        return;
    // Set before the repaint, which runs the form's paint at once and must find the new column.
    chosen = kept;
    ui::driver::SetChosenColumn(Native(), chosen);
    // The focus rectangle moves with it.
    if (Focused())
        Owner()->Repaint();
}

// With seven columns last is 6, so -3 gives 0, 4 stays 4 and 9 gives 6. With none last is -1, and
// either a negative or a larger column ends at -1.
int TColumnPicker::Among(int column) const
{
    const int last = static_cast<int>(columns.size()) - 1;
    return column < 0 ? (last < 0 ? -1 : 0) : column > last ? last : column;
}

void TColumnPicker::Pick()
{
    if (chosen >= 0)
        ui::DispatchHeld(OnPick, Owner()->Life(), static_cast<TObject *>(this), chosen);
}

void TColumnPicker::Announce(const std::string &text) { ui::driver::Announce(Native(), text); }
