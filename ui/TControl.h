// The controls a form's resource can place on it: labels, edit boxes, push buttons, check boxes and
// radio buttons, each at its designed position and size, in the form's font. Texts are UTF-8.
// Every control belongs to the form that made it.
#ifndef TCONTROL_H
#define TCONTROL_H

#include "TTypes.h"

#include <memory>
#include <string>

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

    // The backend's window or widget behind this control.
    struct Peer;
    Peer *GetPeer() const { return peer.get(); }

protected:
    TControl(TForm *owner, const TResourceObject &object);

    std::string name;
    int taborder;
    // The backend deletes its own peer: its type is known there alone.
    struct PeerDeleter {
        void operator()(Peer *p) const;
    };
    std::unique_ptr<Peer, PeerDeleter> peer;
};

class TLabel : public TControl {
public:
    TLabel(TForm *owner, const TResourceObject &object);
    std::string Caption() const;
};

class TEdit : public TControl {
public:
    TEdit(TForm *owner, const TResourceObject &object);
    std::string Text() const;
    void SetText(const std::string &text);
    bool ReadOnly() const;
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

// The radio buttons of one form are one group: checking one unchecks the others.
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

#endif
