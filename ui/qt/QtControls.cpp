// The controls on Qt: QLabel, QLineEdit, QPushButton, QCheckBox and QRadioButton children of the
// form's widget at their designed geometry, in the form's font. Each reports the presses and
// releases made on it (none of them reaches the form beneath, labels included), its clicks (mouse
// and Space), and Enter and the arrow keys, whose meaning the layer gives.
#include "QtDriver.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString Utf8(const std::string &text) { return QString::fromStdString(text); }

// Reports the mouse's presses and releases on a control to the layer. The control keeps them:
// they never reach the form beneath.
class PressReporter : public QObject {
public:
    explicit PressReporter(QWidget *widget, ui::Handle named) : QObject(widget), handle(named)
    {
        widget->setAttribute(Qt::WA_NoMousePropagation);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        TMouseButton button;
        if (!qt::ButtonOf(mouse, button))
            return false;
        const qt::Reporting reporting;
        if (event->type() == QEvent::MouseButtonPress)
            ui::events::Pressed(handle, button);
        else
            ui::events::Released(handle, button, 0, 0, 0);
        return false;
    }

private:
    ui::Handle handle;
};

// A label takes the presses made on it, so that they do not reach the form beneath.
class PressTakingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
};

// Reports the keys the layer gives a meaning to, in place of Qt's own handling of them.
template <class Base> class KeyReporting : public Base {
public:
    KeyReporting(QWidget *parent, ui::Handle named, bool arrows)
        : Base(parent), handle(named), reportsarrows(arrows)
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ui::events::Key key;
        if (!KeyOf(event->key(), key)) {
            Base::keyPressEvent(event);
            return;
        }
        event->accept();
        const qt::Reporting reporting;
        ui::events::KeyPressed(handle, key);
    }

private:
    bool KeyOf(int qtkey, ui::events::Key &key) const
    {
        switch (qtkey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = ui::events::Key::enter;
            return true;
        case Qt::Key_Up:
            key = ui::events::Key::up;
            return reportsarrows;
        case Qt::Key_Down:
            key = ui::events::Key::down;
            return reportsarrows;
        case Qt::Key_Left:
            key = ui::events::Key::left;
            return reportsarrows;
        case Qt::Key_Right:
            key = ui::events::Key::right;
            return reportsarrows;
        default:
            return false;
        }
    }

    ui::Handle handle;
    bool reportsarrows;
};

// A button's clicks, from the mouse or Space, go to the layer.
void ReportClicks(QAbstractButton *button, ui::Handle handle)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [handle] {
        const qt::Reporting reporting;
        ui::events::Clicked(handle);
    });
}

QWidget *Made(QWidget *parent, const ui::driver::ControlSpec &spec)
{
    using ui::driver::ControlKind;
    switch (spec.kind) {
    case ControlKind::label: {
        auto *label = new PressTakingLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setText(Utf8(spec.text));
        return label;
    }
    case ControlKind::edit: {
        auto *edit = new QLineEdit(parent);
        edit->setText(Utf8(spec.text));
        edit->setReadOnly(spec.readonly);
        return edit;
    }
    case ControlKind::button: {
        auto *button = new KeyReporting<QPushButton>(parent, spec.handle, false);
        button->setText(Utf8(spec.text));
        ReportClicks(button, spec.handle);
        return button;
    }
    case ControlKind::checkbox: {
        auto *box = new QCheckBox(parent);
        box->setText(Utf8(spec.text));
        box->setChecked(spec.checked);
        ReportClicks(box, spec.handle);
        return box;
    }
    case ControlKind::radio: {
        auto *radio = new KeyReporting<QRadioButton>(parent, spec.handle, true);
        radio->setText(Utf8(spec.text));
        radio->setChecked(spec.checked);
        ReportClicks(radio, spec.handle);
        return radio;
    }
    }
    return nullptr;
}

QWidget *WidgetOf(const ui::driver::Control *control) { return control->widget.data(); }

} // namespace

namespace ui::driver {

Control *MakeControl(Window *window, const ControlSpec &spec)
{
    auto control = std::make_unique<Control>();
    control->handle = spec.handle;
    control->kind = spec.kind;
    qt::MakeGrave();
    QWidget *widget = Made(window->widget, spec);
    control->widget = widget;
    widget->setObjectName(Utf8(spec.name));
    widget->setGeometry(spec.bounds.Left, spec.bounds.Top, spec.bounds.Right - spec.bounds.Left,
                        spec.bounds.Bottom - spec.bounds.Top);
    // Tab reaches only the controls of the tab order (SetTabOrder).
    widget->setFocusPolicy(Qt::NoFocus);
    new PressReporter(widget, spec.handle);
    widget->show();
    return control.release();
}

void DestroyControl(Control *control)
{
    if (control == nullptr)
        return;
    qt::Bury(control->widget);
    qt::UnmakeGrave();
    delete control;
}

std::string ControlText(const Control *control)
{
    QWidget *widget = WidgetOf(control);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text().toStdString();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text().toStdString();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().toStdString();
    return std::string();
}

void SetControlText(Control *control, const std::string &text)
{
    QWidget *widget = WidgetOf(control);
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(Utf8(text));
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(Utf8(text));
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(Utf8(text));
}

bool Checked(const Control *control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(WidgetOf(control));
    return button != nullptr && button->isChecked();
}

void SetChecked(Control *control, bool checked)
{
    auto *button = qobject_cast<QAbstractButton *>(WidgetOf(control));
    if (button == nullptr)
        return;
    // Qt's group of radio buttons refuses to uncheck its checked one: the layer keeps the group.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void SetTabStop(Control *control, bool stop)
{
    // Off the Tab's way, a control of the tab order still takes the focus when clicked.
    WidgetOf(control)->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool Focused(const Control *control) { return WidgetOf(control)->hasFocus(); }

void SetFocus(Control *control) { WidgetOf(control)->setFocus(Qt::OtherFocusReason); }

TRect ControlBounds(const Control *control)
{
    const QRect r = WidgetOf(control)->geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void RepaintControl(Control *control) { WidgetOf(control)->repaint(); }

}
