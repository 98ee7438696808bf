// The Win32 paint: OnPaint's outline is black, and the device context it was handed gets its own
// pen and brush back afterwards (here a device context of the test's own).
#include "TForm.h"
#include "Win32Driver.h"

#include <gtest/gtest.h>

namespace {

struct OutlinedForm : TForm {
    static TPublishedEvents Events(OutlinedForm *self)
    {
        TPublishedEvents events;
        events.notify["FormPaint"] = [self](TObject *) {
            self->Canvas->Brush->Color = clWhite;
            self->Canvas->Rectangle(10, 10, 50, 50);
        };
        return events;
    }
    OutlinedForm() : TForm("object F: TForm\n  OnPaint = FormPaint\nend\n", Events(this)) {}
};

TEST(Win32Paint, GivesTheDeviceContextItsOwnPenBack)
{
    OutlinedForm form;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 100);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldbitmap = SelectObject(memory, bitmap);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const HGDIOBJ oldpen = SelectObject(memory, red);
    const COLORREF brush = SetDCBrushColor(memory, RGB(0, 255, 0));
    win32::PaintOn(*form.NativeWindow(), memory);
    EXPECT_EQ(GetPixel(memory, 10, 30), RGB(0, 0, 0)) << "the outline is drawn with the black pen";
    EXPECT_EQ(GetPixel(memory, 30, 30), RGB(255, 255, 255));
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PEN), red);
    EXPECT_EQ(GetDCBrushColor(memory), RGB(0, 255, 0));
    SetDCBrushColor(memory, brush);
    SelectObject(memory, oldpen);
    SelectObject(memory, oldbitmap);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

} // namespace
