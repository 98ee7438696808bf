// The test hooks on the web: the open boxes as the page shows them (their elements), the client area
// read back from a screenshot of the browser, and real mouse and key input that the browser delivers
// to the page as a user's, all through the driver of the test page (testhooks.js). Every wait is the
// loop's own, so events go on being dispatched meanwhile as on the desktop.
#include "Peers.h"

#include "TestHooks.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

extern "C" {
EM_ASYNC_JS(int *, tamlo_test_screen, (int form), { return await TamloTest.screen(form); });
EM_ASYNC_JS(void, tamlo_test_click_form, (int form, int button, int x, int y),
            { await TamloTest.clickForm(form, button, x, y); });
EM_ASYNC_JS(void, tamlo_test_click_control, (int control),
            { await TamloTest.clickControl(control); });
EM_ASYNC_JS(void, tamlo_test_press_key, (int key), { await TamloTest.pressKey(key); });
EM_JS(int, tamlo_test_focused, (int form), { return TamloTest.focused(form); });
EM_JS(char *, tamlo_test_box_text, (int box),
      { return TamloLayer.cString(TamloTest.boxText(box)); });
EM_JS(char *, tamlo_test_box_caption, (int box),
      { return TamloLayer.cString(TamloTest.boxCaption(box)); });
EM_JS(int, tamlo_test_box_has, (int box, const char *selector),
      { return TamloTest.boxHas(box, UTF8ToString(selector)) ? 1 : 0; });
EM_JS(void, tamlo_test_enter_on_box, (int box), { TamloTest.enterOnBox(box); });
EM_JS(int, tamlo_test_takes_input, (int form), { return TamloTest.takesInput(form) ? 1 : 0; });
EM_JS(int, tamlo_test_form_count, (), { return document.querySelectorAll('.tamlo-form').length; });
EM_JS(void, tamlo_test_count_paints, (), { TamloTest.countPaints(); });
EM_JS(int, tamlo_test_paints, (int form), { return TamloTest.paints(form); });
EM_JS(int, tamlo_test_box_count, (), { return TamloLayer.boxes.length; });
EM_JS(int, tamlo_test_box_handle, (int i), { return TamloLayer.objects.indexOf(TamloLayer.boxes[i]); });
}

namespace ui::testhooks {

struct TestApplication::Peer {};

// Nothing to set up: the test page is the platform, at one device pixel per CSS pixel.
TestApplication::TestApplication(int, char *[]) : peer(new Peer) { tamlo_test_count_paints(); }

TestApplication::~TestApplication() { delete peer; }

std::vector<Box> OpenBoxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < tamlo_test_box_count(); ++i) {
        const int handle = tamlo_test_box_handle(i);
        Box box;
        // The page never gives a handle out twice: it is the box's number for the whole run.
        box.serial = handle;
        box.text = web::Taken(tamlo_test_box_text(handle));
        box.caption = web::Taken(tamlo_test_box_caption(handle));
        box.ok = tamlo_test_box_has(handle, ".tamlo-box-ok") != 0;
        box.cancel = tamlo_test_box_has(handle, ".tamlo-box-cancel") != 0;
        box.okdefault = tamlo_test_box_has(handle, ".tamlo-box-ok.tamlo-box-default") != 0;
        box.stopicon = tamlo_test_box_has(handle, ".tamlo-box-stop") != 0;
        box.anyicon = tamlo_test_box_has(handle, ".tamlo-box-icon") != 0;
        boxes.push_back(box);
    }
    return boxes;
}

bool CloseInnermostBox()
{
    const int open = tamlo_test_box_count();
    if (open == 0)
        return false;
    // The page queues the answer; the box's own loop takes it and closes the box.
    tamlo_test_enter_on_box(tamlo_test_box_handle(open - 1));
    return true;
}

bool TakesInput(const TForm &form) { return tamlo_test_takes_input(form.GetPeer()->handle) != 0; }

Picture ScreenPicture(const TForm &form)
{
    Picture picture;
    int *shot = tamlo_test_screen(form.GetPeer()->handle);
    if (shot == nullptr)
        return picture;
    picture.width = shot[0];
    picture.height = shot[1];
    const auto *rgba = reinterpret_cast<const unsigned char *>(shot + 2);
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    picture.pixels.reserve(count);
    for (size_t i = 0; i < count; ++i, rgba += 4)
        picture.pixels.push_back(RGBColor(rgba[0], rgba[1], rgba[2]));
    std::free(shot);
    return picture;
}

int FormWindowCount() { return tamlo_test_form_count(); }

long PaintCount(const TForm &form) { return tamlo_test_paints(form.GetPeer()->handle); }

void ProcessEvents(int milliseconds)
{
    if (milliseconds <= 0) {
        web::RunPending();
        return;
    }
    const double deadline = web::tamlo_now() + milliseconds;
    for (double left = milliseconds; left > 0; left = deadline - web::tamlo_now())
        web::RunOne(static_cast<int>(left) + 1);
}

static int ButtonNumber(TMouseButton button)
{
    switch (button) {
    case TMouseButton::mbMiddle:
        return 1;
    case TMouseButton::mbRight:
        return 2;
    case TMouseButton::mbLeft:
        break;
    }
    return 0;
}

// The browser has delivered the input when the driver answers; its events wait in the queue.
void ClickForm(TForm &form, TMouseButton button, int x, int y)
{
    tamlo_test_click_form(form.GetPeer()->handle, ButtonNumber(button), x, y);
    web::RunPending();
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    tamlo_test_click_form(form.GetPeer()->handle, ButtonNumber(button), x, y);
}

void ClickControl(TControl &control)
{
    tamlo_test_click_control(control.GetPeer()->handle);
    web::RunPending();
}

void PressKey(TForm &, Key key)
{
    tamlo_test_press_key(static_cast<int>(key));
    web::RunPending();
}

TControl *FocusedControl(const TForm &form)
{
    return web::ControlOf(tamlo_test_focused(form.GetPeer()->handle));
}

}
