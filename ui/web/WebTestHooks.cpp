// The test hooks on the web: the client area read back from a screenshot of the browser, real mouse
// and key input that the browser delivers to the page as a user's, and a box closed with Enter, all
// through the driver of the test page (testhooks.js). Every wait is the loop's own, so events go on
// being handled meanwhile as on the desktop.
#include "WebPage.h"

#include "Layer.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
EM_ASYNC_JS(int *, tamlo_test_screen, (long form), { return await TamloTest.screen(form); });
EM_ASYNC_JS(void, tamlo_test_click_form, (long form, int button, int x, int y),
            { await TamloTest.clickForm(form, button, x, y); });
EM_ASYNC_JS(void, tamlo_test_click_control, (long control),
            { await TamloTest.clickControl(control); });
EM_ASYNC_JS(void, tamlo_test_press_and_release,
            (long form, int button, int x, int y, int tox, int toy),
            { await TamloTest.pressAndRelease(form, button, x, y, tox, toy); });
EM_ASYNC_JS(void, tamlo_test_click_ok, (long box), { await TamloTest.clickOk(box); });
EM_ASYNC_JS(void, tamlo_test_press_key, (long form, int key),
            { await TamloTest.pressKey(form, key); });
EM_ASYNC_JS(void, tamlo_test_deliver, (), { await TamloLayer.wait(0); });
EM_JS(int, tamlo_test_box_shown, (long box), { return TamloLayer.boxShown(box) ? 1 : 0; });
EM_JS(void, tamlo_test_enter_on_box, (long box), { TamloTest.enterOnBox(box); });
EM_JS(int, tamlo_test_form_count, (), { return document.querySelectorAll('.tamlo-form').length; });
EM_JS(void, tamlo_test_count_paints, (), { TamloTest.countPaints(); });
EM_JS(int, tamlo_test_paints, (long form), { return TamloTest.paints(form); });
}

namespace ui::testhooks {

struct TestApplication::Peer {};

// The test page is the platform, at one device pixel per CSS pixel; its paints are counted.
TestApplication::TestApplication(int argc, char *argv[]) : peer(new Peer)
{
    ui::driver::Start(argc, argv);
    tamlo_test_count_paints();
}

TestApplication::~TestApplication()
{
    ui::driver::Stop();
    delete peer;
}

Picture ScreenPicture(const TForm &form)
{
    Picture picture;
    int *shot = tamlo_test_screen(form.Handle());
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

long PaintCount(const TForm &form) { return tamlo_test_paints(form.Handle()); }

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
    tamlo_test_click_form(form.Handle(), ButtonNumber(button), x, y);
    ProcessEvents(0);
}

void QueueClickForm(TForm &form, TMouseButton button, int x, int y)
{
    tamlo_test_click_form(form.Handle(), ButtonNumber(button), x, y);
}

void PressAndRelease(TForm &form, TMouseButton button, int pressx, int pressy, int releasex,
                     int releasey)
{
    tamlo_test_press_and_release(form.Handle(), ButtonNumber(button), pressx, pressy, releasex,
                                 releasey);
    ProcessEvents(0);
}

void ClickControl(TControl &control)
{
    tamlo_test_click_control(control.Handle());
    ProcessEvents(0);
}

void PressKey(TForm &form, Key key)
{
    tamlo_test_press_key(form.Handle(), static_cast<int>(key));
    ProcessEvents(0);
}

}

namespace ui::testhooks::driver {

bool BoxShown(const ui::driver::Box *box) { return tamlo_test_box_shown(box->handle) != 0; }

bool BoxTakesInput(const ui::driver::Box *box) { return web::tamlo_takes_input(box->handle) != 0; }

// The page queues the answer; the box's own loop takes it and closes the box.
void PressOk(ui::driver::Box *box) { tamlo_test_enter_on_box(box->handle); }

// A real click, which the browser does not let through to a box that is inert.
void ClickOk(ui::driver::Box *box) { tamlo_test_click_ok(box->handle); }

void CloseLastResort() { tamlo_test_enter_on_box(ui::events::lastresortbox); }

void LetPlatformDeliver() { tamlo_test_deliver(); }

}
