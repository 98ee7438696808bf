// The form's events as every platform delivers them: the "loaded" gate, the click rule, the paint
// with the canvas ready. Every handler runs through ui::Dispatch.
#include "Backend.h"

#include "Dispatch.h"

namespace ui {

void FormEvents::MouseDown(TMouseButton button)
{
    if (button == TMouseButton::mbLeft)
        leftpressed = true;
}

void FormEvents::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    bool clicked = false;
    if (button == TMouseButton::mbLeft) {
        clicked = leftpressed && x >= 0 && y >= 0 && x < form.ClientWidth() &&
                  y < form.ClientHeight();
        leftpressed = false;
    }
    if (!loaded)
        return;
    if (clicked && form.OnClick) {
        const Lifeline::Watch watch(lifeline);
        Dispatch([this] { form.OnClick(&form); });
        if (watch.Ended())
            return;
    }
    if (form.OnMouseUp)
        Dispatch([this, button, shift, x, y] { form.OnMouseUp(&form, button, shift, x, y); });
}

void FormEvents::Paint(TCanvas::Device &device)
{
    if (!loaded || !form.OnPaint)
        return;
    form.Canvas->SetDevice(&device);
    const Lifeline::Watch watch(lifeline);
    Dispatch([this] { form.OnPaint(&form); });
    if (!watch.Ended())
        form.Canvas->SetDevice(nullptr);
}

void FormEvents::Resized()
{
    if (loaded && form.OnResize)
        Dispatch([this] { form.OnResize(&form); });
}

void FormEvents::ControlClicked(TControl &control)
{
    if (loaded && control.OnClick)
        Dispatch([&control] { control.OnClick(&control); });
}

}
