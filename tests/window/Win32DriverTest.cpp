// The Win32 driver called directly, as the layer calls it: what it must give, and the rules it must
// leave to the layer (it gives no focus of its own, the box in front is the one the layer says, a
// box opened above another is owned by it, null objects do nothing).
#include "Win32Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Inside the driver's namespace, its calls hide the Win32 functions of the same names.
namespace ui::driver {
namespace {

// A shown form of two edit boxes, made and destroyed through the driver alone.
struct TwoEdits {
    Window *window = nullptr;
    Control *first = nullptr;
    Control *second = nullptr;
    TwoEdits()
    {
        WindowSpec spec;
        spec.caption = "Driver";
        spec.face = "MS Sans Serif";
        spec.outer = TRect{40, 40, 300, 200};
        window = MakeWindow(spec);
        ControlSpec edit;
        edit.kind = ControlKind::edit;
        edit.text = "first";
        edit.bounds = TRect{10, 10, 100, 31};
        first = MakeControl(window, edit);
        edit.text = "second";
        edit.bounds = TRect{10, 40, 100, 61};
        second = MakeControl(window, edit);
        SetTabOrder(window, {first, second});
    }
    ~TwoEdits() { DestroyWindow(window); }
};

void Pump()
{
    MSG message;
    for (int budget = 200; budget > 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); --budget)
        win32::DispatchLoopMessage(message);
}

std::pair<DWORD, DWORD> Selection(const Control *control)
{
    DWORD start = 0, end = 0;
    SendMessageW(control->hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

TEST(FocusWin32Driver, TheTabOrderAndTheShowGiveNoFocusOfTheirOwn)
{
    TwoEdits form;
    ShowWindow(form.window, true);
    Pump();
    EXPECT_FALSE(Focused(form.first))
        << "the first of the tab order took the focus without SetFocus";
    EXPECT_FALSE(Focused(form.second));
}

TEST(FocusWin32Driver, SetFocusOnAHiddenFormIsGivenAtItsShowWithTheWholeTextSelected)
{
    TwoEdits form;
    SetFocus(form.second);
    EXPECT_FALSE(Focused(form.second)) << "a hidden form's control has the focus";
    ShowWindow(form.window, true);
    Pump();
    ASSERT_TRUE(Focused(form.second));
    EXPECT_EQ(Selection(form.second), std::make_pair(DWORD{0}, DWORD{6}));
    // Shown, the same: the whole text, as Tab gives it.
    SendMessageW(form.first->hwnd, EM_SETSEL, 2, 2);
    SetFocus(form.first);
    ASSERT_TRUE(Focused(form.first));
    EXPECT_EQ(Selection(form.first), std::make_pair(DWORD{0}, DWORD{5}));
}

// Null objects: every call that takes one does nothing and answers false, 0 or nothing.
TEST(Win32Driver, NullObjectsDoNothing)
{
    const std::vector<std::pair<const char *, std::function<void()>>> calls = {
        {"DestroyWindow", [] { DestroyWindow(nullptr); }},
        {"ShowWindow", [] { ShowWindow(nullptr, true); }},
        {"SetClientSize", [] { SetClientSize(nullptr, 10, 10); }},
        {"RepaintWindow", [] { RepaintWindow(nullptr); }},
        {"EnableInput", [] { EnableInput(nullptr, false); }},
        {"SetTabOrder", [] { SetTabOrder(nullptr, {nullptr}); }},
        {"DestroyControl", [] { DestroyControl(nullptr); }},
        {"SetControlText", [] { SetControlText(nullptr, "x"); }},
        {"SetChecked", [] { SetChecked(nullptr, true); }},
        {"SetTabStop", [] { SetTabStop(nullptr, true); }},
        {"SetFocus", [] { SetFocus(nullptr); }},
        {"RepaintControl", [] { RepaintControl(nullptr); }},
        {"ShowBox", [] { ShowBox(nullptr); }},
        {"CloseBox", [] { CloseBox(nullptr); }},
        {"EnableBox", [] { EnableBox(nullptr, true); }},
        {"RaiseBox", [] { RaiseBox(nullptr); }},
        {"DestroyTimer", [] { DestroyTimer(nullptr); }},
        {"StartTimer", [] { StartTimer(nullptr, 10); }},
        {"StopTimer", [] { StopTimer(nullptr); }},
    };
    for (const auto &call : calls) {
        SCOPED_TRACE(call.first);
        EXPECT_NO_THROW(call.second());
    }
    EXPECT_FALSE(WindowShown(nullptr));
    EXPECT_EQ(WindowCaption(nullptr), "");
    EXPECT_EQ(ClientWidth(nullptr), 0);
    EXPECT_EQ(ClientHeight(nullptr), 0);
    EXPECT_EQ(WindowBounds(nullptr).Right, 0);
    EXPECT_FALSE(InputEnabled(nullptr));
    EXPECT_EQ(ControlText(nullptr), "");
    EXPECT_FALSE(Checked(nullptr));
    EXPECT_FALSE(Focused(nullptr));
    EXPECT_EQ(ControlBounds(nullptr).Right, 0);
}

// Two boxes, the second opened above the first inside its loop, as the layer opens them: what each
// step saw, read inside the inner box's loop.
struct Nested {
    Box *outer = nullptr;
    Box *inner = nullptr;
    HWND innerowner = nullptr;
    HWND frontafterenable = nullptr;
    HWND activeafterbutton = nullptr;
    HWND outerwindow = nullptr;
    HWND innerwindow = nullptr;
};
Nested *nested = nullptr;

void CALLBACK InnerTick(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    nested->innerwindow = nested->inner->hwnd;
    nested->outerwindow = nested->outer->hwnd;
    nested->innerowner = GetWindow(nested->inner->hwnd, GW_OWNER);
    // Both enabled, the outer one last: the layer says the outer one takes input.
    EnableBox(nested->inner, true);
    EnableBox(nested->outer, true);
    nested->frontafterenable = win32::FrontWindow();
    // The application's button brings the box in front.
    SendMessageW(win32::ApplicationWindow(), WM_ACTIVATE, WA_ACTIVE, 0);
    nested->activeafterbutton = GetActiveWindow();
    CloseBox(nested->inner);
}

void CALLBACK OuterTick(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    BoxSpec spec;
    spec.handle = 1002;
    spec.text = "inner";
    spec.caption = "Inner";
    spec.above = nested->outer;
    nested->inner = MakeBox(spec);
    EnableBox(nested->outer, false);
    EnableBox(nested->inner, true);
    SetTimer(nullptr, 0, 50, InnerTick);
    ShowBox(nested->inner);
    CloseBox(nested->outer);
}

TEST(FocusWin32Boxes, ABoxAboveAnotherIsOwnedByItAndTheFrontIsTheOneTheLayerEnabledLast)
{
    Nested seen;
    nested = &seen;
    BoxSpec spec;
    spec.handle = 1001;
    spec.text = "outer";
    spec.caption = "Outer";
    seen.outer = MakeBox(spec);
    EnableBox(seen.outer, true);
    SetTimer(nullptr, 0, 50, OuterTick);
    ShowBox(seen.outer);
    nested = nullptr;
    ASSERT_NE(seen.innerwindow, nullptr) << "the inner box never showed";
    EXPECT_EQ(seen.innerowner, seen.outerwindow)
        << "the inner box is not owned by the box it is above";
    EXPECT_EQ(seen.frontafterenable, seen.outerwindow)
        << "the front is not the box the layer enabled last";
    EXPECT_EQ(seen.activeafterbutton, seen.outerwindow);
}

} // namespace
} // namespace ui::driver
