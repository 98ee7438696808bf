// The form's window on Win32: a top-level window of its own class, owned by the application's
// window, with the form's colour as the class's background brush, the form's font, its designed
// place and outer size; its window procedure is in Win32WindowEvents.cpp.
//
// Gives: the window class of each form colour with the icon MAINICON, the font, the caption, show
// and hide (shown, the control SetFocus named while it was hidden takes the focus), the client size
// made exact, the outer bounds, painting at once, input blocked and unblocked (EnableWindow), the
// tab order (the controls' z-order, which the dialog manager follows); no focus of its own. Not
// given: a per-monitor scale (the program is DPI-unaware: Windows scales the designed 96 DPI
// window).
#include "Win32Driver.h"

#include <map>
#include <stdexcept>

namespace {

// The window class of the forms of one colour, registered on first use: its background brush is
// that colour, which the form's WM_ERASEBKGND paints. Returns the brush and names the class.
HBRUSH RegisterFormClass(TColor colour, wchar_t (&classname)[40])
{
    static std::map<TColor, HBRUSH> brushes;
    wsprintfW(classname, L"TamloForm%06X", static_cast<unsigned>(colour));
    const auto known = brushes.find(colour);
    if (known != brushes.end())
        return known->second;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = win32::FormProc;
    wc.hInstance = win32::Instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // MAINICON, at the sizes of the window's icon (Alt+Tab, task bar) and of its small one.
    wc.hIcon = win32::MainIcon(false);
    wc.hIconSm = win32::MainIcon(true);
    wc.hbrBackground = CreateSolidBrush(static_cast<COLORREF>(colour));
    wc.lpszClassName = classname;
    if (RegisterClassExW(&wc) == 0)
        throw std::runtime_error("Cannot register the form's window class");
    brushes.emplace(colour, wc.hbrBackground);
    return wc.hbrBackground;
}

int CharsetNamed(const std::string &name)
{
    if (name == "ANSI_CHARSET")
        return ANSI_CHARSET;
    if (name == "SYMBOL_CHARSET")
        return SYMBOL_CHARSET;
    if (name == "OEM_CHARSET")
        return OEM_CHARSET;
    return DEFAULT_CHARSET;
}

RECT ClientRect(const ui::driver::Window *window)
{
    RECT client{};
    GetClientRect(window->hwnd, &client);
    return client;
}

} // namespace

namespace win32 {

ui::driver::Window *WindowOf(HWND hwnd)
{
    if (hwnd == nullptr ||
        reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)) != FormProc)
        return nullptr;
    return reinterpret_cast<ui::driver::Window *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}

namespace ui::driver {

Window *MakeWindow(const WindowSpec &spec)
{
    win32::PrepareLastResort();
    auto *window = new Window;
    window->handle = spec.handle;
    window->color = spec.color;
    wchar_t classname[40];
    try {
        window->background = RegisterFormClass(spec.color, classname);
    } catch (...) {
        delete window;
        throw;
    }
    // A negative height is the characters' height without the leading, in pixels.
    window->font = CreateFontW(spec.fontheight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               static_cast<DWORD>(CharsetNamed(spec.charset)), OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               win32::Wide(spec.face).c_str());
    window->hwnd =
        CreateWindowExW(0, classname, win32::Wide(spec.caption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, spec.outer.Left, spec.outer.Top,
                        spec.outer.Right - spec.outer.Left, spec.outer.Bottom - spec.outer.Top,
                        win32::ApplicationWindow(), nullptr, win32::Instance(), window);
    if (window->hwnd == nullptr) {
        if (window->font != nullptr)
            DeleteObject(window->font);
        delete window;
        throw std::runtime_error("Cannot create the window of " + spec.caption);
    }
    SendMessageW(window->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window->font), FALSE);
    return window;
}

void DestroyWindow(Window *window)
{
    if (window == nullptr)
        return;
    win32::ForgetMainWindow(window);
    // No message reaches the layer from now on, also while the window goes inside one of its own,
    // and assistive clients that hold its object get an error.
    win32::DisconnectAccessible(*window);
    SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(window->hwnd);
    if (window->font != nullptr)
        DeleteObject(window->font);
    delete window;
}

void ShowWindow(Window *window, bool shown)
{
    if (window == nullptr)
        return;
    if (!shown) {
        ::ShowWindow(window->hwnd, SW_HIDE);
        return;
    }
    ::ShowWindow(window->hwnd, SW_SHOW);
    SetForegroundWindow(window->hwnd);
    // What SetFocus asked while the window was hidden, which Windows cannot give a hidden window.
    if (Control *control = win32::ControlOf(window->pendingfocus))
        SetFocus(control);
    window->pendingfocus = nullptr;
    UpdateWindow(window->hwnd);
}

bool WindowShown(const Window *window)
{
    return window != nullptr && IsWindowVisible(window->hwnd) != FALSE;
}

std::string WindowCaption(const Window *window)
{
    return window != nullptr ? win32::WindowText(window->hwnd) : std::string();
}

int ClientWidth(const Window *window)
{
    return window != nullptr ? static_cast<int>(ClientRect(window).right) : 0;
}

int ClientHeight(const Window *window)
{
    return window != nullptr ? static_cast<int>(ClientRect(window).bottom) : 0;
}

void SetClientSize(Window *window, int width, int height)
{
    if (window == nullptr)
        return;
    window->exactsize = true;
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window->hwnd, GWL_STYLE)),
                       FALSE, static_cast<DWORD>(GetWindowLongPtrW(window->hwnd, GWL_EXSTYLE)));
    SetWindowPos(window->hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is not what AdjustWindowRectEx says (a very small window), the client area
    // is made right from what it became.
    const int dx = width - ClientWidth(window);
    const int dy = height - ClientHeight(window);
    if (dx != 0 || dy != 0) {
        RECT now;
        GetWindowRect(window->hwnd, &now);
        SetWindowPos(window->hwnd, nullptr, 0, 0, now.right - now.left + dx,
                     now.bottom - now.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    window->exactsize = false;
}

TRect WindowBounds(const Window *window)
{
    if (window == nullptr)
        return TRect{};
    RECT outer;
    GetWindowRect(window->hwnd, &outer);
    return TRect{outer.left, outer.top, outer.right, outer.bottom};
}

void RepaintWindow(Window *window)
{
    if (window == nullptr)
        return;
    RedrawWindow(window->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void EnableInput(Window *window, bool enabled)
{
    if (window == nullptr)
        return;
    EnableWindow(window->hwnd, enabled ? TRUE : FALSE);
}

bool InputEnabled(const Window *window)
{
    return window != nullptr && IsWindowEnabled(window->hwnd) != FALSE;
}

void SetTabOrder(Window *window, const std::vector<Control *> &order)
{
    if (window == nullptr)
        return;
    // The dialog manager goes through the children in their z-order: the controls Tab visits
    // last of all, in their order, each with a group of its own (the layer keeps the radio
    // group, and the arrows on a radio button are the layer's).
    HWND after = HWND_BOTTOM;
    for (const Control *control : order) {
        if (control == nullptr)
            continue;
        SetWindowPos(control->hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control->hwnd;
    }
}

}
