// The form's window procedure on Win32: the window's messages translated into the form's events
// (ui::FormEvents), the controls' notifications into their clicks, and the window's own upkeep.
//
// Gives: OnPaint (with the canvas on the paint's device context), OnResize, OnClick, OnMouseUp
// (left, right and middle buttons, also released outside the window after a press on it, through
// the mouse capture; coordinates negative left of or above the client area), the controls' OnClick
// (WM_COMMAND; Enter on a focused push button clicks it), labels, check box and radio buttons on the
// form's colour, the focus given back when the form is activated, the smallest size SetClientSize
// asks for, the main form's close ending the message loop.
#include "Peers.h"

#include <windowsx.h>

namespace {

HWND mainwindow = nullptr;

TShiftState ShiftOf(WPARAM keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    return shift;
}

bool AnyButtonDown(WPARAM keys) { return (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }

void Paint(TForm &form, HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    win32::PaintOn(form, dc);
    EndPaint(hwnd, &paint);
}

void MouseDown(TForm &form, HWND hwnd, TMouseButton button)
{
    // The capture keeps the pointer's messages coming here until the last button is up.
    SetCapture(hwnd);
    form.GetPeer()->events.MouseDown(button);
}

void MouseUp(TForm &form, HWND hwnd, TMouseButton button, WPARAM keys, LPARAM position)
{
    TForm::Peer *peer = form.GetPeer();
    // The capture ends with the last button up. Its loss, told at once, is not the loss of the
    // press that this release completes.
    if (!AnyButtonDown(keys) && GetCapture() == hwnd) {
        peer->releasingcapture = true;
        ReleaseCapture();
        peer->releasingcapture = false;
    }
    // GET_X_LPARAM keeps the sign left of the window and above it.
    peer->events.MouseUp(button, ShiftOf(keys), GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

void ControlCommand(TForm &form, WPARAM wparam, LPARAM lparam)
{
    TForm::Peer *peer = form.GetPeer();
    HWND child = reinterpret_cast<HWND>(lparam);
    if (child == nullptr) {
        // Enter through the dialog manager, with the focus on a control that is not a default push
        // button: on a push button it clicks that button, as Space does.
        if (LOWORD(wparam) != IDOK)
            return;
        const auto focused = peer->controls.find(GetFocus());
        if (focused != peer->controls.end() &&
            focused->second->GetPeer()->kind == ControlKind::button)
            SendMessageW(focused->first, BM_CLICK, 0, 0);
        return;
    }
    if (HIWORD(wparam) != BN_CLICKED || !peer->events.IsLoaded())
        return;
    const auto found = peer->controls.find(child);
    if (found == peer->controls.end())
        return;
    TControl *control = found->second;
    if (control->GetPeer()->kind == ControlKind::radio) {
        // An unchecked radio button that takes the focus tells its parent it was clicked: it was
        // not.
        if (SendMessageW(child, BM_GETCHECK, 0, 0) != BST_CHECKED)
            return;
        win32::UpdateRadioTabStops(form);
    }
    peer->events.ControlClicked(*control);
}

} // namespace

namespace win32 {

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr || form->GetPeer() == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    TForm::Peer *peer = form->GetPeer();
    switch (message) {
    case WM_PAINT:
        Paint(*form, hwnd);
        return 0;
    case WM_SIZE:
        // Also sent while CreateWindowEx runs, before any control exists: the form's events wait
        // for it to be loaded.
        peer->events.Resized();
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbLeft);
        return 0;
    case WM_RBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbRight);
        return 0;
    case WM_MBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbMiddle);
        return 0;
    case WM_LBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbLeft, wparam, lparam);
        return 0;
    case WM_RBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbRight, wparam, lparam);
        return 0;
    case WM_MBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbMiddle, wparam, lparam);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd && !peer->releasingcapture)
            peer->events.CaptureLost();
        return 0;
    case WM_COMMAND:
        ControlCommand(*form, wparam, lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        const auto found = peer->controls.find(reinterpret_cast<HWND>(lparam));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // A read-only edit box asks as a static does; it keeps the edit boxes' white.
        if (found != peer->controls.end() && found->second->GetPeer()->kind == ControlKind::edit) {
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        SetBkColor(dc, static_cast<COLORREF>(form->Color()));
        return reinterpret_cast<LRESULT>(peer->background);
    }
    case WM_ACTIVATE:
        // The focus goes back to the control that had it when the form was left (a box, another
        // window), as a dialog's does.
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && peer->controls.count(focus) != 0)
                peer->lastfocus = focus;
            return 0;
        }
        if (peer->lastfocus != nullptr && IsWindow(peer->lastfocus))
            SetFocus(peer->lastfocus);
        return 0;
    case WM_SETFOCUS:
        if (peer->lastfocus != nullptr && IsWindow(peer->lastfocus))
            SetFocus(peer->lastfocus);
        return 0;
    case WM_GETMINMAXINFO:
        // The client area the program asks for, however small; a user's drag keeps the system's
        // smallest window.
        if (peer->exactsize) {
            DefWindowProcW(hwnd, message, wparam, lparam);
            auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
            limits->ptMinTrackSize = POINT{1, 1};
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The main form minimized goes to the application's button on the task bar, which brings
        // it back (an owned window would shrink to a title on the desktop).
        if ((wparam & 0xFFF0) == SC_MINIMIZE && hwnd == mainwindow &&
            IsWindowVisible(win32::ApplicationWindow())) {
            ShowWindow(win32::ApplicationWindow(), SW_MINIMIZE);
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing hides the form; the main form's close ends the message loop.
        ShowWindow(hwnd, SW_HIDE);
        if (hwnd == mainwindow)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

void PaintOn(TForm &form, HDC dc)
{
    // The canvas draws with one black pixel, solid.
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    TCanvas::Device device{dc};
    form.GetPeer()->events.Paint(device);
    SelectObject(dc, pen);
}

void SetMainWindow(HWND hwnd) { mainwindow = hwnd; }

HWND MainWindow() { return mainwindow; }

}
