/*
 * Exercises the settings controls as a user would, by building them from QML text and sending them
 * mouse and key events in a real window. The fixture owns the appearance, engine, window and
 * snippet loader, and a test loads a snippet, finds its parts by object name and compares their
 * geometry, colours and state. Values that may still be animating are polled with waitFor, while
 * values read directly must already be right when the event call returns. Warnings logged during a
 * test are gathered in a file-level list, and TearDown fails the test if the list isn't empty.
 */
#include "kit/house/House.h"
#include "kit/house/HouseAppearance.h"
#include "kit/house/desktop/DesktopPictureSource.h"
#include "kit/house/qml/settings/window/DesktopPictureItem.h"
#include "kit/house/qml/settings/HouseSettingsQmlModule.h"
#include "platform/fake/FakeDesktopBackground.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QImageWriter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using kit::HouseScheme;

namespace {

// Kept at file level because a Qt message handler is a plain function and has no way to reach the
// fixture. SetUp empties it and TearDown reads it.
QStringList controlWarnings;

// While this is installed, messages are not passed on to the previous handler, so a warning's text
// appears in TearDown's failure message. Debug and info messages are dropped.
void collectControlWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        controlWarnings.append(message);
}

// The settings kit's controls in a real window over flat grey, rendered in software, with
// real pointer and key events.
class HouseSettingsControlsViewsTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before a window starts its scene graph. The fixture holds
    // a window as a member, so this runs once for the suite, ahead of the first fixture object.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // The module goes in before a snippet loads, since the import lines given to the snippet
        // loader name it. The light preference set next is what lets tests compare with colours
        // resolved for HouseScheme::light, whatever the desktop's own scheme is.
        kit::HouseSettingsQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(520, 420);
        window.setColor(QColor(0x80, 0x80, 0x80));
        // Drops what an earlier test left behind, so a warning is charged to the test that caused
        // it.
        controlWarnings.clear();
        m_previousHandler = qInstallMessageHandler(collectControlWarning);
    }

    void TearDown() override
    {
        // The items are removed while the collector is still in place, so a binding that fails
        // during their destruction counts as a warning too. The old handler is restored before the
        // check.
        snippets.clear();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(controlWarnings.isEmpty()) << controlWarnings.join(u'\n').toStdString();
    }

    // Looks below the given root, so a name such as "badge" that occurs in several rows is found
    // by searching from the right row. A missing name is recorded as a failure, which does not end
    // the test, and null is returned.
    static QQuickItem *named(QQuickItem *root, const char *name)
    {
        QQuickItem *found = testenv::ViewSnippets::item(root, QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no item named " << name;
        return found;
    }

    // Scene coordinates serve as window coordinates here, which is what QTest's mouse calls take.
    // A half pixel is rounded by toPoint.
    static QPoint centre(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    void click(QPoint at) { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at); }
    // The events are processed before returning, so hover handlers have had their turn when the
    // next line reads a property or moves again.
    void moveTo(QPoint at)
    {
        QTest::mouseMove(&window, at);
        QCoreApplication::processEvents();
    }

    // Runs the event loop until the condition holds and returns at once when it does. The 3000 ms
    // are therefore spent in full only by a failing check.
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 3000); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // snippet loader goes before the window and engine it was built with, and the appearance goes
    // last.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window,
                                   u"import QtQuick\nimport Pellmar.House\nimport Pellmar.HouseSettings\n"_s};

private:
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(HouseSettingsControlsViewsTest, PillIsItsLabelOrItsMinimumWideAndNeverCutsALongTitle)
{
    // 36 characters four times over, 144 in all, which is far wider than the minimum of 52 it is
    // paired with.
    const QString longTitle = u"Forget every copy older than a week "_s.repeated(4);
    // minWidth is QML source pasted into the snippet, not a number, so that undefined, NaN and a
    // named constant can be passed as well. A NaN minimum has to behave like none, hence the -1
    // beside it.
    const struct {
        QString title;
        QString minWidth;
        double minimum; // -1 for none
    } cases[] = {
        {u"Quit"_s, u"undefined"_s, -1}, {u"Quit"_s, u"52"_s, 52},       {u"Quit"_s, u"24"_s, 24},
        {u"Quit"_s, u"20"_s, 20},        {u"OK"_s, u"NaN"_s, -1},         {longTitle, u"52"_s, 52},
        {u"Quit"_s, u"HouseSettingsControls.pillStandardMinWidth"_s, 52},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.title.left(10) + u" / "_s + c.minWidth).toStdString());
        QQuickItem *pill = snippets.load(
            u"PillButton { x: 10; y: 10; text: \"%1\"; minWidth: %2; prominent: true }"_s.arg(c.title, c.minWidth));
        ASSERT_TRUE(pill);
        QQuickItem *label = named(pill, "label");
        const double title = label->implicitWidth();
        // The pill is 24 wider than its label. A minimum of 52 asks for a label of at least 52 -
        // 24 = 28, while a minimum of 20 gives -4 and -1 gives -25, so in those cases the title
        // alone decides.
        EXPECT_DOUBLE_EQ(pill->width(), std::max({title, c.minimum - 24, 0.0}) + 24);
        EXPECT_EQ(pill->height(), 30);
        // The pill's width could be right with the title still elided inside it, so the label is
        // asked directly as well.
        EXPECT_FALSE(label->property("truncated").toBool());
        EXPECT_GE(label->width(), title);
        snippets.clear();
    }
}

TEST_F(HouseSettingsControlsViewsTest, PillBrightensUnderThePointerOnlyWhileEnabled)
{
    QQuickItem *pills = snippets.load(uR"(Row {
        x: 10; y: 10; spacing: 20
        PillButton { objectName: "enabled"; text: "Save"; prominent: true }
        PillButton { objectName: "disabled"; text: "Save"; prominent: true; enabled: false }
    })"_s);
    ASSERT_TRUE(pills);
    QQuickItem *enabled = named(pills, "enabled");
    QQuickItem *disabled = named(pills, "disabled");
    EXPECT_EQ(disabled->opacity(), 0.45);
    // The disabled pill is visited first, while nothing has been hovered yet, so its zero
    // brightness cannot be left over from an earlier hover.
    moveTo(centre(disabled));
    EXPECT_FALSE(disabled->property("hovering").toBool());
    EXPECT_EQ(disabled->property("brightness").toDouble(), 0);
    moveTo(centre(enabled));
    EXPECT_TRUE(waitFor([enabled] { return enabled->property("hovering").toBool(); }));
    EXPECT_EQ(enabled->property("brightness").toDouble(), 0.04);
    // The pointer is still over the pill, so hover and press hold together here. The brightness is
    // read without waiting, so the press has to replace 0.04 by -0.08 at once.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre(enabled));
    EXPECT_EQ(enabled->property("brightness").toDouble(), -0.08) << "pressed wins over hover";
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre(enabled));
}

TEST_F(HouseSettingsControlsViewsTest, RowsLightTheirBadgeInTheTintOrTheAccent)
{
    QQuickItem *root = snippets.load(uR"(Column {
        width: 400; spacing: 8
        SettingRow { objectName: "plain"; title: "History"; subtitle: "Kept for a week" }
        SettingRow { objectName: "lit"; title: "History"; symbol: "checkmark"; symbolOn: true }
        SettingRow { objectName: "tinted"; title: "History"; symbol: "checkmark"; symbolOn: true
                     HouseSettings.settingTint: "#34c759" }
        SwitchRow { objectName: "switchRow"; title: "Sound"; symbol: "checkmark" }
    })"_s);
    ASSERT_TRUE(root);
    const QColor accent = kit::House::accent().resolve(HouseScheme::light);
    EXPECT_FALSE(named(named(root, "plain"), "badge")->isVisible());
    // Without a symbol the texts start 16 from the row's edge. With one, the badge leads and
    // starts at 12, as the next line checks. Both are mapped into their own row, so the column's
    // layout plays no part.
    EXPECT_EQ(named(named(root, "plain"), "texts")->mapToItem(named(root, "plain"), QPointF(0, 0)).x(), 16);
    EXPECT_EQ(named(named(root, "lit"), "badge")->mapToItem(named(root, "lit"), QPointF(0, 0)).x(), 12);
    EXPECT_TRUE(waitFor([&] { return named(named(root, "lit"), "badge")->property("color").value<QColor>() == accent; }));
    EXPECT_TRUE(waitFor([&] {
        return named(named(root, "tinted"), "badge")->property("color").value<QColor>() == QColor(0x34, 0xc7, 0x59);
    }));

    QQuickItem *row = named(root, "switchRow");
    QQuickItem *toggle = named(row, "switch");
    EXPECT_EQ(toggle->width(), 40);
    EXPECT_EQ(toggle->height(), 24);
    click(centre(toggle));
    // The snippet sets neither isOn nor symbolOn on this row, so one click on the switch has to
    // turn on both.
    EXPECT_TRUE(row->property("isOn").toBool());
    EXPECT_TRUE(row->property("symbolOn").toBool());
    // Turned back from outside after the click, the switch follows too.
    row->setProperty("isOn", false);
    // In QML a plain assignment to a bound property removes the binding. If the click did that to
    // the switch, it would stay on here while its row is off.
    EXPECT_FALSE(toggle->property("isOn").toBool());
    click(centre(named(row, "title")));
    EXPECT_FALSE(row->property("isOn").toBool()) << "the row itself takes no click";
}

TEST_F(HouseSettingsControlsViewsTest, RowTellsThePointerComingAndGoing)
{
    QQuickItem *row = snippets.load(uR"(SettingRow {
        property var heard: []
        y: 100; width: 400; title: "History"
        onHoverChange: inside => heard = heard.concat([inside])
    })"_s);
    ASSERT_TRUE(row);
    // The pointer starts at y 10, above the row's top at 100, so the next move is a real entry.
    // One visit must give exactly one true and one false.
    moveTo({200, 10});
    moveTo(centre(row));
    moveTo({200, 10});
    EXPECT_EQ(row->property("heard").toList(), (QVariantList{true, false}));
}

TEST_F(HouseSettingsControlsViewsTest, TileSaysOnOrOffWithItsDetailAndTurnsOnAClick)
{
    // detail is QML source as well. An undefined detail leaves the bare word, whereas an empty
    // string counts as a detail and still brings the separator, giving "Off · ".
    const struct {
        bool isOn;
        QString detail;
        QString status;
    } cases[] = {
        {true, u"undefined"_s, u"On"_s},
        {false, u"undefined"_s, u"Off"_s},
        {false, u"\"\""_s, u"Off · "_s},
        {true, u"\"Wi-Fi\""_s, u"On · Wi-Fi"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        QQuickItem *tile = snippets.load(u"HouseTile { width: 300; title: \"Network\"; symbol: \"checkmark\"; "
                                         u"isOn: %1; detail: %2 }"_s.arg(c.isOn ? u"true"_s : u"false"_s, c.detail));
        ASSERT_TRUE(tile);
        EXPECT_EQ(named(tile, "status")->property("text").toString(), c.status);
        EXPECT_EQ(tile->height(), 64);
        snippets.clear();
    }
    QQuickItem *tile = snippets.load(u"HouseTile { width: 300; title: \"Network\"; symbol: \"checkmark\" }"_s);
    ASSERT_TRUE(tile);
    // The tile has no position of its own, so these are its own coordinates too: 20 short of its
    // trailing edge and half-way down its 64. The click lands well away from the leading parts.
    click({280, 32});
    EXPECT_TRUE(tile->property("isOn").toBool());
    EXPECT_TRUE(waitFor([&] {
        return named(tile, "badge")->property("color").value<QColor>() == kit::House::accent().resolve(HouseScheme::light);
    }));
}

TEST_F(HouseSettingsControlsViewsTest, PopupPillChecksTheSelectionAndChoosesFromItsMenu)
{
    QQuickItem *pill = snippets.load(uR"(PopupPill {
        x: 10; y: 10
        selection: "week"
        options: [{ value: "day", title: "A day" }, { value: "week", title: "A week" },
                  { value: "week", title: "Seven days" }]
    })"_s);
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->height(), 30);
    EXPECT_EQ(named(pill, "title")->property("text").toString(), u"A week"_s);
    click(centre(pill));
    // The menu is fetched after the click and read as a plain QObject. Its items are then reached
    // by name through itemAt, so the test needs no C++ type for the menu.
    auto *menu = pill->property("menu").value<QObject *>();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(waitFor([menu] { return menu->property("opened").toBool(); }));
    QQuickItem *items[3] = {};
    for (int i = 0; i < 3; ++i) {
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, items[i]), Q_ARG(int, i));
        ASSERT_TRUE(items[i]);
    }
    // Duplicate values are both checked; the pill shows the first one's title.
    EXPECT_FALSE(items[0]->property("isSelected").toBool());
    EXPECT_TRUE(items[1]->property("isSelected").toBool());
    EXPECT_TRUE(items[2]->property("isSelected").toBool());
    // The menu's items lie in the same window as the pill, so their scene position can be clicked
    // like that of other items. The choice and the new title must be there when the click returns.
    click(centre(items[0]));
    EXPECT_EQ(pill->property("selection").toString(), u"day"_s);
    EXPECT_EQ(named(pill, "title")->property("text").toString(), u"A day"_s);

    // No option has the selection: the chevron alone, nothing checked.
    const double withTitle = pill->width();
    pill->setProperty("selection", u"year"_s);
    EXPECT_EQ(named(pill, "title")->property("text").toString(), QString());
    // The pill's ends take 14 and 12, so a chevron 10 wide would make a pill of 36. The width is
    // waited for, as it need not change at once.
    const double chevronOnly = 14 + 12 + named(pill, "chevron")->width();
    EXPECT_TRUE(waitFor([pill, chevronOnly] { return pill->width() == chevronOnly; })) << pill->width();
    EXPECT_LT(pill->width(), withTitle);
    for (QQuickItem *item : items)
        EXPECT_FALSE(item->property("isSelected").toBool());
    // With no options there is no first entry to fall back on, so the index must be -1 and not 0.
    pill->setProperty("options", QVariantList());
    EXPECT_EQ(pill->property("selectedIndex").toInt(), -1);
}

TEST_F(HouseSettingsControlsViewsTest, SegmentedSlidesItsPillAndHandsHoverToTheNeighbour)
{
    QQuickItem *control = snippets.load(uR"(HouseSegmented {
        property var heard: []
        x: 10; y: 100; width: 316
        selection: "b"
        options: [{ value: "a", title: "Light" }, { value: "b", title: "Dark", symbol: "checkmark" },
                  { value: "c", title: "Auto" }]
        onHoverChange: value => heard = heard.concat([value === undefined ? "none" : value])
    })"_s);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->height(), 42);
    QQuickItem *pill = named(control, "pill");
    // Three pills of 100 and two gaps of 4 make 308 of the 316, which leaves 8 for the ends. The
    // pill moves by 100 + 4, hence the x of 0, 104 and 208 for the three segments.
    EXPECT_EQ(pill->width(), 100);
    EXPECT_TRUE(waitFor([pill] { return pill->x() == 104; }));
    EXPECT_EQ(control->property("heard").toList(), QVariantList()) << "nothing is told on first show";

    click(centre(named(control, "segment2")));
    EXPECT_EQ(control->property("selection").toString(), u"c"_s);
    EXPECT_TRUE(waitFor([pill] { return pill->x() == 208; }));

    // A selection no option has: the pill under the first, no segment drawn selected.
    control->setProperty("selection", u"z"_s);
    EXPECT_TRUE(waitFor([pill] { return pill->x() == 0; }));
    for (const char *name : {"segment0", "segment1", "segment2"})
        EXPECT_EQ(named(named(control, name), "title")->property("font").value<QFont>().weight(), QFont::Medium) << name;

    // The earlier click left the pointer on the control. It is taken out first and the list
    // emptied after, so that leaving isn't counted among what is heard next.
    moveTo({10, 10});
    control->setProperty("heard", QVariantList());
    moveTo(centre(named(control, "segment0")));
    moveTo(centre(named(control, "segment1")));
    EXPECT_EQ(control->property("hoveredIndex").toInt(), 1);
    moveTo({10, 10});
    // Whether the window tells the leave or the enter first, the neighbour ends hovered and
    // leaving the control ends on none.
    const QStringList heard = control->property("heard").toStringList();
    // With the enter told first the list is a, b, none. With the leave told first it is a, none,
    // b, none. Both have at least three entries and b next to last, so the checks hold for either.
    ASSERT_GE(heard.size(), 3) << heard.join(u' ').toStdString();
    EXPECT_EQ(heard.first(), u"a"_s);
    EXPECT_EQ(heard.at(heard.size() - 2), u"b"_s);
    EXPECT_EQ(heard.last(), u"none"_s);
    // Either order of the events between two neighbours ends on the one entered.
    QMetaObject::invokeMethod(control, "pointerEntered", Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(control, "pointerEntered", Q_ARG(QVariant, 1));
    // The late leave of segment 0 must be ignored, as segment 1 has been entered since. Clearing
    // the hover on it would give -1 or the like instead of 1.
    QMetaObject::invokeMethod(control, "pointerLeft", Q_ARG(QVariant, 0));
    EXPECT_EQ(control->property("hoveredIndex").toInt(), 1);
}

TEST_F(HouseSettingsControlsViewsTest, ColourTilesAndColumnRows)
{
    QQuickItem *root = snippets.load(uR"(Column {
        width: 400
        Row {
            ColourTile { objectName: "small"; symbol: "checkmark"; color: "#ff9500" }
            ColourTile { objectName: "large"; symbol: "checkmark"; color: "#ff9500"; size: 44 }
            ColourTile { objectName: "off"; symbol: "checkmark"; color: "#ff9500"; isOn: false }
        }
        ColourColumnRow {
            objectName: "row"
            property int chosen: 0
            title: "Panel"; symbol: "checkmark"; color: "#ff9500"; selected: true
            onChoose: chosen += 1
            Rectangle { objectName: "switchBox"; width: 40; height: 24 }
        }
    })"_s);
    ASSERT_TRUE(root);
    // Radius and glyph grow with the side: 0.3 × 30 = 9 and 0.48 × 30 = 14.4, then 0.3 × 44 = 13.2
    // and 0.48 × 44 = 21.12. Such products are not exact in binary, so they are compared within
    // 1e-9.
    const struct {
        const char *name;
        double side;
        double radius;
        double glyph;
    } tiles[] = {{"small", 30, 9, 14.4}, {"large", 44, 13.2, 21.12}};
    for (const auto &t : tiles) {
        QQuickItem *tile = named(root, t.name);
        EXPECT_EQ(tile->width(), t.side) << t.name;
        EXPECT_NEAR(named(tile, "fill")->property("radius").toDouble(), t.radius, 1e-9) << t.name;
        EXPECT_NEAR(named(tile, "glyph")->property("size").toDouble(), t.glyph, 1e-9) << t.name;
    }
    // A tile that is off drops its orange for a grey that depends on the scheme. The loop ends in
    // dark, so the row below is checked in the dark scheme.
    for (const HouseScheme scheme : {HouseScheme::light, HouseScheme::dark}) {
        appearance.setPreference(scheme == HouseScheme::dark ? kit::HouseAppearancePreference::dark
                                                             : kit::HouseAppearancePreference::light);
        const float level = scheme == HouseScheme::dark ? 0.32f : 0.78f;
        EXPECT_EQ(named(named(root, "off"), "fill")->property("color").value<QColor>(),
                  QColor::fromRgbF(level, level, level));
    }

    QQuickItem *row = named(root, "row");
    EXPECT_EQ(row->height(), 50);
    EXPECT_EQ(named(row, "plate")->height(), 46);
    EXPECT_NEAR(named(row, "plate")->property("color").value<QColor>().alphaF(), 0.16, 0.005);
    const QPointF rowTop = row->mapToScene(QPointF(0, 0));
    // 3 in from the left and 4 in from the right fall in the margins, outside the button. The
    // third click goes to the view placed in the row, which must not choose the row either.
    click((rowTop + QPointF(3, 25)).toPoint());
    click((rowTop + QPointF(row->width() - 4, 25)).toPoint());
    click(centre(named(row, "switchBox")));
    EXPECT_EQ(row->property("chosen").toInt(), 0) << "margins and the trailing view are not the button";
    click(centre(named(row, "title")));
    // 70 in from the right edge is to the left of the switch box, which is 40 wide, and past the
    // short title. This empty stretch must still count as the button.
    click((rowTop + QPointF(row->width() - 70, 25)).toPoint());
    EXPECT_EQ(row->property("chosen").toInt(), 2) << "the texts and the empty space after them are";
}

TEST_F(HouseSettingsControlsViewsTest, PageHeadPadsItsTileAndWrapsItsDetail)
{
    QQuickItem *head = snippets.load(u"PageHead { width: 400; symbol: \"checkmark\"; color: \"#5856d6\"; "
                                     u"title: \"Panel\"; detail: \"%1\" }"_s.arg(u"Where the panel opens. "_s.repeated(20)));
    ASSERT_TRUE(head);
    QQuickItem *tile = named(head, "tile");
    EXPECT_EQ(tile->width(), 44);
    EXPECT_EQ(tile->mapToItem(head, QPointF(0, 0)).x(), 14);
    EXPECT_TRUE(tile->property("isOn").toBool());
    QQuickItem *detail = named(head, "detail");
    // More than three lines' worth at 12 each shows that the 460 characters wrapped. The head then
    // has to grow with its texts, 28 taller than they are.
    EXPECT_GT(detail->height(), 3 * 12);
    EXPECT_EQ(head->height(), named(head, "texts")->height() + 28);
    EXPECT_EQ(named(head, "title")->property("font").value<QFont>().pixelSize(), 15);
    EXPECT_EQ(named(head, "surface")->property("radius").toDouble(), 21);
}

TEST_F(HouseSettingsControlsViewsTest, SearchPillClearsWithoutLosingTheFocus)
{
    QQuickItem *search = snippets.load(u"SearchPill { x: 20; y: 20; width: 300 }"_s);
    ASSERT_TRUE(search);
    QQuickItem *clear = named(search, "clear");
    QQuickItem *ring = named(search, "ring");
    EXPECT_EQ(named(search, "placeholder")->property("text").toString(), u"Search"_s);
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->opacity(), 0);
    // The ring lies wholly outside the pill.
    EXPECT_EQ(ring->x(), -3.5);
    // Qt Quick draws a rectangle's border inside its bounds. Starting 3.5 outside with a border of
    // 3.5 therefore puts the ring's inner edge exactly on the pill's edge.
    EXPECT_EQ(ring->property("border").value<QObject *>()->property("width").toDouble(), 3.5);

    click(centre(named(search, "field")));
    ASSERT_TRUE(search->property("focused").toBool());
    // The keys are sent to the window, which hands them to the item with the focus. They reach the
    // field only because the click above gave it the focus.
    for (const char key : {'c', 'l', 'i', 'p'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(search->property("text").toString(), u"clip"_s);
    EXPECT_TRUE(waitFor([clear] { return clear->isVisible() && clear->opacity() == 1; }));
    EXPECT_TRUE(waitFor([ring] { return ring->opacity() == 0.5; }));

    click(centre(clear));
    EXPECT_EQ(search->property("text").toString(), QString());
    EXPECT_TRUE(search->property("focused").toBool());
    EXPECT_TRUE(waitFor([clear] { return !clear->isVisible(); }));
    // Read without waiting: had the clear button taken the focus even briefly, the ring would have
    // begun to fade from 0.5.
    EXPECT_EQ(ring->opacity(), 0.5);

    // Text set from outside has to reach the field whole, with no limit on its length and without
    // making the pill taller than 32.
    search->setProperty("text", QString(500, u'x'));
    EXPECT_EQ(search->height(), 32);
    EXPECT_EQ(named(search, "field")->property("text").toString().size(), 500);
}

TEST_F(HouseSettingsControlsViewsTest, DesktopPictureShowsThePictureTheDawnOrDeepBlue)
{
    const QString home = testenv::freshFolder(u"backdrop-home"_s);
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QImageWriter(home + u"/red.png"_s).write(red));
    auto background = std::make_unique<platform::FakeDesktopBackground>();
    // The source takes over the fake background below, so this reference is the way left to answer
    // its request. It is good for as long as the source lives.
    platform::FakeDesktopBackground &desktop = *background;
    // Each outcome has its own colour: green for the dawn, red for the desktop's picture. A pixel
    // then tells which one was drawn over the grey window.
    QImage green(256, 166, QImage::Format_RGB32);
    green.fill(Qt::green);
    kit::DesktopPictureSource source(std::move(background), home, [green] { return green; });
    kit::DesktopPictureItem::install(engine, &source);

    QQuickItem *dawn = snippets.load(u"DesktopPicture { width: 200; height: 100; prefersDawn: true }"_s);
    ASSERT_TRUE(dawn);
    EXPECT_EQ(dawn->property("shows").toString(), u"dawn"_s);
    EXPECT_EQ(source.loadCount(), 0) << "a backdrop that prefers the dawn opens no file";
    EXPECT_FALSE(desktop.asked());

    QQuickItem *picture = snippets.load(u"DesktopPicture { y: 150; width: 200; height: 100 }"_s);
    ASSERT_TRUE(picture);
    // Creating an item that wants the desktop's picture starts the load straight away, before the
    // fake background has answered.
    EXPECT_EQ(source.loadCount(), 1);
    EXPECT_EQ(picture->property("shows").toString(), u"dawn"_s) << "until the picture is read";
    desktop.answer(QUrl::fromLocalFile(home + u"/red.png"_s));
    EXPECT_TRUE(waitFor([picture] { return picture->property("shows").toString() == u"picture"_s; }));
    EXPECT_EQ(dawn->property("shows").toString(), u"dawn"_s);
    // The dawn fills y 0 to 100 and the picture y 150 to 250, so the two pixels read are the
    // middles of the two items.
    const QImage image = window.grabWindow();
    testenv::expectPixel(image, {100, 50}, Qt::green);
    testenv::expectPixel(image, {100, 200}, Qt::red);
    EXPECT_EQ(source.loadCount(), 1);

    // A source without pictures, the dawn's too: deep blue.
    kit::DesktopPictureSource empty(nullptr, home, {});
    // Installed before the next snippet loads, so that the new item takes the empty source and not
    // the first one.
    kit::DesktopPictureItem::install(engine, &empty);
    QQuickItem *plain = snippets.load(u"DesktopPicture { y: 300; width: 200; height: 100 }"_s);
    ASSERT_TRUE(plain);
    // The source counts as loaded even when it found nothing, so the colour checked next is the
    // final outcome and not a stage on the way.
    EXPECT_TRUE(waitFor([&empty] { return empty.state() == kit::DesktopPictureSource::State::loaded; }));
    EXPECT_EQ(plain->property("shows").toString(), u"colour"_s);
    testenv::expectPixel(window.grabWindow(), {100, 350}, QColor::fromRgbF(0.16f, 0.23f, 0.55f));
    // Both sources are locals of this test and are gone before TearDown runs, so the items that
    // use them are removed here.
    snippets.clear();
}
