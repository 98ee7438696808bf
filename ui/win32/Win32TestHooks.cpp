// The test hooks on Win32: a box's dialog window read and pressed through the dialog manager, the
// forms' paints counted by a subclass of each form's window that the test application puts on as
// the window is made, the client area read back from the window's device context, and input posted
// to the real windows and run through the loop's own path (a click on a box through the system's
// routing of the pointer, which a blocked box does not let through).
#include "Win32Driver.h"

#include "Dialogs.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"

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

HWND FormWindow(const TForm &form) { return form.NativeWindow()->hwnd; }

// Enter on a dialog window, as the user presses it: the box's own loop hands it to the dialog
// manager, which presses the default button.
void PostEnter(HWND box)
{
    HWND target = GetFocus();
    if (target == nullptr || (target != box && !IsChild(box, target)))
        target = box;
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
}

// What ProcessEvents(0) and a posted click may spend running the messages that wait: a timer whose
// handler outlasts its period always has a WM_TIMER waiting, so "until none waits" alone may never
// end.
constexpr long long IdleBudgetMilliseconds = 1000;

void Drain()
{
    const long long deadline = ui::driver::Now() + IdleBudgetMilliseconds;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            win32::DispatchLoopMessage(message);
        if (ui::driver::Now() >= deadline)
            return;
    }
}

struct Buttons {
    UINT down;
    UINT up;
    WPARAM held;
};

Buttons ButtonsOf(TMouseButton button)
{
    if (button == TMouseButton::mbRight)
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    if (button == TMouseButton::mbMiddle)
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                      static_cast<WORD>(static_cast<short>(y)));
}

// The window a press at the point of the form's client area goes to, as the system routes it (a
// control there, or else the form), with the point made the window's own.
HWND WindowAt(HWND form, POINT &at)
{
    // A transparent child (the columns control) lets the pointer through to the form.
    HWND hwnd = ChildWindowFromPointEx(form, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (hwnd == nullptr)
        hwnd = form;
    MapWindowPoints(form, hwnd, &at, 1);
    return hwnd;
}

// Posts the pointer's move, press and release to the window.
void PostClick(HWND hwnd, TMouseButton button, int x, int y)
{
    const Buttons buttons = ButtonsOf(button);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, At(x, y));
    PostMessageW(hwnd, buttons.down, buttons.held, At(x, y));
    PostMessageW(hwnd, buttons.up, 0, At(x, y));
}

// Posts a click at the point of the form's client area to the window there.
void PostClickAt(HWND form, TMouseButton button, int x, int y)
{
    POINT at{x, y};
    HWND hwnd = WindowAt(form, at);
    PostClick(hwnd, button, at.x, at.y);
}

} // namespace

namespace ui::testhooks::driver {

bool BoxShown(const ui::driver::Box *box)
{
    // The box's own loop shows it and paints it when its queue first runs empty.
    return box->hwnd != nullptr && IsWindowVisible(box->hwnd) != FALSE &&
           GetUpdateRect(box->hwnd, nullptr, FALSE) == FALSE;
}

void PressOk(ui::driver::Box *box)
{
    if (box->hwnd != nullptr)
        PostEnter(box->hwnd);
}

bool BoxTakesInput(const ui::driver::Box *box)
{
    return box->hwnd != nullptr && IsWindowEnabled(box->hwnd) != FALSE;
}

void ClickOk(ui::driver::Box *box)
{
    HWND ok = box->hwnd != nullptr ? GetDlgItem(box->hwnd, IDOK) : nullptr;
    if (ok == nullptr)
        return;
    // The system hands no click to a disabled window (its hit test is HTERROR, and the click is
    // dropped); an enabled box's button gets it through the box's loop. (The pointer itself would
    // find the inner box first, where both cover the point.)
    if (!IsWindowEnabled(box->hwnd))
        return;
    RECT r;
    GetClientRect(ok, &r);
    PostClick(ok, TMouseButton::mbLeft, r.right / 2, r.bottom / 2);
}

void CloseLastResort()
{
    if (HWND box = win32::LastResortWindow())
        PostEnter(box);
}

// Posted messages are in the queue at once; Wine reads the X server's input when asked.
void LetPlatformDeliver() { win32::InputWaits(); }

}

namespace ui::testhooks {

struct TestApplication::Peer {};

// The program is DPI-unaware, as the game is, and Wine reports 96 DPI: nothing to set up but the
// paints' count and the caption of the box of last resort.
TestApplication::TestApplication(int, char *[]) : peer(new Peer)
{
    win32::PrepareLastResort();
    subclasser = SetWindowsHookExW(WH_CBT, Subclass, nullptr, GetCurrentThreadId());
}

TestApplication::~TestApplication()
{
    if (subclasser != nullptr)
        UnhookWindowsHookEx(subclasser);
    subclasser = nullptr;
    delete peer;
}

// An owned window has no button of its own unless it asks for one (WS_EX_APPWINDOW); its owner's
// button stands for it.
std::string TaskBarTitle(const TForm &form)
{
    HWND hwnd = FormWindow(form);
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner == nullptr || (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0)
        return win32::WindowText(hwnd);
    return win32::WindowText(owner);
}

Picture ScreenPicture(const TForm &form)
{
    Picture picture;
    HWND hwnd = FormWindow(form);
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
    const auto found = counted.find(FormWindow(form));
    return found == counted.end() ? 0 : found->second.paints;
}

void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    PostClickAt(FormWindow(form), button, x, y);
    Drain();
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    PostClickAt(FormWindow(form), button, x, y);
}

void ClickControl(TControl &control)
{
    HWND hwnd = control.Native()->hwnd;
    RECT r;
    GetClientRect(hwnd, &r);
    PostClick(hwnd, TMouseButton::mbLeft, r.right / 2, r.bottom / 2);
    Drain();
}

void PressAndRelease(TForm &form, TMouseButton button, int pressx, int pressy, int releasex,
                     int releasey)
{
    // The press to the window under it, as the system routes it; the release to the window that
    // took the mouse with the press, or else to the one under it.
    HWND hwnd = FormWindow(form);
    const Buttons buttons = ButtonsOf(button);
    POINT press{pressx, pressy};
    HWND pressed = WindowAt(hwnd, press);
    PostMessageW(pressed, buttons.down, buttons.held, At(press.x, press.y));
    Drain();
    POINT release{releasex, releasey};
    HWND released = GetCapture();
    if (released == nullptr) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, release))
            return;
        released = WindowAt(hwnd, release);
    } else {
        MapWindowPoints(hwnd, released, &release, 1);
    }
    PostMessageW(released, buttons.up, 0, At(release.x, release.y));
    Drain();
}

void PressKey(TForm &form, Key key)
{
    HWND hwnd = FormWindow(form);
    HWND target = GetFocus();
    if (target == nullptr || (target != hwnd && !IsChild(hwnd, target)))
        target = hwnd;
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
    case Key::home:
        vk = VK_HOME;
        break;
    case Key::end:
        vk = VK_END;
        break;
    case Key::tab:
    case Key::backtab:
        break;
    default:
        // The main keyboard's digits.
        vk = static_cast<WPARAM>('1' + (static_cast<int>(key) - static_cast<int>(Key::digit1)));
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

}
