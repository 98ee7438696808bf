// The canvas on GDI: the layer draws every shape as filled rectangles, and each is one FillRect
// with the device context's own brush in the fill's colour (no brush made per fill).
//
// Gives: Fill, pixel for pixel ([left, right) x [top, bottom)). Not given: text, pens (the layer
// draws outlines as fills).
#include "Win32Driver.h"

namespace ui::driver {

void Fill(Surface &surface, TColor color, const TRect &rect)
{
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    SetDCBrushColor(surface.dc, static_cast<COLORREF>(color));
    FillRect(surface.dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

}

namespace win32 {

void PaintOn(ui::driver::Window &window, HDC dc)
{
    // The device context's brush colour is the caller's again afterwards.
    const COLORREF brush = GetDCBrushColor(dc);
    ui::driver::Surface surface{dc};
    ui::events::Paint(window.handle, surface);
    SetDCBrushColor(dc, brush);
}

}
