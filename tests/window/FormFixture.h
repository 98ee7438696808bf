// The real game window, shown with a 700 x 356 client area (cells of 100 x 60 on the default 7 x 5
// board). The form's own timer is stopped: each test runs the ticks itself. Everything goes through
// the form layer, so the same tests run on every backend.
#ifndef FORMFIXTURE_H
#define FORMFIXTURE_H

#include "BoxCatcher.h"
#include "TForm1.h"
#include "TestHooks.h"
#include "tamlo.h"

#include <gtest/gtest.h>

#include <string>

class FormTest : public testing::Test {
protected:
    FormTest()
    {
        form.Timer1->SetEnabled(false);
        form.Show();
        form.SetClientSize(700, 356);
        ui::testhooks::ProcessEvents(0);
    }
    ~FormTest() override
    {
        // The window leaves a running match to the process's end; the next test needs a fresh engine.
        if (form.gameon)
            finishgame();
    }

    void Start(const char *w = "7", const char *h = "5")
    {
        form.width->SetText(w);
        form.height->SetText(h);
        form.Button1Click(form.Button1);
    }
    void Mode(TRadioButton *button)
    {
        button->SetChecked(true);
        if (button == form.hc)
            form.hcClick(button);
        else if (button == form.hh)
            form.hhClick(button);
        else
            form.ccClick(button);
    }
    // A mouse-up over the middle of a column, as the board view maps it.
    void Click(int column)
    {
        const int cw = form.ClientWidth() / form.cols;
        form.FormMouseUp(&form, TMouseButton::mbLeft, 0, column * cw + cw / 2, 200);
    }
    void Tick() { form.Timer1Timer(form.Timer1); }
    void ClickAndTick(int column)
    {
        Click(column);
        Tick();
    }
    std::string Status() const { return form.message->Text(); }
    // Discs of player on the live board (-1 for any disc); only while the engine has a game.
    int Discs(int player = -1) const
    {
        signed char **cells = boardcells();
        int n = 0;
        for (int c = 0; c < form.cols; ++c)
            for (int r = 0; r < form.rows; ++r)
                if (cells[c][r] != 2 && (player < 0 || cells[c][r] == player))
                    ++n;
        return n;
    }
    // What the screen shows of the client area now; nothing is painted for it.
    ui::testhooks::Picture Screen() const { return ui::testhooks::ScreenPicture(form); }

    BoxCatcher boxes;
    TForm1 form;
};

// The tests that press keys or click through the platform need the keyboard focus or the mouse,
// which a window shown by another test takes (on Win32 the foreground belongs to the one desktop):
// suites whose names begin with Focus run alone.
class Focus : public FormTest {};

#endif
