// The window as it starts: its controls from the resource, their texts and places, the caption,
// colour and size, the keyboard (Tab, Enter, Space, the arrows between the radio buttons), and the
// About box.
#include "Dialogs.h"
#include "FormFixture.h"
#include "TTimer.h"
#include "WaitFor.h"

#include <sstream>

namespace {

TEST(Startup, WindowIsBuiltFromItsResource)
{
    TForm1 form;
    EXPECT_EQ(form.Caption(), "Kelmar 2001 - TAMLO Verdisk");
    EXPECT_EQ(form.Color(), clYellow);
    EXPECT_EQ(form.width->Text(), "7");
    EXPECT_EQ(form.height->Text(), "5");
    EXPECT_EQ(form.level->Text(), "5");
    EXPECT_EQ(form.delay->Text(), "500");
    EXPECT_EQ(form.message->Text(), "message");
    EXPECT_TRUE(form.message->ReadOnly());
    EXPECT_FALSE(form.width->ReadOnly());
    EXPECT_TRUE(form.hc->Checked());
    EXPECT_FALSE(form.hh->Checked());
    EXPECT_FALSE(form.cc->Checked());
    EXPECT_FALSE(form.firstturn->Checked());
    EXPECT_EQ(form.Timer1->Interval(), 200);
    EXPECT_TRUE(form.Timer1->Ticking());
    EXPECT_EQ(form.cols, 10);
    EXPECT_EQ(form.rows, 10);
    EXPECT_FALSE(form.gameon);
    EXPECT_EQ(form.mode, 1);
    EXPECT_EQ(form.clickcolumn, 0);
    EXPECT_EQ(form.clickused, 0);
    EXPECT_EQ(form.turn, 0);
    EXPECT_EQ(form.levelvalue, 0);
    EXPECT_FALSE(form.Visible()); // until the message loop shows it
}

#ifdef _WIN32
// The task bar shows the application's title, as the hidden application window that owns the form
// gives it, not the form's caption. (A Linux desktop gives each window a button of its own.)
TEST(Startup, TaskBarButtonShowsTheApplicationsTitle)
{
    TForm1 form;
    form.Show();
    EXPECT_EQ(ui::testhooks::TaskBarTitle(form), ui::ApplicationTitle());
    EXPECT_NE(ui::ApplicationTitle(), form.Caption());
}
#endif

TEST(Startup, WindowSitsAtItsDesignedPlace)
{
    TForm1 form;
    form.Show();
    ui::testhooks::ProcessEvents(20);
    const TRect outer = form.BoundsRect();
    EXPECT_EQ(outer.Left, 89);
    EXPECT_EQ(outer.Top, 159);
    // Where a window manager or the platform draws a frame, the frame has the designed outer size;
    // without one the client area is the designed outer size less the designed frame.
    const bool framed = outer.Right - outer.Left != form.ClientWidth();
    if (framed) {
        EXPECT_EQ(outer.Right - outer.Left, 681);
        EXPECT_EQ(outer.Bottom - outer.Top, 389);
    } else {
        EXPECT_EQ(form.ClientWidth(), 673);
        EXPECT_EQ(form.ClientHeight(), 362);
    }
}

std::string Describe(const TRect &r)
{
    std::ostringstream s;
    s << r.Left << ", " << r.Top << ", " << r.Right - r.Left << " x " << r.Bottom - r.Top;
    return s.str();
}

TEST(Startup, ControlsSitAtTheirPlacesWithTheirCaptions)
{
    TForm1 form;
    struct Control {
        TControl *control;
        TRect bounds;
        std::string caption; // as the control shows it; empty for the edit boxes
        const char *expected;
    };
    auto rect = [](int left, int top, int w, int h) { return TRect{left, top, left + w, top + h}; };
    const Control controls[] = {
        {form.Label1, rect(10, 12, 28, 13), form.Label1->Caption(), "Width"},
        {form.Label2, rect(163, 12, 31, 13), form.Label2->Caption(), "Height"},
        {form.Label3, rect(10, 37, 26, 13), form.Label3->Caption(), "Level"},
        {form.Label4, rect(508, 37, 27, 13), form.Label4->Caption(), "Delay"},
        {form.width, rect(56, 8, 97, 21), "", ""},
        {form.height, rect(208, 8, 89, 21), "", ""},
        {form.Button1, rect(304, 8, 97, 25), form.Button1->Caption(), "Start Game"},
        {form.message, rect(408, 8, 89, 21), "", ""},
        {form.firstturn, rect(512, 8, 89, 25), form.firstturn->Caption(), "Computer first"},
        {form.Button2, rect(608, 8, 57, 25), form.Button2->Caption(), "About"},
        {form.hh, rect(273, 37, 104, 17), form.hh->Caption(), "2 human players"},
        {form.cc, rect(378, 36, 121, 17), form.cc->Caption(), "2 computer players"},
        {form.hc, rect(145, 37, 101, 17), form.hc->Caption(), "Human vs Comp."},
        {form.level, rect(56, 34, 81, 21), "", ""},
        {form.delay, rect(558, 34, 81, 21), "", ""},
    };
    for (const Control &c : controls) {
        EXPECT_EQ(Describe(c.control->BoundsRect()), Describe(c.bounds)) << c.control->Name();
        EXPECT_EQ(c.caption, c.expected) << c.control->Name();
    }
}

// The focus order Tab follows, from the first control on. Of the radio buttons, Tab stops at the
// checked one.
TEST_F(Focus, TabVisitsTheControlsInTheirTabOrderAndShiftTabGoesBack)
{
    const std::vector<TControl *> taborder = {form.width,   form.height,    form.Button1,
                                              form.message, form.firstturn, form.Button2,
                                              form.hc,      form.level,     form.delay,
                                              form.board,   form.width};
    form.width->SetFocus();
    for (size_t i = 1; i < taborder.size(); ++i) {
        ui::testhooks::PressKey(form, ui::testhooks::Key::tab);
        TControl *focused = ui::testhooks::FocusedControl(form);
        ASSERT_EQ(focused, taborder[i]) << "after " << taborder[i - 1]->Name() << ": "
                                        << (focused != nullptr ? focused->Name() : "none");
    }
    ui::testhooks::PressKey(form, ui::testhooks::Key::backtab);
    EXPECT_EQ(ui::testhooks::FocusedControl(form), taborder[taborder.size() - 2]);
    // Once another radio button is checked, Tab stops there instead.
    form.cc->Click();
    form.Button2->SetFocus();
    ui::testhooks::PressKey(form, ui::testhooks::Key::tab);
    EXPECT_EQ(ui::testhooks::FocusedControl(form), form.cc);
}

struct KeyCase {
    const char *name;
    ui::testhooks::Key key;
};

class FocusButtonKeys : public FormTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(FocusButtonKeys, OnAFocusedStartGameButtonStartAMatch)
{
    form.Button1->SetFocus();
    ASSERT_TRUE(form.Button1->Focused());
    ui::testhooks::PressKey(form, GetParam().key);
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(form.cols, 7);
}

INSTANTIATE_TEST_SUITE_P(Window, FocusButtonKeys,
                         testing::Values(KeyCase{"Enter", ui::testhooks::Key::enter},
                                         KeyCase{"Space", ui::testhooks::Key::space}),
                         [](const auto &test) { return std::string(test.param.name); });

// The arrow keys move between the radio buttons in their group's order ("2 human players",
// "2 computer players", "Human vs Comp."), round at the ends, whatever their places on the screen
// ("2 computer players" sits a pixel above the others); the one reached is checked and sets the
// mode.
struct ArrowCase {
    const char *name;
    TRadioButton *TForm1::*from;
    ui::testhooks::Key key;
    TRadioButton *TForm1::*to;
    int mode;
};

void PrintTo(const ArrowCase &arrow, std::ostream *out) { *out << arrow.name; }

class FocusRadioArrows : public FormTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(FocusRadioArrows, MoveInTheGroupsOrderAndCheckTheButtonReached)
{
    TRadioButton *from = form.*GetParam().from;
    TRadioButton *to = form.*GetParam().to;
    from->Click();
    from->SetFocus();
    ASSERT_EQ(ui::testhooks::FocusedControl(form), from);
    ui::testhooks::PressKey(form, GetParam().key);
    TControl *focused = ui::testhooks::FocusedControl(form);
    EXPECT_EQ(focused, to) << (focused != nullptr ? focused->Name() : "none") << " has the focus";
    for (TRadioButton *radio : {form.hh, form.cc, form.hc})
        EXPECT_EQ(radio->Checked(), radio == to) << radio->Name();
    EXPECT_EQ(form.mode, GetParam().mode);
}

using ui::testhooks::Key;
INSTANTIATE_TEST_SUITE_P(
    Window, FocusRadioArrows,
    testing::Values(
        ArrowCase{"UpFromHumanVsComp", &TForm1::hc, Key::up, &TForm1::cc, 3},
        ArrowCase{"LeftFromHumanVsComp", &TForm1::hc, Key::left, &TForm1::cc, 3},
        ArrowCase{"DownFromHumanVsCompGoesRound", &TForm1::hc, Key::down, &TForm1::hh, 2},
        ArrowCase{"RightFromHumanVsCompGoesRound", &TForm1::hc, Key::right, &TForm1::hh, 2},
        ArrowCase{"UpFromTwoHumansGoesRound", &TForm1::hh, Key::up, &TForm1::hc, 1},
        ArrowCase{"DownFromTwoHumans", &TForm1::hh, Key::down, &TForm1::cc, 3},
        ArrowCase{"RightFromTwoComputers", &TForm1::cc, Key::right, &TForm1::hc, 1},
        ArrowCase{"LeftFromTwoComputers", &TForm1::cc, Key::left, &TForm1::hh, 2}),
    [](const auto &test) { return std::string(test.param.name); });

TEST_F(Focus, ModeButtonsSetTheModeOnlyWhenChecked)
{
    form.cc->SetChecked(true);
    EXPECT_FALSE(form.hc->Checked()); // one group
    form.hhClick(form.hh);            // not checked: no change
    EXPECT_EQ(form.mode, 1);
    form.ccClick(form.cc);
    EXPECT_EQ(form.mode, 3);
    form.hh->Click(); // a real click goes through the wiring
    EXPECT_EQ(form.mode, 2);
    ui::testhooks::ClickControl(*form.hc);
    EXPECT_EQ(form.mode, 1);
    EXPECT_TRUE(form.hc->Checked());
    EXPECT_FALSE(form.hh->Checked());
}

TEST_F(Focus, StartGameButtonStartsAMatch)
{
    ui::testhooks::ClickControl(*form.Button1);
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(form.cols, 7);
}

TEST_F(FormTest, AboutBoxHasThreeLinesAndTheTimerGoesOnBehindIt)
{
    form.Timer1->SetEnabled(true);
    Mode(form.cc);
    form.delay->SetText("20");
    Start();
    // Under About the computers go on until a new disc falls; a result box could come only later.
    bool playedinside = false;
    boxes.inside = [&](const CaughtBox &box) {
        if (box.caption != "About" || !form.gameon)
            return;
        const int before = Discs();
        WaitFor([&] { return !form.gameon || Discs() > before; });
        playedinside = !form.gameon || Discs() > before;
    };
    form.Button2->Click();
    boxes.inside = nullptr;
    form.Timer1->SetEnabled(false);
    ASSERT_GE(boxes.boxes.size(), 1u);
    const CaughtBox &about = boxes.boxes[0];
    EXPECT_EQ(about.caption, "About");
    EXPECT_FALSE(about.anyicon);
    EXPECT_TRUE(about.ok && about.cancel && about.okdefault);
    std::vector<std::string> lines;
    std::istringstream text(about.text);
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << about.text;
    EXPECT_NE(lines[0].find("Kelmar"), std::string::npos);
    EXPECT_NE(lines[0].find("2001"), std::string::npos);
    EXPECT_NE(lines[0].find("TAMLO Verdisk"), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " by");
    EXPECT_TRUE(playedinside);
}

// A box that a tick opens over the About box, as a match's result does: the window takes no input
// while either is open, also once the box over About has closed, and takes it again when About
// closes.
TEST_F(FormTest, BoxOverTheAboutBoxKeepsTheWindowDisabledUntilAboutCloses)
{
    TTimer once;
    once.OnTimer = [this, &once](TObject *) {
        once.SetEnabled(false);
        ui::MessageBox(&form, "Over About", "Message");
    };
    once.SetEnabled(false);
    once.SetInterval(1);
    bool underabout = true; // the window took no input under About before the box over it
    bool underboth = true;  // nor under the box over About
    bool afterinner = true; // nor under About once the box over it had closed
    bool innerclosed = false;
    boxes.inside = [&](const CaughtBox &box) {
        if (box.caption == "About") {
            underabout = !ui::testhooks::TakesInput(form);
            once.SetEnabled(true);
            for (int i = 0;
                 i < 2000 && !(boxes.boxes.size() == 2 && ui::testhooks::OpenBoxes().size() == 1);
                 ++i)
                ui::testhooks::ProcessEvents(5);
            innerclosed = boxes.boxes.size() == 2 && ui::testhooks::OpenBoxes().size() == 1;
            afterinner = !ui::testhooks::TakesInput(form);
        } else {
            underboth = !ui::testhooks::TakesInput(form);
        }
    };
    ASSERT_TRUE(ui::testhooks::TakesInput(form));
    form.Button2->Click();
    boxes.inside = nullptr;
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].text, "Over About");
    ASSERT_TRUE(innerclosed) << "the box over About never closed";
    EXPECT_TRUE(underabout) << "the window took input under the About box";
    EXPECT_TRUE(underboth) << "the window took input under the box over About";
    EXPECT_TRUE(afterinner) << "the window took input under About once the box over it closed";
    EXPECT_TRUE(ui::testhooks::TakesInput(form)) << "the window stayed disabled after About closed";
}

} // namespace
