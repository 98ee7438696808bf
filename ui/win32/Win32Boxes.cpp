// The boxes on Win32: MessageBoxW, whose modal loop keeps dispatching the thread's messages (the
// timers' among them) and tells the box's owner each time it runs dry (WM_ENTERIDLE), when the
// layer's idle work runs. A hook on the thread's window creation learns each box's dialog window,
// so that the layer can block it, raise it and end it.
//
// Gives: the box the layer's boxes are made of (OK and Cancel with OK the default, or OK alone; the
// stop icon or none), owned by the box it opens above (so that a window manager keeps it above
// that box, as it keeps every owned window above its owner), or else by its form, or by the form in
// use, or else by the application's window; the idle moments of its loop, heard by whichever of
// those owns it; its answer; blocking and raising it, and the front window being the box the layer
// last enabled or raised; ending its loop when its form goes; the box of last resort, of fixed
// texts with a caption made at the start, which allocates nothing of the program's own, its answer
// reported once its loop ends. Not given: other buttons or icons.
#include "Win32Driver.h"

#include "Dialogs.h"

#include <algorithm>
#include <vector>

namespace {

// The boxes whose dialog windows exist now.
std::vector<ui::driver::Box *> boxes;
// The box whose MessageBoxW is making its dialog window now, or null.
ui::driver::Box *opening = nullptr;
// The box the layer last enabled or raised, while it is open and enabled: the one that takes input.
ui::driver::Box *front = nullptr;
// The box of last resort: being made, and its dialog window while it is open.
bool lastresortopening = false;
HWND lastresort = nullptr;
// Its caption, made while there is memory; its fixed text.
wchar_t lastresortcaption[MAX_PATH] = L"";
const wchar_t lastresorttext[] = L"Out of memory.";

HHOOK hook = nullptr;

ui::driver::Box *BoxOf(HWND hwnd)
{
    for (ui::driver::Box *box : boxes)
        if (hwnd != nullptr && box->hwnd == hwnd)
            return box;
    return nullptr;
}

// A box's dialog window under the backend: a box opened above it is owned by it, and the idle
// moments of that box's loop come here.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    ui::driver::Box *box = BoxOf(hwnd);
    if (box == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_ENTERIDLE) {
        win32::BoxLoopIdle();
        return 0;
    }
    // Shown the first time, the box is told as an alert, once (Wine's box tells nothing of itself):
    // a screen reader then reads its caption and its text.
    const bool alert = message == WM_SHOWWINDOW && wparam != 0 && !box->alerted;
    if (alert)
        box->alerted = true;
    const LRESULT result = CallWindowProcW(box->proc, hwnd, message, wparam, lparam);
    if (alert)
        NotifyWinEvent(EVENT_SYSTEM_ALERT, hwnd, OBJID_CLIENT, CHILDID_SELF);
    return result;
}

bool IsDialog(HWND hwnd)
{
    wchar_t name[16];
    return GetClassNameW(hwnd, name, 16) != 0 && lstrcmpW(name, L"#32770") == 0;
}

// Wine's box asks for no idle messages (DS_NOIDLEMSG), which the layer's idle work needs.
void LetIdleThrough(HWND box)
{
    const LONG_PTR style = GetWindowLongPtrW(box, GWL_STYLE);
    if ((style & DS_NOIDLEMSG) != 0)
        SetWindowLongPtrW(box, GWL_STYLE, style & ~static_cast<LONG_PTR>(DS_NOIDLEMSG));
}

// Learns the dialog window of the box being made; forgets a box's window as it goes. Allocates
// nothing.
LRESULT CALLBACK WatchDialogs(int code, WPARAM wparam, LPARAM lparam)
{
    HWND hwnd = reinterpret_cast<HWND>(wparam);
    if (code == HCBT_CREATEWND && IsDialog(hwnd) && (opening != nullptr || lastresortopening)) {
        if (opening != nullptr) {
            opening->hwnd = hwnd;
            opening->proc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc)));
            boxes.push_back(opening);
            opening = nullptr;
        } else {
            lastresort = hwnd;
            lastresortopening = false;
        }
    } else if (code == HCBT_ACTIVATE && (hwnd == lastresort || BoxOf(hwnd) != nullptr)) {
        // The box's loop shows it, and so activates it, before it first reads the style; a box
        // the layer has blocked meanwhile is shown blocked.
        LetIdleThrough(hwnd);
        if (const ui::driver::Box *box = BoxOf(hwnd))
            if (!box->enabled)
                EnableWindow(hwnd, FALSE);
    } else if (code == HCBT_DESTROYWND) {
        if (hwnd == lastresort)
            lastresort = nullptr;
        if (ui::driver::Box *box = BoxOf(hwnd)) {
            // Its own procedure again, for what its destruction still sends.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box->proc));
            box->hwnd = nullptr;
            boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
        }
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

void WatchForDialogs()
{
    if (hook == nullptr)
        hook = SetWindowsHookExW(WH_CBT, WatchDialogs, nullptr, GetCurrentThreadId());
}

// A box's owner: the box it opens above, while that one's window is on the screen; else its form;
// else the form in use (under the box in use, if that is one); else the application's window.
// Always a window of the backend's, which hears the box loop's idle moments.
HWND OwnerOf(const ui::driver::Box *above, const ui::driver::Window *form)
{
    if (above != nullptr && above->hwnd != nullptr && IsWindowVisible(above->hwnd))
        return above->hwnd;
    if (form != nullptr)
        return form->hwnd;
    HWND active = GetActiveWindow();
    while (active != nullptr && win32::WindowOf(active) == nullptr)
        active = GetWindow(active, GW_OWNER);
    return active != nullptr ? active : win32::ApplicationWindow();
}

} // namespace

namespace win32 {

void PrepareLastResort()
{
    if (lastresortcaption[0] != L'\0')
        return;
    const std::wstring title = Wide(ui::ApplicationTitle());
    lstrcpynW(lastresortcaption, title.c_str(), MAX_PATH);
    // What the box needs besides: its owner and the hook that learns its window.
    ApplicationWindow();
    WatchForDialogs();
}

void BoxLoopIdle()
{
    if (!InputWaits())
        ui::events::LoopIdle();
}

HWND LastResortWindow() { return lastresort; }

HWND FrontWindow()
{
    if (front != nullptr && front->hwnd != nullptr && IsWindowVisible(front->hwnd))
        return front->hwnd;
    if (lastresort != nullptr)
        return lastresort;
    ui::driver::Window *main = MainWindow();
    return main != nullptr && IsWindowVisible(main->hwnd) ? main->hwnd : nullptr;
}

}

namespace ui::driver {

Box *MakeBox(const BoxSpec &spec)
{
    boxes.reserve(boxes.size() + 1);
    auto *box = new Box;
    box->spec = spec;
    return box;
}

void ShowBox(Box *box)
{
    if (box == nullptr)
        return;
    WatchForDialogs();
    const std::wstring text = win32::Wide(box->spec.text);
    const std::wstring caption = win32::Wide(box->spec.caption);
    const UINT buttons = box->spec.cancel ? MB_OKCANCEL | MB_DEFBUTTON1 : MB_OK;
    const UINT icon = box->spec.stopicon ? MB_ICONSTOP : 0;
    // Modal to its owner alone: which forms and boxes take input is the layer's.
    HWND owner = OwnerOf(box->spec.above, box->spec.owner);
    box->running = true;
    opening = box;
    const int answer =
        MessageBoxW(owner, text.c_str(), caption.c_str(), buttons | icon | MB_APPLMODAL);
    opening = nullptr;
    box->running = false;
    if (box->closed) {
        delete box;
        return;
    }
    // A box that could not be made is answered as Cancel is.
    ui::events::BoxAnswered(box->spec.handle, answer == IDOK);
}

void CloseBox(Box *box)
{
    if (box == nullptr)
        return;
    if (front == box)
        front = nullptr;
    if (!box->running) {
        delete box;
        return;
    }
    // Its loop runs further down the stack: it ends when it next looks, and ShowBox frees it.
    box->closed = true;
    if (box->hwnd != nullptr)
        EndDialog(box->hwnd, IDCANCEL);
    // The loop may be waiting for a message now.
    PostMessageW(win32::ApplicationWindow(), WM_NULL, 0, 0);
}

void EnableBox(Box *box, bool enabled)
{
    if (box == nullptr)
        return;
    box->enabled = enabled;
    if (enabled)
        front = box;
    else if (front == box)
        front = nullptr;
    if (box->hwnd == nullptr)
        return;
    EnableWindow(box->hwnd, enabled ? TRUE : FALSE);
    LetIdleThrough(box->hwnd);
}

void RaiseBox(Box *box)
{
    if (box == nullptr)
        return;
    front = box;
    if (box->hwnd == nullptr)
        return;
    SetWindowPos(box->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(box->hwnd);
    SetActiveWindow(box->hwnd);
    // The end of a box it owns activates it while it is still blocked, when it can give none of
    // its buttons the focus, and keeps the focus itself. The dialog's own WM_SETFOCUS chooses the
    // button once the box has the focus afresh.
    if (IsChild(box->hwnd, GetFocus()) == FALSE) {
        ::SetFocus(nullptr);
        ::SetFocus(box->hwnd);
    }
}

void ShowOutOfMemoryBox() noexcept
{
    // Fixed texts: nothing of the program's own is allocated on the way. Above the box that takes
    // input, if one does.
    WatchForDialogs();
    lastresortopening = true;
    const int answer = MessageBoxW(OwnerOf(front, nullptr), lastresorttext,
                                   lastresortcaption[0] != L'\0' ? lastresortcaption : nullptr,
                                   MB_OK | MB_ICONSTOP | MB_APPLMODAL);
    lastresortopening = false;
    lastresort = nullptr;
    // Its loop has ended: the layer's loop, which waits for the answer, goes on. A box that could
    // not be made is answered too, as Cancel is, or that loop would wait for ever.
    ui::events::BoxAnswered(ui::events::lastresortbox, answer == IDOK);
}

}
