// The columns control's rules on a platform that keeps none of them: the mouse goes through it to
// the form, its keys and an assistive client's presses pick a column only while the form takes
// input and only a column that is there, its focus frame follows the focus and the chosen column,
// and what assistive technology is told of names and texts comes from the layer once.
#include "Headless.h"
#include "Steps.h"
#include "TControl.h"
#include "TForm.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ui::events::Key;
using ui::headless::QueueColumnActivated;
using ui::headless::QueueKey;

const char columnsform[] =
    "object F: TForm\n  Left = 20\n  Top = 20\n  OnClick = Click\n  OnMouseUp = Up\n"
    "  object L: TLabel\n    Left = 0\n    Top = 0\n    Width = 40\n    Height = 13\n"
    "    Caption = 'Name'\n    FocusControl = E\n  end\n"
    "  object E: TEdit\n    Left = 50\n    Top = 0\n    Width = 40\n    Height = 21\n"
    "    Text = '7'\n    TabOrder = 0\n  end\n"
    "  object S: TEdit\n    Left = 100\n    Top = 0\n    Width = 40\n    Height = 21\n"
    "    ReadOnly = True\n    Text = 'ready'\n    AccessibleName = 'Status'\n    TabOrder = 1\n"
    "  end\n"
    "  object P: TColumnPicker\n    Left = 0\n    Top = 40\n    Width = 300\n    Height = 150\n"
    "    Caption = 'Board'\n    TabOrder = 2\n    OnPick = Pick\n  end\n"
    "end\n";

struct ColumnsForm : TForm {
    std::string events;

    explicit ColumnsForm(const std::string &resource = columnsform) : TForm(resource, Events(this))
    {
        Show();
        SetClientSize(400, 200);
        ui::testhooks::ProcessEvents(0);
        events.clear();
    }

    // Three columns of 100 x 150 below the settings.
    void ThreeColumns()
    {
        P->SetColumns({{TRect{0, 40, 100, 190}, "Column 1"},
                       {TRect{100, 40, 200, 190}, "Column 2"},
                       {TRect{200, 40, 300, 190}, "Column 3"}});
    }

    TEdit *E = Component<TEdit>("E");
    TEdit *S = Component<TEdit>("S");
    TLabel *L = Component<TLabel>("L");
    TColumnPicker *P = Component<TColumnPicker>("P");

private:
    static TPublishedEvents Events(ColumnsForm *self)
    {
        TPublishedEvents events;
        events.notify["Click"] = [self](TObject *) { self->events += "click "; };
        events.mouse["Up"] = [self](TObject *, TMouseButton, TShiftState, int x, int y) {
            self->events += "up " + std::to_string(x) + "," + std::to_string(y) + " ";
        };
        events.column["Pick"] = [self](TObject *, int column) {
            self->events += "pick " + std::to_string(column) + " ";
        };
        return events;
    }
};

TEST(Columns, APressAndReleaseReportedOnTheControlAreTheFormsClick)
{
    ColumnsForm form;
    form.ThreeColumns();
    ui::headless::QueuePress(form.P->Handle(), TMouseButton::mbLeft);
    ui::headless::QueueRelease(form.P->Handle(), TMouseButton::mbLeft, 150, 100);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "click up 150,100 ");
}

TEST(Columns, KeysChooseAndPickOnlyColumnsThatAreThere)
{
    ColumnsForm form;
    form.P->SetFocus();
    // No columns yet: nothing to choose or pick.
    QueueKey(form.P->Handle(), Key::right);
    QueueKey(form.P->Handle(), Key::enter);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.P->Chosen(), -1);
    EXPECT_EQ(form.events, "");
    form.ThreeColumns();
    EXPECT_EQ(form.P->Chosen(), 0);
    EXPECT_EQ(ui::headless::AccessibleChosenColumn(*form.P), 0);
    for (const Key key : {Key::right, Key::right, Key::right, Key::space, Key::digit9, Key::enter,
                          Key::home, Key::up, Key::enter, Key::digit2, Key::left, Key::enter})
        QueueKey(form.P->Handle(), key);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "pick 2 pick 2 pick 0 pick 0 ");
    // Fewer columns keep the chosen one among them.
    form.P->SetColumns({{TRect{0, 40, 300, 190}, "Column 1"}});
    form.P->Choose(2);
    EXPECT_EQ(form.P->Chosen(), 0);
    EXPECT_EQ(ui::headless::AccessibleChosenColumn(*form.P), 0);
}

TEST(Columns, AnAssistivePressPicksAColumnThatIsThereWhileTheFormTakesInput)
{
    ColumnsForm form;
    form.ThreeColumns();
    for (const int column : {-1, 3, 1000, 2})
        QueueColumnActivated(form.P->Handle(), column);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(form.events, "pick 2 ");
    EXPECT_EQ(form.P->Chosen(), 2);

    // Under a box: neither a press of a column nor a key on the board picks.
    form.events.clear();
    Steps steps({Open(1),
                 [&] {
                     QueueColumnActivated(form.P->Handle(), 1);
                     QueueKey(form.P->Handle(), Key::enter);
                     return true;
                 },
                 Turns(3), AnswerInnermost});
    ui::MessageBox(&form, "About", "About");
    ASSERT_TRUE(steps.Done());
    EXPECT_EQ(form.events, "");
}

TEST(Columns, AnAssistivePressForAFormThatHasGoneIsDropped)
{
    auto form = std::make_unique<ColumnsForm>();
    form->ThreeColumns();
    const ui::Handle board = form->P->Handle();
    form.reset();
    QueueColumnActivated(board, 0);
    QueueKey(board, Key::enter);
    ui::headless::QueueEvent([board] { ui::events::FocusChanged(board); });
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(ui::headless::Queued(), 0);
}

// Where the focus frame is drawn on the picture: the count of its pixels inside each column.
std::vector<int> FramePixels(const TForm &form, int columns)
{
    const ui::testhooks::Picture picture = ui::testhooks::ScreenPicture(form);
    std::vector<int> counts(static_cast<size_t>(columns) + 1, 0); // the last: outside them
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) == ui::headless::FocusFrameColour()) {
                const bool below = y >= 40 && y < 190 && x < 100 * columns;
                ++counts[below ? static_cast<size_t>(x / 100) : static_cast<size_t>(columns)];
            }
    return counts;
}

TEST(Columns, TheFocusFrameFollowsTheFocusAndTheChosenColumn)
{
    ColumnsForm form;
    form.ThreeColumns();
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{0, 0, 0, 0})) << "framed without the focus";
    form.P->SetFocus();
    ui::testhooks::ProcessEvents(0);
    // One pixel wide around a column of 100 x 150.
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{496, 0, 0, 0}));
    QueueKey(form.P->Handle(), Key::end);
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{0, 0, 496, 0}));

    // A box takes the keyboard, and the frame goes with it; it comes back when the box closes.
    std::vector<int> underbox;
    Steps steps({Open(1), Turns(3),
                 [&] {
                     underbox = FramePixels(form, 3);
                     return true;
                 },
                 AnswerInnermost});
    ui::MessageBox(&form, "About", "About");
    ASSERT_TRUE(steps.Done());
    EXPECT_EQ(underbox, (std::vector<int>{0, 0, 0, 0}));
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{0, 0, 496, 0}));

    form.E->SetFocus();
    ui::testhooks::ProcessEvents(0);
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{0, 0, 0, 0}));
}

TEST(Columns, WithoutColumnsTheFrameIsAroundTheWholeControl)
{
    ColumnsForm form;
    form.P->SetFocus();
    ui::testhooks::ProcessEvents(0);
    // 300 x 150 at 0,40: the frame runs along its edges, across all three column places.
    EXPECT_EQ(FramePixels(form, 3), (std::vector<int>{348, 200, 348, 0}));
}

TEST(Names, LabelsNameTheirControlAndAnAccessibleNameNamesTheRest)
{
    ColumnsForm form;
    EXPECT_EQ(ui::headless::AccessibleName(*form.E), "Name");
    EXPECT_EQ(ui::headless::LabelOf(*form.E), form.L->Native());
    EXPECT_EQ(ui::headless::AccessibleName(*form.S), "Status");
    EXPECT_EQ(ui::headless::LabelOf(*form.S), nullptr);
    // The board and the label are named by their own captions.
    EXPECT_EQ(ui::headless::AccessibleName(*form.P), "");
    EXPECT_EQ(ui::headless::AccessibleName(*form.L), "");
}

TEST(Names, ALabelThatNamesNoControlIsAnErrorOfTheResource)
{
    std::string resource = columnsform;
    resource.replace(resource.find("FocusControl = E"), 16, "FocusControl = X");
    try {
        ColumnsForm form(resource);
        FAIL() << "a form was made";
    } catch (const std::runtime_error &error) {
        EXPECT_EQ(std::string(error.what()),
                  "Form resource: L.FocusControl names X, which is no control of the form");
    }
}

TEST(Texts, TheSameTextAgainIsNoChange)
{
    ColumnsForm form;
    const long before = ui::headless::TextSets(*form.S);
    form.S->SetText("ready");
    EXPECT_EQ(ui::headless::TextSets(*form.S), before);
    form.S->SetText("Player 1...");
    form.S->SetText("Player 1...");
    EXPECT_EQ(ui::headless::TextSets(*form.S), before + 1);
}

} // namespace
