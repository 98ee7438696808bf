// The columns control on Qt, and what assistive technology is shown of it (QtAccessible.cpp).
#ifndef QT_COLUMNS_H
#define QT_COLUMNS_H

#include "Driver.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QAccessibleInterface;

namespace qt {

// What a columns control last told assistive technology as news (Announce): a hidden child of the
// form's window, beside the board, whose accessible interface is a notification whose text each
// announcement replaces.
class AnnouncerWidget : public QWidget {
public:
    using QWidget::QWidget;
    QString text;
};

// A child of the form's window over the drawn board: it paints nothing and the mouse goes through
// it to the form; it takes the keyboard focus (reporting its coming and going), and holds the
// columns, the chosen one and the caption that its accessible interface shows.
class ColumnsWidget : public QWidget {
public:
    ColumnsWidget(QWidget *form, ui::Handle named, const QString &caption);
    ~ColumnsWidget() override;
    ColumnsWidget(const ColumnsWidget &) = delete;
    ColumnsWidget &operator=(const ColumnsWidget &) = delete;

    ui::Handle Handle() const { return handle; }
    QString Caption() const { return caption; }
    void SetCaption(const QString &text);
    int ColumnCount() const { return static_cast<int>(columns.size()); }
    // The column's name and its rectangle on the screen; empty past the last.
    QString ColumnName(int column) const;
    QRect ColumnOnScreen(int column) const;
    // Tells assistive technology of each column that came, went or was renamed.
    void SetColumns(const std::vector<ui::driver::Column> &now);
    int Chosen() const { return chosen; }
    void SetChosen(int column);
    void Announce(const QString &text);
    // The column's accessible interface: made when first asked for, kept with the widget, and
    // invalid (an error to every client's question) while the column is not there.
    QAccessibleInterface *ColumnInterface(int column);
    // Which column the interface is, or -1.
    int ColumnOf(const QAccessibleInterface *column) const;
    // An assistive client's press of the column, reported from the loop once the client's call
    // has been answered.
    void Activate(int column);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *) override {}

private:
    // Tells assistive technology that the chosen column has the focus, while the widget has it.
    void TellFocus();

    ui::Handle handle;
    QString caption;
    std::vector<ui::driver::Column> columns;
    int chosen = -1;
    std::vector<QAccessible::Id> interfaces; // the columns' accessible interfaces, by place
    QPointer<AnnouncerWidget> announcer;
};

// Assistive technology's view of the columns control and its announcer, ahead of Qt's own widget
// factory: installed once the QApplication is there, removed before it goes.
void InstallAccessibleFactory();
void RemoveAccessibleFactory();
// The interface of the column of the board, to be registered with Qt's cache.
QAccessibleInterface *MakeColumnInterface(ColumnsWidget *board, int column);

}

#endif
