// The controls a form's resource can place on it: labels, edit boxes, push buttons, check boxes and
// radio buttons, each at its designed position and size, in the form's font. Texts are UTF-8.
// Every control belongs to the form that made it.
#ifndef TCONTROL_H
#define TCONTROL_H

#include "Driver.h"
#include "TTypes.h"

#include <memory>
#include <string>
#include <vector>

class TForm;
struct TResourceObject;

class TControl : public TObject {
public:
    ~TControl() override;

    const std::string &Name() const { return name; }
    // Position and size in the form's client area, as the resource placed it.
    TRect BoundsRect() const;
    // The order in which Tab visits the controls; -1 for those that Tab skips.
    int TabOrder() const { return taborder; }
    bool Focused() const;
    void SetFocus();
    // Paints the control now, without waiting for the message loop.
    void Repaint();

    // Clicked with the mouse, or with Space or Enter while focused (buttons); radio buttons and check
    // boxes have changed state before it runs.
    TNotifyEvent OnClick;

    // The form the control is on.
    TForm *Owner() const { return form; }
    ui::driver::ControlKind Kind() const { return kind; }
    // The layer's name for the control, by which the backend reports its events.
    ui::Handle Handle() const { return handle; }
    // The backend's window or widget behind this control.
    ui::driver::Control *Native() const { return native.get(); }
    // What assistive technology calls the control where its text does not say it (the resource's
    // AccessibleName), or empty.
    const std::string &AccessibleName() const { return accessiblename; }

protected:
    // Makes the control's window on the owner's, with the text (caption) and state given.
    TControl(TForm *owner, const TResourceObject &object, ui::driver::ControlKind kind,
             const std::string &text, bool state);

private:
    TForm *form;
    std::string name;
    int taborder;
    std::string accessiblename;
    ui::driver::ControlKind kind;
    const ui::Handle handle;
    struct ControlDeleter {
        void operator()(ui::driver::Control *c) const { ui::driver::DestroyControl(c); }
    };
    std::unique_ptr<ui::driver::Control, ControlDeleter> native;
};

class TLabel : public TControl {
public:
    TLabel(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
    // The name of the control the label names (its FocusControl), or empty: assistive technology
    // calls that control by the label's caption.
    const std::string &FocusControl() const { return focuscontrol; }

private:
    std::string focuscontrol;
};

class TEdit : public TControl {
public:
    TEdit(TForm *owner, const TResourceObject &object);
    std::string Text() const;
    void SetText(const std::string &text);
    bool ReadOnly() const { return readonly; }

private:
    bool readonly;
};

class TButton : public TControl {
public:
    TButton(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
    // Clicks the button as a user would: OnClick runs.
    void Click();
};

class TCheckBox : public TControl {
public:
    TCheckBox(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
    bool Checked() const;
    // Changes the state only; OnClick does not run.
    void SetChecked(bool checked);
};

// The radio buttons of one form are one group: checking one unchecks the others. Tab stops at the
// checked one only; the arrow keys move through the group (those outside the tab order first, then
// by tab order, each in the resource's order among equals), checking the one they reach.
class TRadioButton : public TControl {
public:
    TRadioButton(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
    bool Checked() const;
    // Changes the state (and the group's) only; OnClick does not run.
    void SetChecked(bool checked);
    // Clicks the button as a user would: it is checked, then OnClick runs.
    void Click();
};

// A row of columns that the form draws on its own canvas (a board), as the keyboard and assistive
// technology see it. Tab stops at it; Left and Right move the chosen column, Home and End choose
// the first and the last, the digits 1 to 9 the first nine; Enter or Space, or an assistive
// client's press of a column, picks it (OnPick). While it has the focus, the form's paint ends with
// the focus rectangle around the chosen column (around the whole control while it has none). It
// draws nothing else and takes no press: the mouse's clicks over it are the form's.
class TColumnPicker : public TControl {
public:
    TColumnPicker(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
    // The columns as the form draws them now; assistive technology hears only of what changed.
    // The chosen column stays among them (the first when there was none).
    void SetColumns(const std::vector<ui::driver::Column> &columns);
    const std::vector<ui::driver::Column> &Columns() const { return columns; }
    // The chosen column, -1 while there are no columns.
    int Chosen() const { return chosen; }
    // Chooses the column (kept among those there are), as the keys do; OnPick does not run.
    void Choose(int column);
    // Picks the chosen column as Enter does: OnPick runs with it. Nothing while there are none.
    void Pick();
    // Tells assistive technology the news once, as it happens.
    void Announce(const std::string &text);

    TColumnEvent OnPick;

private:
    // The column nearest to column among those there are; -1 while there are none.
    int Among(int column) const;

    std::vector<ui::driver::Column> columns;
    int chosen = -1;
};

#endif
