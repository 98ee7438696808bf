// The controls on Qt: QLabel, QLineEdit, QPushButton, QCheckBox and QRadioButton children of the
// form's widget at their designed geometry, in the form's font.
//
// Gives: captions and texts (UTF-8), read-only edit boxes, check state, one exclusive group of radio
// buttons per form, OnClick from the mouse and from the keyboard (Space, Enter on a focused push
// button, the arrow keys between the radio buttons in their group's order), tab order, focus, Repaint
// at once. Labels take the clicks made on them, so that these do
// not reach the form beneath.
#include "Peers.h"

#include "FormResource.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

class ClickTakingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

// A radio button whose arrow keys move through the form's radio buttons in their group's order, as
// the Windows dialog manager moves: those outside the tab order first, then by tab order, each in
// the resource's order among equals; Down and Right to the next, Up and Left to the one before, round
// at the ends. The button reached takes the focus and is checked, as a click checks it. (Qt's own
// arrow keys go to the nearest button on the screen in the arrow's direction.)
class GroupRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

    int taborder = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        int step = 0;
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
        }
        event->accept();
        QList<GroupRadioButton *> group =
            parentWidget()->findChildren<GroupRadioButton *>(Qt::FindDirectChildrenOnly);
        std::stable_sort(group.begin(), group.end(),
                         [](const GroupRadioButton *a, const GroupRadioButton *b) {
                             return std::make_pair(a->taborder >= 0, a->taborder) <
                                    std::make_pair(b->taborder >= 0, b->taborder);
                         });
        const auto count = group.size();
        const auto at = group.indexOf(this);
        GroupRadioButton *next = group[(at + step + count) % count];
        next->setFocus(Qt::OtherFocusReason);
        if (!next->isChecked())
            next->click();
    }
};

QString Utf8(const std::string &text) { return QString::fromStdString(text); }

// Puts the widget on the form at the object's place and hands it to the control.
template <class Widget>
Widget *Place(TControl::Peer &peer, TForm *owner, const TResourceObject &object)
{
    auto *widget = new Widget(FormWidgetOf(*owner));
    widget->setObjectName(Utf8(object.name));
    widget->setGeometry(object.Number("Left", 0), object.Number("Top", 0),
                        object.Number("Width", 0), object.Number("Height", 0));
    widget->setFocusPolicy(object.Number("TabOrder", -1) >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    peer.widget = widget;
    return widget;
}

template <class Widget> Widget *As(const TControl::Peer *peer)
{
    return static_cast<Widget *>(peer->widget.data());
}

// A button's clicks, from the mouse or the keyboard, go to the form's events.
void ForwardClicks(QAbstractButton *button, TControl *control, TForm *owner)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [control, owner] { owner->GetPeer()->events.ControlClicked(*control); });
}

} // namespace

TControl::~TControl() = default;

void TControl::PeerDeleter::operator()(Peer *p) const { delete p; }

TRect TControl::BoundsRect() const
{
    const QRect r = peer->widget->geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool TControl::Focused() const { return peer->widget->hasFocus(); }

void TControl::SetFocus() { peer->widget->setFocus(Qt::OtherFocusReason); }

void TControl::Repaint() { peer->widget->repaint(); }

TLabel::TLabel(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    auto *label = Place<ClickTakingLabel>(*peer, owner, object);
    label->setText(Utf8(object.Text("Caption", object.name)));
    label->setTextFormat(Qt::PlainText);
}

std::string TLabel::Caption() const { return As<QLabel>(GetPeer())->text().toStdString(); }

TEdit::TEdit(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    auto *edit = Place<QLineEdit>(*peer, owner, object);
    edit->setText(Utf8(object.Text("Text", object.name)));
    edit->setReadOnly(object.Flag("ReadOnly", false));
}

std::string TEdit::Text() const { return As<QLineEdit>(GetPeer())->text().toStdString(); }

void TEdit::SetText(const std::string &text) { As<QLineEdit>(GetPeer())->setText(Utf8(text)); }

bool TEdit::ReadOnly() const { return As<QLineEdit>(GetPeer())->isReadOnly(); }

TButton::TButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    auto *button = Place<QPushButton>(*peer, owner, object);
    button->setText(Utf8(object.Text("Caption", object.name)));
    // Enter on a focused push button clicks it, as Space does.
    button->setAutoDefault(true);
    ForwardClicks(button, this, owner);
}

std::string TButton::Caption() const { return As<QPushButton>(GetPeer())->text().toStdString(); }

void TButton::Click() { As<QPushButton>(GetPeer())->click(); }

TCheckBox::TCheckBox(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    auto *box = Place<QCheckBox>(*peer, owner, object);
    box->setText(Utf8(object.Text("Caption", object.name)));
    box->setChecked(object.Flag("Checked", false));
    ForwardClicks(box, this, owner);
}

std::string TCheckBox::Caption() const { return As<QCheckBox>(GetPeer())->text().toStdString(); }

bool TCheckBox::Checked() const { return As<QCheckBox>(GetPeer())->isChecked(); }

void TCheckBox::SetChecked(bool checked) { As<QCheckBox>(GetPeer())->setChecked(checked); }

TRadioButton::TRadioButton(TForm *owner, const TResourceObject &object) : TControl(owner, object)
{
    peer.reset(new Peer);
    // Radio buttons that share a parent widget are one exclusive group. Tab stops at the checked
    // one only; the others take the focus when clicked.
    auto *radio = Place<GroupRadioButton>(*peer, owner, object);
    radio->taborder = object.Number("TabOrder", -1);
    radio->setText(Utf8(object.Text("Caption", object.name)));
    const auto tabstop = [radio](bool checked) {
        radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
    };
    QObject::connect(radio, &QRadioButton::toggled, radio, tabstop);
    radio->setChecked(object.Flag("Checked", false));
    tabstop(radio->isChecked());
    ForwardClicks(radio, this, owner);
}

std::string TRadioButton::Caption() const
{
    return As<QRadioButton>(GetPeer())->text().toStdString();
}

bool TRadioButton::Checked() const { return As<QRadioButton>(GetPeer())->isChecked(); }

void TRadioButton::SetChecked(bool checked) { As<QRadioButton>(GetPeer())->setChecked(checked); }

void TRadioButton::Click() { As<QRadioButton>(GetPeer())->click(); }
