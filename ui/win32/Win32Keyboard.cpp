// The keyboard on Win32: the keys the layer gives a meaning to on the focused control's kind
// (events::Reported) are reported and go no further; every other message of the program's loops
// passes the dialog manager of the form it belongs to, which gives Tab and Shift+Tab in the
// controls' z-order (the tab order), Space on a button, a check box or a radio button (BN_CLICKED),
// and the edit boxes' own keys.
//
// Gives: Enter on a push button and the arrows on a radio button, reported; on the columns control
// Left, Right, Home, End, Enter, Space and the digits (main keyboard and keypad), reported; Tab,
// Shift+Tab, Space elsewhere, the edit boxes' keys. Not given: accelerator keys.
#include "Win32Driver.h"

namespace {

bool KeyOf(WPARAM vk, ui::events::Key &key)
{
    switch (vk) {
    case VK_RETURN:
        key = ui::events::Key::enter;
        return true;
    case VK_UP:
        key = ui::events::Key::up;
        return true;
    case VK_DOWN:
        key = ui::events::Key::down;
        return true;
    case VK_LEFT:
        key = ui::events::Key::left;
        return true;
    case VK_RIGHT:
        key = ui::events::Key::right;
        return true;
    case VK_HOME:
        key = ui::events::Key::home;
        return true;
    case VK_END:
        key = ui::events::Key::end;
        return true;
    case VK_SPACE:
        key = ui::events::Key::space;
        return true;
    default:
        break;
    }
    // The main keyboard's digits and the keypad's alike.
    int digit = 0;
    if (vk >= '1' && vk <= '9')
        digit = static_cast<int>(vk - '1');
    else if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD9)
        digit = static_cast<int>(vk - VK_NUMPAD1);
    else
        return false;
    key = static_cast<ui::events::Key>(static_cast<int>(ui::events::Key::digit1) + digit);
    return true;
}

} // namespace

namespace win32 {

void DispatchLoopMessage(MSG &message)
{
    ui::events::Key key = ui::events::Key::enter;
    if (message.message == WM_KEYDOWN && KeyOf(message.wParam, key)) {
        const ui::driver::Control *control = ControlOf(message.hwnd);
        if (control != nullptr && ui::events::Reported(control->kind, key)) {
            ui::events::KeyPressed(control->handle, key);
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
