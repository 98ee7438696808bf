// The form's window on Qt: a top-level QWidget with the form's colour as its palette's window colour,
// the form's font, its designed place and outer size, and its events reported to the layer: paint,
// resize, the mouse (any button; Qt's implicit grab keeps sending the pointer to the widget a button
// went down on, inside it or not), the pointer taken from it meanwhile (a modal box blocking it,
// or the window hidden, with a button down), and the close the user asks for. The face is the
// designed one where Qt's font database can draw it as designed, else the fallback.
#include "QtDriver.h"

#include <cstdlib>

#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Whether Qt's font database has the face, once it has been given the face's file from Wine's font
// directory, where Debian's fonts-wine keeps the faces Windows programs were designed in and where
// fontconfig does not look: each file is named after its face ("MS Sans Serif" is
// ms_sans_serif.ttf).
bool HasFace(const QString &face)
{
    if (QFontDatabase::hasFamily(face))
        return true;
    QString file = face.toLower();
    file.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + file + QStringLiteral(".ttf");
    return QFontDatabase::addApplicationFont(path) >= 0 && QFontDatabase::hasFamily(face);
}

// The window's font: the designed face where Qt's font database has it and can draw it as
// designed (a bitmap face only on a screen that is not scaled), else the fallback face.
QFont FontFor(const ui::driver::WindowSpec &spec)
{
    const QString face = QString::fromStdString(spec.face);
    const bool designed = HasFace(face) && (QFontDatabase::isSmoothlyScalable(face) ||
                                            qApp->devicePixelRatio() <= 1.0);
    QFont font(designed ? face : QString::fromStdString(spec.fallbackface));
    font.setPixelSize(std::abs(designed ? spec.fontheight : spec.fallbackheight));
    return font;
}

// Posted to the form's widget when Qt has taken the pointer from it: reported from the loop.
const QEvent::Type capturelost = static_cast<QEvent::Type>(QEvent::registerEventType());

class FormWidget : public QWidget {
public:
    FormWidget(ui::Handle named, const QRect &bounds) : handle(named), outer(bounds) {}

    void NoteButtons(Qt::MouseButtons now) { held = now; }
    // The window goes: nothing more is reported for it.
    void Going() { held = Qt::NoButton; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == capturelost) {
            const qt::Reporting reporting;
            ui::events::CaptureLost(handle);
            return true;
        }
        // A modal window blocking this one ends Qt's implicit grab of the pointer for it (and so
        // does hiding it): the release of the buttons held never comes here.
        if ((event->type() == QEvent::WindowBlocked || event->type() == QEvent::Hide) &&
            held != Qt::NoButton) {
            held = Qt::NoButton;
            try {
                QCoreApplication::postEvent(this, new QEvent(capturelost));
            } catch (...) {
            }
        }
        return QWidget::event(event);
    }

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
        held = event->buttons();
        TMouseButton button;
        if (!qt::ButtonOf(event, button))
            return;
        const qt::Reporting reporting;
        ui::events::Pressed(handle, button);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        held = event->buttons();
        TMouseButton button;
        if (!qt::ButtonOf(event, button))
            return;
        const QPoint at = event->position().toPoint();
        const qt::Reporting reporting;
        ui::events::Released(handle, button, qt::ShiftOf(event), at.x(), at.y());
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
    Qt::MouseButtons held = Qt::NoButton; // on this window or its controls
};

QWidget *WidgetOf(const ui::driver::Window *window)
{
    return window != nullptr ? window->widget.data() : nullptr;
}

} // namespace

namespace qt {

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

void NoteButtons(QWidget *window, Qt::MouseButtons held)
{
    if (auto *form = dynamic_cast<FormWidget *>(window))
        form->NoteButtons(held);
}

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
    if (auto *form = dynamic_cast<FormWidget *>(window->widget.data()))
        form->Going();
    qt::Block(window->widget, false);
    qt::Bury(window->widget);
    qt::UnmakeGrave();
    delete window;
}

void ShowWindow(Window *window, bool shown)
{
    if (QWidget *widget = WidgetOf(window))
        widget->setVisible(shown);
}

bool WindowShown(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    return widget != nullptr && widget->isVisible();
}

void SetMainWindow(Window *) {}

std::string WindowCaption(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    return widget != nullptr ? widget->windowTitle().toStdString() : std::string();
}

int ClientWidth(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    return widget != nullptr ? widget->width() : 0;
}

int ClientHeight(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    return widget != nullptr ? widget->height() : 0;
}

void SetClientSize(Window *window, int width, int height)
{
    if (QWidget *widget = WidgetOf(window))
        widget->resize(width, height);
}

TRect WindowBounds(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    if (widget == nullptr)
        return TRect{};
    const QRect frame = widget->frameGeometry();
    return TRect{frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()};
}

void RepaintWindow(Window *window)
{
    if (QWidget *widget = WidgetOf(window))
        widget->repaint();
}

void EnableInput(Window *window, bool enabled)
{
    if (QWidget *widget = WidgetOf(window))
        qt::Block(widget, !enabled);
}

bool InputEnabled(const Window *window)
{
    const QWidget *widget = WidgetOf(window);
    return widget != nullptr && !qt::Blocked(widget);
}

void SetTabOrder(Window *window, const std::vector<Control *> &order)
{
    if (WidgetOf(window) == nullptr)
        return;
    std::vector<QWidget *> widgets;
    for (Control *control : order)
        if (control != nullptr && control->widget != nullptr)
            widgets.push_back(control->widget.data());
    for (QWidget *widget : widgets)
        widget->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 0; i + 1 < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i], widgets[i + 1]);
}

void Fill(Surface &surface, TColor color, const TRect &rect)
{
    surface.painter->fillRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                              qt::QtColor(color));
}

void DrawFocusRect(Surface &surface, const TRect &rect)
{
    // The style's own focus frame, as it draws it on a control that the keyboard reached.
    QPainter &painter = *surface.painter;
    const auto *widget = dynamic_cast<const QWidget *>(painter.device());
    QStyleOptionFocusRect option;
    if (widget != nullptr)
        option.initFrom(widget);
    option.rect = QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option.backgroundColor = option.palette.color(QPalette::Window);
    const QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
    painter.save();
    // The frame alone: some styles (Fusion) also tint what is inside it, which is the form's
    // picture, left as it is.
    const QRegion ring = QRegion(option.rect) - QRegion(option.rect.adjusted(2, 2, -2, -2));
    painter.setClipRegion(ring, Qt::IntersectClip);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
    painter.restore();
}

}
