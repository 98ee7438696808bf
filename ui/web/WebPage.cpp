// The calls into the page's side of the layer (layer.js, TamloLayer), one small function each.
// None of them calls back into C++: the page only queues events for the loop.
#include "Peers.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {

EM_JS(int, tamlo_make_form,
      (const char *caption, unsigned colour, const char *font, int fontsize, int left, int top,
       int width, int height),
      {
          return TamloLayer.makeForm(UTF8ToString(caption), colour, UTF8ToString(font), fontsize,
                                     left, top, width, height);
      });
EM_JS(void, tamlo_destroy, (int handle), { TamloLayer.destroy(handle); });
EM_JS(void, tamlo_show_form, (int form, int show), { TamloLayer.showForm(form, show != 0); });
EM_JS(int, tamlo_visible, (int form), { return TamloLayer.visible(form) ? 1 : 0; });
EM_JS(void, tamlo_fill_viewport, (int form), { TamloLayer.fillViewport(form); });
EM_JS(void, tamlo_set_client_size, (int form, int width, int height),
      { TamloLayer.setClientSize(form, width, height); });
EM_JS(int, tamlo_client_width, (int form), { return TamloLayer.clientWidth(form); });
EM_JS(int, tamlo_client_height, (int form), { return TamloLayer.clientHeight(form); });
EM_JS(char *, tamlo_caption, (int form), { return TamloLayer.cString(TamloLayer.caption(form)); });
EM_JS(void, tamlo_begin_paint, (int form, unsigned colour), { TamloLayer.beginPaint(form, colour); });
EM_JS(void, tamlo_fill, (int form, unsigned colour, int left, int top, int width, int height),
      { TamloLayer.fill(form, colour, left, top, width, height); });
EM_JS(int, tamlo_make_control,
      (int form, const char *kind, const char *name, const char *text, int left, int top,
       int width, int height, int taborder, int flag),
      {
          return TamloLayer.makeControl(form, UTF8ToString(kind), UTF8ToString(name),
                                        UTF8ToString(text), left, top, width, height, taborder,
                                        flag != 0);
      });
EM_JS(char *, tamlo_text, (int control), { return TamloLayer.cString(TamloLayer.text(control)); });
EM_JS(void, tamlo_set_text, (int control, const char *text),
      { TamloLayer.setText(control, UTF8ToString(text)); });
EM_JS(int, tamlo_read_only, (int control), { return TamloLayer.readOnly(control) ? 1 : 0; });
EM_JS(int, tamlo_checked, (int control), { return TamloLayer.checked(control) ? 1 : 0; });
EM_JS(void, tamlo_set_checked, (int control, int on), { TamloLayer.setChecked(control, on != 0); });
EM_JS(int, tamlo_focused, (int control), { return TamloLayer.focused(control) ? 1 : 0; });
EM_JS(void, tamlo_set_focus, (int control), { TamloLayer.setFocus(control); });
EM_JS(int, tamlo_make_timer, (), { return TamloLayer.makeTimer(); });
EM_JS(void, tamlo_set_timer, (int timer, int milliseconds),
      { TamloLayer.setTimer(timer, milliseconds); });
EM_JS(int, tamlo_make_box, (const char *caption, const char *text, int cancel, int stopicon),
      {
          return TamloLayer.makeBox(UTF8ToString(caption), UTF8ToString(text), cancel != 0,
                                    stopicon != 0);
      });
EM_JS(void, tamlo_close_box, (int box), { TamloLayer.closeBox(box); });
EM_JS(char *, tamlo_program_name, (), { return TamloLayer.cString(Module['thisProgram'] || 'tamlo'); });
EM_JS(double, tamlo_now, (), { return performance.now(); });
}

namespace web {

std::string Taken(char *text)
{
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}

}
