// A long seeded stream of user actions against the real game window on the offscreen platform:
// texts of every kind in the four setting boxes, Start Game, the mode buttons, "Computer first",
// mouse-ups anywhere, resizes down to 1 x 1, timer ticks (called and real), the About box. Every
// message box is closed from a timer through the real modal loop. Throughout, the window and the
// engine must agree, no two boxes of one origin may be open at once, and memory must stay flat.
#include "Offscreen.h"
#include "TForm1.h"
#include "tamlo.h"
#include "tamlo_internal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#ifndef SOAK_ACTIONS
#define SOAK_ACTIONS 4000
#endif

namespace ti = tamlo_internal;

namespace {

// Where a box comes from. The tick opens "Invalid Move !" and the results; the buttons open the
// About box and the refusal of a board beyond the bound. The timer keeps ticking under a box a
// button opened, so a two-computer match may end there and show its result over it; two boxes
// of one origin would mean a handler ran inside itself.
enum class Origin { tick, button, unknown };

bool isresult(const std::string &text)
{
    return text == "Player 1  wins!" || text == "Player 2 wins !" || text == "There was a tie !";
}

Origin originof(const QMessageBox *box)
{
    const std::string text = box->text().toStdString();
    const std::string caption = box->windowTitle().toStdString();
    if (caption == "Message" && (isresult(text) || text == "Invalid Move !"))
        return Origin::tick;
    if (caption == "About" || (caption == "Message" && text.rfind("The largest board", 0) == 0))
        return Origin::button;
    return Origin::unknown;
}

std::vector<QMessageBox *> openboxes()
{
    std::vector<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box != nullptr && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

long residentkib()
{
    long pages = 0;
    long resident = 0;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The mode the checked radio button stands for.
int checkedmode(const TForm1 &form)
{
    if (form.hc->isChecked())
        return 1;
    if (form.hh->isChecked())
        return 2;
    if (form.cc->isChecked())
        return 3;
    return 0;
}

class Soak : public testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        random.seed(GetParam());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        baselineblocks = ti::blocksheld;
        closer.setInterval(2);
        QObject::connect(&closer, &QTimer::timeout, &closer, [this] { Poll(); });
        closer.start();
    }

    void TearDown() override
    {
        closer.stop();
        if (form.gameon)
            finishgame();
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // A board side: mostly small, sometimes up to the bound, sometimes beyond it or not a number.
    std::string sidetext()
    {
        static const char *const odd[] = {
            "",      "   ",      "+",           "-",           "+-3",         "abc",
            "8x",    " \t 6",    "\n5",         "-5",          "0",           "-0",
            "+4",    "007",      "99999999999", "-99999999999", "2147483648", "4294967302",
            "1e9",   "٣"};
        const int kind = pick(1, 100);
        if (kind <= 70)
            return std::to_string(pick(1, 9));
        if (kind <= 80)
            return std::to_string(pick(10, maxboardside));
        if (kind <= 84)
            return std::to_string(pick(maxboardside + 1, maxboardside + 3));
        if (kind <= 88)
            return std::to_string(pick(maxboardside + 4, 100000));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    std::string leveltext()
    {
        static const char *const odd[] = {"", "1", "16", "0", "-3", "abc", " 7", "15x",
                                          "99999999999", "-2147483649", "+2"};
        if (chance(80))
            return std::to_string(pick(2, 15));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    std::string delaytext()
    {
        static const char *const odd[] = {"", "0", "-1", "-500", "x", "99999999999", "+3", " 2ms"};
        if (chance(75))
            return std::to_string(pick(1, 8));
        return odd[pick(0, static_cast<int>(std::size(odd)) - 1)];
    }

    // Boards whose computer moves are slow (both sides large) are kept rare, so that the soak is
    // about the window's paths rather than the engine's search time.
    void settext()
    {
        switch (pick(0, 3)) {
        case 0:
            form.width->setText(QString::fromStdString(sidetext()));
            break;
        case 1:
            form.height->setText(
                QString::fromStdString(chance(85) ? std::to_string(pick(1, 7)) : sidetext()));
            break;
        case 2:
            form.level->setText(QString::fromStdString(leveltext()));
            break;
        default:
            form.delay->setText(QString::fromStdString(delaytext()));
            break;
        }
    }

    void clickbutton(QAbstractButton *button)
    {
        // The indicator of a check or radio button sits at its left; a push button takes any point.
        const QPoint at = qobject_cast<QPushButton *>(button) != nullptr
                              ? button->rect().center()
                              : QPoint(6, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }

    // A press on the form's free area and a release anywhere: inside the board, right of it, left
    // of the window, above it; sometimes another button, released without a press.
    void mouseup()
    {
        const int w = form.ClientWidth();
        const int x = chance(80) ? pick(0, w > 0 ? w - 1 : 0) : pick(-3 * w - 50, 3 * w + 50);
        const int y = chance(85) ? pick(56, 56 + 300) : pick(-100, 55);
        const QPoint at(x, y);
        if (chance(85)) {
            QTest::mousePress(&form, Qt::LeftButton, Qt::NoModifier,
                              QPoint(pick(0, w > 0 ? w - 1 : 0), 60));
            QTest::mouseRelease(&form, Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseRelease(&form, chance(50) ? Qt::RightButton : Qt::MiddleButton,
                                Qt::ShiftModifier, at);
        }
    }

    void resize()
    {
        static const QSize sizes[] = {{1, 1}, {1, 400}, {700, 1}, {6, 57}, {673, 362}, {3, 60}};
        if (chance(60))
            form.resize(sizes[pick(0, static_cast<int>(std::size(sizes)) - 1)]);
        else
            form.resize(pick(1, 1000), pick(1, 800));
        QCoreApplication::processEvents();
        if (chance(50)) {
            form.resize(673, 362);
            QCoreApplication::processEvents();
        }
    }

    // Lets the real timer run for a few milliseconds.
    void run(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }

    // A tick as the form's timer delivers it: never inside a tick that is still running, as when
    // the tick's own box is open.
    void tick() { form.Timer1->Tick(); }

    void act()
    {
        const int action = pick(1, 100);
        if (action <= 24)
            settext();
        else if (action <= 36)
            clickbutton(form.Button1);
        else if (action <= 44)
            clickbutton(pick(0, 2) == 0 ? form.hc : pick(0, 1) == 0 ? form.hh : form.cc);
        else if (action <= 48)
            clickbutton(form.firstturn);
        else if (action <= 68)
            mouseup();
        else if (action <= 73)
            resize();
        else if (action <= 88)
            tick();
        else if (action <= 97)
            run(pick(0, 25));
        else
            clickbutton(form.Button2);
    }

    // What must hold whenever no handler is running.
    void checkstate(const char *where, bool inmodal)
    {
        SCOPED_TRACE(where);
        const std::vector<QMessageBox *> boxes = openboxes();
        if (!inmodal) {
            EXPECT_TRUE(boxes.empty()) << "a box is still open after its handler returned";
        }
        bool resultopen = false;
        int tickboxes = 0;
        int buttonboxes = 0;
        std::string texts;
        for (QMessageBox *box : boxes) {
            texts += " \"" + box->text().toStdString() + "\"";
            const Origin origin = originof(box);
            if (origin == Origin::unknown)
                ADD_FAILURE() << "unexpected box \"" << box->text().toStdString() << "\" captioned \""
                              << box->windowTitle().toStdString() << "\"";
            tickboxes += origin == Origin::tick;
            buttonboxes += origin == Origin::button;
            resultopen = resultopen || isresult(box->text().toStdString());
        }
        EXPECT_LE(tickboxes, 1) << "boxes from the tick open at once:" << texts;
        EXPECT_LE(buttonboxes, 1) << "boxes from the buttons open at once:" << texts;
        maxopen = std::max(maxopen, static_cast<int>(boxes.size()));

        if (resultopen) {
            EXPECT_FALSE(form.gameon);
            EXPECT_TRUE(ti::gameinprogress);
        } else {
            EXPECT_EQ(form.gameon, ti::gameinprogress);
        }
        EXPECT_FALSE(ti::moveinprogress);
        EXPECT_EQ(ti::depth, 0);
        EXPECT_EQ(form.mode, checkedmode(form)) << "the mode and the checked button disagree";
        EXPECT_TRUE(form.turn == 0 || form.turn == 1) << form.turn;
        EXPECT_TRUE(form.clickused == 0 || form.clickused == 1) << form.clickused;
        if (ti::gameinprogress) {
            EXPECT_EQ(ti::width, form.cols);
            EXPECT_EQ(ti::height, form.rows);
            EXPECT_GE(form.cols, 1);
            EXPECT_LE(form.cols, maxboardside);
            EXPECT_GE(form.rows, 1);
            EXPECT_LE(form.rows, maxboardside);
        } else {
            EXPECT_EQ(ti::blocksheld, baselineblocks) << "a finished game left engine memory held";
        }
        if (HasFailure())
            failed = true;
    }

    // The box closer: checks the state inside the modal loop, keeps each box open for a few polls
    // so that ticks run under it, sometimes calls the tick itself, then closes the top box the way
    // a user would: OK, Cancel or Escape.
    void Poll()
    {
        // After a failure the boxes are still closed, so that the test ends, but nothing more is
        // checked.
        if (!failed)
            checkstate("inside a modal loop", true);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        if (!box->property("soakseen").toBool()) {
            box->setProperty("soakseen", true);
            box->setProperty("soakpolls", pick(0, 6));
            const std::string text = box->text().toStdString();
            if (isresult(text))
                ++results;
            else if (text == "Invalid Move !")
                ++invalid;
            else if (box->windowTitle() == QStringLiteral("About"))
                ++about;
            else if (text.rfind("The largest board", 0) == 0)
                ++refusals;
            if (openboxes().size() > 1)
                ++stacked;
        }
        const int polls = box->property("soakpolls").toInt();
        if (polls > 0) {
            box->setProperty("soakpolls", polls - 1);
            // The tick runs from a timer of its own: a box it opens needs this poll to return,
            // since a timer never runs its slot inside itself.
            if (chance(30))
                QTimer::singleShot(0, &closer, [this] { tick(); });
            return;
        }
        switch (pick(0, 2)) {
        case 0:
            box->button(QMessageBox::Ok)->click();
            break;
        case 1:
            box->button(QMessageBox::Cancel)->click();
            break;
        default:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    }

    std::mt19937 random;
    TForm1 form;
    QTimer closer;
    long baselineblocks = 0;
    bool failed = false;
    int maxopen = 0;
    int results = 0;
    int invalid = 0;
    int about = 0;
    int refusals = 0;
    int stacked = 0;
};

TEST_P(Soak, WindowAndEngineAgreeThroughoutAndMemoryStaysFlat)
{
    const int actions = SOAK_ACTIONS;
    const int warmup = actions / 5;
    long warmrss = -1;
    for (int i = 0; i < actions && !failed; ++i) {
        act();
        checkstate("between actions", false);
        if (i == warmup)
            warmrss = residentkib();
    }
    ASSERT_FALSE(failed);
    // Let whatever is still pending settle, then measure.
    run(20);
    const long endrss = residentkib();
    ASSERT_GT(warmrss, 0);
    ASSERT_GT(endrss, 0);
    std::printf("seed %u: %d results, %d invalid moves, %d About boxes, %d refusals, %d boxes over "
                "another, resident %ld KiB after warm-up, %ld KiB at the end\n",
                GetParam(), results, invalid, about, refusals, stacked, warmrss, endrss);
#ifndef SOAK_SANITIZED
    EXPECT_LE(endrss - warmrss, 8 * 1024) << "resident memory grew by more than 8 MiB";
#else
    // AddressSanitizer keeps freed blocks in quarantine, so resident memory grows by design there;
    // its leak checker watches memory in that build instead.
#endif

    // The stream must have reached every kind of box, or it proved little about them.
    EXPECT_GT(results, 0);
    EXPECT_GT(invalid, 0);
    EXPECT_GT(about, 0);
    EXPECT_GT(refusals, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, testing::Values(1u, 2u, 3u));

}  // namespace

// Qt's offscreen platform says so on every resize; harmless, and it would bury the report.
static void quietsizehints(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QStringLiteral("This plugin does not support propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietsizehints);
    useoffscreenplatform("tamlo-soak-runtime");
    testing::InitGoogleTest(&argc, argv);
    int qtargc = 1;
    char *qtargv[] = {argv[0], nullptr};
    QApplication application(qtargc, qtargv);
    return RUN_ALL_TESTS();
}
