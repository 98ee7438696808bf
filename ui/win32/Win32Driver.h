// What stands behind the driver's native types on Win32 (window handles, the paint's device
// context, a timer's id, a message box's dialog window), and the few helpers the backend's files
// share.
#ifndef WIN32_DRIVER_H
#define WIN32_DRIVER_H

#include "Driver.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The layer has a ui::MessageBox of its own; the backend calls MessageBoxW by name.
#undef MessageBox

#include <string>
#include <vector>

namespace win32 {
class Accessible;
class FormAccessible;
}

namespace ui::driver {

struct Window {
    Handle handle = 0;
    HWND hwnd = nullptr;
    TColor color = clWhite;
    HBRUSH background = nullptr;   // the form class's brush: also the labels', check box's, radios'
    HFONT font = nullptr;          // the form's font, for the form and every control
    bool exactsize = false;        // SetClientSize runs: no smallest size of the system's
    bool releasingcapture = false; // the form lets the capture go itself, at a button's release
    HWND pendingfocus = nullptr;   // the control SetFocus named while the window was hidden
    HWND focusatleave = nullptr;   // the control that had the focus when the window was deactivated
    win32::FormAccessible *accessible = nullptr; // its client area's object, made on first ask
};

struct Control {
    Handle handle = 0;
    ControlKind kind = ControlKind::label;
    HWND hwnd = nullptr;    // a child of the form's window
    WNDPROC proc = nullptr; // the control class's own window procedure, under the backend's
    Window *window = nullptr;
    // What assistive technology is told (Win32Accessible.cpp): the name SetAccessibleName gave
    // (else the text says it), and the objects answered for the control, made on first ask.
    std::wstring accessiblename;
    bool named = false;
    win32::Accessible *accessible = nullptr; // the control itself (OBJID_CLIENT)
    win32::Accessible *announcer = nullptr;  // a columns control's news (AnnouncerObject)
    // A columns control's (Win32Columns.cpp).
    std::vector<Column> columns;
    int chosen = -1;
    bool hasfocus = false; // between its WM_SETFOCUS and its WM_KILLFOCUS
    // The latest announcements, the last numbered announced: each is the announcer's child of its
    // number, so that a client reading one after the next has come still reads the right text.
    std::vector<std::wstring> announcements;
    LONG announced = 0;
};

struct Timer {
    Handle handle = 0;
    UINT_PTR id = 0; // the id of its current period, 0 while stopped; never used again once stopped
};

struct Box {
    BoxSpec spec;
    HWND hwnd = nullptr;    // the dialog window, once MessageBoxW has made it
    WNDPROC proc = nullptr; // the dialog window's own procedure, under the backend's
    bool enabled = true;
    bool running = false; // MessageBoxW's loop runs
    bool closed = false;  // CloseBox came while that loop ran: it is ended, and ShowBox frees it
    bool alerted = false; // assistive technology has been told the box, at its first show
};

struct Surface {
    HDC dc;
};

}

namespace win32 {

// UTF-8 inside the program, UTF-16 at every call of the Win32 API.
std::wstring Wide(const std::string &text);
std::string Utf8(const std::wstring &text);
// The text of a window (caption, control text), as UTF-8.
std::string WindowText(HWND hwnd);

HINSTANCE Instance();

// The icon MAINICON from the program's resources at the system's size for big or small icons.
HICON MainIcon(bool small);

// The application's window: hidden behind a size of nothing, titled with the application's title,
// the owner of every form and of the boxes that have no form, and the one window the task bar shows
// a button for. Made on first use.
HWND ApplicationWindow();
// The main form's window, whose close is the application's (null when there is none); a window
// that goes is forgotten.
ui::driver::Window *MainWindow();
void ForgetMainWindow(ui::driver::Window *window);

// The form of a window handle and the control of a child's, or null for any other window.
ui::driver::Window *WindowOf(HWND hwnd);
ui::driver::Control *ControlOf(HWND hwnd);

// The window class of the columns control, registered on first use (Win32Columns.cpp).
const wchar_t *ColumnsClass();
// A message the columns control posts itself: an assistive client pressed the column (wparam),
// reported from the loop rather than inside the client's call.
constexpr UINT ColumnPressMessage = WM_APP + 1;

// Assistive technology (Win32Accessible.cpp). The object id under which a columns control answers
// its announcements (a custom object of the control's window, as MSAA lets a window define).
constexpr LONG AnnouncerObject = 1;
// How many of the latest announcements the announcer still answers for.
constexpr size_t KeptAnnouncements = 64;
// Answers WM_GETOBJECT for the control: its own object for OBJID_CLIENT (and a columns control's
// announcer), else 0, for the system's default.
LRESULT AnswerGetObject(ui::driver::Control &control, WPARAM wparam, LPARAM lparam);
// The control is going: its objects answer every client from now on with RPC_E_DISCONNECTED.
void DisconnectAccessible(ui::driver::Control &control);
// The same for a form's window: its client area's object, with the controls as its children.
LRESULT AnswerGetObject(ui::driver::Window &window, WPARAM wparam, LPARAM lparam);
void DisconnectAccessible(ui::driver::Window &window);

// The window procedure of every form's window (Win32WindowEvents.cpp).
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Hands a message of the loop to the keyboard handling of the form it belongs to, or else
// translates and dispatches it: the one path every loop of the program and the tests takes.
void DispatchLoopMessage(MSG &message);

// Whether input waits in the thread's queue. Asking has Wine read what the X server holds.
bool InputWaits();

// The form's paint (events::Paint) on a device context, which gets its own state back afterwards.
void PaintOn(ui::driver::Window &window, HDC dc);

// A box's owner came to its loop's idle moment (WM_ENTERIDLE): the layer's idle work runs when no
// input waits.
void BoxLoopIdle();

// The dialog window of the box of last resort while it is open, else null.
HWND LastResortWindow();
// Makes what the box of last resort needs (its caption, its owner), while there is memory.
void PrepareLastResort();

// The front window when the application's button is used: the box the layer last enabled or
// raised, or else the box of last resort, or else the main form.
HWND FrontWindow();

}

#endif
