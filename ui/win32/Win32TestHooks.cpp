// The test hooks on Win32: the open boxes found among the thread's windows (their dialog windows,
// read through the dialog manager), the forms' paints counted by a subclass of each form's window
// that the test application puts on as the window is made, the client area read back from the
// window's device context, and input posted to the real windows and run through the message loop's
// own path.
#include "Peers.h"

#include "TestHooks.h"

#include <algorithm>
#include <map>

namespace {

// The forms' windows the test application has subclassed: their own window procedure, and the
// paints they have had.
struct Counted {
    WNDPROC proc;
    long paints;
};
std::map<HWND, Counted> counted;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    const auto found = counted.find(hwnd);
    if (found == counted.end())
        return DefWindowProcW(hwnd, message, wparam, lparam);
    const WNDPROC proc = found->second.proc;
    if (message == WM_PAINT)
        ++found->second.paints;
    const LRESULT result = CallWindowProcW(proc, hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY)
        counted.erase(hwnd);
    return result;
}

HHOOK subclasser = nullptr;

// Puts the counting subclass on each form's window as it is made.
LRESULT CALLBACK Subclass(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wparam);
        const auto proc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC));
        if (proc == win32::FormProc) {
            counted[hwnd] = Counted{proc, 0};
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc));
        }
    }
    return CallNextHookEx(subclasser, code, wparam, lparam);
}

} // namespace

namespace ui::testhooks {

struct TestApplication::Peer {};

// The program is DPI-unaware, as the game is, and Wine reports 96 DPI: nothing to set up but the
// paints' count.
TestApplication::TestApplication(int, char *[]) : peer(new Peer)
{
    subclasser = SetWindowsHookExW(WH_CBT, Subclass, nullptr, GetCurrentThreadId());
}

TestApplication::~TestApplication()
{
    if (subclasser != nullptr)
        UnhookWindowsHookEx(subclasser);
    subclasser = nullptr;
    delete peer;
}

namespace {

// A message box on the screen, with the number it got when the hooks first saw it.
struct Shown {
    HWND hwnd;
    long serial;
};

BOOL CALLBACK NoteDialog(HWND hwnd, LPARAM found)
{
    wchar_t name[16];
    if (GetClassNameW(hwnd, name, 16) != 0 && lstrcmpW(name, L"#32770") == 0)
        reinterpret_cast<std::vector<HWND> *>(found)->push_back(hwnd);
    return TRUE;
}

// The thread's message boxes now (its dialog windows), the innermost last: those seen before in the
// order they were first seen, then any new ones from the bottom of the windows' order to the top.
std::vector<Shown> ShownBoxes()
{
    static std::vector<Shown> seen;
    static long serials = 0;
    std::vector<HWND> now; // from the top down
    EnumThreadWindows(GetCurrentThreadId(), NoteDialog, reinterpret_cast<LPARAM>(&now));
    seen.erase(std::remove_if(seen.begin(), seen.end(),
                              [&now](const Shown &shown) {
                                  return std::find(now.begin(), now.end(), shown.hwnd) == now.end();
                              }),
               seen.end());
    for (auto hwnd = now.rbegin(); hwnd != now.rend(); ++hwnd)
        if (std::none_of(seen.begin(), seen.end(),
                         [hwnd](const Shown &shown) { return shown.hwnd == *hwnd; }))
            seen.push_back({*hwnd, ++serials});
    return seen;
}

bool IsIconStatic(HWND hwnd)
{
    wchar_t name[16];
    if (GetClassNameW(hwnd, name, 16) == 0 || lstrcmpiW(name, L"Static") != 0)
        return false;
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

struct BoxParts {
    HWND text = nullptr;
    HICON icon = nullptr;
};

BOOL CALLBACK FindParts(HWND child, LPARAM found)
{
    auto *parts = reinterpret_cast<BoxParts *>(found);
    if (IsIconStatic(child)) {
        // A box without an icon hides its icon's static.
        if (IsWindowVisible(child))
            parts->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    } else if (GetDlgCtrlID(child) == 0xFFFF) {
        parts->text = child;
    }
    return TRUE;
}

} // namespace

std::vector<Box> OpenBoxes()
{
    std::vector<Box> boxes;
    for (const Shown &open : ShownBoxes()) {
        HWND hwnd = open.hwnd;
        if (!IsWindow(hwnd))
            continue;
        BoxParts parts;
        EnumChildWindows(hwnd, FindParts, reinterpret_cast<LPARAM>(&parts));
        Box box;
        box.serial = open.serial;
        box.caption = win32::WindowText(hwnd);
        box.text = parts.text != nullptr ? win32::WindowText(parts.text) : std::string();
        HWND ok = GetDlgItem(hwnd, IDOK);
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        box.ok = ok != nullptr && IsWindowVisible(ok);
        box.cancel = cancel != nullptr && IsWindowVisible(cancel);
        const LRESULT defid = SendMessageW(hwnd, DM_GETDEFID, 0, 0);
        box.okdefault = box.ok && HIWORD(defid) == DC_HASDEFID && LOWORD(defid) == IDOK;
        box.anyicon = parts.icon != nullptr;
        box.stopicon = box.anyicon && parts.icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32513)); // IDI_HAND
        // The box's own loop shows it and paints it when its queue first runs empty.
        box.shown = IsWindowVisible(hwnd) != FALSE && GetUpdateRect(hwnd, nullptr, FALSE) == FALSE;
        boxes.push_back(box);
    }
    return boxes;
}

// An owned window has no button of its own unless it asks for one (WS_EX_APPWINDOW); its owner's
// button stands for it.
std::string TaskBarTitle(const TForm &form)
{
    HWND hwnd = form.GetPeer()->hwnd;
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner == nullptr || (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0)
        return win32::WindowText(hwnd);
    return win32::WindowText(owner);
}

bool TakesInput(const TForm &form) { return IsWindowEnabled(form.GetPeer()->hwnd) != FALSE; }

bool CloseInnermostBox()
{
    const std::vector<Shown> open = ShownBoxes();
    if (open.empty() || !IsWindow(open.back().hwnd))
        return false;
    // Enter on the box, as the user presses it: the box's own loop hands it to the dialog manager,
    // which presses the default button.
    HWND box = open.back().hwnd;
    HWND target = GetFocus();
    if (target == nullptr || (target != box && !IsChild(box, target)))
        target = box;
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
    return true;
}

Picture ScreenPicture(const TForm &form)
{
    Picture picture;
    HWND hwnd = form.GetPeer()->hwnd;
    if (!IsWindowVisible(hwnd))
        return picture;
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0)
        return picture;
    // A top-down 32-bit DIB section: blue, green, red, unused in memory order.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC window = GetDC(hwnd);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
        GdiFlush();
        picture.width = width;
        picture.height = height;
        const auto *pixel = static_cast<const unsigned char *>(bits);
        picture.pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int i = 0; i < width * height; ++i, pixel += 4)
            picture.pixels.push_back(RGBColor(pixel[2], pixel[1], pixel[0]));
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(hwnd, window);
    return picture;
}

int FormWindowCount()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            if (reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) == win32::FormProc)
                ++*reinterpret_cast<int *>(found);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

long PaintCount(const TForm &form)
{
    const auto found = counted.find(form.GetPeer()->hwnd);
    return found == counted.end() ? 0 : found->second.paints;
}

namespace {

// What ProcessEvents(0) and a posted click may spend running the messages that wait: a timer whose
// handler outlasts its period always has a WM_TIMER waiting, so "until none waits" alone may never
// end.
constexpr LONGLONG IdleBudgetMilliseconds = 1000;

// Runs the messages that are waiting, until none is or the deadline has passed.
void Drain(LONGLONG deadline)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            win32::DispatchLoopMessage(message);
        if (win32::NowMilliseconds() >= deadline)
            return;
    }
}

void Drain() { Drain(win32::NowMilliseconds() + IdleBudgetMilliseconds); }

} // namespace

void ProcessEvents(int milliseconds)
{
    if (milliseconds <= 0) {
        Drain();
        return;
    }
    const LONGLONG deadline = win32::NowMilliseconds() + milliseconds;
    for (;;) {
        Drain(deadline);
        const LONGLONG left = deadline - win32::NowMilliseconds();
        if (left <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
}

namespace {

// Posts the pointer's move, press and release to the window.
void PostClick(HWND hwnd, TMouseButton button, int x, int y)
{
    UINT down = WM_LBUTTONDOWN;
    UINT up = WM_LBUTTONUP;
    WPARAM held = MK_LBUTTON;
    if (button == TMouseButton::mbRight) {
        down = WM_RBUTTONDOWN;
        up = WM_RBUTTONUP;
        held = MK_RBUTTON;
    } else if (button == TMouseButton::mbMiddle) {
        down = WM_MBUTTONDOWN;
        up = WM_MBUTTONUP;
        held = MK_MBUTTON;
    }
    const LPARAM at = MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                                 static_cast<WORD>(static_cast<short>(y)));
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, down, held, at);
    PostMessageW(hwnd, up, 0, at);
}

} // namespace

void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    PostClick(form.GetPeer()->hwnd, button, x, y);
    Drain();
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    PostClick(form.GetPeer()->hwnd, button, x, y);
}

void ClickControl(TControl &control)
{
    RECT r;
    GetClientRect(control.GetPeer()->hwnd, &r);
    PostClick(control.GetPeer()->hwnd, TMouseButton::mbLeft, r.right / 2, r.bottom / 2);
    Drain();
}

void PressKey(TForm &form, Key key)
{
    HWND target = GetFocus();
    if (target == nullptr || (target != form.GetPeer()->hwnd && !IsChild(form.GetPeer()->hwnd, target)))
        target = form.GetPeer()->hwnd;
    WPARAM vk = VK_TAB;
    switch (key) {
    case Key::enter:
        vk = VK_RETURN;
        break;
    case Key::space:
        vk = VK_SPACE;
        break;
    case Key::up:
        vk = VK_UP;
        break;
    case Key::down:
        vk = VK_DOWN;
        break;
    case Key::left:
        vk = VK_LEFT;
        break;
    case Key::right:
        vk = VK_RIGHT;
        break;
    case Key::tab:
    case Key::backtab:
        break;
    }
    // The dialog manager reads Shift from the thread's key state: held for the length of the key.
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE shift = keys[VK_SHIFT];
    if (key == Key::backtab) {
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
    }
    const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), 0 /* MAPVK_VK_TO_VSC */);
    PostMessageW(target, WM_KEYDOWN, vk, static_cast<LPARAM>(1u | scan << 16));
    PostMessageW(target, WM_KEYUP, vk, static_cast<LPARAM>(1u | scan << 16 | 0xC0000000u));
    Drain();
    if (key == Key::backtab) {
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift;
        SetKeyboardState(keys);
    }
}

TControl *FocusedControl(const TForm &form)
{
    const auto &controls = form.GetPeer()->controls;
    const auto found = controls.find(GetFocus());
    return found == controls.end() ? nullptr : found->second;
}

}
