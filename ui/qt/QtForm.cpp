// The form on Qt: a top-level QWidget with the form's colour as its palette's window colour, the
// form's font, its designed place and outer size, and its events passed on to the form's events.
//
// Gives: OnPaint (with the canvas on the paint's QPainter), OnResize, OnClick, OnMouseUp (any button,
// also released outside the window after a press on it: Qt's implicit grab), Repaint at once, the
// client size, the outer bounds once a window manager reports the frame, the icon MAINICON from the
// program's Qt resources. Not given: a per-monitor scale (the layout is the designed 96 DPI one).
#include "Peers.h"

#include "Dispatch.h"
#include "FormResource.h"

#include <cstdlib>

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QMouseEvent>
#include <QPalette>
#include <QPen>

namespace {

// The frame Windows drew around the form as it was designed: 4 pixels at the sides and the bottom,
// 23 above (the caption). Until a window manager reports the real frame, the client area is the
// designed outer size less this one.
constexpr int designedframewidth = 8;
constexpr int designedframeheight = 27;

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

// The layer's button for the event's; false for the buttons it does not know.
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

// Wine's copy of the bitmap face the forms were designed in.
const char designedfacefile[] = "/usr/share/wine/fonts/ms_sans_serif.ttf";

// The font for a face and height (negative: the characters' height without the leading, in pixels)
// as the forms were designed. The designed face is a bitmap font: where Wine's copy of it is
// installed and the screen is not scaled, it draws every caption exactly as designed. Elsewhere
// (a bitmap face cannot grow with a scaled screen) Liberation Sans one pixel below the designed
// height keeps every caption inside its designed width.
QFont FontFor(const std::string &face, int height)
{
    static const bool designedinstalled =
        QFile::exists(QString::fromLatin1(designedfacefile)) &&
        QFontDatabase::addApplicationFont(QString::fromLatin1(designedfacefile)) >= 0;
    QString family = QString::fromStdString(face);
    int pixels = std::abs(height);
    if (face == "MS Sans Serif" && !(designedinstalled && qApp->devicePixelRatio() <= 1.0)) {
        family = QStringLiteral("Liberation Sans");
        pixels -= 1;
    }
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

class FormWidget : public QWidget {
public:
    FormWidget(TForm &owner, const QRect &bounds) : events(&owner.GetPeer()->events), outer(bounds)
    {
    }

    // The form has gone while this widget may still be inside one of its own events: it takes no
    // more of them and goes once the event loop is back.
    void Orphan()
    {
        events = nullptr;
        hide();
        deleteLater();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(Qt::black), 1));
        TCanvas::Device device{&painter};
        if (events != nullptr)
            events->Paint(device);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (events != nullptr)
            events->Resized();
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
        if (events != nullptr && ButtonOf(event, button))
            events->MouseDown(button);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        TMouseButton button;
        if (events == nullptr || !ButtonOf(event, button))
            return;
        // Qt keeps sending the pointer to the widget the button went down on, inside it or not.
        const QPoint at = event->position().toPoint();
        events->MouseUp(button, ShiftOf(event), at.x(), at.y());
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

    ui::FormEvents *events; // null once the form has gone
    QRect outer;
    bool framefitted = false;
};

QWidget *FormWidgetOf(const TForm &form) { return form.GetPeer()->widget.get(); }

TForm::Peer::Peer(TForm &form) : events(form) {}

// The form's widget goes with the peer, and the controls' widgets with it; when a handler deletes
// the form, the widget may be inside its own event, and goes after it.
TForm::Peer::~Peer()
{
    if (widget != nullptr && ui::Dispatching())
        widget.release()->Orphan();
}

void TForm::PeerDeleter::operator()(Peer *p) const { delete p; }

void TForm::CreatePeer(const TResourceObject &object)
{
    const QRect outer(object.Number("Left", 0), object.Number("Top", 0),
                      object.Number("Width", 320), object.Number("Height", 240));
    peer.reset(new Peer(*this));
    peer->widget = std::make_unique<FormWidget>(*this, outer);
    FormWidget *widget = peer->widget.get();
    widget->setWindowTitle(QString::fromStdString(object.Text("Caption")));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QtColor(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    widget->setFont(FontFor(object.Text("Font.Name", "MS Sans Serif"),
                            object.Number("Font.Height", -11)));
    widget->setWindowIcon(QIcon(QPixmap(MainIconPicture())));
    widget->move(outer.topLeft());
    widget->resize(outer.width() - designedframewidth, outer.height() - designedframeheight);
}

void TForm::Loaded()
{
    // Tab visits the controls in their tab order; the first of them has the focus at start.
    const std::vector<TControl *> order = ui::TabOrder(*this);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i]->GetPeer()->widget, order[i + 1]->GetPeer()->widget);
    if (!order.empty())
        order.front()->GetPeer()->widget->setFocus();
    peer->events.Loaded();
}

TForm::~TForm()
{
    // No event reaches the form while its components go; the peer goes after them.
    peer->events.Unloaded();
}

std::string TForm::Caption() const { return peer->widget->windowTitle().toStdString(); }

int TForm::ClientWidth() const { return peer->widget->width(); }

int TForm::ClientHeight() const { return peer->widget->height(); }

void TForm::SetClientSize(int clientwidth, int clientheight)
{
    peer->widget->resize(clientwidth, clientheight);
}

TRect TForm::BoundsRect() const
{
    const QRect frame = peer->widget->frameGeometry();
    return TRect{frame.left(), frame.top(), frame.left() + frame.width(),
                 frame.top() + frame.height()};
}

void TForm::Show() { peer->widget->show(); }

void TForm::Close() { peer->widget->close(); }

bool TForm::Visible() const { return peer->widget->isVisible(); }

void TForm::Repaint() { peer->widget->repaint(); }
