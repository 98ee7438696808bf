// The boxes on Win32: MessageBoxW, whose modal loop keeps dispatching the thread's messages (the
// timers' among them) and tells the box's owner each time it runs dry (WM_ENTERIDLE), when the
// layer's idle work runs. A hook on the thread's window creation learns each box's dialog window,
// so that the layer can block it, raise it and end it.
//
// Gives: the box the layer's boxes are made of (OK and Cancel with OK the default, or OK alone; the
// stop icon or none), owned by its form, or by the form in use, or else by the application's
// window (whose procedure hears the loop's idle moments too); its answer; blocking and raising it;
// ending its loop when its form goes; the box of last resort, of fixed texts with a caption made at
// the start, which allocates nothing of the program's own. Not given: other buttons or icons.
#include "Win32Driver.h"

#include "Dialogs.h"

#include <algorithm>
#include <vector>

namespace {

// The boxes made and not yet closed, the last made last.
std::vector<ui::driver::Box *> boxes;
// The box whose MessageBoxW is making its dialog window now, or null.
ui::driver::Box *opening = nullptr;
// The box of last resort: being made, and its dialog window while it is open.
bool lastresortopening = false;
HWND lastresort = nullptr;
// Its caption, made while there is memory; its fixed text.
wchar_t lastresortcaption[MAX_PATH] = L"";
const wchar_t lastresorttext[] = L"Out of memory.";

HHOOK hook = nullptr;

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
            opening = nullptr;
        } else {
            lastresort = hwnd;
            lastresortopening = false;
        }
    } else if (code == HCBT_ACTIVATE && (hwnd == lastresort || win32::BoxOf(hwnd) != nullptr)) {
        // The box's loop shows it, and so activates it, before it first reads the style; a box
        // the layer has blocked meanwhile is shown blocked.
        LetIdleThrough(hwnd);
        if (const ui::driver::Box *box = win32::BoxOf(hwnd))
            if (!box->enabled)
                EnableWindow(hwnd, FALSE);
    } else if (code == HCBT_DESTROYWND) {
        if (hwnd == lastresort)
            lastresort = nullptr;
        for (ui::driver::Box *box : boxes)
            if (box->hwnd == hwnd)
                box->hwnd = nullptr;
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

void WatchForDialogs()
{
    if (hook == nullptr)
        hook = SetWindowsHookExW(WH_CBT, WatchDialogs, nullptr, GetCurrentThreadId());
}

// A box's owner: its form; else the form in use (under the box in use, if that is one); else the
// application's window. Always a window of the backend's, which hears the box loop's idle moments.
HWND OwnerOf(const ui::driver::Window *form)
{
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

ui::driver::Box *BoxOf(HWND hwnd)
{
    for (ui::driver::Box *box : boxes)
        if (hwnd != nullptr && box->hwnd == hwnd)
            return box;
    return nullptr;
}

HWND LastResortWindow() { return lastresort; }

HWND FrontWindow()
{
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box)
        if ((*box)->enabled && (*box)->hwnd != nullptr && IsWindowVisible((*box)->hwnd))
            return (*box)->hwnd;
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
    boxes.push_back(box);
    return box;
}

void ShowBox(Box *box)
{
    WatchForDialogs();
    const std::wstring text = win32::Wide(box->spec.text);
    const std::wstring caption = win32::Wide(box->spec.caption);
    const UINT buttons = box->spec.cancel ? MB_OKCANCEL | MB_DEFBUTTON1 : MB_OK;
    const UINT icon = box->spec.stopicon ? MB_ICONSTOP : 0;
    // Modal to its owner alone: which forms and boxes take input is the layer's.
    box->running = true;
    opening = box;
    const int answer = MessageBoxW(OwnerOf(box->spec.owner), text.c_str(), caption.c_str(),
                                   buttons | icon | MB_APPLMODAL);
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
    boxes.erase(std::remove(boxes.begin(), boxes.end(), box), boxes.end());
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
    box->enabled = enabled;
    if (box->hwnd == nullptr)
        return;
    EnableWindow(box->hwnd, enabled ? TRUE : FALSE);
    LetIdleThrough(box->hwnd);
}

void RaiseBox(Box *box)
{
    if (box->hwnd == nullptr)
        return;
    SetWindowPos(box->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(box->hwnd);
    SetActiveWindow(box->hwnd);
}

void ShowOutOfMemoryBox() noexcept
{
    // Fixed texts: nothing of the program's own is allocated on the way.
    WatchForDialogs();
    lastresortopening = true;
    MessageBoxW(OwnerOf(nullptr), lastresorttext,
                lastresortcaption[0] != L'\0' ? lastresortcaption : nullptr,
                MB_OK | MB_ICONSTOP | MB_APPLMODAL);
    lastresortopening = false;
    lastresort = nullptr;
    // Its own loop has run until it closed.
    ui::events::BoxAnswered(ui::events::lastresortbox, true);
}

}
