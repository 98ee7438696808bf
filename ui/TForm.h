// A top-level form: its client area, a canvas on it and the form events. The board-like content a
// form draws on its canvas is painted inside Qt's paint event, through OnPaint; Repaint() runs that
// paint at once, so a handler that draws sees its picture on the screen before it returns.
#ifndef TFORM_H
#define TFORM_H

#include "TCanvas.h"
#include "TTypes.h"

#include <QRect>
#include <QWidget>

class TForm : public QWidget {
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    int ClientWidth() const { return QWidget::width(); }
    int ClientHeight() const { return QWidget::height(); }

    // Paints the whole form now: the background, then OnPaint with the canvas ready.
    void Repaint();

    TCanvas *const Canvas;

    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    // The left button pressed and released over the form.
    TNotifyEvent OnClick;
    // Any button released after a press on the form, wherever the pointer is by then.
    TMouseEvent OnMouseUp;

protected:
    // Applies what the form's resource says beyond Qt's own properties: "fontPixelSize", the
    // font's height in pixels, and "outerGeometry", the frame's position and outer size. Until a
    // window manager reports the frame, the client area keeps the size the resource gives it.
    void LoadBounds();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void FitFrame();

    TCanvas canvas;
    QRect outer;
    bool framefitted = false;
    bool leftpressed = false;
};

#endif
