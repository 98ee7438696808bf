#include "TForm1.h"

#include "Dialogs.h"
#include "Dispatch.h"
#include "tamlo.h"
#include "ui_TForm1.h"

#include <QByteArray>
#include <QVariant>

#include <climits>

// The board's top edge, just below the settings strip.
static const int boardtop = 56;

static const char abouttext[] =
    "Developed for the Kelmar 2001 event as TAMLO Verdisk by\n"
    "Ilvar Menoquist, third year, B.Tech. Computer Engineering, Roll No. 98CE1137\n"
    "Room 214, Brackenfold Hall, Quellmoor Institute of Technology";

// Reads a setting as the C library's decimal conversion does: leading white space, an optional
// sign, then digits up to the first other character; no digits read as 0. Unlike the C library
// into an int, digits beyond an int's range stop at INT_MAX or INT_MIN rather than wrapping.
static int readnumber(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const char *p = bytes.constData();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

// The computer's move for player. The engine has no game left when it runs out of memory: the
// match stops with it, and the exception goes on to the exception box.
static bool enginemove(int player, int level, int *column, bool &gameon)
{
    try {
        return computermove(player, level, column, nullptr);
    } catch (...) {
        gameon = false;
        throw;
    }
}

TForm1::TForm1(QWidget *parent)
    : TForm(parent), cols(10), rows(10), clickcolumn(0), clickused(0), gameon(false), turn(0),
      mode(1), levelvalue(0)
{
    Q_INIT_RESOURCE(tamlo);
    Ui::Form1 form;
    form.setupUi(this);
    width = form.width;
    height = form.height;
    Button1 = form.Button1;
    message = form.message;
    Label1 = form.Label1;
    Label2 = form.Label2;
    firstturn = form.firstturn;
    Button2 = form.Button2;
    hh = form.hh;
    cc = form.cc;
    hc = form.hc;
    level = form.level;
    Label3 = form.Label3;
    delay = form.delay;
    Label4 = form.Label4;
    Timer1 = new TTimer(this);
    Timer1->SetInterval(property("timer1Interval").toInt());
    Timer1->SetEnabled(property("timer1Enabled").toBool());
    LoadBounds();

    Timer1->OnTimer = [this](TObject *sender) { Timer1Timer(sender); };
    OnClick = [this](TObject *sender) { FormClick(sender); };
    OnMouseUp = [this](TObject *sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseUp(sender, button, shift, x, y);
    };
    OnPaint = [this](TObject *sender) { FormPaint(sender); };
    OnResize = [this](TObject *sender) { FormResize(sender); };
    connect(Button1, &QPushButton::clicked, this,
            [this] { ui::Dispatch([this] { Button1Click(Button1); }); });
    connect(Button2, &QPushButton::clicked, this,
            [this] { ui::Dispatch([this] { Button2Click(Button2); }); });
    connect(hc, &QRadioButton::clicked, this, [this] { ui::Dispatch([this] { hcClick(hc); }); });
    connect(hh, &QRadioButton::clicked, this, [this] { ui::Dispatch([this] { hhClick(hh); }); });
    connect(cc, &QRadioButton::clicked, this, [this] { ui::Dispatch([this] { ccClick(cc); }); });

    width->setText(QStringLiteral("7"));
    height->setText(QStringLiteral("5"));
}

// A running match is left to the process's end, as closing the window ends the program.
TForm1::~TForm1() = default;

void TForm1::Button1Click(TObject *)
{
    const int w = readnumber(width->text());
    const int h = readnumber(height->text());
    levelvalue = readnumber(level->text());
    const int d = readnumber(delay->text());
    if (w < 1 || h < 1 || levelvalue < 2 || levelvalue > 15)
        return;
    if (w > maxboardside || h > maxboardside) {
        ui::MessageBox(this,
                       QStringLiteral("The largest board allowed is %1 x %1.").arg(maxboardside),
                       QStringLiteral("Message"));
        return;
    }
    cols = w;
    rows = h;
    if (gameon)
        finishgame();
    gameon = false;
    startgame(cols, rows, 4);
    gameon = true;
    clickcolumn = -1;
    clickused = 1;
    turn = 0;
    if (mode == 1 && firstturn->isChecked()) {
        turn = 1;
        message->setText(QStringLiteral("Thinking..."));
        message->repaint(); // shown while the search holds the event loop
        enginemove(turn, 7, &clickcolumn, gameon);
        turn = 1 - turn;
    }
    message->setText(QStringLiteral("Player 1..."));
    DrawBoard(cols, rows);
    Timer1->SetInterval(100);
    if (mode == 3)
        Timer1->SetInterval(d);
}

void TForm1::hcClick(TObject *)
{
    if (hc->isChecked())
        mode = 1;
}

void TForm1::hhClick(TObject *)
{
    if (hh->isChecked())
        mode = 2;
}

void TForm1::ccClick(TObject *)
{
    if (cc->isChecked())
        mode = 3;
}

void TForm1::Timer1Timer(TObject *)
{
    if (!gameon)
        return;
    if (turn == 0) {
        if ((mode == 1 || mode == 2) && clickused == 0) {
            message->setText(QStringLiteral("Player 1..."));
            // A rejected click is used up: the player clicks again, and no later tick repeats it.
            clickused = 1;
            if (!playcolumn(0, clickcolumn, nullptr)) {
                ui::MessageBox(this, QStringLiteral("Invalid Move !"), QStringLiteral("Message"));
                return;
            }
            turn = 1;
            DrawBoard(cols, rows);
        }
        if (mode == 3) {
            enginemove(0, 5, &clickcolumn, gameon);
            turn = 1;
            DrawBoard(cols, rows);
        }
    }
    if (turn == 1) {
        message->setText(QStringLiteral("Player 2..."));
        if (mode == 1 || mode == 3) {
            enginemove(1, 5, &clickcolumn, gameon);
            turn = 0;
            DrawBoard(cols, rows);
        }
        if (mode == 2 && clickused == 0) {
            message->setText(QStringLiteral("Your move..."));
            clickused = 1;
            if (!playcolumn(1, clickcolumn, nullptr)) {
                ui::MessageBox(this, QStringLiteral("Invalid Move !"), QStringLiteral("Message"));
                return;
            }
            turn = 0;
            DrawBoard(cols, rows);
        }
    }
    message->setText(turn == 0 ? QStringLiteral("Player 1...") : QStringLiteral("Player 2..."));
    if (!haswon(0) && !haswon(1) && !boardfull())
        return;
    // Ticks that run while the result box is open find no match.
    gameon = false;
    if (haswon(0)) {
        message->setText(QStringLiteral("Player 1  wins!"));
        ui::MessageBox(this, QStringLiteral("Player 1  wins!"), QStringLiteral("Message"));
    } else if (haswon(1)) {
        message->setText(QStringLiteral("Player 2 wins !"));
        ui::MessageBox(this, QStringLiteral("Player 2 wins !"), QStringLiteral("Message"));
    } else {
        message->setText(QStringLiteral("There was a tie!"));
        ui::MessageBox(this, QStringLiteral("There was a tie !"), QStringLiteral("Message"));
    }
    finishgame();
}

void TForm1::Button2Click(TObject *)
{
    ui::MessageBox(this, QString::fromUtf8(abouttext), QStringLiteral("About"));
}

void TForm1::FormResize(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormPaint(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormClick(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormMouseUp(TObject *, TMouseButton, TShiftState, int X, int)
{
    const int cw = ClientWidth() / cols;
    // A window narrower than the board has no column under the pointer: -1 is never playable.
    clickcolumn = cw > 0 ? X / cw : -1;
    clickused = 0;
    DrawBoard(cols, rows);
}

void TForm1::DrawBoard(int ncols, int nrows)
{
    if (!gameon)
        return;
    // Qt draws on a window only inside its paint event: paint it now, and FormPaint comes back
    // here with the canvas ready.
    if (!Canvas->CanDraw()) {
        Repaint();
        return;
    }
    const int CW = ClientWidth();
    const int CH = ClientHeight();
    const int cw = CW / ncols;
    const int ch = (CH - boardtop) / nrows;
    // Too low a window for the rows leaves no room for a board.
    if (ch < 1)
        return;
    Canvas->Brush->Color = clWhite;
    Canvas->FillRect(TRect{1, boardtop, CW, CH});
    signed char **cells = boardcells();
    for (int r = 0; r < nrows; ++r) {
        const int y = boardtop + r * ch;
        for (int c = 0; c < ncols; ++c) {
            const int x = 1 + c * cw;
            Canvas->Brush->Color = clWhite;
            Canvas->Rectangle(x, y, x + cw, y + ch);
            const signed char v = cells[c][nrows - 1 - r];
            if (v == 0 || v == 1) {
                Canvas->Brush->Color = v == 0 ? clBlue : clRed;
                Canvas->Ellipse(x + 2, y + 2, x + cw - 2, y + ch - 2);
            }
        }
    }
}
