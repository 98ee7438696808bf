// The form on the web: an element of the form's colour with a canvas under its controls. A form sits
// at its designed place with its client area the designed outer size less the designed frame, or,
// once it is the page's main form, fills the browser's viewport: resizing the browser resizes it.
//
// Gives: OnPaint (with the canvas on the form's canvas element), OnResize, OnClick and OnMouseUp
// (any button, the release also outside the page after a press on the form: pointer capture),
// Repaint at once, the client size, the tab order of the controls and the first focus. Not given:
// a frame, a moveable window.
#include "Peers.h"

#include "FormResource.h"

#include <cstdlib>

namespace {

// The frame Windows drew around the form as it was designed: 4 pixels at the sides and the bottom,
// 23 above (the caption).
constexpr int designedframewidth = 8;
constexpr int designedframeheight = 27;

// The CSS font for a face and height as the forms were designed (negative: the characters' height
// without the leading). The designed face ships beside the page, drawn from its 13-pixel strike,
// which is the designed 8-point face at 96 pixels per inch; where it cannot load, Liberation Sans
// scaled to the same height keeps the captions inside their designed widths (tamlo.css).
std::string FontFor(const std::string &face)
{
    return "'" + face + "', 'Tamlo Fallback', sans-serif";
}

int FontSizeFor(int height) { return std::abs(height) + 2; }

} // namespace

void TForm::PeerDeleter::operator()(Peer *p) const { delete p; }

void TForm::CreatePeer(const TResourceObject &object)
{
    peer.reset(new Peer(*this));
    peer->outer = TRect{object.Number("Left", 0), object.Number("Top", 0), 0, 0};
    peer->outer.Right = peer->outer.Left + object.Number("Width", 320);
    peer->outer.Bottom = peer->outer.Top + object.Number("Height", 240);
    peer->handle = web::tamlo_make_form(
        object.Text("Caption").c_str(), color,
        FontFor(object.Text("Font.Name", "MS Sans Serif")).c_str(),
        FontSizeFor(object.Number("Font.Height", -11)), peer->outer.Left, peer->outer.Top,
        peer->outer.Right - peer->outer.Left - designedframewidth,
        peer->outer.Bottom - peer->outer.Top - designedframeheight);
    web::Register(peer->handle, this);
}

void TForm::Loaded()
{
    // Tab follows the controls' tab indices, which their constructors set from their tab order;
    // the page gives the first of them the focus when the form is shown.
    peer->events.Loaded();
}

TForm::~TForm()
{
    // The controls' elements go before the form's, which the peer takes with it.
    components.clear();
}

std::string TForm::Caption() const { return web::Taken(web::tamlo_caption(peer->handle)); }

int TForm::ClientWidth() const { return web::tamlo_client_width(peer->handle); }

int TForm::ClientHeight() const { return web::tamlo_client_height(peer->handle); }

void TForm::SetClientSize(int clientwidth, int clientheight)
{
    web::tamlo_set_client_size(peer->handle, clientwidth, clientheight);
}

TRect TForm::BoundsRect() const
{
    // No frame: the outer bounds are the client area at the form's place.
    return TRect{peer->outer.Left, peer->outer.Top, peer->outer.Left + ClientWidth(),
                 peer->outer.Top + ClientHeight()};
}

void TForm::Show() { web::tamlo_show_form(peer->handle, 1); }

void TForm::Close() { web::tamlo_show_form(peer->handle, 0); }

bool TForm::Visible() const { return web::tamlo_visible(peer->handle) != 0; }

void TForm::Repaint() { web::Paint(*this); }

namespace web {

void Paint(TForm &form)
{
    TForm::Peer &peer = *form.GetPeer();
    if (!form.Visible())
        return;
    tamlo_begin_paint(peer.handle, form.Color());
    TCanvas::Device device{peer.handle};
    peer.events.Paint(device);
}

}
