// A small assistive client for the end-to-end tests, run under Wine beside the real tamlo.exe: it
// reads the game window's MSAA tree from outside the program as a screen reader does
// (AccessibleObjectFromWindow, AccessibleChildren), listens to its WinEvents (SetWinEventHook out of
// context) and presses a column (accDoDefaultAction). One command a run; every answer a line of tab
// separated fields on the standard output.
//   msaaprobe tree             every object of the window: path, role, name, states, value
//   msaaprobe board            the board's columns: id, name, states, left top width height
//   msaaprobe name ID          the board's child ID's name, or the error's HRESULT
//   msaaprobe press ID         the board's child ID pressed: S_OK or the error
//   msaaprobe focus            the board's focused child (accFocus)
//   msaaprobe hold ID FILE     holds the board's object until its column count changes, then asks
//                              it for child ID's name: what a client holding a gone column gets
//                              (into FILE, line by line as it goes)
//   msaaprobe do NAME          the default action of the form's control named NAME
//   msaaprobe listen FILE      the game's WinEvents, one a line into FILE (written as they come,
//                              which a program's standard output under the tests' Wine is not),
//                              until its window goes
//   msaaprobe wait             waits for the game's window and reads its tree once (start-up)
//   msaaprobe windows          each child window's own object (AccessibleObjectFromWindow), as a
//                              client that walks the windows rather than the tree reads them
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// MinGW's import library gives IID_IAccessible as an import stub, not the GUID.
constexpr GUID AccessibleId = {0x618736e0,
                               0x3c3d,
                               0x11cf,
                               {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr DWORD LiveRegionChanged = 0x8019;
const wchar_t *const GameTitle = L"Kelmar 2001 - TAMLO Verdisk";

FILE *out = stdout;

void Line(const std::wstring &text)
{
    // UTF-8 out, flushed at once: the test reads the lines as they come.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(),
                        size, nullptr, nullptr);
    std::fputs(narrow.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

std::wstring Hex(HRESULT hr)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

VARIANT Child(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Taken(BSTR text)
{
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    // One line a field: no tabs or line ends inside.
    for (wchar_t &c : taken)
        if (c == L'\t' || c == L'\n' || c == L'\r')
            c = L' ';
    return taken;
}

std::wstring NameOf(IAccessible *object, LONG id)
{
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(Child(id), &name);
    return hr == S_OK ? Taken(name) : (SysFreeString(name), L"!" + Hex(hr));
}

std::wstring ValueOf(IAccessible *object, LONG id)
{
    BSTR value = nullptr;
    return object->get_accValue(Child(id), &value) == S_OK ? Taken(value) : L"";
}

std::wstring RoleOf(IAccessible *object, LONG id)
{
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(Child(id), &role) != S_OK || role.vt != VT_I4) {
        VariantClear(&role);
        return L"?";
    }
    wchar_t text[64];
    if (GetRoleTextW(static_cast<DWORD>(role.lVal), text, 64) == 0)
        std::swprintf(text, 64, L"role %ld", role.lVal);
    return text;
}

std::wstring StatesOf(IAccessible *object, LONG id)
{
    VARIANT state;
    VariantInit(&state);
    if (object->get_accState(Child(id), &state) != S_OK || state.vt != VT_I4)
        return L"?";
    const auto bits = static_cast<DWORD>(state.lVal);
    std::wstring states;
    const struct {
        DWORD bit;
        const wchar_t *name;
    } known[] = {{STATE_SYSTEM_CHECKED, L"checked"},
                 {STATE_SYSTEM_READONLY, L"readonly"},
                 {STATE_SYSTEM_FOCUSED, L"focused"},
                 {STATE_SYSTEM_FOCUSABLE, L"focusable"},
                 {STATE_SYSTEM_UNAVAILABLE, L"unavailable"},
                 {STATE_SYSTEM_INVISIBLE, L"invisible"}};
    for (const auto &k : known)
        if ((bits & k.bit) != 0)
            states += (states.empty() ? L"" : L",") + std::wstring(k.name);
    return states.empty() ? L"-" : states;
}

std::wstring LocationOf(IAccessible *object, LONG id)
{
    LONG l = 0, t = 0, w = 0, h = 0;
    const HRESULT hr = object->accLocation(&l, &t, &w, &h, Child(id));
    if (hr != S_OK)
        return L"!" + Hex(hr);
    wchar_t text[64];
    std::swprintf(text, 64, L"%ld %ld %ld %ld", l, t, w, h);
    return text;
}

std::wstring Describe(IAccessible *object, LONG id)
{
    return RoleOf(object, id) + L"\t" + NameOf(object, id) + L"\t" + StatesOf(object, id) + L"\t" +
           ValueOf(object, id) + L"\t" + LocationOf(object, id);
}

IAccessible *ObjectOf(HWND hwnd)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), AccessibleId,
                                          reinterpret_cast<void **>(&object))))
        return nullptr;
    return object;
}

// The children of an object as AccessibleChildren gives them: objects of their own (a child
// window's object) or simple elements (an id).
std::vector<VARIANT> ChildrenOf(IAccessible *object)
{
    LONG count = 0;
    if (object->get_accChildCount(&count) != S_OK || count <= 0)
        return {};
    std::vector<VARIANT> children(static_cast<size_t>(count));
    LONG got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got)))
        return {};
    children.resize(static_cast<size_t>(got));
    return children;
}

// The control's own object behind a child of the form: the system gives a child window as its
// window object (role window), whose client is the control's object.
IAccessible *ControlObject(IDispatch *dispatch)
{
    IAccessible *object = nullptr;
    if (FAILED(dispatch->QueryInterface(AccessibleId, reinterpret_cast<void **>(&object))))
        return nullptr;
    VARIANT role;
    VariantInit(&role);
    HWND hwnd = nullptr;
    if (object->get_accRole(Child(CHILDID_SELF), &role) == S_OK && role.vt == VT_I4 &&
        role.lVal == ROLE_SYSTEM_WINDOW && SUCCEEDED(WindowFromAccessibleObject(object, &hwnd)) &&
        hwnd != nullptr) {
        if (IAccessible *client = ObjectOf(hwnd)) {
            object->Release();
            return client;
        }
    }
    return object;
}

HWND GameWindow() { return FindWindowW(nullptr, GameTitle); }

// Walks the form's tree: each object and each simple element, by its path of child numbers.
void Walk(IAccessible *object, const std::wstring &path, int depth)
{
    Line(path + L"\t" + Describe(object, CHILDID_SELF));
    if (depth > 3)
        return;
    int n = 0;
    for (VARIANT &child : ChildrenOf(object)) {
        const std::wstring at = path + L"." + std::to_wstring(++n);
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            if (IAccessible *inner = ControlObject(child.pdispVal)) {
                Walk(inner, at, depth + 1);
                inner->Release();
            }
        } else if (child.vt == VT_I4) {
            Line(at + L"\t" + Describe(object, child.lVal));
        }
        VariantClear(&child);
    }
}

// The board's object: the form's child that is a grouping named Board.
IAccessible *Board(HWND form)
{
    IAccessible *root = ObjectOf(form);
    if (root == nullptr)
        return nullptr;
    IAccessible *board = nullptr;
    for (VARIANT &child : ChildrenOf(root)) {
        if (board == nullptr && child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible *inner = ControlObject(child.pdispVal);
            if (inner != nullptr && RoleOf(inner, CHILDID_SELF) == L"grouping" &&
                NameOf(inner, CHILDID_SELF) == L"Board")
                board = inner;
            else if (inner != nullptr)
                inner->Release();
        }
        VariantClear(&child);
    }
    root->Release();
    return board;
}

HWND listened = nullptr;
DWORD listenedprocess = 0;

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = L"";
    if (hwnd != nullptr)
        GetClassNameW(hwnd, name, 64);
    return name;
}

std::wstring EventName(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        return L"focus";
    case EVENT_OBJECT_NAMECHANGE:
        return L"namechange";
    case EVENT_OBJECT_VALUECHANGE:
        return L"valuechange";
    case EVENT_OBJECT_CREATE:
        return L"create";
    case EVENT_OBJECT_DESTROY:
        return L"destroy";
    case EVENT_OBJECT_SHOW:
        return L"show";
    case EVENT_OBJECT_HIDE:
        return L"hide";
    case EVENT_OBJECT_STATECHANGE:
        return L"statechange";
    case EVENT_OBJECT_SELECTION:
        return L"selection";
    case EVENT_SYSTEM_ALERT:
        return L"alert";
    case EVENT_SYSTEM_FOREGROUND:
        return L"foreground";
    case EVENT_SYSTEM_DIALOGSTART:
        return L"dialogstart";
    case EVENT_SYSTEM_DIALOGEND:
        return L"dialogend";
    case LiveRegionChanged:
        return L"liveregion";
    default:
        break;
    }
    return L"event " + Hex(static_cast<HRESULT>(event));
}

// The events as they came, read once the callback has returned: the reads send messages to the
// game, while which the next events' callbacks may run (as a screen reader queues its events).
struct Event {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<Event> pending;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_LOCATIONCHANGE || event == EVENT_OBJECT_REORDER)
        return;
    // The game's alone (the hook's own filter by process lets nothing through under this Wine).
    DWORD process = 0;
    if (hwnd == nullptr || GetWindowThreadProcessId(hwnd, &process) == 0 ||
        process != listenedprocess)
        return;
    pending.push_back(Event{event, hwnd, object, child});
}

// Each event of the game's process: what it is, the window's class and id, the object and child,
// and the object's role, name and value, as a screen reader reads them to speak.
void Report(const Event &e)
{
    std::wstring line = EventName(e.event) + L"\t" + ClassOf(e.hwnd) + L"\t" +
                        std::to_wstring(GetDlgCtrlID(e.hwnd)) + L"\t" + std::to_wstring(e.object) +
                        L"\t" + std::to_wstring(e.child);
    IAccessible *accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (e.event != EVENT_OBJECT_DESTROY &&
        AccessibleObjectFromEvent(e.hwnd, static_cast<DWORD>(e.object), static_cast<DWORD>(e.child),
                                  &accessible, &id) == S_OK &&
        accessible != nullptr) {
        const LONG which = id.vt == VT_I4 ? id.lVal : CHILDID_SELF;
        line += L"\t" + RoleOf(accessible, which) + L"\t" + NameOf(accessible, which) + L"\t" +
                ValueOf(accessible, which);
        accessible->Release();
    }
    // An alert's text, as a screen reader reads it: the names of its windows of text.
    for (HWND piece = e.event == EVENT_SYSTEM_ALERT ? GetWindow(e.hwnd, GW_CHILD) : nullptr;
         piece != nullptr; piece = GetWindow(piece, GW_HWNDNEXT)) {
        if (ClassOf(piece) != L"Static")
            continue;
        if (IAccessible *text = ObjectOf(piece)) {
            const std::wstring said = NameOf(text, CHILDID_SELF);
            if (!said.empty() && said[0] != L'!')
                line += L"\t" + said;
            text->Release();
        }
    }
    Line(line);
}

int Listen()
{
    // The game is started after the listener: it waits for the window, then hooks its process.
    for (int i = 0; i < 1200 && (listened = GameWindow()) == nullptr; ++i)
        Sleep(50);
    if (listened == nullptr) {
        Line(L"error\tno game window");
        return 1;
    }
    GetWindowThreadProcessId(listened, &listenedprocess);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, 0, 0,
                                         WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (hook == nullptr) {
        Line(L"error\tno hook");
        return 1;
    }
    Line(L"listening");
    // Until the window goes (the game's end), at most five minutes.
    const ULONGLONG end = GetTickCount64() + 300000;
    while (IsWindow(listened) && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        while (!pending.empty()) {
            const Event e = pending.front();
            pending.erase(pending.begin());
            Report(e);
        }
    }
    UnhookWinEvent(hook);
    Line(L"ended");
    return 0;
}

// The default action of the form's child named name: S_OK or the error.
int Do(const std::wstring &name)
{
    HWND form = GameWindow();
    IAccessible *root = form != nullptr ? ObjectOf(form) : nullptr;
    if (root == nullptr) {
        Line(L"error\tno game window");
        return 1;
    }
    HRESULT hr = E_INVALIDARG;
    for (VARIANT &child : ChildrenOf(root)) {
        if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            IAccessible *inner = ControlObject(child.pdispVal);
            if (inner != nullptr && hr == E_INVALIDARG && NameOf(inner, CHILDID_SELF) == name)
                hr = inner->accDoDefaultAction(Child(CHILDID_SELF));
            if (inner != nullptr)
                inner->Release();
        }
        VariantClear(&child);
    }
    root->Release();
    Line(Hex(hr));
    return 0;
}

int WithBoard(int argc, wchar_t **argv, const std::wstring &command)
{
    HWND form = GameWindow();
    if (form == nullptr) {
        Line(L"error\tno game window");
        return 1;
    }
    IAccessible *board = Board(form);
    if (board == nullptr) {
        Line(L"error\tno board object");
        return 1;
    }
    const LONG id = argc > 2 ? static_cast<LONG>(std::wcstol(argv[2], nullptr, 10)) : 0;
    int status = 0;
    if (command == L"board") {
        for (VARIANT &child : ChildrenOf(board)) {
            if (child.vt == VT_I4)
                Line(std::to_wstring(child.lVal) + L"\t" + NameOf(board, child.lVal) + L"\t" +
                     StatesOf(board, child.lVal) + L"\t" + LocationOf(board, child.lVal));
            VariantClear(&child);
        }
    } else if (command == L"name") {
        Line(NameOf(board, id));
    } else if (command == L"press") {
        Line(Hex(board->accDoDefaultAction(Child(id))));
    } else if (command == L"focus") {
        VARIANT focus;
        VariantInit(&focus);
        const HRESULT hr = board->get_accFocus(&focus);
        Line(hr == S_OK && focus.vt == VT_I4 ? std::to_wstring(focus.lVal) : L"none " + Hex(hr));
        VariantClear(&focus);
    } else if (command == L"hold") {
        out = argc > 3 ? _wfopen(argv[3], L"w") : nullptr;
        if (out == nullptr) {
            out = stdout;
            Line(L"error\tno file to write into");
            board->Release();
            return 2;
        }
        LONG before = 0;
        board->get_accChildCount(&before);
        Line(L"holding\t" + std::to_wstring(before));
        LONG now = before;
        for (int i = 0; i < 1200 && now == before; ++i) {
            Sleep(50);
            if (board->get_accChildCount(&now) != S_OK)
                break;
        }
        Line(L"columns\t" + std::to_wstring(now) + L"\t" + NameOf(board, id));
        std::fclose(out);
        out = stdout;
    } else {
        status = 2;
    }
    board->Release();
    return status;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        Line(L"usage: msaaprobe tree|board|name ID|press ID|focus|hold ID|listen|wait");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring command = argv[1];
    int status = 0;
    if (command == L"listen") {
        out = argc > 2 ? _wfopen(argv[2], L"w") : nullptr;
        if (out == nullptr) {
            out = stdout;
            Line(L"error\tno file to listen into");
            return 2;
        }
        status = Listen();
        std::fclose(out);
    } else if (command == L"tree" || command == L"wait") {
        HWND form = GameWindow();
        for (int i = 0; command == L"wait" && form == nullptr && i < 6000; ++i) {
            Sleep(10);
            form = GameWindow();
        }
        IAccessible *root = form != nullptr ? ObjectOf(form) : nullptr;
        if (root == nullptr) {
            Line(L"error\tno game window");
            status = 1;
        } else {
            Walk(root, L"form", 0);
            root->Release();
        }
    } else if (command == L"windows") {
        HWND form = GameWindow();
        if (form == nullptr) {
            Line(L"error\tno game window");
            status = 1;
        }
        int n = 0;
        for (HWND child = form != nullptr ? GetWindow(form, GW_CHILD) : nullptr; child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            IAccessible *object = ObjectOf(child);
            const std::wstring at = L"window." + std::to_wstring(++n) + L"\t" + ClassOf(child);
            Line(object != nullptr ? at + L"\t" + Describe(object, CHILDID_SELF) : at + L"\t?");
            if (object != nullptr)
                object->Release();
        }
    } else if (command == L"do" && argc > 2) {
        status = Do(argv[2]);
    } else {
        status = WithBoard(argc, argv, command);
    }
    CoUninitialize();
    return status;
}
