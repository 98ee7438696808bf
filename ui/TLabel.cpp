/*
 * Accepts mouse events so that Qt does not offer them to the parent.
 */
#include "TLabel.h"

#include <QMouseEvent>

void TLabel::mousePressEvent(QMouseEvent *event) { event->accept(); }

void TLabel::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

// Qt sends this in place of a double click's second press.
void TLabel::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }
