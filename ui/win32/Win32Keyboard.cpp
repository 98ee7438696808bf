// The keyboard on Win32: every message of the program's loops passes the dialog manager of the
// form it belongs to, which gives Tab and Shift+Tab in the controls' z-order (the tab order), Space
// and Enter on the focused control, and the arrow keys between the radio buttons.
//
// Gives: Tab, Shift+Tab, Space, Enter, the arrows in the radio group, the radio buttons' tab stop on
// the checked one. Not given: accelerator keys.
#include "Peers.h"

namespace win32 {

void UpdateRadioTabStops(TForm &form)
{
    for (const auto &entry : form.GetPeer()->controls) {
        if (entry.second->GetPeer()->kind != ControlKind::radio || entry.second->TabOrder() < 0)
            continue;
        LONG_PTR style = GetWindowLongPtrW(entry.first, GWL_STYLE);
        if (SendMessageW(entry.first, BM_GETCHECK, 0, 0) == BST_CHECKED)
            style |= WS_TABSTOP;
        else
            style &= ~static_cast<LONG_PTR>(WS_TABSTOP);
        SetWindowLongPtrW(entry.first, GWL_STYLE, style);
    }
}

void DispatchLoopMessage(MSG &message)
{
    HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (FormOf(root) != nullptr && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}
