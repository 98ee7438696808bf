// The real game window, shown offscreen with a 700 x 356 client area (cells of 100 x 60 on the
// default 7 x 5 board). The form's own timer is stopped: each test runs the ticks itself.
#ifndef FORMFIXTURE_H
#define FORMFIXTURE_H

#include "BoxCatcher.h"
#include "TForm1.h"
#include "tamlo.h"

#include <gtest/gtest.h>

#include <QImage>

class FormTest : public testing::Test {
protected:
    FormTest()
    {
        form.Timer1->SetEnabled(false);
        form.show(); // where the frame is known, showing fits the outer size; then set the client's
        form.resize(700, 356);
    }
    ~FormTest() override
    {
        // The window leaves a running match to the process's end; the next test needs a fresh engine.
        if (form.gameon)
            finishgame();
    }

    void Start(const char *w = "7", const char *h = "5")
    {
        form.width->setText(QString::fromUtf8(w));
        form.height->setText(QString::fromUtf8(h));
        form.Button1Click(form.Button1);
    }
    void Mode(QRadioButton *button)
    {
        button->setChecked(true);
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
    std::string Status() const { return form.message->text().toStdString(); }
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
    QImage Picture() { return form.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    BoxCatcher boxes;
    TForm1 form;
};

#endif
