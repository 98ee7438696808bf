// What the Qt driver reports to the layer, read where it reports it: the program links every
// ui::events call the driver makes through a recorder of its own (the linker's --wrap), which notes
// the call and hands it on to the layer. The input is Qt's own, on the offscreen platform: the
// events of a shown window, QTest's keys on the focused widget, a modal box blocking a window.
#include "BoxCatcher.h"
#include "Dialogs.h"
#include "FormFixture.h"
#include "QtDriver.h"
#include "TForm.h"
#include "TestHooks.h"
#include "TestHooksDriver.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every call of the driver into the layer, in order, as "Name handle arguments...".
std::vector<std::string> &Reports()
{
    static std::vector<std::string> reports;
    return reports;
}

void Note(const std::string &report) { Reports().push_back(report); }

bool Reported(const std::string &report)
{
    return std::find(Reports().begin(), Reports().end(), report) != Reports().end();
}

std::string Seen()
{
    std::string seen;
    for (const std::string &report : Reports())
        seen += report + "; ";
    return seen;
}

} // namespace

// The recorder: the driver's calls come here, the layer's functions are the __real_ ones. The names
// are the linker's (--wrap), reserved as they are.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void __real__ZN2ui6events8ReleasedEl12TMouseButtonjii(long, TMouseButton, TShiftState, int, int);
void __real__ZN2ui6events11CaptureLostEl(long);
void __real__ZN2ui6events7ClickedEl(long);
void __real__ZN2ui6events10KeyPressedElNS0_3KeyE(long, ui::events::Key);
void __real__ZN2ui6events11BoxAnsweredElb(long, bool);
void __real__ZN2ui6events7PressedEl12TMouseButton(long, TMouseButton);
void __real__ZN2ui6events12FocusChangedEl(long);

void __wrap__ZN2ui6events8ReleasedEl12TMouseButtonjii(long target, TMouseButton button,
                                                      TShiftState shift, int x, int y)
{
    Note("Released " + std::to_string(target) + " " + std::to_string(static_cast<int>(button)) +
         " " + std::to_string(x) + "," + std::to_string(y));
    __real__ZN2ui6events8ReleasedEl12TMouseButtonjii(target, button, shift, x, y);
}
void __wrap__ZN2ui6events11CaptureLostEl(long form)
{
    Note("CaptureLost " + std::to_string(form));
    __real__ZN2ui6events11CaptureLostEl(form);
}
void __wrap__ZN2ui6events7ClickedEl(long control)
{
    Note("Clicked " + std::to_string(control));
    __real__ZN2ui6events7ClickedEl(control);
}
void __wrap__ZN2ui6events10KeyPressedElNS0_3KeyE(long control, ui::events::Key key)
{
    Note("KeyPressed " + std::to_string(control) + " " + std::to_string(static_cast<int>(key)));
    __real__ZN2ui6events10KeyPressedElNS0_3KeyE(control, key);
}
void __wrap__ZN2ui6events7PressedEl12TMouseButton(long target, TMouseButton button)
{
    Note("Pressed " + std::to_string(target) + " " + std::to_string(static_cast<int>(button)));
    __real__ZN2ui6events7PressedEl12TMouseButton(target, button);
}
void __wrap__ZN2ui6events12FocusChangedEl(long control)
{
    Note("FocusChanged " + std::to_string(control));
    __real__ZN2ui6events12FocusChangedEl(control);
}
void __wrap__ZN2ui6events11BoxAnsweredElb(long box, bool ok)
{
    Note("BoxAnswered " + std::to_string(box) + " " + (ok ? "ok" : "cancel"));
    __real__ZN2ui6events11BoxAnsweredElb(box, ok);
}
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

QWidget *WidgetOf(const TForm &form) { return form.NativeWindow()->widget.data(); }
QWidget *WidgetOf(const TControl &control) { return control.Native()->widget.data(); }

// A button event into the form's window at a point of its client area, as the platform hands in
// a user's.
void SendButton(TForm &form, QEvent::Type type, int x, int y)
{
    QWidget *widget = WidgetOf(form);
    const QPointF at(x, y);
    QMouseEvent event(type, at, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget->windowHandle(), &event);
}

// The shown message box of that text, or null.
QMessageBox *ShownBox(const std::string &text)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            if (box->isVisible() && box->text().toStdString() == text)
                return box;
    return nullptr;
}

// A form whose click and mouse-up are noted in the order they come.
struct NotingForm : TForm {
    std::string events;
    static TPublishedEvents Events(NotingForm *self)
    {
        TPublishedEvents events;
        events.notify["Click"] = [self](TObject *) { self->events += "click "; };
        events.mouse["Up"] = [self](TObject *, TMouseButton, TShiftState, int x, int y) {
            self->events += "up " + std::to_string(x) + "," + std::to_string(y) + " ";
        };
        return events;
    }
    NotingForm()
        : TForm(
              "object F: TForm\n  Left = 20\n  Top = 20\n  OnClick = Click\n  OnMouseUp = Up\nend\n",
              Events(this))
    {
        Show();
        SetClientSize(200, 100);
        ui::testhooks::ProcessEvents(0);
    }
};

// ---- The box of last resort ----

// Made at Start, shown by ShowOutOfMemoryBox, which returns at once; its answer comes as the layer's
// BoxAnswered(lastresortbox) once Enter closes it.
TEST(FocusQtLastResort, IsMadeAtStartShownAtOnceAndAnsweredThroughTheLayer)
{
    QMessageBox *box = qt::LastResortBox();
    ASSERT_NE(box, nullptr) << "no box of last resort was made at Start";
    EXPECT_FALSE(box->isVisible());
    Reports().clear();
    ui::driver::ShowOutOfMemoryBox();
    EXPECT_TRUE(box->isVisible()) << "the box is not shown when the call returns";
    EXPECT_EQ(box->text().toStdString(), "Out of memory.");
    EXPECT_EQ(box->windowTitle().toStdString(), ui::ApplicationTitle());
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(Seen(), "") << "answered before anyone answered it";
    WaitFor([&] { return box->windowHandle() != nullptr && box->windowHandle()->isExposed(); });
    ui::testhooks::driver::CloseLastResort();
    WaitFor([&] { return !Reports().empty(); });
    EXPECT_EQ(Seen(), "BoxAnswered -1 ok; ");
    EXPECT_FALSE(box->isVisible());
}

// ---- The pointer taken between a press and its release ----

enum class Taking { nothing, boxopens, windowhidden };
struct CaptureCase {
    const char *name;
    Taking taking;
    bool pressed; // the left button went down on the form first
    bool lost;    // CaptureLost reported for the form
    bool click;   // the release that comes after is a click
};

class FocusQtCapture : public testing::TestWithParam<CaptureCase> {};

// A press on the form, something of the platform's meanwhile, and the release at the same point:
// where Qt took the pointer from the form, the release is no click. With no button down, there is
// no pointer to take.
TEST_P(FocusQtCapture, IsReportedLostWhenQtTakesThePointerFromTheForm)
{
    const CaptureCase &test = GetParam();
    BoxCatcher catcher;
    NotingForm form;
    if (test.pressed)
        SendButton(form, QEvent::MouseButtonPress, 30, 60);
    Reports().clear();
    switch (test.taking) {
    case Taking::nothing:
        break;
    case Taking::boxopens: // a modal box blocks the form's window
        ui::MessageBox(&form, "Invalid Move !", "Message");
        ASSERT_EQ(catcher.boxes.size(), 1u);
        break;
    case Taking::windowhidden:
        ui::driver::ShowWindow(form.NativeWindow(), false);
        ui::testhooks::ProcessEvents(0);
        ui::driver::ShowWindow(form.NativeWindow(), true);
        break;
    }
    ASSERT_TRUE(WitnessTicks(5, 3));
    const std::string lost = "CaptureLost " + std::to_string(form.Handle());
    EXPECT_EQ(Reported(lost), test.lost) << Seen();
    // The release (which Qt may no longer hand the form), then a click elsewhere, which shows that
    // the release had its chance.
    SendButton(form, QEvent::MouseButtonRelease, 30, 60);
    SendButton(form, QEvent::MouseButtonPress, 40, 60);
    SendButton(form, QEvent::MouseButtonRelease, 40, 60);
    WaitFor([&] { return form.events.find("up 40,60") != std::string::npos; });
    EXPECT_EQ(form.events.find("click up 30,60") != std::string::npos, test.click) << form.events;
    EXPECT_NE(form.events.find("click up 40,60"), std::string::npos) << form.events;
}

INSTANTIATE_TEST_SUITE_P(
    Qt, FocusQtCapture,
    testing::Values(CaptureCase{"Nothing", Taking::nothing, true, false, true},
                    CaptureCase{"BoxOpens", Taking::boxopens, true, true, false},
                    CaptureCase{"WindowHidden", Taking::windowhidden, true, true, false},
                    CaptureCase{"BoxOpensWithNoButtonDown", Taking::boxopens, false, false, false}),
    [](const auto &test) { return std::string(test.param.name); });

// ---- A control's release ----

// A press on a label released over the board: the press and the release are the label's, the
// release at the form's client coordinates of the point it came up at.
TEST_F(Focus, QtControlsReleaseAtTheFormsClientCoordinates)
{
    const TRect at = form.Label1->BoundsRect();
    Reports().clear();
    ui::testhooks::PressAndRelease(form, TMouseButton::mbLeft, (at.Left + at.Right) / 2,
                                   (at.Top + at.Bottom) / 2, 250, 200);
    WaitFor([&] { return Reports().size() >= 2; });
    const std::string label = std::to_string(form.Label1->Handle());
    EXPECT_EQ(Seen(), "Pressed " + label + " 0; Released " + label + " 0 250,200; ");
}

// ---- The focus ----

// The first focus is the Width box's, as Tab gives it: the first key typed replaces its text.
TEST_F(Focus, QtFirstKeyTypedReplacesTheFirstEditBoxsText)
{
    ASSERT_EQ(ui::testhooks::FocusedControl(form), form.width);
    ASSERT_EQ(form.width->Text(), "7");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.width->Text(), "9");
}

// ---- Keys ----

struct KeyCase {
    const char *name;
    const char *control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    ui::events::Key reported;
};

class FocusQtKeys : public FormTest, public testing::WithParamInterface<KeyCase> {};

// Each of the keys the layer knows (the keypad's digits as the main keyboard's) on each kind of
// control: reported exactly where the layer's table says, and then not handled by Qt (a radio
// button's arrows move nothing of Qt's own).
TEST_P(FocusQtKeys, AreReportedExactlyAsTheLayersTableSays)
{
    const KeyCase &test = GetParam();
    auto *control = form.Component<TControl>(test.control);
    control->SetFocus();
    ui::testhooks::ProcessEvents(0);
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, WidgetOf(*control));
    Reports().clear();
    QTest::keyClick(focused, test.key, test.modifiers);
    ui::testhooks::ProcessEvents(0);
    const bool expected = ui::events::Reported(control->Kind(), test.reported);
    const std::string report = "KeyPressed " + std::to_string(control->Handle()) + " " +
                               std::to_string(static_cast<int>(test.reported));
    EXPECT_EQ(Reported(report), expected) << Seen();
}

std::vector<KeyCase> KeyCases()
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ui::events::Key reported;
        const char *name;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier, ui::events::Key::enter, "Enter"},
                {Qt::Key_Up, Qt::NoModifier, ui::events::Key::up, "Up"},
                {Qt::Key_Down, Qt::NoModifier, ui::events::Key::down, "Down"},
                {Qt::Key_Left, Qt::NoModifier, ui::events::Key::left, "Left"},
                {Qt::Key_Right, Qt::NoModifier, ui::events::Key::right, "Right"},
                {Qt::Key_Home, Qt::NoModifier, ui::events::Key::home, "Home"},
                {Qt::Key_End, Qt::NoModifier, ui::events::Key::end, "End"},
                {Qt::Key_Space, Qt::NoModifier, ui::events::Key::space, "Space"},
                {Qt::Key_1, Qt::NoModifier, ui::events::Key::digit1, "Digit1"},
                {Qt::Key_9, Qt::KeypadModifier, ui::events::Key::digit9, "Keypad9"}};
    const struct {
        const char *control;
        const char *name;
    } controls[] = {{"width", "Edit"},
                    {"Button1", "Button"},
                    {"firstturn", "CheckBox"},
                    {"hc", "Radio"},
                    {"board", "Columns"}};
    static std::vector<std::string> names;
    std::vector<KeyCase> cases;
    names.reserve(std::size(keys) * std::size(controls));
    for (const auto &control : controls)
        for (const auto &key : keys) {
            names.push_back(std::string(key.name) + "On" + control.name);
            cases.push_back(KeyCase{names.back().c_str(), control.control, key.key, key.modifiers,
                                    key.reported});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Qt, FocusQtKeys, testing::ValuesIn(KeyCases()),
                         [](const auto &test) { return std::string(test.param.name); });

// Every other key keeps Qt's meaning: Space clicks a button, a check box or a radio button.
class FocusQtSpace : public FormTest, public testing::WithParamInterface<const char *> {};

TEST_P(FocusQtSpace, ClicksTheFocusedControl)
{
    auto *control = form.Component<TControl>(GetParam());
    control->SetFocus();
    ui::testhooks::ProcessEvents(0);
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(*control));
    Reports().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ui::testhooks::ProcessEvents(0);
    EXPECT_TRUE(Reported("Clicked " + std::to_string(control->Handle()))) << Seen();
}

INSTANTIATE_TEST_SUITE_P(Qt, FocusQtSpace, testing::Values("Button1", "firstturn", "hh"));

// The arrows in an edit box move its caret.
TEST_F(Focus, QtArrowsInAnEditBoxMoveItsCaret)
{
    form.width->SetText("75");
    form.width->SetFocus();
    ui::testhooks::ProcessEvents(0);
    auto *edit = qobject_cast<QLineEdit *>(WidgetOf(*form.width));
    ASSERT_NE(edit, nullptr);
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->cursorPosition(), 2);
}

// ---- The columns control ----

// The focus coming to the board and leaving it is reported for the board, each once.
TEST_F(Focus, QtBoardReportsTheFocusComingAndGoing)
{
    Start();
    form.width->SetFocus();
    ui::testhooks::ProcessEvents(0);
    Reports().clear();
    form.board->SetFocus();
    ui::testhooks::ProcessEvents(0);
    const std::string changed = "FocusChanged " + std::to_string(form.board->Handle()) + "; ";
    EXPECT_EQ(Seen(), changed);
    Reports().clear();
    ui::testhooks::PressKey(form, ui::testhooks::Key::tab);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(Seen(), changed) << "leaving the board by Tab";
}

// A press and release over the board are the form's: the board's widget takes no mouse.
TEST_F(Focus, QtBoardLetsTheMouseThroughToTheForm)
{
    Start();
    const TRect board = form.board->BoundsRect();
    const int x = board.Left + 150, y = board.Top + 100;
    Reports().clear();
    ui::testhooks::PressAndRelease(form, TMouseButton::mbLeft, x, y, x, y);
    WaitFor([&] { return Reports().size() >= 2; });
    const std::string owner = std::to_string(form.Handle());
    EXPECT_EQ(Seen(), "Pressed " + owner + " 0; Released " + owner + " 0 " + std::to_string(x) +
                          "," + std::to_string(y) + "; ");
}

// The board's accessible interface has one child per column; a column that went answers as
// invalid, and a question past the last finds nothing.
TEST_F(FormTest, QtBoardsColumnsGoneAreInvalidToAssistiveTechnology)
{
    Start("7");
    QAccessibleInterface *board = QAccessible::queryAccessibleInterface(WidgetOf(*form.board));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->role(), QAccessible::Grouping);
    EXPECT_EQ(board->text(QAccessible::Name).toStdString(), "Board");
    ASSERT_EQ(board->childCount(), 7);
    QAccessibleInterface *seventh = board->child(6);
    ASSERT_NE(seventh, nullptr);
    EXPECT_TRUE(seventh->isValid());
    EXPECT_EQ(seventh->role(), QAccessible::Button);
    EXPECT_EQ(seventh->text(QAccessible::Name).toStdString(), "Column 7: empty; 5 free");
    EXPECT_EQ(board->indexOfChild(seventh), 6);
    EXPECT_EQ(seventh->parent(), board);
    Start("5");
    EXPECT_EQ(board->childCount(), 5);
    EXPECT_EQ(board->child(6), nullptr);
    EXPECT_EQ(board->child(5), nullptr);
    EXPECT_FALSE(seventh->isValid()) << "a column of the wider board still answers";
    EXPECT_TRUE(seventh->actionInterface()->actionNames().isEmpty());
    EXPECT_EQ(board->indexOfChild(seventh), -1);
}

// ---- A box over a box ----

// A box opened while About is open is About's transient window, which a window manager keeps above
// it; About itself is its form's.
TEST(FocusQtBoxes, ABoxOpenedOverAnotherIsItsTransientWindow)
{
    NotingForm form;
    BoxCatcher catcher;
    QWindow *about = nullptr, *aboutparent = nullptr, *result = nullptr;
    catcher.inside = [&](const CaughtBox &box) {
        if (box.text == "About") {
            QMessageBox *shown = ShownBox("About");
            ASSERT_NE(shown, nullptr);
            about = shown->windowHandle();
            aboutparent = about->transientParent();
            ui::MessageBox(&form, "Player 1  wins!", "Message");
        } else if (QMessageBox *shown = ShownBox(box.text)) {
            result = shown->windowHandle()->transientParent();
        }
    };
    ui::MessageBox(&form, "About", "About");
    ASSERT_EQ(catcher.boxes.size(), 2u);
    EXPECT_EQ(aboutparent, WidgetOf(form)->windowHandle());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(result, about) << "the result box is not About's transient window";
}

// ---- The face ----

struct FaceCase {
    const char *name;
    const char *face;
    const char *family; // the family the window's font has
    int pixels;
};

class QtFaces : public testing::TestWithParam<FaceCase> {};

// The designed face where Qt's font database has it, else the fallback face at its own height.
TEST_P(QtFaces, AreTheDesignedOneWhereQtHasItElseTheFallback)
{
    const FaceCase &test = GetParam();
    struct FacedForm : TForm {
        explicit FacedForm(const char *face)
            : TForm("object F: TForm\n  Font.Name = '" + std::string(face) +
                        "'\n  Font.Height = -11\nend\n",
                    TPublishedEvents())
        {
        }
    } form(test.face);
    const QFont font = WidgetOf(form)->font();
    EXPECT_EQ(font.family().toStdString(), test.family);
    EXPECT_EQ(font.pixelSize(), test.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Qt, QtFaces,
    testing::Values(FaceCase{"Installed", "DejaVu Sans", "DejaVu Sans", 11},
                    FaceCase{"Absent", "No Such Face Of Tamlo", "Liberation Sans", 10},
                    // fonts-wine keeps it where fontconfig does not look.
                    FaceCase{"InWinesFontDirectory", "MS Sans Serif", "MS Sans Serif", 11}),
    [](const auto &test) { return std::string(test.param.name); });

// ---- Null objects ----

// Every call that takes an object takes null and does nothing.
TEST(QtNull, ObjectsAreTakenAndNothingIsDone)
{
    using namespace ui::driver;
    DestroyWindow(nullptr);
    ShowWindow(nullptr, true);
    EXPECT_FALSE(WindowShown(nullptr));
    SetMainWindow(nullptr);
    EXPECT_EQ(WindowCaption(nullptr), "");
    EXPECT_EQ(ClientWidth(nullptr), 0);
    EXPECT_EQ(ClientHeight(nullptr), 0);
    SetClientSize(nullptr, 10, 10);
    const TRect bounds = WindowBounds(nullptr);
    EXPECT_EQ(bounds.Right - bounds.Left, 0);
    EXPECT_EQ(bounds.Bottom - bounds.Top, 0);
    RepaintWindow(nullptr);
    EnableInput(nullptr, false);
    EXPECT_FALSE(InputEnabled(nullptr));
    SetTabOrder(nullptr, {});
    DestroyControl(nullptr);
    EXPECT_EQ(ControlText(nullptr), "");
    SetControlText(nullptr, "x");
    EXPECT_FALSE(Checked(nullptr));
    SetChecked(nullptr, true);
    SetTabStop(nullptr, true);
    EXPECT_FALSE(Focused(nullptr));
    SetFocus(nullptr);
    const TRect control = ControlBounds(nullptr);
    EXPECT_EQ(control.Right - control.Left, 0);
    RepaintControl(nullptr);
    ShowBox(nullptr);
    CloseBox(nullptr);
    EnableBox(nullptr, false);
    RaiseBox(nullptr);
    DestroyTimer(nullptr);
    StartTimer(nullptr, 10);
    StopTimer(nullptr);
}

} // namespace
