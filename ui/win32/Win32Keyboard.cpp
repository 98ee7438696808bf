// The keyboard on Win32: every message of the program's loops passes the dialog manager of the
// form it belongs to, which gives Tab and Shift+Tab in the controls' z-order (the tab order), and
// Space and Enter on the focused control; the arrow keys on a focused radio button are the layer's,
// and the dialog manager never sees them.
//
// Gives: Tab, Shift+Tab, Space (BN_CLICKED), Enter (IDOK, Win32WindowEvents.cpp), the arrows on a
// radio button. Not given: accelerator keys.
#include "Win32Driver.h"

namespace {

bool ArrowOf(WPARAM key, ui::events::Key &arrow)
{
    switch (key) {
    case VK_UP:
        arrow = ui::events::Key::up;
        return true;
    case VK_DOWN:
        arrow = ui::events::Key::down;
        return true;
    case VK_LEFT:
        arrow = ui::events::Key::left;
        return true;
    case VK_RIGHT:
        arrow = ui::events::Key::right;
        return true;
    default:
        return false;
    }
}

} // namespace

namespace win32 {

void DispatchLoopMessage(MSG &message)
{
    ui::events::Key arrow = ui::events::Key::up;
    if (message.message == WM_KEYDOWN && ArrowOf(message.wParam, arrow)) {
        const ui::driver::Control *control = ControlOf(message.hwnd);
        if (control != nullptr && control->kind == ui::driver::ControlKind::radio) {
            ui::events::KeyPressed(control->handle, arrow);
            return;
        }
    }
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (WindowOf(root) != nullptr && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}
