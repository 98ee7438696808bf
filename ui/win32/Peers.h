// What stands behind the layer's classes on Win32: window handles, the paint's device context, the
// timer's id, and the few helpers every file of the backend shares.
#ifndef WIN32_PEERS_H
#define WIN32_PEERS_H

#include "Backend.h"
#include "TApplication.h"
#include "TCanvas.h"
#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The layer has a ui::MessageBox of its own; the backend calls MessageBoxW by name.
#undef MessageBox

#include <map>
#include <string>
#include <vector>

struct TForm::Peer {
    explicit Peer(TForm &form) : events(form) {}
    // Destroys the form's window (after the controls' own), so that no message reaches a form
    // that is gone, and the form's font.
    ~Peer();
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    HWND hwnd = nullptr;
    HBRUSH background = nullptr; // the form class's brush: also the labels', check box's, radios'
    HFONT font = nullptr;        // the form's font, for the form and every control
    bool exactsize = false;      // SetClientSize runs: no smallest size of the system's
    bool releasingcapture = false; // the form lets the capture go itself, at a button's release
    HWND lastfocus = nullptr;    // the control to give the focus back to when the form is activated
    std::map<HWND, TControl *> controls;
    ui::FormEvents events;
};

enum class ControlKind { label, edit, button, checkbox, radio };

struct TControl::Peer {
    HWND hwnd = nullptr; // a child of the form's window, destroyed with the control
    ControlKind kind = ControlKind::label;
    TForm *form = nullptr;
};

struct TCanvas::Device {
    HDC dc;
};

struct TTimer::Peer {
    UINT_PTR id = 0;
    bool running = false;
    LONGLONG due = 0; // when the next tick is due, on the performance counter
};

// The running program's mark: a named mutex, held until the application ends, by which the
// uninstaller sees that the game is running.
struct TApplication::Peer {
    HANDLE running = nullptr;
};


namespace win32 {

// UTF-8 inside the program, UTF-16 at every call of the Win32 API.
std::wstring Wide(const std::string &text);
std::string Utf8(const std::wstring &text);
std::string Utf8(const wchar_t *text);
// The text of a window (caption, control text), as UTF-8.
std::string WindowText(HWND hwnd);

HINSTANCE Instance();

// The milliseconds of a steady clock.
LONGLONG NowMilliseconds();

// Hands a message of the loop to the keyboard handling of the form it belongs to (Tab, Shift+Tab,
// Space, Enter, arrows between the radio buttons), or else translates and dispatches it: the one
// path every message loop of the program and the tests takes.
void DispatchLoopMessage(MSG &message);

// The form's paint (OnPaint with the canvas ready) on a device context, which gets its own pen
// back afterwards.
void PaintOn(TForm &form, HDC dc);

// The main form's window, whose close ends the message loop (null when there is none).
void SetMainWindow(HWND hwnd);
HWND MainWindow();

// The application's window: hidden behind a size of nothing, titled with the application's title,
// the owner of every form, and the one window the task bar shows a button for (made on first use,
// shown once the program's message loop runs).
HWND ApplicationWindow();

// The window procedure of every form's window.
LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Tab stops at the checked radio button of the form only, as in a dialog; the others take the
// focus when clicked (and with the arrow keys).
void UpdateRadioTabStops(TForm &form);

// The form a window handle belongs to, or null.
TForm *FormOf(HWND hwnd);

}

#endif
