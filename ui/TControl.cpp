// The part of a control that every platform shares: its name and tab order from the resource. The
// control's window is the backend's (each control class's constructor).
#include "TControl.h"

#include "FormResource.h"

TControl::TControl(TForm *, const TResourceObject &object)
    : name(object.name), taborder(object.Number("TabOrder", -1))
{
}
