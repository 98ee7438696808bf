// A form with one control of every kind, whose events are noted in the order they come, for the
// tests of the layer's rules on the headless platform.
#ifndef PROBEFORM_H
#define PROBEFORM_H

#include "Headless.h"
#include "TForm.h"
#include "TestHooks.h"

#include <string>

// Turns the handler calls of a form built from a resource text into one string that a test can
// compare whole. Names in that text, such as ButtonClick and Up, are the keys under which Events
// stores the handlers, so the two must agree. The base is built first, then the controls are
// looked up by name, and last the constructor body shows the form.
struct ProbeForm : TForm {
    std::string events;

    ProbeForm()
        : TForm(
              "object F: TForm\n  Left = 20\n  Top = 20\n  OnClick = Click\n  OnMouseUp = Up\n"
              "  object L: TLabel\n    Left = 0\n    Top = 0\n    Width = 40\n    Height = 13\n"
              "    Caption = 'Name'\n  end\n"
              "  object E1: TEdit\n    Left = 50\n    Top = 0\n    Width = 40\n    Height = 21\n"
              "    Text = '7'\n    TabOrder = 0\n  end\n"
              "  object E2: TEdit\n    Left = 100\n    Top = 0\n    Width = 40\n    Height = 21\n"
              "    Text = '5'\n    TabOrder = 1\n  end\n"
              "  object B: TButton\n    Left = 150\n    Top = 0\n    Width = 40\n    Height = 25\n"
              "    TabOrder = 2\n    OnClick = ButtonClick\n  end\n"
              "  object C: TCheckBox\n    Left = 200\n    Top = 0\n    Width = 40\n    Height = 17\n"
              "    TabOrder = 3\n    OnClick = CheckClick\n  end\n"
              "  object R1: TRadioButton\n    Left = 250\n    Top = 0\n    Width = 40\n"
              "    Height = 17\n    Checked = True\n    TabOrder = 4\n    OnClick = R1Click\n  end\n"
              "  object R2: TRadioButton\n    Left = 300\n    Top = 0\n    Width = 40\n"
              "    Height = 17\n    TabOrder = 5\n    OnClick = R2Click\n  end\n"
              "end\n",
              Events(this))
    {
        Show();
        // The controls end at x 340 and y 25, so a release at 10,100 is on free area and one at
        // 500,100 is outside.
        SetClientSize(400, 200);
        ui::testhooks::ProcessEvents(0);
        // Drops anything noted while the form was shown and sized.
        events.clear();
    }

    TEdit *E1 = Component<TEdit>("E1");
    TEdit *E2 = Component<TEdit>("E2");
    TButton *B = Component<TButton>("B");
    TCheckBox *C = Component<TCheckBox>("C");
    TRadioButton *R1 = Component<TRadioButton>("R1");
    TRadioButton *R2 = Component<TRadioButton>("R2");
    TLabel *L = Component<TLabel>("L");

private:
    // Runs as an argument of the base constructor, before the string exists: handlers may keep
    // self but must not run yet.
    static TPublishedEvents Events(ProbeForm *self)
    {
        TPublishedEvents events;
        const auto note = [self](const char *what) {
            // Keeps the bare pointer, so pass literals only; the trailing space separates entries,
            // as in "click up 10,100 ".
            return [self, what](TObject *) { self->events += std::string(what) + " "; };
        };
        events.notify["Click"] = note("click");
        events.notify["ButtonClick"] = note("button");
        events.notify["CheckClick"] = note("check");
        events.notify["R1Click"] = note("r1");
        events.notify["R2Click"] = note("r2");
        events.mouse["Up"] = [self](TObject *, TMouseButton, TShiftState, int x, int y) {
            self->events += "up " + std::to_string(x) + "," + std::to_string(y) + " ";
        };
        return events;
    }
};

#endif
