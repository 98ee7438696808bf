// The columns control on Qt: a widget over the board that the form draws, transparent for the
// mouse and painting nothing, which takes the keyboard focus (its keys come through the controls'
// key filter, QtControls.cpp) and reports the focus coming and going. Assistive technology hears
// through Qt's accessibility events, sent only while a client listens (QAccessible::isActive):
//   - a column that came or went (children added or removed), one renamed (its name changed);
//   - the chosen column focused, whenever it changes or the focus comes to the widget;
//   - each announcement as the new text of a notification (QtAccessible.cpp says why).
#include "QtColumns.h"

#include "QtDriver.h"

#include <QAccessibleEvent>
#include <QCoreApplication>
#include <QFocusEvent>

namespace qt {
namespace {

// Posted to the widget: a column's press, and the chosen column's focus to be told.
const QEvent::Type activated = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type focustold = static_cast<QEvent::Type>(QEvent::registerEventType());

struct ColumnEvent : QEvent {
    ColumnEvent(QEvent::Type type, int which) : QEvent(type), column(which) {}
    int column;
};

} // namespace

ColumnsWidget::ColumnsWidget(QWidget *form, ui::Handle named, const QString &text)
    : QWidget(form), handle(named), caption(text), announcer(new AnnouncerWidget(form))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer->setFocusPolicy(Qt::NoFocus);
    announcer->hide();
}

ColumnsWidget::~ColumnsWidget()
{
    for (const QAccessible::Id id : interfaces)
        QAccessible::deleteAccessibleInterface(id);
    delete announcer.data();
}

void ColumnsWidget::SetCaption(const QString &text)
{
    if (text == caption)
        return;
    caption = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString ColumnsWidget::ColumnName(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return QString();
    return QString::fromStdString(columns[static_cast<size_t>(column)].name);
}

QRect ColumnsWidget::ColumnOnScreen(int column) const
{
    if (column < 0 || column >= ColumnCount())
        return QRect();
    const TRect &r = columns[static_cast<size_t>(column)].bounds;
    const QPoint topleft = window()->mapToGlobal(QPoint(r.Left, r.Top));
    return QRect(topleft, QSize(r.Right - r.Left, r.Bottom - r.Top));
}

void ColumnsWidget::SetColumns(const std::vector<ui::driver::Column> &now)
{
    const bool told = QAccessible::isActive();
    const int before = ColumnCount(), after = static_cast<int>(now.size());
    // A column that goes is told of while it is still there, so that its parent can be named.
    for (int column = after; told && column < before; ++column) {
        QAccessibleEvent event(ColumnInterface(column), QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&event);
    }
    const std::vector<ui::driver::Column> was = columns;
    columns = now;
    if (!told)
        return;
    for (int column = 0; column < after; ++column) {
        const bool came = column >= before;
        if (!came && was[static_cast<size_t>(column)].name == now[static_cast<size_t>(column)].name)
            continue;
        QAccessibleEvent event(ColumnInterface(column),
                               came ? QAccessible::ObjectCreated : QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ColumnsWidget::SetChosen(int column)
{
    chosen = column;
    TellFocus();
}

void ColumnsWidget::Announce(const QString &text)
{
    if (announcer == nullptr)
        return;
    const QString was = announcer->text;
    announcer->text = text;
    // The text removed and the text inserted travel with the event, so that each announcement is
    // heard as it was made, however many come at once.
    QAccessibleTextUpdateEvent event(announcer.data(), 0, was, text);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface *ColumnsWidget::ColumnInterface(int column)
{
    if (column < 0)
        return nullptr;
    while (static_cast<int>(interfaces.size()) <= column)
        interfaces.push_back(QAccessible::registerAccessibleInterface(
            MakeColumnInterface(this, static_cast<int>(interfaces.size()))));
    return QAccessible::accessibleInterface(interfaces[static_cast<size_t>(column)]);
}

int ColumnsWidget::ColumnOf(const QAccessibleInterface *column) const
{
    for (size_t i = 0; i < interfaces.size(); ++i)
        if (QAccessible::accessibleInterface(interfaces[i]) == column)
            return static_cast<int>(i);
    return -1;
}

void ColumnsWidget::Activate(int column)
{
    // The client's call is answered first: the layer's handlers then run from the loop, as every
    // other event does, and may open boxes.
    try {
        QCoreApplication::postEvent(this, new ColumnEvent(activated, column));
    } catch (...) {
        // Out of memory: the press is lost, as a platform's input is.
    }
}

bool ColumnsWidget::event(QEvent *event)
{
    if (event->type() == activated) {
        const Reporting reporting;
        ui::events::ColumnActivated(handle, static_cast<ColumnEvent *>(event)->column);
        return true;
    }
    if (event->type() == focustold) {
        TellFocus();
        return true;
    }
    return QWidget::event(event);
}

void ColumnsWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    {
        const Reporting reporting;
        ui::events::FocusChanged(handle);
    }
    // Qt tells of the widget's own focus once this event is over; the column's comes after it.
    try {
        QCoreApplication::postEvent(this, new QEvent(focustold));
    } catch (...) {
    }
}

void ColumnsWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    const Reporting reporting;
    ui::events::FocusChanged(handle);
}

void ColumnsWidget::TellFocus()
{
    if (!hasFocus() || chosen < 0 || chosen >= ColumnCount() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(ColumnInterface(chosen), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}
