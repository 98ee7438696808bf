// The controls on the web: real elements of the page, children of the form's element at their
// designed place and size, in the form's font: a div for a label, text inputs (one read-only),
// buttons, and a check box and radio buttons each in a label with its caption.
//
// Gives: captions and texts (UTF-8), read-only edit boxes, check state, one group of radio buttons
// per form (the browser's: Tab stops at the checked one, arrows move the check), OnClick from the
// mouse and the keyboard (Space, and Enter on a button), tab order from the resource, focus. Labels
// take the presses made on them, so that these do not reach the form beneath.
#include "Peers.h"

#include "Dispatch.h"
#include "FormResource.h"

namespace {

std::string CaptionOf(const TResourceObject &object) { return object.Text("Caption", object.name); }

void Make(TControl::Peer &peer, TControl *control, TForm *owner, const TResourceObject &object,
          const char *kind, const std::string &text, bool flag)
{
    const int left = object.Number("Left", 0);
    const int top = object.Number("Top", 0);
    const int width = object.Number("Width", 0);
    const int height = object.Number("Height", 0);
    peer.bounds = TRect{left, top, left + width, top + height};
    peer.form = owner->GetPeer()->handle;
    peer.handle = web::tamlo_make_control(owner->GetPeer()->handle, kind, object.name.c_str(),
                                          text.c_str(), left, top, width, height,
                                          object.Number("TabOrder", -1), flag ? 1 : 0);
    web::Register(peer.handle, control);
}

int Handle(const TControl *control) { return control->GetPeer()->handle; }

} // namespace

TControl::~TControl() = default;

void TControl::PeerDeleter::operator()(Peer *p) const { delete p; }

TRect TControl::BoundsRect() const { return peer->bounds; }

bool TControl::Focused() const { return web::tamlo_focused(peer->handle) != 0; }

void TControl::SetFocus() { web::tamlo_set_focus(peer->handle); }

// The browser draws a changed element at its next frame: wait for that frame.
void TControl::Repaint() { web::PresentFrame(); }

TLabel::TLabel(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Make(*peer, this, owner, object, "label", CaptionOf(object), false);
}

std::string TLabel::Caption() const { return web::Taken(web::tamlo_text(Handle(this))); }

TEdit::TEdit(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Make(*peer, this, owner, object, "edit", object.Text("Text", object.name),
         object.Flag("ReadOnly", false));
}

std::string TEdit::Text() const { return web::Taken(web::tamlo_text(Handle(this))); }

void TEdit::SetText(const std::string &text) { web::tamlo_set_text(Handle(this), text.c_str()); }

bool TEdit::ReadOnly() const { return web::tamlo_read_only(Handle(this)) != 0; }

TButton::TButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Make(*peer, this, owner, object, "button", CaptionOf(object), false);
}

std::string TButton::Caption() const { return web::Taken(web::tamlo_text(Handle(this))); }

void TButton::Click()
{
    if (OnClick)
        ui::Dispatch([this] { OnClick(this); });
}

TCheckBox::TCheckBox(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Make(*peer, this, owner, object, "checkbox", CaptionOf(object), object.Flag("Checked", false));
}

std::string TCheckBox::Caption() const { return web::Taken(web::tamlo_text(Handle(this))); }

bool TCheckBox::Checked() const { return web::tamlo_checked(Handle(this)) != 0; }

void TCheckBox::SetChecked(bool checked) { web::tamlo_set_checked(Handle(this), checked ? 1 : 0); }

TRadioButton::TRadioButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Make(*peer, this, owner, object, "radio", CaptionOf(object), object.Flag("Checked", false));
}

std::string TRadioButton::Caption() const { return web::Taken(web::tamlo_text(Handle(this))); }

bool TRadioButton::Checked() const { return web::tamlo_checked(Handle(this)) != 0; }

void TRadioButton::SetChecked(bool checked)
{
    web::tamlo_set_checked(Handle(this), checked ? 1 : 0);
}

void TRadioButton::Click()
{
    SetChecked(true);
    if (OnClick)
        ui::Dispatch([this] { OnClick(this); });
}
