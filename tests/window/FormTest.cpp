// The window as it starts: its controls from the resource, their texts and places, the caption,
// colour and size, and the About box.
#include "FormFixture.h"

#include <QPalette>
#include <QTest>

namespace {

TEST(Startup, WindowIsBuiltFromItsResource)
{
    TForm1 form;
    EXPECT_EQ(form.windowTitle().toStdString(), "Kelmar 2001 - TAMLO Verdisk");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(form.pos(), QPoint(89, 159));
    EXPECT_EQ(form.size(), QSize(673, 362));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(form.windowIcon().availableSizes().value(0), QSize(32, 32));
    EXPECT_EQ(form.width->text().toStdString(), "7");
    EXPECT_EQ(form.height->text().toStdString(), "5");
    EXPECT_EQ(form.level->text().toStdString(), "5");
    EXPECT_EQ(form.delay->text().toStdString(), "500");
    EXPECT_EQ(form.message->text().toStdString(), "message");
    EXPECT_TRUE(form.message->isReadOnly());
    EXPECT_TRUE(form.hc->isChecked());
    EXPECT_FALSE(form.hh->isChecked());
    EXPECT_FALSE(form.cc->isChecked());
    EXPECT_FALSE(form.firstturn->isChecked());
    EXPECT_EQ(form.Timer1->Interval(), 200);
    EXPECT_TRUE(form.Timer1->Ticking());
    EXPECT_EQ(form.cols, 10);
    EXPECT_EQ(form.rows, 10);
    EXPECT_FALSE(form.gameon);
    EXPECT_EQ(form.mode, 1);
    EXPECT_EQ(form.clickcolumn, 0);
    EXPECT_EQ(form.clickused, 0);
    EXPECT_EQ(form.turn, 0);
    EXPECT_EQ(form.levelvalue, 0);
}

TEST(Startup, OuterSizeIsFittedOnceTheFrameIsKnown)
{
    TForm1 form;
    form.show();
    QTest::qWait(20);
    const QSize frame = form.frameGeometry().size() - form.size();
    if (frame.isNull())
        EXPECT_EQ(form.size(), QSize(673, 362));
    else
        EXPECT_EQ(form.frameGeometry().size(), QSize(681, 389));
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(89, 159));
}

TEST(Startup, ControlsSitAtTheirPlacesInTabOrder)
{
    TForm1 form;
    struct Control {
        QWidget *widget;
        QRect geometry;
        const char *text;
    };
    auto text = [](QWidget *w) -> std::string {
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text().toStdString();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            return button->text().toStdString();
        return "";
    };
    const Control controls[] = {
        {form.Label1, {10, 12, 28, 13}, "Width"},
        {form.Label2, {163, 12, 31, 13}, "Height"},
        {form.Label3, {10, 37, 26, 13}, "Level"},
        {form.Label4, {508, 37, 27, 13}, "Delay"},
        {form.width, {56, 8, 97, 21}, ""},
        {form.height, {208, 8, 89, 21}, ""},
        {form.Button1, {304, 8, 97, 25}, "Start Game"},
        {form.message, {408, 8, 89, 21}, ""},
        {form.firstturn, {512, 8, 89, 25}, "Computer first"},
        {form.Button2, {608, 8, 57, 25}, "About"},
        {form.hh, {273, 37, 104, 17}, "2 human players"},
        {form.cc, {378, 36, 121, 17}, "2 computer players"},
        {form.hc, {145, 37, 101, 17}, "Human vs Comp."},
        {form.level, {56, 34, 81, 21}, ""},
        {form.delay, {558, 34, 81, 21}, ""},
    };
    for (const Control &c : controls) {
        EXPECT_EQ(c.widget->geometry(), c.geometry) << c.widget->objectName().toStdString();
        EXPECT_EQ(text(c.widget), c.text);
        EXPECT_EQ(c.widget->parentWidget(), &form);
    }
    const std::vector<QWidget *> taborder = {form.width, form.height, form.Button1, form.message,
                                             form.firstturn, form.Button2, form.hh, form.cc,
                                             form.hc, form.level, form.delay};
    for (size_t i = 0; i + 1 < taborder.size(); ++i)
        EXPECT_EQ(taborder[i]->nextInFocusChain(), taborder[i + 1])
            << taborder[i]->objectName().toStdString();
}

TEST_F(FormTest, ModeButtonsSetTheModeOnlyWhenChecked)
{
    form.cc->setChecked(true);
    form.hhClick(form.hh); // not checked: no change
    EXPECT_EQ(form.mode, 1);
    form.ccClick(form.cc);
    EXPECT_EQ(form.mode, 3);
    form.hh->click(); // a real click goes through the wiring
    EXPECT_EQ(form.mode, 2);
    form.hc->click();
    EXPECT_EQ(form.mode, 1);
}

TEST_F(FormTest, StartGameButtonStartsAMatch)
{
    form.Button1->click();
    EXPECT_TRUE(form.gameon);
    EXPECT_EQ(form.cols, 7);
}

TEST_F(FormTest, AboutBoxHasThreeLinesAndTheTimerGoesOnBehindIt)
{
    form.Timer1->SetEnabled(true);
    Mode(form.cc);
    form.delay->setText(QStringLiteral("20"));
    Start();
    int discsinside = 0;
    boxes.inside = [&](QMessageBox *) {
        QTest::qWait(150);
        discsinside = Discs();
    };
    form.Button2->click();
    boxes.inside = nullptr;
    form.Timer1->SetEnabled(false);
    ASSERT_GE(boxes.boxes.size(), 1u);
    const CaughtBox &about = boxes.boxes[0];
    EXPECT_EQ(about.caption, "About");
    EXPECT_EQ(about.icon, QMessageBox::NoIcon);
    EXPECT_EQ(about.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(about.defaultbutton, QMessageBox::Ok);
    const QStringList lines = QString::fromStdString(about.text).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Kelmar")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("2001")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("TAMLO Verdisk")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" by")));
    EXPECT_GT(discsinside, 0);
}

} // namespace
