// The game's one window: the settings strip, the status box, the board painted below them, and
// the match controller that turns settings, clicks and timer ticks into moves of the engine.
#ifndef TFORM1_H
#define TFORM1_H

#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

// The largest Width and the largest Height Start Game accepts. The slowest move the computer makes
// is the opening of a match it starts, seven moves deep on the empty board: measured on one 2 GHz
// core, about 0.6 s on 18 x 18, 1.4 s on 20 x 20 and 3 s on 22 x 22. Its five-move replies in
// mid-game stay under 0.1 s at 20 x 20, and memory stays below 3 MiB.
constexpr int maxboardside = 20;

class TForm1 : public TForm {
public:
    // The form's controls, in the order of its resource.
    TEdit *width;
    TEdit *height;
    TButton *Button1;
    TEdit *message;
    TLabel *Label1;
    TLabel *Label2;
    TCheckBox *firstturn;
    TButton *Button2;
    TRadioButton *hh;
    TRadioButton *cc;
    TRadioButton *hc;
    TTimer *Timer1;
    TEdit *level;
    TLabel *Label3;
    TEdit *delay;
    TLabel *Label4;
    TColumnPicker *board; // the board as the keyboard and screen readers choose its columns

    // Handlers, wired to the controls and the form's events by the form's resource.
    void Button1Click(TObject *Sender);
    void FormResize(TObject *Sender);
    void FormPaint(TObject *Sender);
    void FormMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormClick(TObject *Sender);
    void Button2Click(TObject *Sender);
    void hcClick(TObject *Sender);
    void hhClick(TObject *Sender);
    void ccClick(TObject *Sender);
    void Timer1Timer(TObject *Sender);
    void boardPick(TObject *Sender, int Column);

    TForm1();
    ~TForm1() override;

    // The match. Open to code that drives the form, as its controls are; nothing but the handlers
    // above changes them.
    int cols;        // board width of the current match
    int rows;        // board height of the current match
    int clickcolumn; // column of the last click, or of the computer's last move
    int clickused;   // 1: no click waits; 0: a click waits for the next tick
    bool gameon;     // a match is running (cleared before its result is shown)
    int turn;        // the engine player who moves next: 0 is "Player 1", 1 is "Player 2"
    int mode;        // 1 human against computer, 2 two humans, 3 two computers
    int levelvalue;  // the Level setting as last read by Start Game

    // Paints the whole board from the engine's live position, sized to the client area; paints
    // nothing while no match runs.
    void DrawBoard(int ncols, int nrows);

private:
    // A column chosen by a click or by the keys: it waits for the next tick.
    void PickColumn(int column);
    // The board's columns as drawn, with what each holds, for the keys and screen readers.
    void ShowColumns(int ncols, int nrows, int columnwidth, int rowheight);
    // Tells screen readers the move just made (its column is clickcolumn).
    void TellMove(int player);

    // The handlers above of form by the names the form's resource gives them. Static: it runs
    // before the form is built, and only keeps the form's address for the handlers' calls.
    static TPublishedEvents Published(TForm1 *form);
};

#endif
