// The form's window on Qt: a top-level QWidget with the form's colour as its palette's window colour,
// the form's font, its designed place and outer size, and its events reported to the layer: paint,
// resize, the mouse (any button; Qt's implicit grab keeps sending the pointer to the widget a button
// went down on, inside it or not), and the close the user asks for.
#include "QtDriver.h"

#include <cstdlib>

#include <QCloseEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPalette>
#include <QPen>
#include <QPixmap>

namespace {

TShiftState ShiftOf(const QMouseEvent *event)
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

// Wine's copy of the bitmap face the forms were designed in.
const char designedfacefile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// The window's font: the designed face is a bitmap font, which Wine's copy of it draws exactly
// as designed where it is installed and the screen is not scaled; elsewhere the fallback face.
QFont FontFor(const ui::driver::WindowSpec &spec)
{
    static const bool designedinstalled =
        QFile::exists(QString::fromLatin1(designedfacefile)) &&
        QFontDatabase::addApplicationFont(QString::fromLatin1(designedfacefile)) >= 0;
    const bool designed = spec.face != "MS Sans Serif" ||
                          (designedinstalled && qApp->devicePixelRatio() <= 1.0);
    QFont font(QString::fromStdString(designed ? spec.face : spec.fallbackface));
    font.setPixelSize(std::abs(designed ? spec.fontheight : spec.fallbackheight));
    return font;
}

class FormWidget : public QWidget {
public:
    FormWidget(ui::Handle named, const QRect &bounds) : handle(named), outer(bounds) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        ui::driver::Surface surface{&painter};
        const qt::Reporting reporting;
        ui::events::Paint(handle, surface);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const qt::Reporting reporting;
        ui::events::Resized(handle);
    }

    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        FitFrame();
    }

    void moveEvent(QMoveEvent *event) override
    {
        QWidget::moveEvent(event);
        FitFrame();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        TMouseButton button;
        if (!qt::ButtonOf(event, button))
            return;
        const qt::Reporting reporting;
        ui::events::Pressed(handle, button);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        TMouseButton button;
        if (!qt::ButtonOf(event, button))
            return;
        const QPoint at = event->position().toPoint();
        const qt::Reporting reporting;
        ui::events::Released(handle, button, ShiftOf(event), at.x(), at.y());
    }

    void closeEvent(QCloseEvent *event) override
    {
        // The layer hides the form if it takes the close.
        event->ignore();
        const qt::Reporting reporting;
        ui::events::CloseAsked(handle);
    }

private:
    // Once a window manager reports the frame, the outer size becomes the designed one.
    void FitFrame()
    {
        if (framefitted)
            return;
        const QSize frame = frameGeometry().size() - size();
        if (frame.width() <= 0 && frame.height() <= 0)
            return;
        framefitted = true;
        resize(outer.size() - frame);
    }

    ui::Handle handle;
    QRect outer;
    bool framefitted = false;
};

QWidget *WidgetOf(const ui::driver::Window *window) { return window->widget.data(); }

} // namespace

namespace qt {

bool ButtonOf(const QMouseEvent *event, TMouseButton &button)
{
    switch (event->button()) {
    case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        return true;
    default:
        return false;
    }
}

}

namespace ui::driver {

Window *MakeWindow(const WindowSpec &spec)
{
    const QRect outer(spec.outer.Left, spec.outer.Top, spec.outer.Right - spec.outer.Left,
                      spec.outer.Bottom - spec.outer.Top);
    auto window = std::make_unique<Window>();
    qt::MakeGrave();
    auto *widget = new FormWidget(spec.handle, outer);
    window->widget = widget;
    widget->setWindowTitle(QString::fromStdString(spec.caption));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, qt::QtColor(spec.color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setFont(FontFor(spec));
    widget->setWindowIcon(QIcon(QPixmap(MainIconPicture())));
    widget->move(outer.topLeft());
    widget->resize(spec.clientwidth, spec.clientheight);
    return window.release();
}

void DestroyWindow(Window *window)
{
    if (window == nullptr)
        return;
    qt::Block(window->widget, false);
    qt::Bury(window->widget);
    qt::UnmakeGrave();
    delete window;
}

void ShowWindow(Window *window, bool shown) { WidgetOf(window)->setVisible(shown); }

bool WindowShown(const Window *window) { return WidgetOf(window)->isVisible(); }

void SetMainWindow(Window *) {}

std::string WindowCaption(const Window *window)
{
    return WidgetOf(window)->windowTitle().toStdString();
}

int ClientWidth(const Window *window) { return WidgetOf(window)->width(); }

int ClientHeight(const Window *window) { return WidgetOf(window)->height(); }

void SetClientSize(Window *window, int width, int height)
{
    WidgetOf(window)->resize(width, height);
}

TRect WindowBounds(const Window *window)
{
    const QRect frame = WidgetOf(window)->frameGeometry();
    return TRect{frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()};
}

void RepaintWindow(Window *window) { WidgetOf(window)->repaint(); }

void EnableInput(Window *window, bool enabled) { qt::Block(WidgetOf(window), !enabled); }

bool InputEnabled(const Window *window) { return !qt::Blocked(WidgetOf(window)); }

void SetTabOrder(Window *, const std::vector<Control *> &order)
{
    for (Control *control : order)
        control->widget->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i]->widget, order[i + 1]->widget);
}

void Fill(Surface &surface, TColor color, const TRect &rect)
{
    surface.painter->fillRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                              qt::QtColor(color));
}

}
