// The columns control on Win32: a child window of its own class that paints nothing and that the
// mouse goes through (an empty window region, so the form's paint is not clipped by it and the
// pointer finds the form beneath; HTTRANSPARENT besides), but that takes the keyboard focus as the
// other controls do (WS_TABSTOP in the dialog manager's order). Its keys are reported by the loop
// (Win32Keyboard.cpp); the focus's coming and going is reported here, and assistive technology is
// told of its columns, its chosen column and its news by WinEvents, the objects themselves being in
// Win32Accessible.cpp.
//
// Gives: FocusChanged, SetColumns (a WinEvent for each column that came, went or changed),
// SetChosenColumn (the column's focus event while the control has the focus), Announce (a live
// region's change on the announcer object's child of the announcement's number), an assistive client's press reported from the loop,
// DrawFocusRect (the system's dotted focus rectangle).
#include "Win32Driver.h"

namespace {

// EVENT_OBJECT_LIVEREGIONCHANGED, missing from older MinGW headers.
constexpr DWORD LiveRegionChanged = 0x8019;

bool SameBounds(const TRect &a, const TRect &b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// The chosen column as the focused object while the control has the focus.
void NotifyChosen(const ui::driver::Control &control)
{
    if (control.hasfocus && control.chosen >= 0)
        NotifyWinEvent(EVENT_OBJECT_FOCUS, control.hwnd, OBJID_CLIENT, control.chosen + 1);
}

// The class's own procedure, under the backend's ControlProc (which answers WM_GETOBJECT).
LRESULT CALLBACK ColumnsProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    ui::driver::Control *control = win32::ControlOf(hwnd);
    switch (message) {
    case WM_NCHITTEST:
        // The pointer's messages go to the form beneath.
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        // The arrows and the characters are the control's, not the dialog manager's (which keeps
        // Tab); Enter is reported before the dialog manager sees it.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // The form draws the board: nothing to paint here.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (control == nullptr)
            break;
        control->hasfocus = message == WM_SETFOCUS;
        NotifyChosen(*control);
        const ui::Handle handle = control->handle;
        ui::events::FocusChanged(handle);
        return 0;
    }
    case win32::ColumnPressMessage:
        if (control != nullptr)
            ui::events::ColumnActivated(control->handle, static_cast<int>(wparam));
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace

namespace win32 {

const wchar_t *ColumnsClass()
{
    static const wchar_t *const name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ColumnsProc;
        wc.hInstance = Instance();
        wc.lpszClassName = L"TamloColumns";
        RegisterClassExW(&wc);
        return L"TamloColumns";
    }();
    return name;
}

}

namespace ui::driver {

void SetColumns(Control *control, const std::vector<Column> &columns)
{
    if (control == nullptr || control->kind != ControlKind::columns)
        return;
    const std::vector<Column> before = std::move(control->columns);
    control->columns = columns;
    HWND hwnd = control->hwnd;
    // Assistive technology hears of each column that changed, came or went, and of nothing else.
    const size_t kept = before.size() < columns.size() ? before.size() : columns.size();
    for (size_t i = 0; i < kept; ++i) {
        const LONG child = static_cast<LONG>(i) + 1;
        if (before[i].name != columns[i].name)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, child);
        if (!SameBounds(before[i].bounds, columns[i].bounds))
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CLIENT, child);
    }
    for (size_t i = kept; i < columns.size(); ++i)
        NotifyWinEvent(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, static_cast<LONG>(i) + 1);
    for (size_t i = before.size(); i > kept; --i)
        NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, OBJID_CLIENT, static_cast<LONG>(i));
}

void SetChosenColumn(Control *control, int column)
{
    if (control == nullptr || control->kind != ControlKind::columns)
        return;
    control->chosen = column;
    NotifyChosen(*control);
}

void Announce(Control *control, const std::string &text)
{
    if (control == nullptr || control->kind != ControlKind::columns)
        return;
    // A polite live region: a screen reader says the region's new name after what it is reading,
    // once, and the focus stays where it is.
    if (control->announcements.size() == win32::KeptAnnouncements)
        control->announcements.erase(control->announcements.begin());
    control->announcements.push_back(win32::Wide(text));
    ++control->announced;
    NotifyWinEvent(LiveRegionChanged, control->hwnd, win32::AnnouncerObject, control->announced);
}

void DrawFocusRect(Surface &surface, const TRect &rect)
{
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::DrawFocusRect(surface.dc, &r);
}

}
