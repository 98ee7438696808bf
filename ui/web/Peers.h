// What stands behind the layer's classes on the web: handles of the page's records (layer.js), the
// calls that reach them, and the one message loop (WebLoop.cpp) that every event passes through.
//
// THE RULE of this backend: nothing but the message loop ever calls into C++. The page's listeners
// and timers only queue events; the loop takes them one at a time and, while the queue is empty,
// suspends in one wait (ASYNCIFY). Modal boxes run the same loop nested, so there is only ever one
// C++ stack, suspended in one place.
#ifndef WEB_PEERS_H
#define WEB_PEERS_H

#include "Backend.h"
#include "TApplication.h"
#include "TCanvas.h"
#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

#include <functional>
#include <string>

// Each peer ends its record in the page and in the loop with it, also when a constructor throws
// after making it.
struct TForm::Peer {
    explicit Peer(TForm &form) : events(form) {}
    ~Peer();
    int handle = 0;
    TRect outer{};            // the designed place and outer size
    ui::FormEvents events;
};

struct TControl::Peer {
    ~Peer();
    int handle = 0;
    int form = 0; // the handle of the form it is on
    TRect bounds{};
};

struct TCanvas::Device {
    int form; // the handle of the form being painted
};

struct TTimer::Peer {
    ~Peer();
    int handle = 0;
    double due = 0; // when the next tick is due, in the page's milliseconds
};

struct TApplication::Peer {};

namespace web {

// The page's calls (layer.js), each a small function of TamloLayer.
extern "C" {
int tamlo_make_form(const char *caption, unsigned colour, const char *font, int fontsize, int left,
                    int top, int width, int height);
void tamlo_destroy(int handle);
void tamlo_show_form(int form, int show);
int tamlo_visible(int form);
void tamlo_fill_viewport(int form);
void tamlo_set_client_size(int form, int width, int height);
int tamlo_client_width(int form);
int tamlo_client_height(int form);
char *tamlo_caption(int form);
void tamlo_begin_paint(int form, unsigned colour);
void tamlo_fill(int form, unsigned colour, int left, int top, int width, int height);
int tamlo_make_control(int form, const char *kind, const char *name, const char *text, int left,
                       int top, int width, int height, int taborder, int flag);
char *tamlo_text(int control);
void tamlo_set_text(int control, const char *text);
int tamlo_read_only(int control);
int tamlo_checked(int control);
void tamlo_set_checked(int control, int on);
int tamlo_focused(int control);
void tamlo_set_focus(int control);
int tamlo_make_timer();
void tamlo_set_timer(int timer, int milliseconds);
int tamlo_make_box(const char *caption, const char *text, int cancel, int stopicon);
void tamlo_close_box(int box);
char *tamlo_program_name();
double tamlo_now();
}

// A string the page made with malloc, taken over and freed.
std::string Taken(char *text);

// The form, control or timer of a handle; null once it is gone.
TForm *FormOf(int handle);
TControl *ControlOf(int handle);

// The message loop. Takes the next event and dispatches it; with none queued, waits up to
// milliseconds for one (for ever when negative). Returns whether it dispatched one.
bool RunOne(int milliseconds);
// Runs the loop until done() holds.
void RunUntil(const std::function<bool()> &done);
// Dispatches what is queued now, once the browser has delivered what it holds for the page.
void RunPending();
// Waits until the browser has put a frame on the screen; events stay queued meanwhile.
void PresentFrame();

// Paints the form now: its colour, then OnPaint with the canvas ready.
void Paint(TForm &form);

// The loop's records of forms, controls and timers by handle, kept by their constructors.
void Register(int handle, TForm *form);
void Register(int handle, TControl *control);
void Register(int handle, TTimer *timer);
void Unregister(int handle);
// Unregisters the handle and removes its record from the page.
void Forget(int handle);

// The answer that came for a box: 0 while none has, else 1 (OK) or 2 (Cancel).
int AnswerOf(int box);

}

#endif
