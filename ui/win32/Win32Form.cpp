// The form on Win32: a top-level window of its own class, with the form's colour as the class's
// background brush, the form's font, its designed place and outer size, and its events passed on
// to the form's events.
//
// Gives: OnPaint (with the canvas on the paint's device context), OnResize, OnClick, OnMouseUp
// (left, right and middle buttons, also released outside the window after a press on it, through
// the mouse capture; coordinates negative left of or above the client area), Repaint at once, the
// client size, the outer bounds, the tab order (the controls' z-order) with Tab, Shift+Tab, Space
// and Enter through the dialog manager, labels, check box and radio buttons on the form's colour,
// the icon MAINICON from the program's resources. Not given: a per-monitor scale (the program is
// DPI-unaware: Windows scales the designed 96 DPI window).
#include "Peers.h"

#include "FormResource.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>
#include <iterator>
#include <stdexcept>

namespace {

const wchar_t formclass[] = L"TamloForm";

HWND mainwindow = nullptr;

TShiftState ShiftOf(WPARAM keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    return shift;
}

bool AnyButtonDown(WPARAM keys) { return (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0; }

void Paint(TForm &form, HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    TForm::Peer *peer = form.GetPeer();
    ++peer->paints;
    // The canvas draws with the device context's own default pen: one black pixel, solid.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    TCanvas::Device device{dc};
    peer->events.Paint(device);
    EndPaint(hwnd, &paint);
}

void MouseDown(TForm &form, HWND hwnd, TMouseButton button)
{
    // The capture keeps the pointer's messages coming here until the last button is up.
    SetCapture(hwnd);
    form.GetPeer()->events.MouseDown(button);
}

void MouseUp(TForm &form, HWND hwnd, TMouseButton button, WPARAM keys, LPARAM position)
{
    TForm::Peer *peer = form.GetPeer();
    // The capture ends with the last button up. Its loss, told at once, is not the loss of the
    // press that this release completes.
    if (!AnyButtonDown(keys) && GetCapture() == hwnd) {
        peer->releasingcapture = true;
        ReleaseCapture();
        peer->releasingcapture = false;
    }
    // GET_X_LPARAM keeps the sign left of the window and above it.
    peer->events.MouseUp(button, ShiftOf(keys), GET_X_LPARAM(position), GET_Y_LPARAM(position));
}

void ControlCommand(TForm &form, WPARAM wparam, LPARAM lparam)
{
    TForm::Peer *peer = form.GetPeer();
    HWND child = reinterpret_cast<HWND>(lparam);
    if (child == nullptr) {
        // Enter through the dialog manager, with the focus on a control that is not a default push
        // button: on a push button it clicks that button, as Space does.
        if (LOWORD(wparam) != IDOK)
            return;
        const auto focused = peer->controls.find(GetFocus());
        if (focused != peer->controls.end() &&
            focused->second->GetPeer()->kind == ControlKind::button)
            SendMessageW(focused->first, BM_CLICK, 0, 0);
        return;
    }
    if (HIWORD(wparam) != BN_CLICKED || !peer->events.IsLoaded())
        return;
    const auto found = peer->controls.find(child);
    if (found == peer->controls.end())
        return;
    TControl *control = found->second;
    if (control->GetPeer()->kind == ControlKind::radio) {
        // An unchecked radio button that takes the focus tells its parent it was clicked: it was
        // not.
        if (SendMessageW(child, BM_GETCHECK, 0, 0) != BST_CHECKED)
            return;
        win32::UpdateRadioTabStops(form);
    }
    peer->events.ControlClicked(*control);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (form == nullptr || form->GetPeer() == nullptr)
        return DefWindowProcW(hwnd, message, wparam, lparam);
    TForm::Peer *peer = form->GetPeer();
    switch (message) {
    case WM_PAINT:
        Paint(*form, hwnd);
        return 0;
    case WM_SIZE:
        // Also sent while CreateWindowEx runs, before any control exists: the form's events wait
        // for it to be loaded.
        peer->events.Resized();
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbLeft);
        return 0;
    case WM_RBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbRight);
        return 0;
    case WM_MBUTTONDOWN:
        MouseDown(*form, hwnd, TMouseButton::mbMiddle);
        return 0;
    case WM_LBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbLeft, wparam, lparam);
        return 0;
    case WM_RBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbRight, wparam, lparam);
        return 0;
    case WM_MBUTTONUP:
        MouseUp(*form, hwnd, TMouseButton::mbMiddle, wparam, lparam);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd && !peer->releasingcapture)
            peer->events.CaptureLost();
        return 0;
    case WM_COMMAND:
        ControlCommand(*form, wparam, lparam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wparam);
        const auto found = peer->controls.find(reinterpret_cast<HWND>(lparam));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // A read-only edit box asks as a static does; it keeps the edit boxes' white.
        if (found != peer->controls.end() && found->second->GetPeer()->kind == ControlKind::edit) {
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        SetBkColor(dc, static_cast<COLORREF>(form->Color()));
        return reinterpret_cast<LRESULT>(peer->background);
    }
    case WM_ACTIVATE:
        // The focus goes back to the control that had it when the form was left (a box, another
        // window), as a dialog's does.
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && peer->controls.count(focus) != 0)
                peer->lastfocus = focus;
            return 0;
        }
        if (peer->lastfocus != nullptr && IsWindow(peer->lastfocus))
            SetFocus(peer->lastfocus);
        return 0;
    case WM_SETFOCUS:
        if (peer->lastfocus != nullptr && IsWindow(peer->lastfocus))
            SetFocus(peer->lastfocus);
        return 0;
    case WM_GETMINMAXINFO:
        // The client area the program asks for, however small; a user's drag keeps the system's
        // smallest window.
        if (peer->exactsize) {
            DefWindowProcW(hwnd, message, wparam, lparam);
            auto *limits = reinterpret_cast<MINMAXINFO *>(lparam);
            limits->ptMinTrackSize = POINT{1, 1};
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing hides the form; the main form's close ends the message loop.
        ShowWindow(hwnd, SW_HIDE);
        if (hwnd == mainwindow)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The window class of the forms of one colour, registered on first use: its background brush is
// that colour, which the form's WM_ERASEBKGND paints. Returns the brush.
HBRUSH RegisterFormClass(TColor colour, std::wstring &classname)
{
    static std::map<TColor, HBRUSH> brushes;
    wchar_t name[40];
    wsprintfW(name, L"%ls%06X", formclass, static_cast<unsigned>(colour));
    classname = name;
    const auto known = brushes.find(colour);
    if (known != brushes.end())
        return known->second;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = win32::Instance();
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // MAINICON, at the sizes of the window's icon (Alt+Tab, task bar) and of its small one.
    wc.hIcon = static_cast<HICON>(LoadImageW(win32::Instance(), L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(win32::Instance(), L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    wc.hbrBackground = CreateSolidBrush(static_cast<COLORREF>(colour));
    wc.lpszClassName = name;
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

} // namespace

namespace win32 {

void SetMainWindow(HWND hwnd) { mainwindow = hwnd; }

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

TForm *FormOf(HWND hwnd)
{
    if (hwnd == nullptr)
        return nullptr;
    wchar_t name[32];
    // The forms' classes are named formclass and a colour.
    if (GetClassNameW(hwnd, name, 32) == 0 || std::wcsncmp(name, formclass, std::size(formclass) - 1) != 0)
        return nullptr;
    return reinterpret_cast<TForm *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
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

void TForm::PeerDeleter::operator()(Peer *p) const
{
    if (p->font != nullptr)
        DeleteObject(p->font);
    delete p;
}

void TForm::CreatePeer(const TResourceObject &object)
{
    peer.reset(new Peer(*this));
    std::wstring classname;
    peer->background = RegisterFormClass(color, classname);
    // A negative height is the characters' height without the leading, in pixels.
    peer->font = CreateFontW(object.Number("Font.Height", -11), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, static_cast<DWORD>(CharsetNamed(object.Name("Font.Charset"))),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE,
                             win32::Wide(object.Text("Font.Name", "MS Sans Serif")).c_str());
    HWND hwnd = CreateWindowExW(0, classname.c_str(), win32::Wide(object.Text("Caption")).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, object.Number("Left", 0),
                                object.Number("Top", 0), object.Number("Width", 320),
                                object.Number("Height", 240), nullptr, nullptr, win32::Instance(),
                                this);
    if (hwnd == nullptr)
        throw std::runtime_error("Cannot create the window of " + object.name);
    peer->hwnd = hwnd;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(peer->font), FALSE);
}

void TForm::Loaded()
{
    // Tab visits the controls in the z-order of the form's children: first those Tab skips, then
    // the others by their tab order. Each run of radio buttons is one group (WS_GROUP on its first,
    // and on whatever follows it); the first control in the tab order has the focus at start.
    const std::vector<TControl *> order = ui::TabOrder(*this);
    std::vector<TControl *> zorder;
    for (const auto &component : components)
        if (auto *control = dynamic_cast<TControl *>(component.get()))
            if (control->TabOrder() < 0)
                zorder.push_back(control);
    zorder.insert(zorder.end(), order.begin(), order.end());
    HWND after = HWND_TOP;
    bool previousradio = false;
    for (TControl *control : zorder) {
        HWND hwnd = control->GetPeer()->hwnd;
        SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
        const bool radio = control->GetPeer()->kind == ControlKind::radio;
        LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        if (radio && previousradio)
            style &= ~static_cast<LONG_PTR>(WS_GROUP);
        else
            style |= WS_GROUP;
        if (control->TabOrder() >= 0 && !radio)
            style |= WS_TABSTOP;
        else
            style &= ~static_cast<LONG_PTR>(WS_TABSTOP);
        SetWindowLongPtrW(hwnd, GWL_STYLE, style);
        previousradio = radio;
    }
    win32::UpdateRadioTabStops(*this);
    if (!order.empty())
        peer->lastfocus = order.front()->GetPeer()->hwnd;
    peer->events.Loaded();
}

TForm::~TForm()
{
    // The controls' windows go first, then the form's own.
    peer->events.Unloaded();
    components.clear();
    if (IsWindow(peer->hwnd)) {
        SetWindowLongPtrW(peer->hwnd, GWLP_USERDATA, 0);
        DestroyWindow(peer->hwnd);
    }
    if (peer->hwnd == mainwindow)
        mainwindow = nullptr;
}

std::string TForm::Caption() const { return win32::WindowText(peer->hwnd); }

int TForm::ClientWidth() const
{
    RECT client;
    GetClientRect(peer->hwnd, &client);
    return client.right - client.left;
}

int TForm::ClientHeight() const
{
    RECT client;
    GetClientRect(peer->hwnd, &client);
    return client.bottom - client.top;
}

void TForm::SetClientSize(int clientwidth, int clientheight)
{
    peer->exactsize = true;
    RECT outer{0, 0, clientwidth, clientheight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(peer->hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(peer->hwnd, GWL_EXSTYLE)));
    SetWindowPos(peer->hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is not what AdjustWindowRectEx says (a very small window), the client area
    // is made right from what it became.
    const int dx = clientwidth - ClientWidth();
    const int dy = clientheight - ClientHeight();
    if (dx != 0 || dy != 0) {
        RECT now;
        GetWindowRect(peer->hwnd, &now);
        SetWindowPos(peer->hwnd, nullptr, 0, 0, now.right - now.left + dx,
                     now.bottom - now.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    peer->exactsize = false;
}

TRect TForm::BoundsRect() const
{
    RECT outer;
    GetWindowRect(peer->hwnd, &outer);
    return TRect{outer.left, outer.top, outer.right, outer.bottom};
}

void TForm::Show()
{
    ShowWindow(peer->hwnd, SW_SHOW);
    SetForegroundWindow(peer->hwnd);
    if (peer->lastfocus != nullptr && GetFocus() == nullptr)
        SetFocus(peer->lastfocus);
    UpdateWindow(peer->hwnd);
}

void TForm::Close() { SendMessageW(peer->hwnd, WM_CLOSE, 0, 0); }

bool TForm::Visible() const { return IsWindowVisible(peer->hwnd) != FALSE; }

void TForm::Repaint()
{
    RedrawWindow(peer->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
