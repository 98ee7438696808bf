#include "TCanvas.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

TCanvas::TCanvas() : Brush(&brush) {}

void TCanvas::SetPainter(QPainter *active)
{
    painter = active;
    if (painter == nullptr)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgba(clBlack));
    pen.setWidth(1);
    painter->setPen(pen);
}

void TCanvas::FillRect(const TRect &rect)
{
    if (painter == nullptr || rect.Right <= rect.Left || rect.Bottom <= rect.Top)
        return;
    painter->fillRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                      QColor::fromRgba(Brush->Color));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (painter == nullptr || right <= left || bottom <= top)
        return;
    const int w = right - left;
    const int h = bottom - top;
    // Written as fills, so that every pixel is exactly where the Windows model puts it.
    if (w > 2 && h > 2)
        painter->fillRect(left + 1, top + 1, w - 2, h - 2, QColor::fromRgba(Brush->Color));
    const QColor pen = painter->pen().color();
    painter->fillRect(left, top, w, 1, pen);
    painter->fillRect(left, bottom - 1, w, 1, pen);
    painter->fillRect(left, top, 1, h, pen);
    painter->fillRect(right - 1, top, 1, h, pen);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (painter == nullptr || right <= left || bottom <= top)
        return;
    // Qt's one-pixel outline reaches one pixel right of and below its rectangle.
    painter->setBrush(QColor::fromRgba(Brush->Color));
    painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    painter->setBrush(Qt::NoBrush);
}
