// The form on Win32: a top-level window of its own class, with the form's colour as the class's
// background brush, the form's font, its designed place and outer size; its window procedure is in
// Win32FormEvents.cpp.
//
// Gives: the window class of each form colour with the icon MAINICON from the program's resources,
// the font, Repaint at once, the client size, the outer bounds, Show and Close, the tab order (the
// controls' z-order, for the dialog manager) and the first focus. Not given: a per-monitor scale
// (the program is DPI-unaware: Windows scales the designed 96 DPI window).
#include "Peers.h"

#include "FormResource.h"

#include <cwchar>
#include <iterator>
#include <stdexcept>

namespace {

const wchar_t formclass[] = L"TamloForm";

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
    wc.lpfnWndProc = win32::FormProc;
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

}

TForm::Peer::~Peer()
{
    events.Unloaded();
    if (hwnd != nullptr) {
        if (hwnd == win32::MainWindow())
            win32::SetMainWindow(nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    if (font != nullptr)
        DeleteObject(font);
}

void TForm::PeerDeleter::operator()(Peer *p) const { delete p; }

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
                                object.Number("Height", 240), win32::ApplicationWindow(), nullptr,
                                win32::Instance(), this);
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
    // No event reaches the form while its components go; the peer and its window go after them.
    peer->events.Unloaded();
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
