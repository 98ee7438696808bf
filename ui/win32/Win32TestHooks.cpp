// The test hooks on Win32: the open boxes as the modal loop shows them (their dialog windows, read
// through the dialog manager), the client area read back from the window's device context, and
// input posted to the real windows and run through the message loop's own path.
#include "Peers.h"

#include "TestHooks.h"

namespace ui::testhooks {

struct TestApplication::Peer {};

// Nothing to set up: the program is DPI-unaware, as the game is, and Wine reports 96 DPI.
TestApplication::TestApplication(int, char *[]) : peer(new Peer) {}

TestApplication::~TestApplication() { delete peer; }

namespace {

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
    for (const win32::OpenBox &open : win32::OpenBoxWindows()) {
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

bool TakesInput(const TForm &form) { return IsWindowEnabled(form.GetPeer()->hwnd) != FALSE; }

bool CloseInnermostBox()
{
    const std::vector<win32::OpenBox> &open = win32::OpenBoxWindows();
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

long PaintCount(const TForm &form) { return form.GetPeer()->paints; }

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
    Drain();
}

} // namespace

void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    PostClick(form.GetPeer()->hwnd, button, x, y);
}

void ClickControl(TControl &control)
{
    RECT r;
    GetClientRect(control.GetPeer()->hwnd, &r);
    PostClick(control.GetPeer()->hwnd, TMouseButton::mbLeft, r.right / 2, r.bottom / 2);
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
