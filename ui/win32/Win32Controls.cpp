// The controls on Win32: STATIC, EDIT and BUTTON children of the form's window at their designed
// place and size, in the form's font.
//
// Gives: captions and texts (UTF-8), read-only edit boxes (ES_READONLY), push buttons, an auto
// check box, auto radio buttons (all of a form's one group), OnClick from the mouse and from the
// keyboard (Space, and Enter on a focused push button) through WM_COMMAND, tab order, focus,
// Repaint at once. Labels take the clicks made on them (SS_NOTIFY), so that these do not reach the
// form beneath. Not given: the labels' accelerator keys (SS_NOPREFIX: an & shows as it is).
#include "Peers.h"

#include "FormResource.h"

namespace {

// Makes the control's window on the form at the object's place, in the form's font.
void Place(TControl *control, TControl::Peer &peer, TForm *owner, const TResourceObject &object,
           ControlKind kind, const wchar_t *windowclass, DWORD style, DWORD exstyle,
           const std::string &text)
{
    TForm::Peer *form = owner->GetPeer();
    peer.kind = kind;
    peer.form = owner;
    // Ids from 100 on: the dialog manager's IDOK and IDCANCEL stay free for Enter and Escape.
    const auto id = static_cast<UINT_PTR>(100 + form->controls.size());
    HWND hwnd = CreateWindowExW(exstyle, windowclass, win32::Wide(text).c_str(),
                                WS_CHILD | WS_VISIBLE | style, object.Number("Left", 0),
                                object.Number("Top", 0), object.Number("Width", 0),
                                object.Number("Height", 0), form->hwnd,
                                reinterpret_cast<HMENU>(id), win32::Instance(), nullptr);
    if (hwnd == nullptr)
        throw std::runtime_error("Cannot create the window of " + object.name);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(form->font), FALSE);
    peer.hwnd = hwnd;
    form->controls[hwnd] = control;
}

} // namespace

TControl::~TControl() = default;

void TControl::PeerDeleter::operator()(Peer *p) const
{
    if (p->form != nullptr && p->form->GetPeer() != nullptr)
        p->form->GetPeer()->controls.erase(p->hwnd);
    if (IsWindow(p->hwnd))
        DestroyWindow(p->hwnd);
    delete p;
}

TRect TControl::BoundsRect() const
{
    RECT r;
    GetWindowRect(peer->hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(peer->hwnd), reinterpret_cast<POINT *>(&r), 2);
    return TRect{r.left, r.top, r.right, r.bottom};
}

bool TControl::Focused() const { return GetFocus() == peer->hwnd; }

void TControl::SetFocus()
{
    ::SetFocus(peer->hwnd);
    peer->form->GetPeer()->lastfocus = peer->hwnd;
}

void TControl::Repaint()
{
    RedrawWindow(peer->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

TLabel::TLabel(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Place(this, *peer, owner, object, ControlKind::label, L"STATIC", SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
          0, object.Text("Caption", object.name));
}

std::string TLabel::Caption() const { return win32::WindowText(GetPeer()->hwnd); }

TEdit::TEdit(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    const DWORD readonly = object.Flag("ReadOnly", false) ? ES_READONLY : 0;
    Place(this, *peer, owner, object, ControlKind::edit, L"EDIT", ES_LEFT | ES_AUTOHSCROLL | readonly,
          WS_EX_CLIENTEDGE, object.Text("Text", object.name));
}

std::string TEdit::Text() const { return win32::WindowText(GetPeer()->hwnd); }

void TEdit::SetText(const std::string &text)
{
    SetWindowTextW(GetPeer()->hwnd, win32::Wide(text).c_str());
}

bool TEdit::ReadOnly() const
{
    return (GetWindowLongPtrW(GetPeer()->hwnd, GWL_STYLE) & ES_READONLY) != 0;
}

TButton::TButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Place(this, *peer, owner, object, ControlKind::button, L"BUTTON", BS_PUSHBUTTON, 0,
          object.Text("Caption", object.name));
}

std::string TButton::Caption() const { return win32::WindowText(GetPeer()->hwnd); }

void TButton::Click() { SendMessageW(GetPeer()->hwnd, BM_CLICK, 0, 0); }

TCheckBox::TCheckBox(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Place(this, *peer, owner, object, ControlKind::checkbox, L"BUTTON", BS_AUTOCHECKBOX, 0,
          object.Text("Caption", object.name));
    SetChecked(object.Flag("Checked", false));
}

std::string TCheckBox::Caption() const { return win32::WindowText(GetPeer()->hwnd); }

bool TCheckBox::Checked() const
{
    return SendMessageW(GetPeer()->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked)
{
    SendMessageW(GetPeer()->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TRadioButton::TRadioButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    Place(this, *peer, owner, object, ControlKind::radio, L"BUTTON", BS_AUTORADIOBUTTON, 0,
          object.Text("Caption", object.name));
    if (object.Flag("Checked", false))
        SetChecked(true);
}

std::string TRadioButton::Caption() const { return win32::WindowText(GetPeer()->hwnd); }

bool TRadioButton::Checked() const
{
    return SendMessageW(GetPeer()->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TRadioButton::SetChecked(bool checked)
{
    // BM_SETCHECK leaves the group alone: checking one unchecks the form's other radio buttons.
    if (checked)
        for (const auto &entry : GetPeer()->form->GetPeer()->controls)
            if (entry.first != GetPeer()->hwnd && entry.second->GetPeer()->kind == ControlKind::radio)
                SendMessageW(entry.first, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(GetPeer()->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    win32::UpdateRadioTabStops(*GetPeer()->form);
}

void TRadioButton::Click() { SendMessageW(GetPeer()->hwnd, BM_CLICK, 0, 0); }
