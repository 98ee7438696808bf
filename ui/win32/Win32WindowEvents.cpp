// The form's window procedure on Win32: the window's messages translated into the layer's events,
// and the window's own upkeep.
//
// Gives: paint (events::Paint on the paint's device context), resize, presses on the form's free
// area (the window takes the mouse until the last button is up, so that a release outside the
// window comes too, with coordinates negative left of or above the client area), releases, the
// loss of the mouse, the controls' clicks (BN_CLICKED), the close asked for (WM_CLOSE), labels,
// check box and radio buttons on the form's colour with read-only edit boxes kept white, the
// smallest size SetClientSize asks for, the main form minimized to the application's button, the
// idle moments of the loops of the boxes it owns. Of the focus only what Windows leaves to the
// window: activated again (Alt+Tab, the task bar, a box gone), it gives the focus to the top-level
// window itself, so the control that had it when the window was left has it back, as a dialog's
// does.
#include "Win32Driver.h"

#include <windowsx.h>

namespace {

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

void Pressed(ui::driver::Window &window, TMouseButton button)
{
    // The capture keeps the pointer's messages coming here until the last button is up.
    SetCapture(window.hwnd);
    ui::events::Pressed(window.handle, button);
}

void Released(ui::driver::Window &window, TMouseButton button, WPARAM keys, LPARAM position)
{
    // The capture ends with the last button up. Its loss, told at once, is not the loss of the
    // press that this release completes.
    if (!AnyButtonDown(keys) && GetCapture() == window.hwnd) {
        window.releasingcapture = true;
        ReleaseCapture();
        window.releasingcapture = false;
    }
    // GET_X_LPARAM keeps the sign left of the window and above it.
    ui::events::Released(window.handle, button, ShiftOf(keys), GET_X_LPARAM(position),
                         GET_Y_LPARAM(position));
}

void Command(WPARAM wparam, LPARAM lparam)
{
    // The dialog manager's IDOK and IDCANCEL (Enter and Escape) come without a control: Enter is
    // reported where it is the layer's before the dialog manager sees it (Win32Keyboard.cpp).
    if (lparam == 0 || HIWORD(wparam) != BN_CLICKED)
        return;
    if (const ui::driver::Control *control = win32::ControlOf(reinterpret_cast<HWND>(lparam)))
        ui::events::Clicked(control->handle);
}

LRESULT ControlColour(const ui::driver::Window &window, WPARAM wparam, LPARAM lparam)
{
    HDC dc = reinterpret_cast<HDC>(wparam);
    const ui::driver::Control *control = win32::ControlOf(reinterpret_cast<HWND>(lparam));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A read-only edit box asks as a static does; it keeps the edit boxes' white.
    if (control != nullptr && control->kind == ui::driver::ControlKind::edit) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkColor(dc, static_cast<COLORREF>(window.color));
    return reinterpret_cast<LRESULT>(window.background);
}

} // namespace

namespace win32 {

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *window = reinterpret_cast<ui::driver::Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    // After an event the window may have gone: each case returns at once.
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintOn(*window, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SIZE:
        // Also sent while CreateWindowEx runs, before the layer knows the form: it drops it.
        ui::events::Resized(window->handle);
        return 0;
    case WM_LBUTTONDOWN:
        Pressed(*window, TMouseButton::mbLeft);
        return 0;
    case WM_RBUTTONDOWN:
        Pressed(*window, TMouseButton::mbRight);
        return 0;
    case WM_MBUTTONDOWN:
        Pressed(*window, TMouseButton::mbMiddle);
        return 0;
    case WM_LBUTTONUP:
        Released(*window, TMouseButton::mbLeft, wparam, lparam);
        return 0;
    case WM_RBUTTONUP:
        Released(*window, TMouseButton::mbRight, wparam, lparam);
        return 0;
    case WM_MBUTTONUP:
        Released(*window, TMouseButton::mbMiddle, wparam, lparam);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd && !window->releasingcapture)
            ui::events::CaptureLost(window->handle);
        return 0;
    case WM_COMMAND:
        Command(wparam, lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColour(*window, wparam, lparam);
    case WM_ACTIVATE: {
        // Windows' own part of the focus, which it leaves to the window.
        if (LOWORD(wparam) == WA_INACTIVE) {
            const ui::driver::Control *focused = ControlOf(GetFocus());
            window->focusatleave =
                focused != nullptr && focused->window == window ? focused->hwnd : nullptr;
            return 0;
        }
        const ui::driver::Control *left = ControlOf(window->focusatleave);
        window->focusatleave = nullptr;
        const bool minimized = HIWORD(wparam) != 0;
        if (left != nullptr && left->window == window && !minimized && IsWindowEnabled(hwnd)) {
            SetFocus(left->hwnd);
            return 0;
        }
        break;
    }
    case WM_GETMINMAXINFO:
        // The client area the program asks for, however small; a user's drag keeps the system's
        // smallest window.
        if (window->exactsize) {
            DefWindowProcW(hwnd, message, wparam, lparam);
            reinterpret_cast<MINMAXINFO *>(lparam)->ptMinTrackSize = POINT{1, 1};
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The main form minimized goes to the application's button on the task bar, which brings
        // it back (an owned window would shrink to a title on the desktop).
        if ((wparam & 0xFFF0) == SC_MINIMIZE && window == MainWindow() &&
            IsWindowVisible(ApplicationWindow())) {
            ShowWindow(ApplicationWindow(), SW_MINIMIZE);
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The close button, Alt+F4, the task bar: the layer decides.
        ui::events::CloseAsked(window->handle);
        return 0;
    case WM_ENTERIDLE:
        BoxLoopIdle();
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT answer = AnswerGetObject(*window, wparam, lparam))
            return answer;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

}
