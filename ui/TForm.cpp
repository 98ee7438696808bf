// The form, the same on every platform: reading its resource, making its window and components and
// wiring their events; the tab order, the radio buttons' tab stop and the first focus; the main
// form's close ending the loop.
#include "TForm.h"

#include "FormResource.h"
#include "Layer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// The frame Windows drew around the form as it was designed: 4 pixels at the sides and the bottom,
// 23 above (the caption). Until a platform reports the real frame, the client area is the designed
// outer size less this one.
constexpr int designedframewidth = 8;
constexpr int designedframeheight = 27;

TColor ColorNamed(const std::string &name)
{
    static const std::pair<const char *, TColor> colours[] = {
        {"clBlack", clBlack}, {"clWhite", clWhite},   {"clBlue", clBlue},
        {"clRed", clRed},     {"clYellow", clYellow},
    };
    for (const auto &colour : colours)
        if (name == colour.first)
            return colour.second;
    throw std::runtime_error("Form resource: unknown colour " + name);
}

// The handler the resource names for an event, empty when it names none. Every handler is called
// through ui::Dispatch.
template <class Handler>
Handler Wired(const TResourceObject &object, const char *event,
              const std::map<std::string, Handler> &handlers)
{
    const std::string name = object.Name(event);
    if (name.empty())
        return nullptr;
    const auto found = handlers.find(name);
    if (found == handlers.end())
        throw std::runtime_error("Form resource: " + object.name + "." + event + " names " + name +
                                 ", which the form does not publish");
    return found->second;
}

ui::driver::WindowSpec SpecOf(const TResourceObject &form, ui::Handle handle, TColor colour)
{
    ui::driver::WindowSpec spec;
    spec.handle = handle;
    spec.caption = form.Text("Caption");
    spec.color = colour;
    spec.face = form.Text("Font.Name", "MS Sans Serif");
    spec.fontheight = form.Number("Font.Height", -11);
    spec.charset = form.Name("Font.Charset", "DEFAULT_CHARSET");
    // Liberation Sans, one pixel below the designed height, for the designed 8-point face.
    spec.fallbackface = "Liberation Sans";
    spec.fallbackheight = spec.fontheight < 0 ? spec.fontheight + 1 : spec.fontheight - 1;
    const int left = form.Number("Left", 0), top = form.Number("Top", 0);
    const int width = form.Number("Width", 320), height = form.Number("Height", 240);
    spec.outer = TRect{left, top, left + width, top + height};
    spec.clientwidth = std::max(0, width - designedframewidth);
    spec.clientheight = std::max(0, height - designedframeheight);
    return spec;
}

} // namespace

TForm::TForm(const std::string &resource, const TPublishedEvents &events)
    : Canvas(&canvas), handle(ui::NewHandle())
{
    const TResourceObject form = ParseFormResource(resource);
    color = ColorNamed(form.Name("Color", "clWhite"));
    window.reset(ui::driver::MakeWindow(SpecOf(form, handle, color)));
    ui::Register(handle, this);
    try {
        OnClick = Wired(form, "OnClick", events.notify);
        OnPaint = Wired(form, "OnPaint", events.notify);
        OnResize = Wired(form, "OnResize", events.notify);
        OnMouseUp = Wired(form, "OnMouseUp", events.mouse);
        for (const TResourceObject &child : form.children)
            LoadComponent(child, events);
        Loaded();
    } catch (...) {
        ui::Unregister(handle);
        throw;
    }
}

TForm::~TForm()
{
    // No event reaches the form from now on; its boxes go first, then its components, then the
    // window.
    ui::Unregister(handle);
    loaded = false;
    ui::modal::FormGoing(*this);
}

void TForm::LoadComponent(const TResourceObject &object, const TPublishedEvents &events)
{
    std::unique_ptr<TObject> component;
    if (object.classname == "TTimer") {
        auto timer = std::make_unique<TTimer>();
        timer->SetEnabled(object.Flag("Enabled", true));
        timer->SetInterval(object.Number("Interval", 1000));
        timer->OnTimer = Wired(object, "OnTimer", events.notify);
        component = std::move(timer);
    } else {
        std::unique_ptr<TControl> control;
        if (object.classname == "TLabel")
            control = std::make_unique<TLabel>(this, object);
        else if (object.classname == "TEdit")
            control = std::make_unique<TEdit>(this, object);
        else if (object.classname == "TButton")
            control = std::make_unique<TButton>(this, object);
        else if (object.classname == "TCheckBox")
            control = std::make_unique<TCheckBox>(this, object);
        else if (object.classname == "TRadioButton")
            control = std::make_unique<TRadioButton>(this, object);
        else if (object.classname == "TColumnPicker") {
            auto picker = std::make_unique<TColumnPicker>(this, object);
            picker->OnPick = Wired(object, "OnPick", events.column);
            control = std::move(picker);
        } else
            throw std::runtime_error("Form resource: " + object.name + " is of unknown class " +
                                     object.classname);
        control->OnClick = Wired(object, "OnClick", events.notify);
        component = std::move(control);
    }
    if (!byname.emplace(object.name, component.get()).second)
        throw std::runtime_error("Form resource: two components named " + object.name);
    components.push_back(std::move(component));
}

std::vector<TControl *> ui::TabOrder(const TForm &form)
{
    std::vector<TControl *> order;
    for (const auto &component : form.Components())
        if (auto *control = dynamic_cast<TControl *>(component.get()))
            if (control->TabOrder() >= 0)
                order.push_back(control);
    std::stable_sort(order.begin(), order.end(), [](const TControl *a, const TControl *b) {
        return a->TabOrder() < b->TabOrder();
    });
    return order;
}

std::vector<TRadioButton *> ui::RadioGroup(const TForm &form)
{
    std::vector<TRadioButton *> group;
    for (const auto &component : form.Components())
        if (auto *radio = dynamic_cast<TRadioButton *>(component.get()))
            group.push_back(radio);
    std::stable_sort(group.begin(), group.end(), [](const TControl *a, const TControl *b) {
        return std::make_pair(a->TabOrder() >= 0, a->TabOrder()) <
               std::make_pair(b->TabOrder() >= 0, b->TabOrder());
    });
    return group;
}

void ui::UpdateTabStops(const TForm &form)
{
    for (TControl *control : TabOrder(form)) {
        const auto *radio = dynamic_cast<const TRadioButton *>(control);
        driver::SetTabStop(control->Native(), radio == nullptr || radio->Checked());
    }
}

void TForm::Loaded()
{
    // Tab visits the controls in their tab order, the first of them has the focus at start, and
    // Tab stops at the checked radio button only.
    const std::vector<TControl *> order = ui::TabOrder(*this);
    std::vector<ui::driver::Control *> natives;
    natives.reserve(order.size());
    for (TControl *control : order)
        natives.push_back(control->Native());
    ui::driver::SetTabOrder(window.get(), natives);
    ui::UpdateTabStops(*this);
    NameControls();
    if (!order.empty())
        ui::driver::SetFocus(order.front()->Native());
    loaded = true;
}

void TForm::NameControls()
{
    for (const auto &component : components) {
        auto *control = dynamic_cast<TControl *>(component.get());
        if (control != nullptr && !control->AccessibleName().empty())
            ui::driver::SetAccessibleName(control->Native(), control->AccessibleName(), nullptr);
        const auto *label = dynamic_cast<const TLabel *>(control);
        if (label == nullptr || label->FocusControl().empty())
            continue;
        const auto named = byname.find(label->FocusControl());
        auto *target = named == byname.end() ? nullptr : dynamic_cast<TControl *>(named->second);
        if (target == nullptr)
            throw std::runtime_error("Form resource: " + label->Name() + ".FocusControl names " +
                                     label->FocusControl() + ", which is no control of the form");
        ui::driver::SetAccessibleName(target->Native(), label->Caption(), label->Native());
    }
}

std::string TForm::Caption() const { return ui::driver::WindowCaption(window.get()); }

int TForm::ClientWidth() const { return ui::driver::ClientWidth(window.get()); }

int TForm::ClientHeight() const { return ui::driver::ClientHeight(window.get()); }

void TForm::SetClientSize(int clientwidth, int clientheight)
{
    ui::driver::SetClientSize(window.get(), clientwidth, clientheight);
}

TRect TForm::BoundsRect() const { return ui::driver::WindowBounds(window.get()); }

void TForm::Show()
{
    // A form shown while a box is open takes no input until the last box closes.
    ui::driver::EnableInput(window.get(), !ui::modal::Any());
    ui::driver::ShowWindow(window.get(), true);
}

void TForm::Close()
{
    ui::driver::ShowWindow(window.get(), false);
    if (ui::MainForm() == this)
        ui::loop::Quit();
}

bool TForm::Visible() const { return ui::driver::WindowShown(window.get()); }

void TForm::Repaint() { ui::driver::RepaintWindow(window.get()); }
