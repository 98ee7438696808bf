#include "TForm1.h"

#include "Dialogs.h"
#include "tamlo.h"

#include <climits>
#include <string>
#include <vector>

// The board's top edge, just below the settings strip.
static const int boardtop = 56;

static const char abouttext[] =
    "Developed for the Kelmar 2001 event as TAMLO Verdisk by\n"
    "Ilvar Menoquist, third year, B.Tech. Computer Engineering, Roll No. 98CE1137\n"
    "Room 214, Brackenfold Hall, Quellmoor Institute of Technology";

// Reads a setting as the C library's decimal conversion does: leading white space, an optional
// sign, then digits up to the first other character; no digits read as 0. Unlike the C library
// into an int, digits beyond an int's range stop at INT_MAX or INT_MIN rather than wrapping.
static int readnumber(const std::string &text)
{
    const char *p = text.c_str();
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

// The form's resource (TForm1.form), compiled into the program.
extern const char TForm1_resource[];

TPublishedEvents TForm1::Published(TForm1 *form)
{
    TPublishedEvents events;
    auto notify = [&](const char *name, void (TForm1::*handler)(TObject *)) {
        events.notify[name] = [form, handler](TObject *sender) { (form->*handler)(sender); };
    };
    notify("Button1Click", &TForm1::Button1Click);
    notify("FormResize", &TForm1::FormResize);
    notify("FormPaint", &TForm1::FormPaint);
    notify("FormClick", &TForm1::FormClick);
    notify("Button2Click", &TForm1::Button2Click);
    notify("hcClick", &TForm1::hcClick);
    notify("hhClick", &TForm1::hhClick);
    notify("ccClick", &TForm1::ccClick);
    notify("Timer1Timer", &TForm1::Timer1Timer);
    events.column["boardPick"] = [form](TObject *sender, int column) {
        form->boardPick(sender, column);
    };
    events.mouse["FormMouseUp"] = [form](TObject *sender, TMouseButton button, TShiftState shift,
                                         int x,
                                         int y) { form->FormMouseUp(sender, button, shift, x, y); };
    return events;
}

TForm1::TForm1()
    : TForm(TForm1_resource, Published(this)), width(Component<TEdit>("width")),
      height(Component<TEdit>("height")), Button1(Component<TButton>("Button1")),
      message(Component<TEdit>("message")), Label1(Component<TLabel>("Label1")),
      Label2(Component<TLabel>("Label2")), firstturn(Component<TCheckBox>("firstturn")),
      Button2(Component<TButton>("Button2")), hh(Component<TRadioButton>("hh")),
      cc(Component<TRadioButton>("cc")), hc(Component<TRadioButton>("hc")),
      Timer1(Component<TTimer>("Timer1")), level(Component<TEdit>("level")),
      Label3(Component<TLabel>("Label3")), delay(Component<TEdit>("delay")),
      Label4(Component<TLabel>("Label4")), board(Component<TColumnPicker>("board")), cols(10),
      rows(10), clickcolumn(0), clickused(0), gameon(false), turn(0), mode(1), levelvalue(0)
{
    width->SetText("7");
    height->SetText("5");
}

// A running match is left to the process's end, as closing the window ends the program.
TForm1::~TForm1() = default;

void TForm1::Button1Click(TObject *)
{
    const int w = readnumber(width->Text());
    const int h = readnumber(height->Text());
    levelvalue = readnumber(level->Text());
    const int d = readnumber(delay->Text());
    if (w < 1 || h < 1 || levelvalue < 2 || levelvalue > 15)
        return;
    if (w > maxboardside || h > maxboardside) {
        const std::string side = std::to_string(maxboardside);
        ui::MessageBox(this, "The largest board allowed is " + side + " x " + side + ".",
                       "Message");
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
    if (mode == 1 && firstturn->Checked()) {
        turn = 1;
        message->SetText("Thinking...");
        message->Repaint(); // shown while the search holds the message loop
        if (enginemove(turn, 7, &clickcolumn, gameon))
            TellMove(turn);
        turn = 1 - turn;
    }
    message->SetText("Player 1...");
    DrawBoard(cols, rows);
    Timer1->SetInterval(100);
    if (mode == 3)
        Timer1->SetInterval(d);
}

void TForm1::hcClick(TObject *)
{
    if (hc->Checked())
        mode = 1;
}

void TForm1::hhClick(TObject *)
{
    if (hh->Checked())
        mode = 2;
}

void TForm1::ccClick(TObject *)
{
    if (cc->Checked())
        mode = 3;
}

void TForm1::Timer1Timer(TObject *)
{
    if (!gameon)
        return;
    if (turn == 0) {
        if ((mode == 1 || mode == 2) && clickused == 0) {
            message->SetText("Player 1...");
            // A rejected click is used up: the player clicks again, and no later tick repeats it.
            clickused = 1;
            if (!playcolumn(0, clickcolumn, nullptr)) {
                ui::MessageBox(this, "Invalid Move !", "Message");
                return;
            }
            TellMove(0);
            turn = 1;
            DrawBoard(cols, rows);
        }
        if (mode == 3) {
            if (enginemove(0, 5, &clickcolumn, gameon))
                TellMove(0);
            turn = 1;
            DrawBoard(cols, rows);
        }
    }
    if (turn == 1) {
        message->SetText("Player 2...");
        if (mode == 1 || mode == 3) {
            if (enginemove(1, 5, &clickcolumn, gameon))
                TellMove(1);
            turn = 0;
            DrawBoard(cols, rows);
        }
        if (mode == 2 && clickused == 0) {
            message->SetText("Your move...");
            clickused = 1;
            if (!playcolumn(1, clickcolumn, nullptr)) {
                ui::MessageBox(this, "Invalid Move !", "Message");
                return;
            }
            TellMove(1);
            turn = 0;
            DrawBoard(cols, rows);
        }
    }
    message->SetText(turn == 0 ? "Player 1..." : "Player 2...");
    if (!haswon(0) && !haswon(1) && !boardfull())
        return;
    // Ticks that run while the result box is open find no match.
    gameon = false;
    if (haswon(0)) {
        message->SetText("Player 1  wins!");
        ui::MessageBox(this, "Player 1  wins!", "Message");
    } else if (haswon(1)) {
        message->SetText("Player 2 wins !");
        ui::MessageBox(this, "Player 2 wins !", "Message");
    } else {
        message->SetText("There was a tie!");
        ui::MessageBox(this, "There was a tie !", "Message");
    }
    finishgame();
}

void TForm1::Button2Click(TObject *) { ui::MessageBox(this, abouttext, "About"); }

void TForm1::FormResize(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormPaint(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormClick(TObject *) { DrawBoard(cols, rows); }

void TForm1::FormMouseUp(TObject *, TMouseButton, TShiftState, int X, int)
{
    const int cw = ClientWidth() / cols;
    // A window narrower than the board has no column under the pointer: -1 is never playable.
    PickColumn(cw > 0 ? X / cw : -1);
}

// The keys' Enter or Space, or a screen reader's press of a column: as a click on it.
void TForm1::boardPick(TObject *, int Column) { PickColumn(Column); }

void TForm1::PickColumn(int column)
{
    clickcolumn = column;
    clickused = 0;
    DrawBoard(cols, rows);
}

void TForm1::TellMove(int player)
{
    board->Announce("Player " + std::to_string(player + 1) + " played column " +
                    std::to_string(clickcolumn + 1));
}

void TForm1::ShowColumns(int ncols, int nrows, int columnwidth, int rowheight)
{
    signed char **cells = boardcells();
    std::vector<ui::driver::Column> columns(static_cast<size_t>(ncols));
    for (int c = 0; c < ncols; ++c) {
        // What the column holds, from the bottom up, and the room left above.
        std::string holds;
        int discs = 0;
        for (; discs < nrows && (cells[c][discs] == 0 || cells[c][discs] == 1); ++discs)
            holds += std::string(discs > 0 ? ", " : "") + (cells[c][discs] == 0 ? "blue" : "red");
        const int room = nrows - discs;
        ui::driver::Column &column = columns[static_cast<size_t>(c)];
        column.name = "Column " + std::to_string(c + 1) + ": " + (discs > 0 ? holds : "empty") +
                      "; " + (room > 0 ? std::to_string(room) + " free" : "full");
        column.bounds = TRect{1 + c * columnwidth, boardtop, 1 + (c + 1) * columnwidth,
                              boardtop + nrows * rowheight};
    }
    board->SetColumns(columns);
}

void TForm1::DrawBoard(int ncols, int nrows)
{
    if (!gameon)
        return;
    const int CW = ClientWidth();
    const int CH = ClientHeight();
    const int cw = CW / ncols;
    const int ch = (CH - boardtop) / nrows;
    ShowColumns(ncols, nrows, cw, ch < 0 ? 0 : ch);
    // A window is drawn on only while it is painted: paint it now, and FormPaint comes back here
    // with the canvas ready.
    if (!Canvas->CanDraw()) {
        Repaint();
        return;
    }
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
