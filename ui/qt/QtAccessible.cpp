// What assistive technology (AT-SPI on Linux) is shown of the columns control, ahead of Qt's own
// factory, which would make it a childless widget (Qt's group is AT-SPI's panel):
//   - the board: a group named by its caption (or by SetAccessibleName), one child per column, the
//     chosen column its focused child while it has the focus;
//   - a column: a push button named by the column's name, at its rectangle on the screen, whose
//     press is reported as events::ColumnActivated from the loop. A column that is gone (a narrower
//     board, a new match) keeps its interface, invalid: a client holding it gets an error for every
//     question, and never another object that took its number;
//   - the announcer: a notification whose text is the last announcement. Qt 6.4 has no
//     announcement event (it came with 6.8): each announcement replaces the notification's text,
//     and the text's change (AT-SPI's text-changed, the text inserted carried in the event itself)
//     is what a client hears, once for each announcement. Its name is the same text, for a client
//     that reads the tree; a name's change or a showing would carry no text, and a client reads
//     the name when it handles the event: of two moves told in one turn of the loop, the first
//     would be heard as the second.
// A form's window is a frame (Qt would make a plain top-level widget a filler). The other controls
// are Qt's own: labels, edit boxes (named by their label, SetAccessibleName),
// buttons, check boxes and radio buttons with their states, and each box an alert.
#include "QtColumns.h"

#include <QAccessibleWidget>
#include <QWindow>

#include <algorithm>

namespace qt {
namespace {

class BoardInterface : public QAccessibleWidget {
public:
    explicit BoardInterface(ColumnsWidget *board) : QAccessibleWidget(board, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString named = widget()->accessibleName();
        return named.isEmpty() ? Board()->Caption() : named;
    }

    int childCount() const override { return Board()->ColumnCount(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= Board()->ColumnCount())
            return nullptr;
        return Board()->ColumnInterface(index);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int column = Board()->ColumnOf(child);
        return column < Board()->ColumnCount() ? column : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int column = 0; column < Board()->ColumnCount(); ++column)
            if (Board()->ColumnOnScreen(column).contains(x, y))
                return Board()->ColumnInterface(column);
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        if (!Board()->hasFocus())
            return nullptr;
        return child(Board()->Chosen());
    }

    // Pressing is each column's, not the group's.
    QStringList actionNames() const override { return QStringList(); }

private:
    ColumnsWidget *Board() const { return static_cast<ColumnsWidget *>(widget()); }
};

class ColumnInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ColumnInterface(ColumnsWidget *owner, int column) : board(owner), index(column) {}

    bool isValid() const override { return board != nullptr && index < board->ColumnCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return board != nullptr ? board->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return board != nullptr ? QAccessible::queryAccessibleInterface(board.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? board->ColumnName(index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return isValid() ? board->ColumnOnScreen(index) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = board->hasFocus() && board->Chosen() == index;
        state.invisible = !board->isVisible();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() ? QStringList(pressAction()) : QStringList();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid())
            board->Activate(index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

private:
    QPointer<ColumnsWidget> board;
    int index;
};

class AnnouncerInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AnnouncerInterface(AnnouncerWidget *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Text() : QString();
    }

    // Hidden from the eye alone: what it says is for the ear.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = Text().isEmpty();
        state.readOnly = true;
        return state;
    }

    QRect rect() const override
    {
        const QWidget *form = widget()->parentWidget();
        return form != nullptr ? QRect(form->mapToGlobal(QPoint(0, 0)), form->size()) : QRect();
    }

    QStringList actionNames() const override { return QStringList(); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, read only, with neither selection nor caret.
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString all = Text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QString Text() const { return static_cast<AnnouncerWidget *>(widget())->text; }
};

QAccessibleInterface *Factory(const QString &classname, QObject *object)
{
    // A form's window, a plain QWidget, would be a filler: it is a frame with its title.
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget != nullptr && widget->isWindow() && classname == QLatin1String("QWidget"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto *board = dynamic_cast<ColumnsWidget *>(object))
        return new BoardInterface(board);
    if (auto *announcer = dynamic_cast<AnnouncerWidget *>(object))
        return new AnnouncerInterface(announcer);
    return nullptr;
}

} // namespace

void InstallAccessibleFactory() { QAccessible::installFactory(Factory); }

void RemoveAccessibleFactory() { QAccessible::removeFactory(Factory); }

QAccessibleInterface *MakeColumnInterface(ColumnsWidget *board, int column)
{
    return new ColumnInterface(board, column);
}

}
