// A top-level form: made from its resource, with its controls and timers, a client area, a canvas
// on it and the form events. What a form draws on its canvas is painted inside the platform's paint,
// through OnPaint; Repaint() runs that paint at once, so that a handler that draws sees its picture
// on the screen before it returns.
#ifndef TFORM_H
#define TFORM_H

#include "Driver.h"
#include "Lifeline.h"
#include "TCanvas.h"
#include "TControl.h"
#include "TTimer.h"
#include "TTypes.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui {
struct FormEvents;
}

// The handlers a form offers to its resource, by name: "Button1Click" and the like.
struct TPublishedEvents {
    std::map<std::string, TNotifyEvent> notify;
    std::map<std::string, TMouseEvent> mouse;
    std::map<std::string, TColumnEvent> column;
};

class TForm : public TObject {
public:
    ~TForm() override;

    std::string Caption() const;
    TColor Color() const { return color; }
    int ClientWidth() const;
    int ClientHeight() const;
    // Resizes the client area (the frame follows).
    void SetClientSize(int width, int height);
    // The outer frame's position and size on the screen, as far as the platform reports them.
    TRect BoundsRect() const;

    void Show();
    void Close();
    bool Visible() const;

    // Paints the whole form now: the background, then OnPaint with the canvas ready.
    void Repaint();

    TCanvas *const Canvas;

    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    // The left button pressed and released over the form's free area.
    TNotifyEvent OnClick;
    // Any button released after a press on the form, wherever the pointer is by then; X and Y are
    // relative to the client area, negative left of or above it.
    TMouseEvent OnMouseUp;

    // Controls and timers the resource made, in its order.
    const std::vector<std::unique_ptr<TObject>> &Components() const { return components; }
    // The component the resource named name, of class T; throws std::runtime_error when there is
    // none of that class.
    template <class T> T *Component(const std::string &componentname) const
    {
        const auto found = byname.find(componentname);
        T *component = found == byname.end() ? nullptr : dynamic_cast<T *>(found->second);
        if (component == nullptr)
            throw std::runtime_error("Component " + componentname + " not found");
        return component;
    }

    // The layer's name for the form, by which the backend reports its events.
    ui::Handle Handle() const { return handle; }
    // The backend's top-level window.
    ui::driver::Window *NativeWindow() const { return window.get(); }
    // Ends when the form goes: a caller of a handler watches it to know whether the form (and its
    // controls) still exist when the handler returns.
    ui::Lifeline &Life() { return lifeline; }

protected:
    // Makes the form from its resource: its properties, then each control and timer, with every
    // event the resource names wired to the handler of that name in events. A handler the resource
    // names that events lacks throws std::runtime_error.
    TForm(const std::string &resource, const TPublishedEvents &events);

private:
    friend struct ui::FormEvents;
    void LoadComponent(const struct TResourceObject &object, const TPublishedEvents &events);
    // With every component made: the tab order, the radio buttons' tab stop, the first focus; from
    // now on events reach the handlers.
    void Loaded();
    // Tells assistive technology the names the resource gives: each label's FocusControl is called
    // by the label's caption, and a control with an AccessibleName by that.
    void NameControls();

    TCanvas canvas;
    TColor color = clWhite;
    const ui::Handle handle;
    // The native window is declared before the components so that it goes after them: the
    // controls' windows first, then the form's, also when the constructor throws half way.
    struct WindowDeleter {
        void operator()(ui::driver::Window *w) const { ui::driver::DestroyWindow(w); }
    };
    std::unique_ptr<ui::driver::Window, WindowDeleter> window;
    std::vector<std::unique_ptr<TObject>> components;
    std::map<std::string, TObject *> byname;

    // What the form's events have seen (FormEvents.cpp).
    struct Press {
        ui::Handle target = 0;  // what the button went down on: the form or one of its controls
        bool clickable = false; // on the form, and the pointer was not taken away since
    };
    Press presses[3];      // by TMouseButton
    bool loaded = false;   // events reach the handlers only once the whole form is made
    ui::Lifeline lifeline; // a handler may delete its own form
};

#endif
