// The Win32 driver's objects for assistive technology, asked for as a client asks (WM_GETOBJECT,
// ObjectFromLresult) on controls made through the driver alone: roles, names and states by kind,
// the columns control's group of columns, the errors for a column past the last, and objects a
// client still holds after their control or form has gone, which answer RPC_E_DISCONNECTED.
#include "Win32Driver.h"

#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

namespace ui::driver {
namespace {

// MinGW's import library gives IID_IAccessible as an import stub, not the GUID.
constexpr GUID AccessibleId = {0x618736e0,
                               0x3c3d,
                               0x11cf,
                               {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Child id 0 (CHILDID_SELF) asks about the object itself; its children count from 1. A VT_I4
// variant owns no memory, so callers never need VariantClear on it.
VARIANT Child(LONG id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The object the window answers for its client area, as a client gets it.
IAccessible *ObjectOf(HWND hwnd)
{
    // OBJID_CLIENT is a negative LONG. Going through DWORD first keeps a 64-bit LPARAM at
    // 0x00000000FFFFFFFC, where a direct cast would extend the sign into the upper half.
    const LRESULT answer =
        SendMessageW(hwnd, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    // Zero means the window offers no object and a negative answer is a failed HRESULT; only a
    // positive one can be turned into an interface pointer.
    if (answer <= 0)
        return nullptr;
    IAccessible *object = nullptr;
    // On success the caller owns one reference and must Release it. The answer is good for a
    // single conversion, so each call of this function sends its own message.
    if (FAILED(ObjectFromLresult(answer, AccessibleId, 0, reinterpret_cast<void **>(&object))))
        return nullptr;
    return object;
}

// Returns an empty string both for a failed call and for a null name; pass result to tell the two
// apart.
std::wstring Name(IAccessible *object, LONG id, HRESULT *result = nullptr)
{
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(Child(id), &name);
    if (result != nullptr)
        *result = hr;
    std::wstring taken = name != nullptr ? std::wstring(name, SysStringLen(name)) : L"";
    // SysFreeString does nothing on null, so the path where no name came back needs no branch.
    SysFreeString(name);
    return taken;
}

// Shared by Role and State, which differ only in the getter they pass. Any result but S_OK,
// S_FALSE included, and any variant type but VT_I4 gives -1.
LONG Number(HRESULT (IAccessible::*get)(VARIANT, VARIANT *), IAccessible *object, LONG id)
{
    VARIANT v;
    VariantInit(&v);
    if ((object->*get)(Child(id), &v) != S_OK || v.vt != VT_I4)
        return -1;
    return v.lVal;
}
LONG Role(IAccessible *object, LONG id) { return Number(&IAccessible::get_accRole, object, id); }
LONG State(IAccessible *object, LONG id) { return Number(&IAccessible::get_accState, object, id); }

// Gives each test its own COM apartment and a form that is not yet shown; a test that needs the
// keyboard shows it itself.
class Win32Accessible : public ::testing::Test {
protected:
    Win32Accessible()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        WindowSpec spec;
        spec.caption = "Accessible";
        spec.face = "MS Sans Serif";
        spec.outer = TRect{40, 40, 400, 300};
        window = MakeWindow(spec);
    }
    ~Win32Accessible() override
    {
        // The form goes before COM is shut down. This is the driver's DestroyWindow, which accepts
        // the null left by a test that has already destroyed the form.
        DestroyWindow(window);
        CoUninitialize();
    }
    // The one flag sets both readonly and checked, so a table row can ask for either state; the
    // kind decides which of them shows.
    Control *Make(ControlKind kind, const std::string &text, const TRect &bounds, bool flag = false)
    {
        ControlSpec spec;
        spec.kind = kind;
        spec.text = text;
        spec.bounds = bounds;
        spec.readonly = flag;
        spec.checked = flag;
        return MakeControl(window, spec);
    }
    Window *window = nullptr;
};

TEST_F(Win32Accessible, EachKindHasItsRoleNameAndState)
{
    // The text goes in and the name is what a client must read: "&Start Game" is named "Start
    // Game", without its shortcut mark. A label is read-only even with flag false.
    const struct {
        ControlKind kind;
        const char *text;
        bool flag;
        const wchar_t *name;
        LONG role;
        LONG state; // what must be set among checked and read-only
    } cases[] = {
        {ControlKind::label, "Width", false, L"Width", ROLE_SYSTEM_STATICTEXT,
         STATE_SYSTEM_READONLY},
        {ControlKind::edit, "7", false, L"7", ROLE_SYSTEM_TEXT, 0},
        {ControlKind::edit, "Player 1...", true, L"Player 1...", ROLE_SYSTEM_TEXT,
         STATE_SYSTEM_READONLY},
        {ControlKind::button, "&Start Game", false, L"Start Game", ROLE_SYSTEM_PUSHBUTTON, 0},
        {ControlKind::checkbox, "Computer first", false, L"Computer first", ROLE_SYSTEM_CHECKBUTTON,
         0},
        {ControlKind::checkbox, "Computer first", true, L"Computer first", ROLE_SYSTEM_CHECKBUTTON,
         STATE_SYSTEM_CHECKED},
        {ControlKind::radio, "Human vs Comp.", true, L"Human vs Comp.", ROLE_SYSTEM_RADIOBUTTON,
         STATE_SYSTEM_CHECKED},
        {ControlKind::columns, "Board", false, L"Board", ROLE_SYSTEM_GROUPING, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Control *control = Make(c.kind, c.text, TRect{10, 10, 100, 31}, c.flag);
        IAccessible *object = ObjectOf(control->hwnd);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Name(object, CHILDID_SELF), c.name);
        EXPECT_EQ(Role(object, CHILDID_SELF), c.role);
        const LONG mask = STATE_SYSTEM_CHECKED | STATE_SYSTEM_READONLY;
        // A failed State gives -1, which leaves both mask bits set. No row expects both, so a
        // failure cannot pass as a match.
        EXPECT_EQ(State(object, CHILDID_SELF) & mask, c.state);
        object->Release();
        DestroyControl(control);
    }
}

TEST_F(Win32Accessible, AnEditBoxIsNamedAsTheLayerSaysNotByItsText)
{
    Control *edit = Make(ControlKind::edit, "message", TRect{10, 10, 100, 31}, true);
    SetAccessibleName(edit, "Status", nullptr);
    IAccessible *object = ObjectOf(edit->hwnd);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Name(object, CHILDID_SELF), L"Status");
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accValue(Child(CHILDID_SELF), &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"message");
    SysFreeString(value);
    object->Release();
}

// Shown and given the keyboard: alone on the display (FormFixture.h's Focus suites).
using FocusWin32Accessible = Win32Accessible;

TEST_F(FocusWin32Accessible, TheColumnsAreTheGroupsButtonsAtTheirBoundsOnTheScreen)
{
    ShowWindow(window, true);
    Control *board = Make(ControlKind::columns, "Board", TRect{0, 50, 300, 250});
    // Column bounds are in the form's client coordinates, like the board's own. The second column
    // spans 100 to 200 across and 50 to 250 down, hence the width 100 and height 200 expected
    // below.
    SetColumns(board, {{TRect{0, 50, 100, 250}, "Column 1: empty; 5 free"},
                       {TRect{100, 50, 200, 250}, "Column 2: blue; 4 free"}});
    IAccessible *object = ObjectOf(board->hwnd);
    ASSERT_NE(object, nullptr);
    LONG count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Name(object, 2), L"Column 2: blue; 4 free");
    EXPECT_EQ(Role(object, 1), ROLE_SYSTEM_PUSHBUTTON);
    POINT origin{0, 0};
    ClientToScreen(window->hwnd, &origin);
    LONG l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(object->accLocation(&l, &t, &w, &h, Child(2)), S_OK);
    EXPECT_EQ(l, origin.x + 100);
    // The board's top is also 50, so adding it to the column's top would give 100 here.
    EXPECT_EQ(t, origin.y + 50);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 200);
    // Past the last, and after the board shrank: the platform's error.
    HRESULT hr = S_OK;
    Name(object, 3, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(object->accDoDefaultAction(Child(3)), E_INVALIDARG);
    // The client keeps the same object while the columns change, so id 2, valid a moment ago, must
    // now be refused.
    SetColumns(board, {{TRect{0, 50, 100, 250}, "Column 1: empty; 5 free"}});
    Name(object, 2, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(object->accDoDefaultAction(Child(0 - 1)), E_INVALIDARG);
    // The chosen column is the focus while the board has the keyboard.
    SetChosenColumn(board, 0);
    SetFocus(board);
    ASSERT_TRUE(Focused(board));
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    // SetChosenColumn counts from 0 and child ids from 1, so chosen column 0 is reported as child
    // 1.
    EXPECT_EQ(focus.lVal, 1);
    EXPECT_NE(State(object, 1) & STATE_SYSTEM_FOCUSED, 0);
    object->Release();
}

TEST_F(Win32Accessible, ObjectsHeldAfterTheirControlAndFormWentAnswerDisconnected)
{
    Control *board = Make(ControlKind::columns, "Board", TRect{0, 50, 300, 250});
    SetColumns(board, {{TRect{0, 50, 100, 250}, "Column 1: empty; 5 free"}});
    // This is the board's object, not a column's; the column is reached through it as child 1.
    IAccessible *column = ObjectOf(board->hwnd);
    IAccessible *form = ObjectOf(window->hwnd);
    ASSERT_NE(column, nullptr);
    ASSERT_NE(form, nullptr);
    LONG count = 0;
    ASSERT_EQ(form->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    DestroyControl(board);
    HRESULT hr = S_OK;
    Name(column, 1, &hr);
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
    EXPECT_EQ(column->accDoDefaultAction(Child(1)), RPC_E_DISCONNECTED);
    // The form's object was obtained before the board went, yet it must count the controls that
    // exist now.
    ASSERT_EQ(form->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    DestroyWindow(window);
    // Keeps the fixture's destructor from destroying the form a second time.
    window = nullptr;
    Name(form, CHILDID_SELF, &hr);
    EXPECT_EQ(hr, RPC_E_DISCONNECTED);
    EXPECT_EQ(form->get_accChildCount(&count), RPC_E_DISCONNECTED);
    // A disconnected object still lives until its last reference goes, so both are released here,
    // before the fixture closes COM.
    column->Release();
    form->Release();
}

} // namespace
} // namespace ui::driver
