// The part of a form that every platform shares: reading its resource, making its components and
// wiring their events. The window itself is the backend's (CreatePeer, Loaded).
#include "TForm.h"

#include "Dispatch.h"
#include "FormResource.h"

#include <utility>

namespace {

TColor ColorNamed(const std::string &name)
{
    static const std::pair<const char *, TColor> colours[] = {
        {"clBlack", clBlack}, {"clWhite", clWhite}, {"clBlue", clBlue},
        {"clRed", clRed},     {"clYellow", clYellow},
    };
    for (const auto &colour : colours)
        if (name == colour.first)
            return colour.second;
    throw std::runtime_error("Form resource: unknown colour " + name);
}

// The handler the resource names for an event, empty when it names none. The backends call every
// handler through ui::Dispatch.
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

} // namespace

TForm::TForm(const std::string &resource, const TPublishedEvents &events) : Canvas(&canvas)
{
    const TResourceObject form = ParseFormResource(resource);
    color = ColorNamed(form.Name("Color", "clWhite"));
    CreatePeer(form);
    OnClick = Wired(form, "OnClick", events.notify);
    OnPaint = Wired(form, "OnPaint", events.notify);
    OnResize = Wired(form, "OnResize", events.notify);
    OnMouseUp = Wired(form, "OnMouseUp", events.mouse);
    for (const TResourceObject &child : form.children)
        LoadComponent(child, events);
    Loaded();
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
        else
            throw std::runtime_error("Form resource: " + object.name + " is of unknown class " +
                                     object.classname);
        control->OnClick = Wired(object, "OnClick", events.notify);
        component = std::move(control);
    }
    if (!byname.emplace(object.name, component.get()).second)
        throw std::runtime_error("Form resource: two components named " + object.name);
    components.push_back(std::move(component));
}
