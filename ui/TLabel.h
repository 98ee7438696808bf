// A label that takes the mouse clicks made on it, so that they do not reach the form beneath.
#ifndef TLABEL_H
#define TLABEL_H

#include <QLabel>

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget *parent = nullptr) : QLabel(parent) {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

#endif
