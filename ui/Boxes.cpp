// The two boxes the layer offers, on the backend's one modal box, and the count of the boxes open.
#include "Backend.h"
#include "Dialogs.h"

#include <exception>

namespace ui {

namespace {

int openboxes = 0; // boxes between their ModalBox's construction and its destruction

}

ModalBox::ModalBox() { ++openboxes; }

ModalBox::~ModalBox()
{
    if (--openboxes > 0)
        KeepFormsBlocked();
}

void MessageBox(TForm *owner, const std::string &text, const std::string &caption)
{
    BoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = caption;
    request.cancel = true;
    const ModalBox open;
    ShowBox(request);
}

void ShowExceptionBeingHandled() noexcept
{
    try {
        try {
            throw;
        } catch (const std::exception &error) {
            ShowException(error.what());
        } catch (...) {
            ShowException("Unknown exception");
        }
    } catch (...) {
        ShowBoxOutOfMemory();
    }
}

void ShowException(const std::string &message)
{
    BoxRequest request;
    request.text = message + ".";
    request.caption = ApplicationTitle();
    request.stopicon = true;
    request.overactive = true;
    const ModalBox open;
    ShowBox(request);
}

}
