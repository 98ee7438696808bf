// The boxes on Win32: MessageBoxW, whose modal loop keeps dispatching the thread's messages (the
// timers' among them) while the owner is disabled.
//
// Gives: the one box the layer's boxes are made of (OK and Cancel with OK the default, or OK alone;
// the stop icon or none; owned by the form or the window in use), the application's title from the
// program file's name. Not given: the box's answer (the layer does not report it).
#include "Peers.h"

#include "Backend.h"
#include "Dialogs.h"

namespace {

BOOL CALLBACK DisableForm(HWND hwnd, LPARAM)
{
    if (win32::FormOf(hwnd) != nullptr)
        EnableWindow(hwnd, FALSE);
    return TRUE;
}

} // namespace

namespace ui {

std::string ApplicationTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return TitleFromFileName(win32::Utf8(path));
}

namespace {
// The caption of the box of last resort, made at the start, while there is memory to make it.
const std::wstring outofmemorycaption = win32::Wide(ApplicationTitle());
}

void ShowBoxOutOfMemory() noexcept
{
    // Fixed texts: nothing of the program's own is allocated on the way.
    const ModalBox open;
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, L"Out of memory.", outofmemorycaption.c_str(),
                MB_OK | MB_ICONSTOP | (owner == nullptr ? MB_TASKMODAL : MB_APPLMODAL));
}

// A box enables its owner as it ends (Wine even while an outer box still holds that owner): the
// forms are disabled again, as they were under the box that is still open.
void KeepFormsBlocked() { EnumThreadWindows(GetCurrentThreadId(), DisableForm, 0); }

void ShowBox(const BoxRequest &request)
{
    // Owned by the form, or by the window in use, so that it stays modal over it; with none, over
    // the whole task.
    HWND owner = request.owner != nullptr ? request.owner->GetPeer()->hwnd
                 : request.overactive    ? GetActiveWindow()
                                         : nullptr;
    const UINT buttons = request.cancel ? MB_OKCANCEL | MB_DEFBUTTON1 : MB_OK;
    const UINT icon = request.stopicon ? MB_ICONSTOP : 0;
    MessageBoxW(owner, win32::Wide(request.text).c_str(), win32::Wide(request.caption).c_str(),
                buttons | icon | (owner == nullptr ? MB_TASKMODAL : MB_APPLMODAL));
}

}
