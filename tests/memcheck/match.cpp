// A whole match between two computers through the real window on the offscreen platform, for
// valgrind's memcheck: the program's own start-up (application, main form, event loop), 2 computer
// players on a small board with a short Delay, Start Game clicked, the real timer left to play it
// out, the result box closed from a timer through the real modal loop, then the window and the
// application torn down as at the program's end. Exits 1 when the match did not run to its
// result, or the engine still holds memory at the end.
#include "Offscreen.h"
#include "TApplication.h"
#include "TForm1.h"
#include "tamlo_internal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ti = tamlo_internal;

int main()
{
    useoffscreenplatform("tamlo-memcheck-runtime");
    int argc = 1;
    char name[] = "tamlo_memcheck_match";
    char *argv[] = {name, nullptr};

    std::string result;
    int moves = 0;
    bool ok = true;
    {
        TApplication Application(argc, argv);
        Application.Initialize(QStringLiteral("org.example.memcheck"));
        TForm1 *Form1 = nullptr;
        Application.CreateForm(Form1);
        TForm1 &form = *Form1;
        form.width->setText(QStringLiteral("5"));
        form.height->setText(QStringLiteral("4"));
        form.delay->setText(QStringLiteral("2"));
        form.cc->click();
        form.Button1->click();
        if (!form.gameon) {
            std::fprintf(stderr, "Start Game did not start a match\n");
            return 1;
        }

        // Closes the result box, and ends the loop once the engine's game is finished behind it.
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            if (ti::gameinprogress)
                moves = ti::positions[0].pieces;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box != nullptr) {
                result = box->text().toStdString();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            if (!result.empty() && !ti::gameinprogress)
                QApplication::quit();
        });
        closer.start();
        // valgrind runs the search some fifty times slower; give up after three minutes.
        QTimer::singleShot(180000, &closer, [&] {
            std::fprintf(stderr, "the match did not end in time\n");
            ok = false;
            QApplication::quit();
        });
        Application.Run();
        if (result != "Player 1  wins!" && result != "Player 2 wins !" && result != "There was a tie !") {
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
