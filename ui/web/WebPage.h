// The web driver's native objects and the calls into the page's side of it (layer.js, TamloLayer).
// Every record in the page is named by the layer's handle for its object; the native objects hold
// that handle and what the page cannot give back (the designed places).
//
// THE RULE of this backend: the page never runs the program on its own. The page's listeners and
// timers only queue events; the driver's Process (WebLoop.cpp) takes them and, while none is queued
// and it is asked to wait, suspends in the page's wait (ASYNCIFY). The layer's nested loops (a
// box's, the box of last resort's) turn the same Process, and the other suspensions (a repaint's
// frame, the test hooks' requests) are calls the program made, so there is only ever one C++ stack,
// suspended in one place. The page calls into the module only for malloc, which never suspends: to
// hand a string back from inside a call the program made (layer.js's cString, the test hooks' screen).
#ifndef WEB_WEBPAGE_H
#define WEB_WEBPAGE_H

#include "Driver.h"

#include <string>

namespace ui::driver {

struct Window {
    Handle handle;
    TRect outer; // the designed place and outer size
};

struct Control {
    Handle handle;
    TRect bounds; // the designed place and size in the form's client area
};

struct Timer {
    Handle handle;
};

struct Box {
    Handle handle;
};

// A paint of one form's canvas.
struct Surface {
    Handle form;
};

}

namespace web {

// The page's calls, each a small function of TamloLayer (WebPage.cpp). None calls back into C++ but
// for malloc (the calls that return a string).
extern "C" {
void tamlo_report_keys(const char *kind, int keys);
void tamlo_make_form(long form, const char *caption, unsigned colour, const char *face,
                     int fontsize, const char *fallbackface, int fallbacksize, int left, int top,
                     int width, int height);
void tamlo_destroy(long handle);
void tamlo_show_form(long form, int show);
int tamlo_visible(long form);
void tamlo_fill_viewport(long form);
void tamlo_set_client_size(long form, int width, int height);
int tamlo_client_width(long form);
int tamlo_client_height(long form);
char *tamlo_caption(long form);
void tamlo_set_input(long handle, int enabled);
int tamlo_takes_input(long handle);
void tamlo_begin_paint(long form);
void tamlo_fill(long form, unsigned colour, int left, int top, int width, int height);
void tamlo_make_control(long control, long form, const char *kind, const char *name,
                        const char *text, int left, int top, int width, int height, int flag);
char *tamlo_text(long control);
void tamlo_set_text(long control, const char *text);
int tamlo_checked(long control);
void tamlo_set_checked(long control, int on);
void tamlo_set_tab_order(long control, int place);
void tamlo_set_tab_stop(long control, int stop);
int tamlo_focused(long control);
void tamlo_set_focus(long control);
void tamlo_arrange(long form);
void tamlo_set_accessible_name(long control, const char *name, long label);
void tamlo_set_column_count(long control, int count);
void tamlo_set_column(long control, int column, int left, int top, int width, int height,
                      const char *name);
void tamlo_set_chosen_column(long control, int column);
void tamlo_announce(long control, const char *text);
void tamlo_focus_rect(long form, int left, int top, int width, int height);
void tamlo_make_timer(long timer);
void tamlo_start_timer(long timer, int milliseconds);
void tamlo_stop_timer(long timer);
void tamlo_make_box(long box, const char *caption, const char *text, int cancel, int stopicon,
                    long owner, long above);
void tamlo_show_box(long box);
void tamlo_raise_box(long box);
void tamlo_close_box(long box);
int tamlo_show_last_resort(long box, const char *caption);
void tamlo_close_last_resort(long box);
char *tamlo_program_name();
double tamlo_now();
}

// A string the page made with malloc, taken over and freed; std::bad_alloc when the page had no
// memory for it.
std::string Taken(char *text);

// Paints the form now if it shows: events::Paint with its canvas sized to the client area.
void Paint(ui::Handle form);

// The caption of the box of last resort, the application's title, made at the start while there
// is memory for it.
void MakeTitle();

// The page's name of a kind of control (WebControls.cpp).
const char *KindName(ui::driver::ControlKind kind);

}

#endif
