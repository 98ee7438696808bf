// The calls into the page's side of the driver (layer.js, TamloLayer), one small function each.
// None of them runs the program: the page only queues events for the loop, and those that hand a
// string back call malloc for it.
#include "WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <new>

extern "C" {

// Text goes in as a pointer to UTF-8 that UTF8ToString decodes before the call returns, so the
// caller's buffer need not outlive the call. Truth values cross as ints, turned to booleans by !=
// 0 on the way in and to 1 or 0 on the way out. The keys here are a bit mask built by Start, one
// bit for each key number: a kind that takes keys 0 and 3 arrives as 1 + 8 = 9.
EM_JS(void, tamlo_report_keys, (const char *kind, int keys),
      { TamloLayer.reportKeys(UTF8ToString(kind), keys); });
// Each face comes with a size of its own, because MakeWindow works the two out differently: a
// designed height of -11 gives 13, while a fallback height of -11 stays 11. The width and height
// are the client area's, not the outer window's.
EM_JS(void, tamlo_make_form,
      (long form, const char *caption, unsigned colour, const char *face, int fontsize,
       const char *fallbackface, int fallbacksize, int left, int top, int width, int height),
      {
          TamloLayer.makeForm(form, UTF8ToString(caption), colour, UTF8ToString(face), fontsize,
                              UTF8ToString(fallbackface), fallbacksize, left, top, width, height);
      });
// Forms and timers are both destroyed through this call with nothing but the handle to tell them
// apart, so a handle must not be in use for two objects of different kinds at once.
EM_JS(void, tamlo_destroy, (long handle), { TamloLayer.destroy(handle); });
EM_JS(void, tamlo_show_form, (long form, int show), { TamloLayer.showForm(form, show != 0); });
EM_JS(int, tamlo_visible, (long form), { return TamloLayer.visible(form) ? 1 : 0; });
EM_JS(void, tamlo_fill_viewport, (long form), { TamloLayer.fillViewport(form); });
EM_JS(void, tamlo_set_client_size, (long form, int width, int height),
      { TamloLayer.setClientSize(form, width, height); });
EM_JS(int, tamlo_client_width, (long form), { return TamloLayer.clientWidth(form); });
EM_JS(int, tamlo_client_height, (long form), { return TamloLayer.clientHeight(form); });
// The returned block belongs to the C++ side from here on. Pass it to web::Taken exactly once:
// dropping it leaks the block, and passing it twice frees it twice.
EM_JS(char *, tamlo_caption, (long form), { return TamloLayer.cString(TamloLayer.caption(form)); });
EM_JS(void, tamlo_set_input, (long handle, int enabled),
      { TamloLayer.setInput(handle, enabled != 0); });
EM_JS(int, tamlo_takes_input, (long handle), { return TamloLayer.takesInput(handle) ? 1 : 0; });
EM_JS(void, tamlo_begin_paint, (long form), { TamloLayer.beginPaint(form); });
EM_JS(void, tamlo_fill, (long form, unsigned colour, int left, int top, int width, int height),
      { TamloLayer.fill(form, colour, left, top, width, height); });
EM_JS(void, tamlo_make_control,
      (long control, long form, const char *kind, const char *name, const char *text, int left,
       int top, int width, int height, int flag),
      {
          TamloLayer.makeControl(control, form, UTF8ToString(kind), UTF8ToString(name),
                                 UTF8ToString(text), left, top, width, height, flag != 0);
      });
EM_JS(char *, tamlo_text, (long control), { return TamloLayer.cString(TamloLayer.text(control)); });
EM_JS(void, tamlo_set_text, (long control, const char *text),
      { TamloLayer.setText(control, UTF8ToString(text)); });
EM_JS(int, tamlo_checked, (long control), { return TamloLayer.checked(control) ? 1 : 0; });
EM_JS(void, tamlo_set_checked, (long control, int on),
      { TamloLayer.setChecked(control, on != 0); });
EM_JS(void, tamlo_set_tab_order, (long control, int place),
      { TamloLayer.setTabOrder(control, place); });
EM_JS(void, tamlo_set_tab_stop, (long control, int stop),
      { TamloLayer.setTabStop(control, stop != 0); });
EM_JS(int, tamlo_focused, (long control), { return TamloLayer.focused(control) ? 1 : 0; });
EM_JS(void, tamlo_set_focus, (long control), { TamloLayer.setFocus(control); });
EM_JS(void, tamlo_arrange, (long form), { TamloLayer.arrange(form); });
EM_JS(void, tamlo_set_accessible_name, (long control, const char *name, long label),
      { TamloLayer.setAccessibleName(control, UTF8ToString(name), label); });
EM_JS(void, tamlo_set_column_count, (long control, int count),
      { TamloLayer.setColumnCount(control, count); });
EM_JS(void, tamlo_set_column,
      (long control, int column, int left, int top, int width, int height, const char *name),
      { TamloLayer.setColumn(control, column, left, top, width, height, UTF8ToString(name)); });
EM_JS(void, tamlo_set_chosen_column, (long control, int column),
      { TamloLayer.setChosenColumn(control, column); });
EM_JS(void, tamlo_announce, (long control, const char *text),
      { TamloLayer.announce(control, UTF8ToString(text)); });
EM_JS(void, tamlo_focus_rect, (long form, int left, int top, int width, int height),
      { TamloLayer.focusRect(form, left, top, width, height); });
EM_JS(void, tamlo_make_timer, (long timer), { TamloLayer.makeTimer(timer); });
EM_JS(void, tamlo_start_timer, (long timer, int milliseconds),
      { TamloLayer.startTimer(timer, milliseconds); });
EM_JS(void, tamlo_stop_timer, (long timer), { TamloLayer.stopTimer(timer); });
EM_JS(void, tamlo_make_box,
      (long box, const char *caption, const char *text, int cancel, int stopicon, long owner,
       long above),
      {
          TamloLayer.makeBox(box, UTF8ToString(caption), UTF8ToString(text), cancel != 0,
                             stopicon != 0, owner, above);
      });
EM_JS(void, tamlo_show_box, (long box), { TamloLayer.showBox(box); });
EM_JS(void, tamlo_raise_box, (long box), { TamloLayer.raiseBox(box); });
EM_JS(void, tamlo_close_box, (long box), { TamloLayer.closeBox(box); });
EM_JS(int, tamlo_show_last_resort, (long box, const char *caption),
      { return TamloLayer.showLastResort(box, UTF8ToString(caption)) ? 1 : 0; });
EM_JS(void, tamlo_close_last_resort, (long box), { TamloLayer.closeLastResort(box); });
// The name in quotes keeps a minifier from renaming the property. An unset or empty name falls
// back to 'tamlo', so the caller gets a usable program name in both cases.
EM_JS(char *, tamlo_program_name, (),
      { return TamloLayer.cString(Module['thisProgram'] || 'tamlo'); });
// Milliseconds with a fraction, counted from the page's time origin and not from the calendar. The
// value does not jump when the system clock is set, so differences between two calls can be used
// for timing.
EM_JS(double, tamlo_now, (), { return performance.now(); });
}

namespace web {

// Takes ownership of the block on each path, so the caller must not touch the pointer afterwards.
// The copy ends at the first zero byte.
std::string Taken(char *text)
{
    // The page's malloc gives null when memory runs out. An empty string is a block holding just
    // the terminator, so it does not end up here.
    if (text == nullptr)
        throw std::bad_alloc();
    // Copying into a std::string can itself throw when memory is short. The guard frees the block
    // on that path too, and on the normal path it runs after the returned string has been built
    // from it.
    struct Freed {
        char *text;
        ~Freed() { std::free(text); }
    } freed{text};
    return std::string(text);
}

}
