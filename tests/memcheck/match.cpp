// A whole match between two computers through the real window on Qt's offscreen platform, for
// valgrind's memcheck: the program's own start-up (application, main form, message loop), 2
// computer players on a small board with a short Delay, Start Game clicked, the real timer left to
// play it out, the result box closed from a timer through the real modal loop, the main form
// closed, then the window and the application torn down as at the program's end. Exits 1 when the
// match did not run to its result, or the engine still holds memory at the end.
#include "TApplication.h"
#include "TForm1.h"
#include "TTimer.h"
#include "TestHooks.h"
#include "tamlo_internal.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ti = tamlo_internal;

int main()
{
    // The program's own application runs here, not the tests' one, so the platform is chosen the
    // way a user would choose it: offscreen unless the caller chose, no desktop scaling, a private
    // runtime directory.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_SCALE_FACTOR", "1", 1);
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        const char *runtime = "/tmp/tamlo-memcheck-runtime";
        mkdir(runtime, 0700);
        setenv("XDG_RUNTIME_DIR", runtime, 1);
    }
    int argc = 1;
    char name[] = "tamlo_memcheck_match";
    char *argv[] = {name, nullptr};

    std::string result;
    int moves = 0;
    bool ok = true;
    {
        TApplication Application(argc, argv);
        Application.Initialize("org.example.memcheck");
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        TForm1 &form = *Form1;
        form.width->SetText("5");
        form.height->SetText("4");
        form.delay->SetText("2");
        form.cc->Click();
        form.Button1->Click();
        if (!form.gameon) {
            std::fprintf(stderr, "Start Game did not start a match\n");
            return 1;
        }

        // Closes the result box, and closes the main form (which ends the loop) once the engine's
        // game is finished behind it.
        TTimer closer;
        closer.OnTimer = [&](TObject *) {
            if (ti::gameinprogress)
                moves = ti::positions[0].pieces;
            const std::vector<ui::testhooks::Box> open = ui::testhooks::OpenBoxes();
            if (!open.empty()) {
                result = open.back().text;
                ui::testhooks::CloseInnermostBox();
                return;
            }
            if (!result.empty() && !ti::gameinprogress) {
                closer.SetEnabled(false);
                form.Close();
            }
        };
        closer.SetInterval(5);
        // valgrind runs the search some fifty times slower; give up after three minutes.
        TTimer deadline;
        deadline.OnTimer = [&](TObject *) {
            std::fprintf(stderr, "the match did not end in time\n");
            ok = false;
            deadline.SetEnabled(false);
            form.Timer1->SetEnabled(false);
            form.Close();
        };
        deadline.SetInterval(180000);
        Application.Run();
        if (result != "Player 1  wins!" && result != "Player 2 wins !" &&
            result != "There was a tie !") {
            std::fprintf(stderr, "no result box was shown (saw \"%s\")\n", result.c_str());
            ok = false;
        }
        if (form.gameon || ti::gameinprogress) {
            std::fprintf(stderr, "a match is still set up after its result\n");
            ok = false;
        }
    }
    if (ti::blocksheld != 0) {
        std::fprintf(stderr, "the engine still holds %ld blocks\n", ti::blocksheld);
        ok = false;
    }
    std::printf("%s after %d discs\n", result.c_str(), moves);
    return ok ? 0 : 1;
}
