// The controls on Win32: STATIC, EDIT and BUTTON children of the form's window at their designed
// place and size, in the form's font, each under a window procedure of the backend's that reports
// the presses and releases made on it.
//
// Gives: captions and texts (UTF-8), read-only edit boxes (ES_READONLY), push buttons, check boxes
// and radio buttons that change their own state when clicked (each radio button a group of its
// own: the layer keeps the group), a press on any control reported as the control's (a label takes
// the mouse until its button comes up, as the other controls do themselves), the tab stop, focus
// as Tab gives it (an edit box's whole text selected; on a hidden form, once it is shown), painting
// at once. Not given: the labels' accelerator keys (SS_NOPREFIX: an & shows as it is).
#include "Win32Driver.h"

#include <windowsx.h>

#include <stdexcept>

namespace {

bool ButtonOf(UINT message, TMouseButton &button, bool &down)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        button = TMouseButton::mbLeft;
        down = true;
        return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        button = TMouseButton::mbRight;
        down = true;
        return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        button = TMouseButton::mbMiddle;
        down = true;
        return true;
    case WM_LBUTTONUP:
        button = TMouseButton::mbLeft;
        down = false;
        return true;
    case WM_RBUTTONUP:
        button = TMouseButton::mbRight;
        down = false;
        return true;
    case WM_MBUTTONUP:
        button = TMouseButton::mbMiddle;
        down = false;
        return true;
    default:
        return false;
    }
}

// Every control's window procedure: the presses and releases reported, then the control class's
// own handling. Nothing of the control is touched after a call that may have run a handler.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    ui::driver::Control *control = win32::ControlOf(hwnd);
    if (control == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    const WNDPROC proc = control->proc;
    if (message == WM_GETOBJECT) {
        if (const LRESULT answer = win32::AnswerGetObject(*control, wparam, lparam))
            return answer;
        return CallWindowProcW(proc, hwnd, message, wparam, lparam);
    }
    TMouseButton button = TMouseButton::mbLeft;
    bool down = false;
    if (!ButtonOf(message, button, down))
        return CallWindowProcW(proc, hwnd, message, wparam, lparam);
    const ui::Handle handle = control->handle;
    const bool label = control->kind == ui::driver::ControlKind::label;
    // The release's place on the form's client area; GET_X_LPARAM keeps the sign.
    POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    MapWindowPoints(hwnd, GetParent(hwnd), &at, 1);
    if (down && label)
        SetCapture(hwnd);
    if (!down && label && GetCapture() == hwnd &&
        (wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0)
        ReleaseCapture();
    const LRESULT result = CallWindowProcW(proc, hwnd, message, wparam, lparam);
    if (down)
        ui::events::Pressed(handle, button);
    else
        ui::events::Released(handle, button, 0, static_cast<int>(at.x), static_cast<int>(at.y));
    return result;
}

} // namespace

namespace win32 {

ui::driver::Control *ControlOf(HWND hwnd)
{
    if (hwnd == nullptr ||
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != ControlProc)
        return nullptr;
    return reinterpret_cast<ui::driver::Control *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}

namespace ui::driver {

Control *MakeControl(Window *window, const ControlSpec &spec)
{
    if (window == nullptr)
        throw std::runtime_error("Cannot create " + spec.name + " on no window");
    const wchar_t *windowclass = L"BUTTON";
    DWORD style = 0;
    DWORD exstyle = 0;
    switch (spec.kind) {
    case ControlKind::label:
        windowclass = L"STATIC";
        style = SS_LEFT | SS_NOTIFY | SS_NOPREFIX;
        break;
    case ControlKind::edit:
        windowclass = L"EDIT";
        style = ES_LEFT | ES_AUTOHSCROLL | (spec.readonly ? ES_READONLY : 0);
        exstyle = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::button:
        style = BS_PUSHBUTTON;
        break;
    case ControlKind::checkbox:
        style = BS_AUTOCHECKBOX;
        break;
    case ControlKind::radio:
        style = BS_AUTORADIOBUTTON;
        break;
    case ControlKind::columns:
        windowclass = win32::ColumnsClass();
        // Painted after what lies beneath it (nothing), and skipped by the pointer's search.
        exstyle = WS_EX_TRANSPARENT;
        break;
    }
    auto *control = new Control;
    control->handle = spec.handle;
    control->kind = spec.kind;
    control->window = window;
    // Ids from 100 on: the dialog manager's IDOK and IDCANCEL stay free for Enter and Escape.
    static UINT_PTR lastid = 100;
    HWND hwnd = CreateWindowExW(exstyle, windowclass, win32::Wide(spec.text).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_GROUP | style, spec.bounds.Left,
                                spec.bounds.Top, spec.bounds.Right - spec.bounds.Left,
                                spec.bounds.Bottom - spec.bounds.Top, window->hwnd,
                                reinterpret_cast<HMENU>(++lastid), win32::Instance(), nullptr);
    if (hwnd == nullptr) {
        delete control;
        throw std::runtime_error("Cannot create the window of " + spec.name);
    }
    control->hwnd = hwnd;
    // A columns control covers no pixel: the form's paint is not clipped by it (WS_CLIPCHILDREN)
    // and the pointer finds the form beneath.
    if (spec.kind == ControlKind::columns)
        SetWindowRgn(hwnd, CreateRectRgn(0, 0, 0, 0), FALSE);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    control->proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window->font), FALSE);
    if (spec.checked)
        SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
    return control;
}

void DestroyControl(Control *control)
{
    if (control == nullptr)
        return;
    // The control class's own procedure from now on: no message reaches the layer, and assistive
    // clients that hold the control's objects get an error.
    win32::DisconnectAccessible(*control);
    SetWindowLongPtrW(control->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(control->proc));
    SetWindowLongPtrW(control->hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(control->hwnd);
    delete control;
}

std::string ControlText(const Control *control)
{
    return control != nullptr ? win32::WindowText(control->hwnd) : std::string();
}

void SetControlText(Control *control, const std::string &text)
{
    if (control == nullptr)
        return;
    const std::wstring wide = win32::Wide(text);
    const bool changed = win32::Wide(win32::WindowText(control->hwnd)) != wide;
    SetWindowTextW(control->hwnd, wide.c_str());
    // Wine's edit control tells assistive technology nothing of a new text: a client watching the
    // box (the status) hears of each change once, and of nothing while the text stays.
    if (changed && control->kind == ControlKind::edit)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, control->hwnd, OBJID_CLIENT, CHILDID_SELF);
}

bool Checked(const Control *control)
{
    return control != nullptr && SendMessageW(control->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(Control *control, bool checked)
{
    if (control == nullptr)
        return;
    SendMessageW(control->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SetTabStop(Control *control, bool stop)
{
    if (control == nullptr)
        return;
    LONG_PTR style = GetWindowLongPtrW(control->hwnd, GWL_STYLE);
    if (stop)
        style |= WS_TABSTOP;
    else
        style &= ~static_cast<LONG_PTR>(WS_TABSTOP);
    SetWindowLongPtrW(control->hwnd, GWL_STYLE, style);
}

bool Focused(const Control *control)
{
    if (control == nullptr)
        return false;
    // Inside its WM_KILLFOCUS a columns control has lost the focus already, whatever GetFocus says.
    if (control->kind == ControlKind::columns)
        return control->hasfocus;
    return GetFocus() == control->hwnd;
}

void SetFocus(Control *control)
{
    if (control == nullptr)
        return;
    // Windows gives no focus in a hidden window (it would activate it): the form's show gives it.
    if (!IsWindowVisible(control->window->hwnd)) {
        control->window->pendingfocus = control->hwnd;
        return;
    }
    control->window->pendingfocus = nullptr;
    ::SetFocus(control->hwnd);
    // As the dialog manager's Tab does: the first key typed replaces the whole text.
    if (control->kind == ControlKind::edit && GetFocus() == control->hwnd)
        SendMessageW(control->hwnd, EM_SETSEL, 0, -1);
}

TRect ControlBounds(const Control *control)
{
    if (control == nullptr)
        return TRect{};
    RECT r;
    GetWindowRect(control->hwnd, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control->hwnd), reinterpret_cast<POINT *>(&r), 2);
    return TRect{r.left, r.top, r.right, r.bottom};
}

void SetAccessibleName(Control *control, const std::string &name, Control *)
{
    // The label is not needed: the control's own object answers with the name.
    if (control == nullptr)
        return;
    control->accessiblename = win32::Wide(name);
    control->named = true;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control->hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void RepaintControl(Control *control)
{
    if (control == nullptr)
        return;
    RedrawWindow(control->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}
