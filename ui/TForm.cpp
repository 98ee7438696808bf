#include "TForm.h"

#include "Dispatch.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

TForm::TForm(QWidget *parent) : QWidget(parent), Canvas(&canvas) {}

TForm::~TForm() = default;

void TForm::LoadBounds()
{
    const QVariant pixels = property("fontPixelSize");
    if (pixels.isValid()) {
        QFont sized = font();
        sized.setPixelSize(pixels.toInt());
        setFont(sized);
    }
    const QVariant bounds = property("outerGeometry");
    if (!bounds.isValid())
        return;
    outer = bounds.toRect();
    move(outer.topLeft());
}

void TForm::FitFrame()
{
    if (framefitted || outer.isNull())
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    framefitted = true;
    resize(outer.size() - frame);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FitFrame();
}

void TForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    FitFrame();
}

void TForm::Repaint() { repaint(); }

void TForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    canvas.SetPainter(&painter);
    if (OnPaint)
        ui::Dispatch([this] { OnPaint(this); });
    canvas.SetPainter(nullptr);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OnResize)
        ui::Dispatch([this] { OnResize(this); });
}

void TForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftpressed = true;
    event->accept();
}

static TShiftState ShiftOf(const QMouseEvent *event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons held = event->buttons();
    if (held & Qt::LeftButton)
        shift |= ssLeft;
    if (held & Qt::RightButton)
        shift |= ssRight;
    if (held & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

void TForm::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        break;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        break;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        break;
    default:
        return;
    }
    // Qt keeps sending the pointer to the widget the button went down on, inside it or not.
    const QPoint at = event->position().toPoint();
    const TShiftState shift = ShiftOf(event);
    if (button == TMouseButton::mbLeft) {
        const bool clicked = leftpressed && rect().contains(at);
        leftpressed = false;
        if (clicked && OnClick)
            ui::Dispatch([this] { OnClick(this); });
    }
    if (OnMouseUp)
        ui::Dispatch([this, button, shift, at] { OnMouseUp(this, button, shift, at.x(), at.y()); });
}
