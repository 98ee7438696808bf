// The application owns the forms it creates: every one of them ends with it, the last created first,
// and a form whose constructor throws leaves nothing behind. A program of its own: the application
// sets the platform up itself.
#include "Layer.h"
#include "TApplication.h"
#include "TTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ended;

struct Named : TForm {
    explicit Named(const char *name)
        : TForm(std::string("object F: TForm\n  Caption = '") + name + "'\nend\n",
                TPublishedEvents{})
    {
    }
    ~Named() override { ended.push_back(Caption()); }
};
struct First : Named {
    First() : Named("first") {}
};
struct Second : Named {
    Second() : Named("second") {}
};
struct Failing : Named {
    Failing() : Named("failing") { throw std::runtime_error("no"); }
};

TEST(Application, EndsEveryFormItCreatedTheLastFirst)
{
    char name[] = "tamlo_application_tests";
    char *argv[] = {name, nullptr};
    ended.clear();
    {
        TApplication application(1, argv);
        First *first = nullptr;
        Second *second = nullptr;
        application.CreateForm(first);
        application.CreateForm(second);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->Caption(), "first");
        Failing *failing = nullptr;
        EXPECT_THROW(application.CreateForm(failing), std::runtime_error);
        EXPECT_EQ(failing, nullptr);
        EXPECT_EQ(ended, std::vector<std::string>{"failing"});
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"failing", "second", "first"}));
}

// The main form's close ends the loop, though another form still shows.
TEST(Application, RunEndsWhenTheMainFormClosesWithAnotherFormShown)
{
    char name[] = "tamlo_application_tests";
    char *argv[] = {name, nullptr};
    TApplication application(1, argv);
    First *first = nullptr;
    Second *second = nullptr;
    application.CreateForm(first);
    application.CreateForm(second);
    second->Show();
    int ticks = 0;
    bool failsafe = false;
    TTimer closer;
    closer.OnTimer = [&](TObject *) {
        if (++ticks == 2)
            first->Close();
        // Should Run not end with the main form, the loop is ended from inside, so that the test
        // fails rather than hangs.
        if (ticks == 500) {
            failsafe = true;
            ui::loop::Quit();
        }
    };
    closer.SetInterval(5);
    application.Run();
    closer.SetEnabled(false);
    EXPECT_FALSE(failsafe) << "Run went on after the main form closed";
    EXPECT_FALSE(first->Visible());
    EXPECT_TRUE(second->Visible());
}

} // namespace
