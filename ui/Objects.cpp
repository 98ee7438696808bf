// The objects alive now by handle, and the main form: the way from a backend's event back to the
// object it is for, which finds nothing once that object has gone.
#include "Layer.h"

#include "TControl.h"
#include "TForm.h"
#include "TTimer.h"

#include <algorithm>
#include <map>
#include <vector>

namespace ui {

namespace {

std::map<Handle, TObject *> &Known()
{
    static std::map<Handle, TObject *> known;
    return known;
}

template <class T> T *Named(Handle handle)
{
    const auto found = Known().find(handle);
    return found == Known().end() ? nullptr : dynamic_cast<T *>(found->second);
}

// The forms alive, for the rules that reach every form; each has its place from its making.
std::vector<TForm *> &FormList()
{
    static std::vector<TForm *> forms;
    return forms;
}

Handle lasthandle = 0;
TForm *mainform = nullptr;

} // namespace

Handle NewHandle() { return ++lasthandle; }

void Register(Handle handle, TForm *form)
{
    FormList().reserve(FormList().size() + 1);
    Known()[handle] = form;
    FormList().push_back(form);
}
void Register(Handle handle, TControl *control) { Known()[handle] = control; }
void Register(Handle handle, TTimer *timer) { Known()[handle] = timer; }

void Unregister(Handle handle) noexcept
{
    const auto found = Known().find(handle);
    if (found == Known().end())
        return;
    if (found->second == mainform)
        mainform = nullptr;
    auto &forms = FormList();
    forms.erase(std::remove(forms.begin(), forms.end(), found->second), forms.end());
    Known().erase(found);
}

TForm *FormNamed(Handle handle) { return Named<TForm>(handle); }
TControl *ControlNamed(Handle handle) { return Named<TControl>(handle); }
TTimer *TimerNamed(Handle handle) { return Named<TTimer>(handle); }

const std::vector<TForm *> &Forms() { return FormList(); }

TForm *MainForm() { return mainform; }
void SetMainForm(TForm *form) { mainform = form; }

}
