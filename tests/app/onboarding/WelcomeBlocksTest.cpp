/*
 * Loads the welcome steps' QML blocks from short snippets and measures the items that result:
 * sizes, colours, visibility and answers to input. Each test gets a fresh engine and window from
 * the fixture, and looks items up by objectName, including inner parts such as "pill" or
 * "hairline", so renaming one of those in QML breaks a test here. Layout is read after a polish,
 * and moving parts are waited for.
 */
#include "app/onboarding/OnboardingQmlModule.h"

#include "kit/house/HouseAppearance.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The welcome steps' building blocks in a real window, drawn in software.
class WelcomeBlocksTest : public ::testing::Test {
protected:
    // Qt takes the graphics backend before the first window's scene graph starts, so it is set for
    // the whole suite, ahead of the window each fixture holds.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The module is installed before a snippet can import it. The appearance is pinned to light
    // because the colours expected below are the light ones.
    void SetUp() override
    {
        app::OnboardingQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(640, 320);
    }

    // Polishing right after loading lets Row and Column place their children, so a test can read
    // positions at once.
    QQuickItem *load(const QString &body)
    {
        QQuickItem *root = snippets.load(body);
        testenv::ViewSnippets::polish(root);
        return root;
    }
    static QQuickItem *item(QQuickItem *root, const QString &name) { return testenv::ViewSnippets::item(root, name); }

    // Declaration order matters: the engine is given a pointer to the appearance, and the snippets
    // hold the engine and window. Members are destroyed in reverse, so the snippets go first and
    // the appearance last.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.Onboarding\n"_s};
};

TEST_F(WelcomeBlocksTest, StatusFormsAndLongTexts)
{
    const QString longText = u"A status that goes on and on well beyond the room any pill could ever give it"_s;
    QQuickItem *root = load(u"Column { width: 240\n"
                            "  WelcomeStatus { objectName: \"done\"; text: \"Allowed\"; ok: true }\n"
                            "  WelcomeStatus { objectName: \"waiting\"; text: \"Waiting\" }\n"
                            "  WelcomeStatus { objectName: \"long\"; text: \""_s + longText + u"\" }\n"
                            "  WelcomeTitle { objectName: \"title\"; text: \""_s + longText + u"\" }\n"
                            "  WelcomeText { objectName: \"text\"; text: \""_s + longText + u"\" } }"_s);
    ASSERT_TRUE(root);
    // Expected look of a finished and an unfinished status. The waiting pill is black at 0.055 ×
    // 0.82, about 0.045 opacity.
    const struct {
        const char16_t *name;
        bool check;
        QColor text;
        QColor pill;
        int weight;
    } forms[] = {
        {u"done", true, QColor(0x1F, 0x7A, 0x37), QColor::fromRgbF(52 / 255.f, 199 / 255.f, 89 / 255.f, 0.13f),
         QFont::Medium},
        {u"waiting", false, QColor(72, 72, 77), QColor::fromRgbF(0, 0, 0, 0.055f * 0.82f), QFont::Normal},
    };
    for (const auto &form : forms) {
        QQuickItem *status = item(root, QString::fromUtf16(form.name));
        ASSERT_TRUE(status);
        SCOPED_TRACE(QString::fromUtf16(form.name).toStdString());
        EXPECT_EQ(item(status, u"checkmark"_s)->isVisible(), form.check);
        QQuickItem *label = item(status, u"label"_s);
        EXPECT_EQ(label->property("color").value<QColor>(), form.text);
        EXPECT_EQ(label->property("font").value<QFont>().weight(), form.weight);
        QQuickItem *pill = item(status, u"pill"_s);
        EXPECT_EQ(pill->height(), 30);
        EXPECT_EQ(pill->y(), 16);
        const QColor fill = pill->property("color").value<QColor>();
        // Opacity is compared with a tolerance because colours are stored in rounded steps. The
        // mask on the next line drops the alpha byte, so red, green and blue must match exactly.
        EXPECT_NEAR(fill.alphaF(), form.pill.alphaF(), 0.005);
        EXPECT_EQ(fill.rgb() & 0xFFFFFF, form.pill.rgb() & 0xFFFFFF);
    }
    // A long status stays one line and is cut; a long title and text wrap and are never cut.
    QQuickItem *cut = item(item(root, u"long"_s), u"label"_s);
    EXPECT_LE(item(root, u"long"_s)->width(), 240);
    EXPECT_EQ(cut->property("lineCount").toInt(), 1);
    EXPECT_TRUE(cut->property("truncated").toBool());
    for (const QString &name : {u"title"_s, u"text"_s}) {
        QQuickItem *wrapped = item(root, name);
        EXPECT_LE(wrapped->width(), 240) << name.toStdString();
        EXPECT_GT(wrapped->property("lineCount").toInt(), 1) << name.toStdString();
        EXPECT_FALSE(wrapped->property("truncated").toBool()) << name.toStdString();
        // The item must be as tall as its wrapped lines, or the text would run over whatever
        // stands below it in a column.
        EXPECT_GE(wrapped->height(), wrapped->property("contentHeight").toReal()) << name.toStdString();
    }
    EXPECT_EQ(item(root, u"text"_s)->property("topPadding").toReal(), 8);
}

TEST_F(WelcomeBlocksTest, CardRowsDrawAHairlineAboveAllButTheFirst)
{
    QQuickItem *card = load(u"WelcomeSettingsCard { title: \"Pane\"; symbol: \"accessibility\"\n"
                            "  WelcomeCardRow { objectName: \"a\"; first: true; Text { text: \"one\" } }\n"
                            "  WelcomeCardRow { objectName: \"b\"; highlighted: true; Text { text: \"two\" } } }"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), 400);
    // A 40 high header and two rows of 46 make 132, so the hairlines must add no height of their
    // own.
    EXPECT_EQ(card->height(), 40 + 46 + 46);
    EXPECT_TRUE(item(card, u"headerHairline"_s)->isVisible());
    QQuickItem *first = item(card, u"a"_s);
    QQuickItem *second = item(card, u"b"_s);
    // An item's y is relative to its parent, so this asks for the first row at 0 there.
    EXPECT_EQ(first->y() + 40, 40);
    EXPECT_EQ(first->width(), 400);
    EXPECT_FALSE(item(first, u"hairline"_s)->isVisible());
    EXPECT_FALSE(item(first, u"wash"_s)->isVisible());
    QQuickItem *hairline = item(second, u"hairline"_s);
    EXPECT_TRUE(hairline->isVisible());
    EXPECT_EQ(hairline->y(), 0);
    EXPECT_EQ(hairline->height(), 0.5);
    EXPECT_TRUE(item(second, u"wash"_s)->isVisible());
    // The last row's wash keeps to the card's rounded corners.
    EXPECT_EQ(second->property("bottomRadius").toReal(), 14);
    // Just the last row rounds its bottom; the first has another row beneath it and stays square.
    EXPECT_EQ(first->property("bottomRadius").toReal(), 0);
}

TEST_F(WelcomeBlocksTest, TheSwitchRingAndThePressedKeyTakeNoRoom)
{
    QQuickItem *row = load(u"Row { spacing: 10\n"
                           "  MockSwitch { objectName: \"switch\" }\n"
                           "  Item { objectName: \"after\"; width: 5; height: 5 }\n"
                           "  WelcomeKey { objectName: \"key\"; text: \"Ctrl\" } }"_s);
    ASSERT_TRUE(row);
    QQuickItem *mock = item(row, u"switch"_s);
    QQuickItem *after = item(row, u"after"_s);
    QQuickItem *key = item(row, u"key"_s);
    // Taken before the key goes down, to show afterwards that pressing it moves neither the key
    // nor its neighbours.
    const QRectF keyBefore(key->position(), key->size());
    EXPECT_FALSE(item(mock, u"ring"_s)->isVisible());
    EXPECT_EQ(item(mock, u"knob"_s)->x(), 2);

    mock->setProperty("pulse", true);
    mock->setProperty("on", true);
    key->setProperty("down", true);
    testenv::ViewSnippets::polish(row);
    EXPECT_EQ(mock->size(), QSizeF(38, 22));
    // The switch's 38 plus the row's spacing of 10. A ring counted in the switch's size would push
    // this item further right.
    EXPECT_EQ(after->x(), 48);
    // The ring's 4-wide band lies 2 to 6 outside the track.
    QQuickItem *ring = item(mock, u"ring"_s);
    EXPECT_TRUE(ring->isVisible());
    // The ring starts 6 outside the 38 by 22 track on each side: 38 + 12 is 50 and 22 + 12 is 34.
    EXPECT_EQ(QRectF(ring->position(), ring->size()), QRectF(-6, -6, 50, 34));
    EXPECT_EQ(ring->property("border").value<QObject *>()->property("width").toReal(), 4);
    // Polled for up to two seconds, so the check holds whether the knob jumps or glides from 2 to
    // 18.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(mock, u"knob"_s)->x() == 18; }, 2000));
    // The held key is drawn 2 lower and lit, while its place stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(key, u"face"_s)->y() == 2; }, 2000));
    EXPECT_EQ(QRectF(key->position(), key->size()), keyBefore);
    EXPECT_EQ(key->size(), QSizeF(64, 60));
    EXPECT_EQ(item(key, u"label"_s)->property("color").value<QColor>(), QColor(0x0A, 0x5F, 0xD0));
    EXPECT_EQ(item(key, u"hardEdge"_s)->y(), 1);
}

// The row counts clicks by button name, so one map shows which buttons answered and how often.
TEST_F(WelcomeBlocksTest, OnlyThePrimaryButtonAnswersReturnAndAPressDims)
{
    QQuickItem *row = load(u"Row { property var clicks: ({})\n"
                           "  function count(name) { const c = clicks; c[name] = (c[name] || 0) + 1; clicks = c }\n"
                           "  WelcomeButton { objectName: \"primary\"; title: \"Go\"; onClicked: parent.count(\"primary\") }\n"
                           "  WelcomeButton { objectName: \"plain\"; title: \"No\"; style: \"plain\"; onClicked: parent.count(\"plain\") }\n"
                           "  WelcomeButton { objectName: \"ghost\"; title: \"Back\"; style: \"ghost\"; onClicked: parent.count(\"ghost\") } }"_s);
    ASSERT_TRUE(row);
    // Key shortcuts reach the active window, so the keys are sent once activation is confirmed.
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter);
    const auto clicks = [&] { return row->property("clicks").toMap(); };
    // Return and the keypad's Enter are separate keys and count one click each. Comparing the
    // whole map also proves that the plain and ghost buttons got none.
    EXPECT_EQ(clicks(), (QVariantMap{{u"primary"_s, 2}}));

    QQuickItem *ghost = item(row, u"ghost"_s);
    EXPECT_EQ(ghost->height(), 32);
    EXPECT_EQ(item(ghost, u"capsule"_s)->property("color").value<QColor>().alpha(), 0);
    // The undrawn pill takes a press anywhere in it, and a press dims it to 0.72.
    const QPoint inside = ghost->mapToScene({6, 16}).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, inside);
    EXPECT_NEAR(ghost->opacity(), 0.72, 0.001);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(ghost->opacity(), 1);
    EXPECT_EQ(clicks().value(u"ghost"_s).toInt(), 1);
    // Its corners, outside the capsule, do not.
    QTest::mouseClick(&window, Qt::LeftButton, {}, ghost->mapToScene({0.5, 0.5}).toPoint());
    EXPECT_EQ(clicks().value(u"ghost"_s).toInt(), 1);
}

} // namespace
