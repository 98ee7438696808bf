// The bare Win32 window the game's start-up is measured against: a plain window of its own class
// with the same controls at the same places, the same colour, font, caption and timer, and nothing
// else (no engine, no form layer). Shows itself, reports its first paint, and ends.
#include "startup_probe.h"

namespace {

// Paints labels and buttons in the form's yellow and turns the form's destruction into the end of
// the message loop in main; everything else, the timer's ticks included, gets default handling.
LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Made once, on the first message, and kept for the life of the process: the system does not
    // free a brush returned for a colour message, so making one per request would pile up GDI
    // objects.
    static HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    // A read-only edit asks through WM_CTLCOLORSTATIC too, so the "message" box turns yellow while
    // the editable boxes keep their default colour.
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 0));
        return reinterpret_cast<LRESULT>(yellow);
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 0));
    wc.lpszClassName = L"BareForm";
    RegisterClassExW(&wc);
    // Created without WS_VISIBLE, so nothing is painted until ShowWindow below. The size here
    // includes frame and caption.
    HWND form = CreateWindowExW(0, wc.lpszClassName, L"Kelmar 2001 - TAMLO Verdisk",
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 89, 159, 681, 389, nullptr,
                                nullptr, instance, nullptr);
    // A negative height asks for 11 pixel characters, not an 11 pixel line cell.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"MS Sans Serif");
    struct Control {
        const wchar_t *cls, *text;
        DWORD style, exstyle;
        int x, y, w, h;
    };
    // The order is also the tab order, and WS_GROUP on "2 human players" and on the next edit box
    // bounds the three radio buttons as one group.
    const Control controls[] = {
        {L"STATIC", L"Width", SS_NOTIFY, 0, 10, 12, 28, 13},
        {L"STATIC", L"Height", SS_NOTIFY, 0, 163, 12, 31, 13},
        {L"STATIC", L"Level", SS_NOTIFY, 0, 10, 37, 26, 13},
        {L"STATIC", L"Delay", SS_NOTIFY, 0, 508, 37, 27, 13},
        {L"EDIT", L"7", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 56, 8, 97, 21},
        {L"EDIT", L"5", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 208, 8, 89, 21},
        {L"BUTTON", L"Start Game", BS_PUSHBUTTON | WS_TABSTOP, 0, 304, 8, 97, 25},
        {L"EDIT", L"message", ES_READONLY | WS_TABSTOP, WS_EX_CLIENTEDGE, 408, 8, 89, 21},
        {L"BUTTON", L"Computer first", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 512, 8, 89, 25},
        {L"BUTTON", L"About", BS_PUSHBUTTON | WS_TABSTOP, 0, 608, 8, 57, 25},
        {L"BUTTON", L"2 human players", BS_AUTORADIOBUTTON | WS_GROUP, 0, 273, 37, 104, 17},
        {L"BUTTON", L"2 computer players", BS_AUTORADIOBUTTON, 0, 378, 36, 121, 17},
        {L"BUTTON", L"Human vs Comp.", BS_AUTORADIOBUTTON | WS_TABSTOP, 0, 145, 37, 101, 17},
        {L"EDIT", L"5", ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, 56, 34, 81, 21},
        {L"EDIT", L"500", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, 558, 34, 81, 21},
    };
    for (const Control &c : controls) {
        HWND child = CreateWindowExW(c.exstyle, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x,
                                     c.y, c.w, c.h, form, nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Only "Human vs Comp." stands at x 145, so moving it means changing this test as well.
        if (c.style & BS_AUTORADIOBUTTON && c.x == 145)
            SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
    }
    SetTimer(form, 1, 200, nullptr);
    // Attached while the form is still hidden, so its first paint cannot come before the probe.
    startupprobe::Attach(form);
    ShowWindow(form, SW_SHOW);
    MSG message;
    // Stops on WM_QUIT (0) and on an error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
