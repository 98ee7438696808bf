// Assistive technology on Win32: each control answers WM_GETOBJECT (OBJID_CLIENT) with an
// IAccessible of its own (LresultFromObject), since the system's objects for the standard controls
// are too thin where the program runs (Wine's give push buttons, check boxes and radio buttons the
// generic client role, no checked state, and name every edit box after the same label):
//   - a standard control: role by its kind, name (SetAccessibleName, else its text without the
//     accelerator's &), state (focused, focusable, checked, read-only, unavailable, invisible), an
//     edit box's text as its value, a button's press as its default action; place, parent and
//     navigation from the system's own object for the window (CreateStdAccessibleObject);
//   - a columns control: a group named by its text, children 1 to N the columns (push buttons named
//     and placed as SetColumns says), the chosen column focused while the control has the focus, a
//     column's press posted to the control's window and reported from the loop;
//   - the form's client area: the system's object, with the controls' objects as its children;
//   - the columns control's announcer (AnnouncerObject): static text, each announcement a child of
//     its own number (the live region's event names it), so that a client that reads it late, as
//     out-of-context clients do, still reads the announcement the event was for.
// Each object lives as long as its last client holds it; the control's going disconnects it
// (CoDisconnectObject for the clients of other processes), and it answers RPC_E_DISCONNECTED after.
#include "Win32Driver.h"

#include <ole2.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace {

// MinGW's oleacc import library gives IID_IAccessible as an import stub, not the GUID: every
// QueryInterface with it would fail. The interfaces' GUIDs, as the system defines them.
constexpr GUID AccessibleId = {0x618736e0,
                               0x3c3d,
                               0x11cf,
                               {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID UnknownId = {0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID DispatchId = {0x00020400, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// What an object answers for: the control itself, or a columns control's announcements.
enum class Answers { control, announcer };

// Allocates the string a client receives and must free with SysFreeString. An empty text still
// gives a real, empty BSTR, so a null result can only mean that memory ran out. The length is
// passed along, so a zero character inside the text does not cut it short.
HRESULT String(const std::wstring &text, BSTR *out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Wraps a child number, a role or a set of state bits as VT_I4, the form in which IAccessible
// passes them. It owns no memory, so it can be copied plainly into an out parameter.
VARIANT Number(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// The text without the accelerator's & (a && is one &), as a button shows it.
std::wstring WithoutPrefix(const std::wstring &text)
{
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // The & is skipped and the character after it kept, whatever it is: "&Deal" gives "Deal"
        // and "A && B" gives "A & B". A lone & at the very end has nothing to mark and stays.
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace

namespace win32 {

// What every object of the program shares: its count of references, IUnknown, and an IDispatch
// without type information (clients call IAccessible's methods directly).
class Shared : public IAccessible {
public:
    Shared() = default;
    // A copy would hold the same system object without a reference of its own, and the two
    // destructors would release it twice.
    Shared(const Shared &) = delete;
    Shared &operator=(const Shared &) = delete;

    // The three interfaces lie on one inheritance line, so one pointer answers for them all, and
    // asking for IUnknown gives the same address each time, as COM's identity rule demands. The
    // reference added here is the client's to release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, UnknownId) || IsEqualIID(iid, DispatchId) ||
            IsEqualIID(iid, AccessibleId)) {
            *out = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is a plain integer, not an interlocked one, so references have to be taken and
    // dropped on one thread, the one that owns the windows.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because the object, and its counter with it, may be
        // gone by the time the value is returned.
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        if (info != nullptr)
            *info = nullptr;
        return E_NOTIMPL;
    }
    // Looking methods up by name is not offered, so a client that binds late through IDispatch
    // gets nowhere and has to use the IAccessible interface.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *,
                                     EXCEPINFO *, UINT *) override
    {
        return E_NOTIMPL;
    }
    // Names and values are read-only to clients: an edit box's text can be read through
    // get_accValue but not set from here.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    // Protected, so that outside code has to let go through Release instead of deleting the
    // object. The system's object is still held here if Disconnected has not already dropped it.
    virtual ~Shared()
    {
        if (standard != nullptr)
            standard->Release();
    }
    // The system's object for the window: place, parent and relations come from it.
    void Standard(HWND hwnd)
    {
        // A failure is not reported: the pointer is left null, and the methods that use it test
        // for that and answer without the system's help.
        if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, AccessibleId,
                                             reinterpret_cast<void **>(&standard))))
            standard = nullptr;
    }
    // Called by the derived classes after they have cleared their owner pointer.
    // CoDisconnectObject drops the references held for clients in other processes; the owner's own
    // reference is still there, so the object survives the call until DisconnectAccessible
    // releases it.
    void Disconnected()
    {
        if (standard != nullptr)
            standard->Release();
        standard = nullptr;
        CoDisconnectObject(static_cast<IAccessible *>(this), 0);
    }

    // A reference this object owns. It is null for an announcer, when the system's object could
    // not be made, and after Disconnected.
    IAccessible *standard = nullptr;

private:
    ULONG references = 1; // the control's or the form's
};

// Two of these can stand behind one columns control, one for the control and one for its
// announcer, told apart by the answers field. Most methods clear their out parameter, then call
// Check, which refuses a control that is gone and child numbers out of range. The private helpers
// rely on that and use the control pointer without testing it.
class Accessible final : public Shared {
public:
    // The announcer gets no system object: its parent is answered from the control, and it has no
    // navigation to offer.
    Accessible(ui::driver::Control &owner, Answers which) : control(&owner), answers(which)
    {
        if (which == Answers::control)
            Standard(owner.hwnd);
    }

    // The control is going: no call reaches it from now on.
    void Disconnect()
    {
        // Cleared before the clients are cut off, so that a call arriving in between already gets
        // RPC_E_DISCONNECTED instead of reading a control that is being destroyed.
        control = nullptr;
        Disconnected();
    }

    // ---- IAccessible ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        if (parent == nullptr)
            return E_POINTER;
        *parent = nullptr;
        if (control == nullptr)
            return RPC_E_DISCONNECTED;
        // The announcer hangs under the columns control's own object, which is asked for through
        // the control's window. The control itself takes its parent from the system's object, or
        // answers S_FALSE with null when it has none.
        if (answers == Answers::announcer)
            return AccessibleObjectFromWindow(control->hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                              DispatchId, reinterpret_cast<void **>(parent));
        return standard != nullptr ? standard->get_accParent(parent) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        if (control == nullptr)
            return RPC_E_DISCONNECTED;
        // Only the columns are counted. An announcer reports 0 although Check accepts the numbers
        // of its announcements: a client reaches those by the number in the event, not by counting
        // through children.
        if (IsBoard())
            *count = static_cast<LONG>(control->columns.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // For a valid column the answer is S_FALSE with a null object, which tells the client to
        // keep asking this object with the child's number. Asking for the object itself as its own
        // child is an error.
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        // The columns are simple elements of the board's object, not objects of their own.
        return ChildOf(child) == CHILDID_SELF ? E_INVALIDARG : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (name != nullptr)
            *name = nullptr;
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        const LONG id = ChildOf(child);
        // The announcer has an empty name of its own; each numbered announcement has its text as
        // its name.
        if (answers == Answers::announcer)
            return String(id == CHILDID_SELF ? std::wstring() : Announcement(id), name);
        if (id != CHILDID_SELF)
            return String(Wide(Column(id).name), name);
        // The flag decides, not the text, so a name deliberately set to empty still takes the
        // place of the window's text.
        if (control->named)
            return String(control->accessiblename, name);
        // Read from the window at each call, so a changed caption shows at once. A label's text is
        // given whole, & included; the other kinds go through WithoutPrefix.
        const std::wstring text = Wide(WindowText(control->hwnd));
        return String(control->kind == ui::driver::ControlKind::label ? text : WithoutPrefix(text),
                      name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        if (value != nullptr)
            *value = nullptr;
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        // DISP_E_MEMBERNOTFOUND tells a client that the element has no such property, which is
        // different from an edit box whose value is an empty string.
        if (answers == Answers::control && ChildOf(child) == CHILDID_SELF &&
            control->kind == ui::driver::ControlKind::edit)
            return String(Wide(WindowText(control->hwnd)), value);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        if (description != nullptr)
            *description = nullptr;
        const HRESULT known = Check(child);
        return known != S_OK ? known : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (role == nullptr)
            return E_POINTER;
        // Initialised, not cleared: the client's variant may hold garbage on entry, and clearing
        // it could free something that was never there. Should Check then fail, the client finds
        // an empty variant.
        VariantInit(role);
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        *role = Number(RoleOf(ChildOf(child)));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        if (state == nullptr)
            return E_POINTER;
        VariantInit(state);
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        *state = Number(static_cast<LONG>(StateOf(ChildOf(child))));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        if (help != nullptr)
            *help = nullptr;
        const HRESULT known = Check(child);
        return known != S_OK ? known : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT, LONG *topic) override
    {
        if (file != nullptr)
            *file = nullptr;
        if (topic != nullptr)
            *topic = 0;
        return control == nullptr ? RPC_E_DISCONNECTED : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        if (shortcut != nullptr)
            *shortcut = nullptr;
        const HRESULT known = Check(child);
        return known != S_OK ? known : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        if (focus == nullptr)
            return E_POINTER;
        VariantInit(focus);
        if (control == nullptr)
            return RPC_E_DISCONNECTED;
        // Past this test the answer is a child number, counted from 1, while chosen counts from 0:
        // with chosen at 2 the focus is child 3. A negative chosen means no column, and the
        // control itself is named as the focus.
        if (answers == Answers::announcer || !HasFocus())
            return S_FALSE;
        *focus = Number(IsBoard() && control->chosen >= 0 ? control->chosen + 1 : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        if (selection == nullptr)
            return E_POINTER;
        VariantInit(selection);
        return control == nullptr ? RPC_E_DISCONNECTED : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (action != nullptr)
            *action = nullptr;
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        // Taken from the role, so that a column, which has the push button's role, gets "Press"
        // just as a real button does. The word stays "Check" for a box that is already checked.
        const LONG role = RoleOf(ChildOf(child));
        if (role == ROLE_SYSTEM_PUSHBUTTON)
            return String(L"Press", action);
        if (role == ROLE_SYSTEM_CHECKBUTTON || role == ROLE_SYSTEM_RADIOBUTTON)
            return String(L"Check", action);
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT child) override
    {
        const HRESULT known = Check(child);
        return known != S_OK ? known : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        // All four pointers are required, and the results are zeroed before the child is checked,
        // so a client that ignores an error reads an empty rectangle.
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        RECT r;
        const LONG id = ChildOf(child);
        // An announcement has no place of its own, so each one answers with the rectangle of the
        // whole control.
        if (id == CHILDID_SELF || !IsBoard()) {
            GetWindowRect(control->hwnd, &r);
        } else {
            // The column's bounds are the form's client area's: made the screen's.
            const TRect &b = Column(id).bounds;
            r = RECT{b.Left, b.Top, b.Right, b.Bottom};
            // The two points are the rectangle's corners, so both move by the same offset and the
            // size stays. With the form's client area at 100, 50 on the screen, a column at 10, 20
            // comes out at 110, 70.
            MapWindowPoints(GetParent(control->hwnd), HWND_DESKTOP, reinterpret_cast<POINT *>(&r),
                            2);
        }
        *left = r.left;
        *top = r.top;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        if (end == nullptr)
            return E_POINTER;
        VariantInit(end);
        const HRESULT known = Check(start);
        if (known != S_OK)
            return known;
        const LONG id = ChildOf(start);
        if (!IsBoard()) {
            // A standard control has no numbered children, so it can only be left for its
            // neighbours, which the system's object knows. An announcer has no such object and
            // ends here with S_FALSE.
            if (standard == nullptr || id != CHILDID_SELF)
                return S_FALSE;
            return standard->accNavigate(direction, start, end);
        }
        const LONG count = static_cast<LONG>(control->columns.size());
        // Zero stands for "no such column". With seven columns, next from 3 gives 4, next from 7
        // gives 8 and previous from 1 gives 0; the last two fall outside 1 to 7 and end in S_FALSE
        // below.
        LONG to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = id == CHILDID_SELF ? 1 : 0;
            break;
        case NAVDIR_LASTCHILD:
            to = id == CHILDID_SELF ? count : 0;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_RIGHT:
            to = id == CHILDID_SELF ? 0 : id + 1;
            break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_LEFT:
            to = id == CHILDID_SELF ? 0 : id - 1;
            break;
        default:
            break;
        }
        // Moves from the control as a whole to what lies beside it are outside the columns'
        // numbering, so the system's object answers them.
        if (id == CHILDID_SELF && to == 0 && standard != nullptr)
            return standard->accNavigate(direction, start, end);
        if (to < 1 || to > count)
            return S_FALSE;
        *end = Number(to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *found) override
    {
        if (found == nullptr)
            return E_POINTER;
        VariantInit(found);
        if (control == nullptr)
            return RPC_E_DISCONNECTED;
        if (answers == Answers::announcer)
            return S_FALSE;
        RECT r;
        GetWindowRect(control->hwnd, &r);
        const POINT at{x, y};
        // S_FALSE with an empty variant says that nothing of this object is at the point. The
        // right and bottom edges do not belong to the rectangle.
        if (!PtInRect(&r, at))
            return S_FALSE;
        POINT client = at;
        // Converted for the form and not for the control's own window, because the columns' bounds
        // are kept in the form's client area.
        ScreenToClient(GetParent(control->hwnd), &client);
        LONG id = CHILDID_SELF;
        // A point in a gap between columns leaves the number at the control itself. The loop does
        // not stop at a match, so where bounds overlap the later column wins. Left and top edges
        // count as inside, right and bottom do not, so a point on the border of two adjoining
        // columns belongs to one of them.
        for (size_t i = 0; IsBoard() && i < control->columns.size(); ++i) {
            const TRect &b = control->columns[i].bounds;
            if (client.x >= b.Left && client.x < b.Right && client.y >= b.Top &&
                client.y < b.Bottom)
                id = static_cast<LONG>(i) + 1;
        }
        *found = Number(id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        const HRESULT known = Check(child);
        if (known != S_OK)
            return known;
        const LONG id = ChildOf(child);
        // Posted: the handlers run from the program's loop, not inside the client's call.
        if (IsBoard() && id != CHILDID_SELF) {
            // The message carries the column counted from 0, so child 3 posts 2. S_OK is returned
            // before the press has been handled, and a client must not take it to mean that the
            // press has had its effect.
            PostMessageW(control->hwnd, ColumnPressMessage, static_cast<WPARAM>(id - 1), 0);
            return S_OK;
        }
        const LONG role = RoleOf(id);
        // These are the roles for which get_accDefaultAction names an action, so the two methods
        // have to be changed together. Labels, edit boxes and announcements are turned away here.
        if (role != ROLE_SYSTEM_PUSHBUTTON && role != ROLE_SYSTEM_CHECKBUTTON &&
            role != ROLE_SYSTEM_RADIOBUTTON)
            return DISP_E_MEMBERNOTFOUND;
        // Both windows are asked because disabling a form does not mark its children as disabled.
        // A posted BM_CLICK is not mouse input and would not be held back by the form's being
        // disabled.
        if (!IsWindowEnabled(control->hwnd) || !IsWindowEnabled(GetParent(control->hwnd)))
            return E_FAIL;
        PostMessageW(control->hwnd, BM_CLICK, 0, 0);
        return S_OK;
    }

private:
    // The announcer belongs to a control of the same kind, so the kind alone would not do: without
    // the first test the announcer would be given columns as children.
    bool IsBoard() const
    {
        return answers == Answers::control && control->kind == ui::driver::ControlKind::columns;
    }

    // A columns control is judged by its own flag, the others by GetFocus. GetFocus knows just the
    // calling thread's windows, so this has to run on the thread that owns them.
    bool HasFocus() const
    {
        return control->kind == ui::driver::ControlKind::columns ? control->hasfocus
                                                                 : GetFocus() == control->hwnd;
    }

    // Reads the number without looking at the variant's type, so it is meaningful only after Check
    // has accepted the variant.
    static LONG ChildOf(const VARIANT &child) { return child.lVal; }

    // The number is not tested here: it must lie between 1 and the count of columns, which Check
    // ensures for a columns control. Zero would wrap round to a huge index.
    const ui::driver::Column &Column(LONG id) const
    {
        return control->columns[static_cast<size_t>(id - 1)];
    }

    // The announcement of the number, one of those kept (Check).
    const std::wstring &Announcement(LONG id) const
    {
        // announced is the number of the latest announcement, and the list holds the newest ones.
        // With announced at 10 and four kept, first is 6: number 7 is at index 0 and number 10 at
        // index 3.
        const LONG first = control->announced - static_cast<LONG>(control->announcements.size());
        return control->announcements[static_cast<size_t>(id - first - 1)];
    }

    // S_OK for the object itself or one of its columns; the platform's errors for the rest.
    HRESULT Check(const VARIANT &child) const
    {
        // Has to come first, since the tests below read through the pointer.
        if (control == nullptr)
            return RPC_E_DISCONNECTED;
        if (child.vt != VT_I4)
            return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF)
            return S_OK;
        if (answers == Answers::announcer) {
            // The same reckoning as in Announcement. With announced at 10 and four kept, numbers 7
            // to 10 are accepted; number 6 has been dropped from the list and gets E_INVALIDARG,
            // as does 11, which has not been made yet.
            const LONG first =
                control->announced - static_cast<LONG>(control->announcements.size());
            return child.lVal > first && child.lVal <= control->announced ? S_OK : E_INVALIDARG;
        }
        if (!IsBoard() || child.lVal < 1 || child.lVal > static_cast<LONG>(control->columns.size()))
            return E_INVALIDARG;
        return S_OK;
    }

    LONG RoleOf(LONG id) const
    {
        if (answers == Answers::announcer)
            return ROLE_SYSTEM_STATICTEXT;
        // The child number matters only for a columns control, whose case leaves the switch. There
        // is no default, so that a compiler can warn when a new kind is added without a role.
        switch (control->kind) {
        case ui::driver::ControlKind::label:
            return ROLE_SYSTEM_STATICTEXT;
        case ui::driver::ControlKind::edit:
            return ROLE_SYSTEM_TEXT;
        case ui::driver::ControlKind::button:
            return ROLE_SYSTEM_PUSHBUTTON;
        case ui::driver::ControlKind::checkbox:
            return ROLE_SYSTEM_CHECKBUTTON;
        case ui::driver::ControlKind::radio:
            return ROLE_SYSTEM_RADIOBUTTON;
        case ui::driver::ControlKind::columns:
            break;
        }
        return id == CHILDID_SELF ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_PUSHBUTTON;
    }

    DWORD StateOf(LONG id) const
    {
        HWND hwnd = control->hwnd;
        DWORD state = 0;
        // IsWindowVisible looks at the parents too, so a control on a hidden form is reported
        // invisible. IsWindowEnabled looks at this one window alone, so a control on a disabled
        // form is not reported unavailable by it.
        if (!IsWindowVisible(hwnd))
            state |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(hwnd))
            state |= STATE_SYSTEM_UNAVAILABLE;
        if (answers == Answers::announcer)
            return state | STATE_SYSTEM_READONLY;
        const bool focused = HasFocus();
        if (IsBoard()) {
            // The control has the keyboard focus as a window; accFocus says which column.
            if (id == CHILDID_SELF)
                return state | STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
            // A column is focused only while the control has the keyboard and the column is the
            // chosen one: chosen at 2 marks child 3. Thus at most one column carries the state, in
            // agreement with get_accFocus.
            return state | STATE_SYSTEM_FOCUSABLE |
                   (focused && control->chosen == id - 1 ? STATE_SYSTEM_FOCUSED : 0);
        }
        // The style and the check mark are read from the live window at each call, so there is no
        // second copy that could fall behind the control.
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        switch (control->kind) {
        case ui::driver::ControlKind::label:
            return state | STATE_SYSTEM_READONLY;
        case ui::driver::ControlKind::edit:
            if ((style & ES_READONLY) != 0)
                state |= STATE_SYSTEM_READONLY;
            break;
        case ui::driver::ControlKind::checkbox:
        case ui::driver::ControlKind::radio:
            if (SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
                state |= STATE_SYSTEM_CHECKED;
            break;
        case ui::driver::ControlKind::button:
        case ui::driver::ControlKind::columns:
            break;
        }
        // A control outside the tab order can still hold the focus, for instance after a click.
        // Counting it as focusable then keeps a client from seeing a focused element that is said
        // not to take the focus.
        if ((style & WS_TABSTOP) != 0 || focused)
            state |= STATE_SYSTEM_FOCUSABLE;
        if (focused)
            state |= STATE_SYSTEM_FOCUSED;
        return state;
    }

    // Not owned. It is null once Disconnect has run, and a client may go on holding this object
    // long after that.
    ui::driver::Control *control;
    Answers answers;
};

// The form's client area: the system's object for it, but with the controls' own objects as its
// children (the system's gives them as bare ids without names) and the focused control's object as
// its focus.
class FormAccessible final : public Shared {
public:
    // The system's object may fail to be made. The form then still lists its controls and its
    // focus, while the methods that forward to the system's object answer with an error.
    explicit FormAccessible(ui::driver::Window &owner) : window(&owner) { Standard(owner.hwnd); }

    // The window is forgotten before the clients are disconnected, so a call that comes in
    // meanwhile finds the form gone.
    void Disconnect()
    {
        window = nullptr;
        Disconnected();
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return Ready() ? standard->get_accParent(parent) : Gone(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        // Once the form is gone Controls gives an empty list, so the count is written as 0 even
        // though the call returns an error.
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<LONG>(Controls().size());
        return window != nullptr ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (window == nullptr)
            return RPC_E_DISCONNECTED;
        // The list is gathered afresh at each call, so a child's number is its present position
        // and may name another control after one has been added or removed. Children count from 1,
        // and number 1 is at index 0.
        const std::vector<HWND> controls = Controls();
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > static_cast<LONG>(controls.size()))
            return E_INVALIDARG;
        // Asking through the window sends it WM_GETOBJECT, which makes the control's object if no
        // client has wanted it before. The reference obtained goes to the caller.
        return AccessibleObjectFromWindow(controls[static_cast<size_t>(child.lVal - 1)],
                                          static_cast<DWORD>(OBJID_CLIENT), DispatchId,
                                          reinterpret_cast<void **>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        return Self(child) ? standard->get_accName(child, name) : Gone(name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return Self(child) ? standard->get_accValue(child, value) : Gone(value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return Self(child) ? standard->get_accDescription(child, description) : Gone(description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (role == nullptr)
            return E_POINTER;
        VariantInit(role);
        // The role is set here and not asked of the system's object, though Self still requires
        // that object to exist.
        if (!Self(child))
            return Error();
        *role = Number(ROLE_SYSTEM_CLIENT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        if (state == nullptr)
            return E_POINTER;
        VariantInit(state);
        return Self(child) ? standard->get_accState(child, state) : Error();
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return Self(child) ? standard->get_accHelp(child, help) : Gone(help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        if (topic != nullptr)
            *topic = 0;
        return Self(child) ? standard->get_accHelpTopic(file, child, topic) : Gone(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return Self(child) ? standard->get_accKeyboardShortcut(child, shortcut) : Gone(shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        if (focus == nullptr)
            return E_POINTER;
        VariantInit(focus);
        if (window == nullptr)
            return RPC_E_DISCONNECTED;
        HWND focused = GetFocus();
        // Three outcomes: the form's own window has the focus and is named by number, one of its
        // controls has it and is given as an object, or the focus is elsewhere and the answer is
        // S_FALSE with an empty variant.
        if (focused == window->hwnd) {
            *focus = Number(CHILDID_SELF);
            return S_OK;
        }
        const ui::driver::Control *control = ControlOf(focused);
        // The focus may be in a control of another form of the program, which is not this form's
        // to report.
        if (control == nullptr || control->window != window)
            return S_FALSE;
        IDispatch *object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(focused, static_cast<DWORD>(OBJID_CLIENT), DispatchId,
                                              reinterpret_cast<void **>(&object))))
            return S_FALSE;
        // The reference got from the system passes to the client inside the variant, so it is not
        // released here.
        focus->vt = VT_DISPATCH;
        focus->pdispVal = object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        if (selection == nullptr)
            return E_POINTER;
        VariantInit(selection);
        return window != nullptr ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        if (action != nullptr)
            *action = nullptr;
        return Self(child) ? DISP_E_MEMBERNOTFOUND : Error();
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT child) override
    {
        return Self(child) ? DISP_E_MEMBERNOTFOUND : Error();
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height,
                                          VARIANT child) override
    {
        return Self(child) ? standard->accLocation(left, top, width, height, child) : Error();
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        if (end != nullptr)
            VariantInit(end);
        return Self(start) ? standard->accNavigate(direction, start, end) : Error();
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT *found) override
    {
        if (found != nullptr)
            VariantInit(found);
        // A point carries no child number, so Ready is enough here where the other forwarding
        // methods need Self.
        return Ready() ? standard->accHitTest(x, y, found) : Error();
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return Self(child) ? DISP_E_MEMBERNOTFOUND : Error();
    }

private:
    // Two separate conditions: the window goes null at Disconnect, while the system's object may
    // be missing from the start. Forwarding is allowed only when both are there.
    bool Ready() const { return window != nullptr && standard != nullptr; }
    // The call is for the form itself, which is there: the children are objects of their own.
    bool Self(const VARIANT &child) const
    {
        return Ready() && child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }
    // Tells a client whether to give up the object or just this request. E_INVALIDARG also covers
    // a form that is there but has no system object to ask.
    HRESULT Error() const { return window == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG; }
    // Serves strings and objects alike, since BSTR and IDispatch * are both pointers. The result
    // is nulled so that a client that frees or releases it after a failure does no harm.
    template <typename T> HRESULT Gone(T **out) const
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return Error();
    }

    // The controls' windows, in their order among the form's children.
    std::vector<HWND> Controls() const
    {
        std::vector<HWND> controls;
        if (window == nullptr)
            return controls;
        // Walks the direct children in the window manager's order and leaves out windows that
        // belong to no control, so these do not take up a child number.
        for (HWND child = GetWindow(window->hwnd, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            if (ControlOf(child) != nullptr)
                controls.push_back(child);
        return controls;
    }

    // Not owned, and null after Disconnect, in the same way as the control pointer of Accessible.
    ui::driver::Window *window;
};

// Finds the slot for the object asked for, fills it on the first request and hands the object to
// the system. A result of 0 means that the message is not answered here and the default handling
// should have it.
LRESULT AnswerGetObject(ui::driver::Control &control, WPARAM wparam, LPARAM lparam)
{
    // Object ids of the system are negative 32-bit numbers; OBJID_CLIENT is -4. In a 64-bit
    // parameter it may come as 0xFFFFFFFC or sign-extended, and cutting it to 32 bits first gives
    // -4 for both.
    const LONG id = static_cast<LONG>(static_cast<DWORD>(lparam));
    // A pointer to the control's own field, so that the code below can create and store either
    // object without knowing which of the two it is.
    Accessible **object = nullptr;
    Answers answers = Answers::control;
    if (id == OBJID_CLIENT) {
        object = &control.accessible;
    } else if (id == AnnouncerObject && control.kind == ui::driver::ControlKind::columns) {
        object = &control.announcer;
        answers = Answers::announcer;
    } else {
        return 0;
    }
    // A new object starts with one reference, and that one belongs to the control's field.
    // LresultFromObject takes what the client needs by itself, so nothing is released here, and
    // later requests reuse the same object.
    if (*object == nullptr)
        *object = new Accessible(control, answers);
    const LRESULT answer =
        LresultFromObject(AccessibleId, wparam, static_cast<IAccessible *>(*object));
    // A failure is a negative HRESULT: the system's default answers instead.
    return answer > 0 ? answer : 0;
}

// The same for a form, which has one object and no announcer. Ids for other parts of the window,
// such as its frame, are left to the system.
LRESULT AnswerGetObject(ui::driver::Window &window, WPARAM wparam, LPARAM lparam)
{
    if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT)
        return 0;
    if (window.accessible == nullptr)
        window.accessible = new FormAccessible(window);
    const LRESULT answer =
        LresultFromObject(AccessibleId, wparam, static_cast<IAccessible *>(window.accessible));
    return answer > 0 ? answer : 0;
}

// Must run before the window's record is freed, because the object holds a bare pointer to it.
// Calling it again does no harm, as the field is null by then.
void DisconnectAccessible(ui::driver::Window &window)
{
    if (window.accessible == nullptr)
        return;
    // This order matters: Release may delete the object when no client holds it, so Disconnect has
    // to come first. If a client does hold it, the object lives on without its window and answers
    // RPC_E_DISCONNECTED.
    window.accessible->Disconnect();
    window.accessible->Release();
    window.accessible = nullptr;
}

void DisconnectAccessible(ui::driver::Control &control)
{
    // Goes over the addresses of the two fields so that each can be set to null after its release.
    // Either may be empty, since each is made on its own first request, and the announcer's field
    // stays null for other kinds of control.
    for (Accessible **object : {&control.accessible, &control.announcer}) {
        if (*object == nullptr)
            continue;
        (*object)->Disconnect();
        (*object)->Release();
        *object = nullptr;
    }
}

}
