// The application's loop on a platform that keeps none of its rules: Run runs until the main form
// closes, again after a Run that ended; the program's own close (a task bar's) is the main form's,
// and waits while a box is open.
#include "Dialogs.h"
#include "Headless.h"
#include "TApplication.h"
#include "TTimer.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

namespace {

struct MainForm : TForm {
    MainForm() : TForm("object F: TForm\n  Caption = 'main'\nend\n", TPublishedEvents{}) {}
};

char programname[] = "tamlo_layer_run_tests";
char *arguments[] = {programname, nullptr};

// A Run whose main form a timer closes after the given number of ticks; the ticks it had.
int RunFor(TApplication &application, MainForm &form, int ticks)
{
    int had = 0;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        if (++had == ticks)
            form.Close();
    };
    closer.SetInterval(10);
    application.Run();
    return had;
}

TEST(Run, ASecondRunRunsUntilTheMainFormClosesAgain)
{
    TApplication application(1, arguments);
    MainForm *form = nullptr;
    application.CreateForm(form);
    EXPECT_EQ(RunFor(application, *form, 3), 3);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(RunFor(application, *form, 3), 3) << "the second Run ended before its main form";
}

TEST(Run, TheProgramsCloseIsTheMainFormsAndWaitsForTheBoxes)
{
    TApplication application(1, arguments);
    MainForm *form = nullptr;
    application.CreateForm(form);
    int stage = 0;
    bool shownunderbox = false;
    TTimer opener;
    opener.OnTimer = [&](TObject *) {
        if (stage == 0) {
            stage = 1;
            ui::MessageBox(form, "About", "About");
        }
    };
    opener.SetInterval(10);
    TTimer user;
    user.OnTimer = [&](TObject *) {
        const auto open = ui::testhooks::OpenBoxes();
        if (stage == 1 && !open.empty()) {
            ui::headless::QueueClose(ui::events::applicationclose);
            ui::headless::QueueClose(form->Handle());
            stage = 2;
        } else if (stage >= 2 && stage < 5 && !open.empty()) {
            ++stage; // the closes have been reported by now
        } else if (stage == 5 && !open.empty()) {
            shownunderbox = form->Visible();
            ui::headless::QueueAnswer(open.back().serial, true);
            stage = 6;
        } else if (stage == 6 && open.empty()) {
            ui::headless::QueueClose(ui::events::applicationclose);
            stage = 7;
        } else if (stage >= 7 && ++stage > 100) {
            form->Close(); // the close never came: the test fails, and ends
        }
    };
    user.SetInterval(10);
    application.Run();
    EXPECT_TRUE(shownunderbox) << "a close was taken while a box was open";
    EXPECT_EQ(stage, 7) << "the program's close did not close the main form";
    EXPECT_TRUE(ui::headless::IsMainWindow(*form));
}

}
