// What the driver contract (ui/Driver.h) asks of the web driver that only the page shows: the box
// of last resort under the layer's loop, the keys each kind of control reports, a box stacked above
// the box it opened over, the fallback face the layer names, null objects, and no focus of the
// driver's own.
#include "WebPage.h"

#include "Dialogs.h"
#include "Layer.h"
#include "LayerProbe.h"
#include "TForm.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"
#include "WaitFor.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" {
EM_JS(int, tamlo_test_shown, (long box), { return TamloLayer.boxShown(box) ? 1 : 0; });
// A real key (as the test hooks' Key numbers them) wherever the focus is.
EM_ASYNC_JS(void, tamlo_test_key_where_the_focus_is, (int key),
            { await TamloTest.pressKeyWhereTheFocusIs(key); });

// Notes the keys the page queues for the program and whether the browser's handling of each
// keydown was suppressed, from now on.
EM_JS(void, tamlo_test_watch_keys, (), {
    if (window.tamloKeys)
        return;
    window.tamloKeys = { reported : [], prevented : [] };
    const take = TamloLayer.take;
    TamloLayer.take = function() {
        const e = take.call(this);
        if (e && e.kind === TamloLayer.KEY)
            tamloKeys.reported.push(e.button);
        return e;
    };
    window.addEventListener('keydown', (e) => tamloKeys.prevented.push(e.defaultPrevented ? 1 : 0));
});
EM_JS(void, tamlo_test_forget_keys, (), {
    tamloKeys.reported = [];
    tamloKeys.prevented = [];
});
// The one key reported since, -1 for none, -2 for more than one.
EM_JS(int, tamlo_test_key_reported, (), {
    const r = tamloKeys.reported;
    return r.length === 1 ? r[0] : r.length === 0 ? -1 : -2;
});
// Whether the one keydown since was kept from the browser, -1 when there was not one.
EM_JS(int, tamlo_test_key_prevented, (), {
    const p = tamloKeys.prevented;
    return p.length === 1 ? p[0] : -1;
});

// Whether the page paints the element of upper's record over lower's at the middle of upper's box:
// the order of the elements there, the topmost first. The browser hit-tests no inert element, so
// for the length of the measurement nothing is.
EM_JS(int, tamlo_test_painted_over, (long upper, long lower), {
    const top = TamloLayer.record(upper), bottom = TamloLayer.record(lower);
    const r = (top.box || top.element).getBoundingClientRect();
    const lifted = Array.from(document.querySelectorAll('[inert]'));
    lifted.forEach((e) => { e.inert = false; });
    const stack = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    lifted.forEach((e) => { e.inert = true; });
    const a = stack.findIndex((e) => top.element.contains(e));
    const b = stack.findIndex((e) => bottom.element.contains(e));
    return a >= 0 && b >= 0 && a < b ? 1 : 0;
});

// The width of a control's caption as laid out, once the page's fonts have loaded.
EM_ASYNC_JS(double, tamlo_test_caption_width, (long control), {
    await document.fonts.ready;
    const range = document.createRange();
    range.selectNodeContents(TamloLayer.record(control).element);
    return range.getBoundingClientRect().width;
});
// The width of the text in the system's face at a size in pixels.
EM_JS(double, tamlo_test_text_width, (const char *face, int pixels, const char *text), {
    const context = new OffscreenCanvas(1, 1).getContext('2d');
    context.font = pixels + 'px "' + UTF8ToString(face) + '"';
    return context.measureText(UTF8ToString(text)).width;
});

// Puts a handle where a null pointer points (the first word of the module's memory), where a
// native object would hold its own: a call that reads a null object reads a live one's handle.
// Gives back what was there.
EM_JS(int, tamlo_test_poison_null, (long handle), {
    const was = HEAP32[0];
    HEAP32[0] = handle;
    return was;
});
EM_JS(void, tamlo_test_restore_null, (int was), { HEAP32[0] = was; });
// The page's record of an object as a text, to compare before and after.
EM_JS(char *, tamlo_test_record_state, (long handle), {
    const r = TamloLayer.record(handle);
    if (!r)
        return TamloLayer.cString('gone');
    const e = r.element;
    return TamloLayer.cString(JSON.stringify({
        kind : r.kind,
        shown : e ? e.isConnected && !e.hidden : null,
        inert : e ? e.inert : null,
        width : e ? e.style.width : null,
        main : e ? e.classList.contains('tamlo-main') : null,
        text : r.input && r.kind === 'edit' ? r.input.value : e ? e.textContent : null,
        checked : r.input ? r.input.checked : null,
        tabindex : r.input ? r.input.tabIndex : null,
        focused : r.input ? document.activeElement === r.input : e ? e.contains(document.activeElement) : null,
        interval : r.kind === 'timer' ? r.interval : null
    }));
});
}

namespace {

std::string RecordState(ui::Handle handle) { return web::Taken(tamlo_test_record_state(handle)); }

TPublishedEvents NoEvents() { return TPublishedEvents{}; }

// A form of one control of each kind that takes the focus, the check box checked.
struct KindsForm : TForm {
    KindsForm()
        : TForm(
              "object F: TForm\n  Left = 20\n  Top = 20\n  Caption = 'Kinds'\n"
              "  object E: TEdit\n    Left = 10\n    Top = 10\n    Width = 120\n"
              "    Height = 21\n    TabOrder = 0\n    Text = 'text'\n  end\n"
              "  object B: TButton\n    Left = 10\n    Top = 40\n    Width = 80\n"
              "    Height = 25\n    TabOrder = 1\n    Caption = 'Button'\n  end\n"
              "  object C: TCheckBox\n    Left = 10\n    Top = 70\n    Width = 120\n"
              "    Height = 17\n    TabOrder = 2\n    Caption = 'Check'\n    Checked = True\n  end\n"
              "  object R: TRadioButton\n    Left = 10\n    Top = 90\n    Width = 120\n"
              "    Height = 17\n    TabOrder = 3\n    Caption = 'Radio'\n    Checked = True\n  end\n"
              "  object L: TLabel\n    Left = 10\n    Top = 110\n    Width = 120\n"
              "    Height = 13\n    Caption = 'Label'\n  end\n"
              "end\n",
              NoEvents())
    {
        Show();
        SetClientSize(200, 140);
        ui::testhooks::ProcessEvents(0);
    }
};

// A form over the whole test page.
struct CoverForm : TForm {
    CoverForm()
        : TForm("object Cover: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Cover'\nend\n",
                NoEvents())
    {
        Show();
        SetClientSize(2000, 2000);
        ui::testhooks::ProcessEvents(0);
    }
};

// ---- The box of last resort ----

// It shows at once and ShowOutOfMemoryBox returns with it open: its loop is the layer's, which runs
// the timers meanwhile, and its answer comes through the loop, which takes it down. (The forms'
// input under it is the layer's to take, tested on the headless platform.)
TEST(WebLastResort, ShowsAtOnceAndReturnsWhileItIsOpen)
{
    KindsForm form;
    bool returned = false, openafterreturn = false;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        if (tamlo_test_shown(ui::events::lastresortbox) != 0) {
            openafterreturn = returned;
            ui::testhooks::driver::CloseLastResort();
        }
    };
    closer.SetInterval(5);
    ui::driver::ShowOutOfMemoryBox();
    returned = true;
    EXPECT_EQ(tamlo_test_shown(ui::events::lastresortbox), 1)
        << "the box of last resort was closed when ShowOutOfMemoryBox returned";
    WaitFor([] { return tamlo_test_shown(ui::events::lastresortbox) == 0; });
    closer.SetEnabled(false);
    EXPECT_EQ(tamlo_test_shown(ui::events::lastresortbox), 0) << "it never closed";
    EXPECT_TRUE(openafterreturn) << "the timer never saw it open after ShowOutOfMemoryBox returned";
}

// The layer's loop for the box of last resort ends when its answer comes: the driver reports it as
// the box of last resort's. Were it never reported, the loop would go on for ever: the sign that it
// was not is ten ticks after the box closed, which answer in its place to end the loop.
TEST(WebLastResort, ItsAnswerEndsTheLayersLoopForIt)
{
    KindsForm form;
    bool closed = false, unanswered = false;
    int after = 0;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        if (tamlo_test_shown(ui::events::lastresortbox) != 0) {
            closed = true;
            ui::testhooks::driver::CloseLastResort();
        } else if (closed && ++after == 10) {
            unanswered = true;
            ui::events::BoxAnswered(ui::events::lastresortbox, true);
        }
    };
    closer.SetInterval(5);
    ui::modal::ShowLastResort();
    closer.SetEnabled(false);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(unanswered) << "the answer of the box of last resort never reached the layer";
    EXPECT_FALSE(ui::probe::LastResortOpen());
}

// ---- Keys ----

// Each key the layer gives a meaning to, pressed for real on each kind of control that takes the
// focus: the driver reports exactly the keys events::Reported names for the kind and keeps exactly
// those from the browser. (A label never has the focus.)
TEST(WebKeys, AreReportedAndKeptFromTheBrowserExactlyAsTheLayersTableSays)
{
    KindsForm form;
    tamlo_test_watch_keys();
    const struct {
        const char *name;
        ui::driver::ControlKind kind;
    } controls[] = {{"E", ui::driver::ControlKind::edit},
                    {"B", ui::driver::ControlKind::button},
                    {"C", ui::driver::ControlKind::checkbox},
                    {"R", ui::driver::ControlKind::radio}};
    using ui::testhooks::Key;
    const struct {
        Key press;
        ui::events::Key key;
    } keys[] = {{Key::enter, ui::events::Key::enter},
                {Key::up, ui::events::Key::up},
                {Key::down, ui::events::Key::down},
                {Key::left, ui::events::Key::left},
                {Key::right, ui::events::Key::right}};
    for (const auto &control : controls) {
        TControl *target = form.Component<TControl>(control.name);
        for (const auto &key : keys) {
            SCOPED_TRACE(std::string(control.name) + ", key " +
                         std::to_string(static_cast<int>(key.key)));
            target->SetFocus();
            ASSERT_TRUE(target->Focused());
            tamlo_test_forget_keys();
            ui::testhooks::PressKey(form, key.press);
            const bool reported = ui::events::Reported(control.kind, key.key);
            EXPECT_EQ(tamlo_test_key_reported(), reported ? static_cast<int>(key.key) : -1);
            EXPECT_EQ(tamlo_test_key_prevented(), reported ? 1 : 0);
        }
    }
}

// Enter on a button clicks it once (the layer's click, not the browser's too); Space keeps the
// browser's meaning on a button, a check box and a radio button: a click, reported as Clicked.
TEST(WebKeys, EnterClicksAButtonOnceAndSpaceClicksAsTheBrowserDoes)
{
    KindsForm form;
    int clicks = 0;
    auto *button = form.Component<TButton>("B");
    auto *check = form.Component<TCheckBox>("C");
    auto *radio = form.Component<TRadioButton>("R");
    button->OnClick = [&](TObject *) { ++clicks; };
    button->SetFocus();
    ui::testhooks::PressKey(form, ui::testhooks::Key::enter);
    EXPECT_TRUE(WitnessTicks(5, 3));
    EXPECT_EQ(clicks, 1) << "Enter on the button";
    ui::testhooks::PressKey(form, ui::testhooks::Key::space);
    WaitFor([&] { return clicks == 2; });
    EXPECT_EQ(clicks, 2) << "Space on the button";
    int checks = 0, radios = 0;
    check->OnClick = [&](TObject *) { ++checks; };
    radio->OnClick = [&](TObject *) { ++radios; };
    check->SetFocus();
    ui::testhooks::PressKey(form, ui::testhooks::Key::space);
    WaitFor([&] { return checks == 1; });
    EXPECT_EQ(checks, 1) << "Space on the check box";
    EXPECT_FALSE(check->Checked());
    radio->SetChecked(false);
    radio->SetFocus();
    ui::testhooks::PressKey(form, ui::testhooks::Key::space);
    WaitFor([&] { return radios == 1; });
    EXPECT_EQ(radios, 1) << "Space on the radio button";
    EXPECT_TRUE(radio->Checked());
}

// ---- Boxes above boxes ----

// A box opened over another stays above it, and both stay above a form shown after them, even when
// the outer box is raised (as a window manager may raise it).
TEST(WebBoxes, ABoxStaysAboveTheBoxItOpenedOverAndTheFormsShownAfter)
{
    KindsForm form;
    bool inneropened = false, checked = false;
    int inneroverouter = -1, innerovercover = -1, outerovercover = -1;
    TTimer opener, checker;
    opener.OnTimer = [&](TObject *) {
        if (inneropened || ui::testhooks::OpenBoxes().size() != 1)
            return;
        inneropened = true;
        ui::MessageBox(&form, "The inner box", "Inner");
    };
    checker.OnTimer = [&](TObject *) {
        const std::vector<ui::probe::OpenBox> open = ui::probe::OpenBoxes();
        if (open.size() == 2 && !checked) {
            checked = true;
            ui::driver::RaiseBox(open[0].native);
            const CoverForm cover;
            inneroverouter = tamlo_test_painted_over(open[1].handle, open[0].handle);
            innerovercover = tamlo_test_painted_over(open[1].handle, cover.Handle());
            outerovercover = tamlo_test_painted_over(open[0].handle, cover.Handle());
        }
        if (checked && !open.empty())
            ui::testhooks::CloseInnermostBox();
    };
    opener.SetInterval(5);
    checker.SetInterval(7);
    ui::MessageBox(&form, "The outer box, which is the wider of the two", "Outer");
    opener.SetEnabled(false);
    checker.SetEnabled(false);
    ASSERT_TRUE(checked) << "the inner box never opened";
    EXPECT_EQ(inneroverouter, 1) << "the outer box covers the inner one";
    EXPECT_EQ(innerovercover, 1) << "a form shown later covers the inner box";
    EXPECT_EQ(outerovercover, 1) << "a form shown later covers the outer box";
}

// The keyboard is the box's the layer raises: once the inner box is closed by a real Enter, the
// next real Enter closes the outer box, and so does Space on its focused button.
TEST(WebBoxes, TheBoxTheLayerRaisesHasTheKeyboard)
{
    for (const ui::testhooks::Key key : {ui::testhooks::Key::enter, ui::testhooks::Key::space}) {
        SCOPED_TRACE(key == ui::testhooks::Key::enter ? "Enter" : "Space");
        KindsForm form;
        bool inneropened = false, innerpressed = false, innerclosed = false, pressed = false;
        int after = 0;
        TTimer opener, presser;
        opener.OnTimer = [&](TObject *) {
            if (inneropened || ui::testhooks::OpenBoxes().size() != 1)
                return;
            inneropened = true;
            ui::MessageBox(&form, "The inner box", "Inner");
            innerclosed = true;
        };
        presser.OnTimer = [&](TObject *) {
            const size_t open = ui::testhooks::OpenBoxes().size();
            if (open == 2 && !innerpressed) {
                innerpressed = true;
                tamlo_test_key_where_the_focus_is(static_cast<int>(key));
            } else if (open == 1 && innerclosed && !pressed) {
                pressed = true;
                tamlo_test_key_where_the_focus_is(static_cast<int>(key));
            } else if (open == 1 && pressed && ++after == 10) {
                // Ten ticks after the key, the outer box is still open: it did not have the keyboard.
                ui::testhooks::CloseInnermostBox();
            }
        };
        opener.SetInterval(5);
        presser.SetInterval(7);
        ui::MessageBox(&form, "The outer box", "Outer");
        opener.SetEnabled(false);
        presser.SetEnabled(false);
        EXPECT_TRUE(innerclosed) << "the inner box never closed";
        EXPECT_TRUE(pressed);
        EXPECT_LT(after, 10) << "the raised outer box did not take the key";
    }
}

// ---- The fallback face ----

// Where the designed face is missing, a form's captions take the fallback face the layer names, at
// its height: each as wide as that face draws it at that size.
TEST(WebFonts, TheFallbackFaceIsTheOneTheSpecNamesAtItsHeight)
{
    const char *text = "The quick brown fox jumps over the lazy dog";
    const struct {
        const char *face;
        int height;
    } cases[] = {{"DejaVu Sans", -10}, {"Liberation Sans", -10}, {"Liberation Sans", -14}};
    double widths[3] = {};
    int at = 0;
    for (const auto &fallback : cases) {
        SCOPED_TRACE(std::string(fallback.face) + " " + std::to_string(fallback.height));
        ui::driver::WindowSpec spec;
        spec.handle = ui::NewHandle();
        spec.caption = "Fallback";
        spec.face = "No Such Face";
        spec.fontheight = -11;
        spec.fallbackface = fallback.face;
        spec.fallbackheight = fallback.height;
        spec.outer = TRect{20, 20, 620, 120};
        spec.clientwidth = 600;
        spec.clientheight = 100;
        ui::driver::Window *window = ui::driver::MakeWindow(spec);
        ui::driver::ControlSpec label;
        label.handle = ui::NewHandle();
        label.kind = ui::driver::ControlKind::label;
        label.name = "caption";
        label.text = text;
        label.bounds = TRect{10, 10, 590, 40};
        ui::driver::Control *control = ui::driver::MakeControl(window, label);
        ui::driver::ShowWindow(window, true);
        const double drawn = tamlo_test_caption_width(label.handle);
        const double expected =
            tamlo_test_text_width(fallback.face, std::abs(fallback.height), text);
        // Laid out and measured on a canvas, the same face differs by a fraction of a pixel; one
        // pixel of size more or less is some twenty over this text.
        EXPECT_NEAR(drawn, expected, 2.0);
        widths[at++] = expected;
        ui::driver::DestroyControl(control);
        ui::driver::DestroyWindow(window);
    }
    // The cases tell the faces and the heights apart.
    EXPECT_GT(std::fabs(widths[0] - widths[1]), 5.0);
    EXPECT_GT(std::fabs(widths[2] - widths[1]), 5.0);
}

// ---- Null objects ----

// Every call that takes an object takes null and does nothing: with a live object's handle where a
// null pointer points, the object is as it was, and the answers are false, 0 or empty.
TEST(WebNull, EveryCallThatTakesAnObjectTakesNullAndDoesNothing)
{
    KindsForm form;
    TEdit *edit = form.Component<TEdit>("E");
    TCheckBox *check = form.Component<TCheckBox>("C");
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    TTimer timer;
    timer.SetInterval(100000);
    const auto same = [](ui::Handle handle, auto calls) {
        const std::string before = RecordState(handle);
        const int was = tamlo_test_poison_null(handle);
        calls();
        tamlo_test_restore_null(was);
        EXPECT_EQ(RecordState(handle), before)
            << "a call with null changed the live object whose handle null pointed at";
    };
    same(form.Handle(), [] {
        ui::driver::ShowWindow(nullptr, false);
        ui::driver::SetMainWindow(nullptr);
        ui::driver::SetClientSize(nullptr, 1, 1);
        ui::driver::RepaintWindow(nullptr);
        ui::driver::EnableInput(nullptr, false);
        ui::driver::SetTabOrder(nullptr, {nullptr});
        EXPECT_FALSE(ui::driver::WindowShown(nullptr));
        EXPECT_EQ(ui::driver::WindowCaption(nullptr), "");
        EXPECT_EQ(ui::driver::ClientWidth(nullptr), 0);
        EXPECT_EQ(ui::driver::ClientHeight(nullptr), 0);
        const TRect bounds = ui::driver::WindowBounds(nullptr);
        EXPECT_EQ(bounds.Right - bounds.Left, 0);
        EXPECT_FALSE(ui::driver::InputEnabled(nullptr));
        ui::driver::ControlSpec spec;
        spec.handle = ui::NewHandle();
        EXPECT_EQ(ui::driver::MakeControl(nullptr, spec), nullptr);
        ui::driver::DestroyWindow(nullptr);
    });
    same(edit->Handle(), [] {
        ui::driver::SetControlText(nullptr, "changed");
        ui::driver::SetTabStop(nullptr, false);
        ui::driver::RepaintControl(nullptr);
        EXPECT_EQ(ui::driver::ControlText(nullptr), "");
        EXPECT_FALSE(ui::driver::Focused(nullptr));
        const TRect bounds = ui::driver::ControlBounds(nullptr);
        EXPECT_EQ(bounds.Right - bounds.Left, 0);
        ui::driver::DestroyControl(nullptr);
    });
    same(check->Handle(), [] {
        EXPECT_FALSE(ui::driver::Checked(nullptr));
        ui::driver::SetChecked(nullptr, false);
        ui::driver::SetFocus(nullptr);
    });
    same(timer.Handle(), [] {
        ui::driver::StopTimer(nullptr);
        ui::driver::StartTimer(nullptr, 5);
        ui::driver::DestroyTimer(nullptr);
    });
    bool boxdone = false;
    TTimer boxer;
    boxer.OnTimer = [&](TObject *) {
        const std::vector<ui::probe::OpenBox> open = ui::probe::OpenBoxes();
        if (open.empty() || boxdone)
            return;
        boxdone = true;
        same(open.back().handle, [] {
            ui::driver::EnableBox(nullptr, false);
            ui::driver::RaiseBox(nullptr);
            ui::driver::ShowBox(nullptr);
            ui::driver::CloseBox(nullptr);
        });
        ui::testhooks::CloseInnermostBox();
    };
    boxer.SetInterval(5);
    ui::MessageBox(&form, "A box", "Box");
    boxer.SetEnabled(false);
    EXPECT_TRUE(boxdone);
}

// ---- Focus ----

// The driver gives no focus of its own: a box made, shown and closed through the driver alone,
// with the form blocked meanwhile, leaves the focus where the driver's calls put it, not on the
// control that had it before. Through the layer, that control has it back after the box.
TEST(WebFocus, TheDriverGivesNoFocusBackOfItsOwnTheLayerDoes)
{
    KindsForm form;
    TEdit *edit = form.Component<TEdit>("E");
    edit->SetFocus();
    ASSERT_TRUE(edit->Focused());
    ui::driver::BoxSpec spec;
    spec.handle = ui::NewHandle();
    spec.owner = form.NativeWindow();
    spec.text = "A box of the driver's alone";
    spec.caption = "Driver";
    ui::driver::Box *box = ui::driver::MakeBox(spec);
    ui::driver::EnableInput(form.NativeWindow(), false);
    ui::driver::ShowBox(box);
    EXPECT_FALSE(edit->Focused());
    ui::driver::CloseBox(box);
    ui::driver::EnableInput(form.NativeWindow(), true);
    ui::testhooks::ProcessEvents(0);
    EXPECT_FALSE(edit->Focused()) << "the driver gave the focus back of its own";

    edit->SetFocus();
    TTimer closer;
    closer.OnTimer = [&](TObject *) { ui::testhooks::CloseInnermostBox(); };
    closer.SetInterval(5);
    ui::MessageBox(&form, "A box of the layer's", "Layer");
    closer.SetEnabled(false);
    EXPECT_TRUE(edit->Focused()) << "the layer did not give the focus back";
}

}
