// The controls on Qt: QLabel, QLineEdit, QPushButton, QCheckBox and QRadioButton children of the
// form's widget at their designed geometry, in the form's font, and the columns control's widget
// (QtColumns.cpp). Each but the columns control reports the presses and releases made on it, the
// release at the form's client coordinates (none of them reaches the form beneath, labels
// included), and its clicks (mouse and Space); the mouse goes through the columns control. Of
// Enter, the arrows, Home, End, Space and the digits (the keypad's too), each reports exactly those
// that events::Reported names for its kind, which Qt then does not handle; every other key keeps
// Qt's meaning. SetFocus gives the focus as Tab does: an edit box's text all selected. An edit box
// named by a label is that label's buddy, which names it and relates the two for AT-SPI.
#include "QtDriver.h"

#include "QtColumns.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

namespace {

QString Utf8(const std::string &text) { return QString::fromStdString(text); }

// Reports a control's presses and releases (the release at the form's client coordinates) and the
// keys the layer gives a meaning to on its kind of control, in place of Qt's own handling of them;
// every other key keeps Qt's meaning. The control keeps the mouse: it never reaches the form
// beneath.
class ControlReporter : public QObject {
public:
    ControlReporter(QWidget *widget, ui::Handle named, ui::driver::ControlKind controlkind)
        : QObject(widget), handle(named), kind(controlkind)
    {
        widget->setAttribute(Qt::WA_NoMousePropagation);
        widget->installEventFilter(this);
    }

    // The focus SetFocus gave comes (at once, or when the window is shown or active again): an
    // edit box's text is all selected then, as Tab selects it.
    void SelectWhenFocused(QLineEdit *edit)
    {
        selectonfocus = true;
        if (edit->hasFocus())
            Select(edit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            Mouse(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
            return false;
        case QEvent::KeyPress:
            return Key(static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            if (selectonfocus)
                Select(qobject_cast<QLineEdit *>(watched));
            return false;
        default:
            return false;
        }
    }

private:
    void Select(QLineEdit *edit)
    {
        selectonfocus = false;
        if (edit != nullptr)
            edit->selectAll();
    }

    void Mouse(QWidget *widget, const QMouseEvent *mouse) const
    {
        qt::NoteButtons(widget->window(), mouse->buttons());
        TMouseButton button;
        if (!qt::ButtonOf(mouse, button))
            return;
        const qt::Reporting reporting;
        if (mouse->type() == QEvent::MouseButtonPress) {
            ui::events::Pressed(handle, button);
            return;
        }
        const QPoint at = widget->mapTo(widget->window(), mouse->position().toPoint());
        ui::events::Released(handle, button, qt::ShiftOf(mouse), at.x(), at.y());
    }

    bool Key(const QKeyEvent *event) const
    {
        ui::events::Key key;
        if (!KeyOf(event->key(), key) || !ui::events::Reported(kind, key))
            return false;
        const qt::Reporting reporting;
        ui::events::KeyPressed(handle, key);
        return true;
    }

    static bool KeyOf(int qtkey, ui::events::Key &key)
    {
        switch (qtkey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = ui::events::Key::enter;
            return true;
        case Qt::Key_Up:
            key = ui::events::Key::up;
            return true;
        case Qt::Key_Down:
            key = ui::events::Key::down;
            return true;
        case Qt::Key_Left:
            key = ui::events::Key::left;
            return true;
        case Qt::Key_Right:
            key = ui::events::Key::right;
            return true;
        case Qt::Key_Home:
            key = ui::events::Key::home;
            return true;
        case Qt::Key_End:
            key = ui::events::Key::end;
            return true;
        case Qt::Key_Space:
            key = ui::events::Key::space;
            return true;
        default:
            break;
        }
        // The main keyboard's digits and the keypad's alike (these come with KeypadModifier).
        if (qtkey < Qt::Key_1 || qtkey > Qt::Key_9)
            return false;
        key = static_cast<ui::events::Key>(static_cast<int>(ui::events::Key::digit1) +
                                           (qtkey - Qt::Key_1));
        return true;
    }

    ui::Handle handle;
    ui::driver::ControlKind kind;
    bool selectonfocus = false;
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
        auto *button = new QPushButton(parent);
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
        auto *radio = new QRadioButton(parent);
        radio->setText(Utf8(spec.text));
        radio->setChecked(spec.checked);
        ReportClicks(radio, spec.handle);
        return radio;
    }
    case ControlKind::columns:
        return new qt::ColumnsWidget(parent, spec.handle, Utf8(spec.text));
    }
    return nullptr;
}

QWidget *WidgetOf(const ui::driver::Control *control)
{
    return control != nullptr ? control->widget.data() : nullptr;
}

} // namespace

namespace ui::driver {

Control *MakeControl(Window *window, const ControlSpec &spec)
{
    if (window == nullptr || window->widget == nullptr)
        throw std::runtime_error("a control needs a window");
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
    control->reporter = new ControlReporter(widget, spec.handle, spec.kind);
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
    if (auto *board = dynamic_cast<qt::ColumnsWidget *>(widget))
        return board->Caption().toStdString();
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
    else if (auto *board = dynamic_cast<qt::ColumnsWidget *>(widget))
        board->SetCaption(Utf8(text));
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
    if (QWidget *widget = WidgetOf(control))
        widget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool Focused(const Control *control)
{
    const QWidget *widget = WidgetOf(control);
    return widget != nullptr && widget->hasFocus();
}

void SetFocus(Control *control)
{
    QWidget *widget = WidgetOf(control);
    if (widget == nullptr)
        return;
    widget->setFocus(Qt::TabFocusReason);
    // As Tab gives it, also where the window is not active yet (its focus then comes for another
    // reason, which selects nothing, after whatever text the edit box is given meanwhile).
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (edit != nullptr)
        static_cast<ControlReporter *>(control->reporter)->SelectWhenFocused(edit);
}

TRect ControlBounds(const Control *control)
{
    const QWidget *widget = WidgetOf(control);
    if (widget == nullptr)
        return TRect{};
    const QRect r = widget->geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void RepaintControl(Control *control)
{
    if (QWidget *widget = WidgetOf(control))
        widget->repaint();
}

void SetAccessibleName(Control *control, const std::string &name, Control *label)
{
    QWidget *widget = WidgetOf(control);
    if (widget == nullptr)
        return;
    auto *namer = qobject_cast<QLabel *>(WidgetOf(label));
    if (namer != nullptr)
        namer->setBuddy(widget);
    // Qt names a label's buddy by the label's text; any other name is the widget's own.
    if (namer == nullptr || namer->text() != Utf8(name))
        widget->setAccessibleName(Utf8(name));
}

static qt::ColumnsWidget *BoardOf(Control *control)
{
    return dynamic_cast<qt::ColumnsWidget *>(WidgetOf(control));
}

void SetColumns(Control *control, const std::vector<Column> &columns)
{
    if (qt::ColumnsWidget *board = BoardOf(control))
        board->SetColumns(columns);
}

void SetChosenColumn(Control *control, int column)
{
    if (qt::ColumnsWidget *board = BoardOf(control))
        board->SetChosen(column);
}

void Announce(Control *control, const std::string &text)
{
    if (qt::ColumnsWidget *board = BoardOf(control))
        board->Announce(Utf8(text));
}

}
