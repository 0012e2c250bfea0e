/*
 * Checks the layout, inherited values, scrolling, click routing and drawn pixels of the settings
 * views, which are built from QML text in a software-rendered window. Positions are compared in
 * window coordinates through placed(), and colours are read from grabbed images and compared with
 * the kit's own colours laid over the window's grey. Changes of scheme go through the shared
 * appearance object that the module was installed with. A message handler collects warnings for
 * the length of a test, and TearDown fails the test on any it finds.
 */
#include "kit/house/House.h"
#include "kit/house/HouseAppearance.h"
#include "kit/house/HouseSettingsMetrics.h"
#include "kit/house/qml/settings/HouseSettingsQmlModule.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ranges>
#include <vector>

using namespace Qt::StringLiterals;
using kit::HouseScheme;

namespace {

// The warnings Qt Quick reports while a test runs: a layout loop or a failed binding is a fault.
QStringList settingsViewWarnings;

// A message handler is a plain function without access to the fixture, hence the list at file
// level. Nothing is passed on to the previous handler while this one is installed.
void collectSettingsViewWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        settingsViewWarnings.append(message);
}

// The settings kit's views in a real window over flat grey, rendered in software.
class HouseSettingsViewsTest : public ::testing::Test {
protected:
    // Has to happen before a window starts its scene graph, so it belongs to the suite and not to
    // SetUp, by which time the fixture's window exists.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        kit::HouseSettingsQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(480, 420);
        // The window's colour is also the base that the pixel checks composite on, so both must
        // come from the same member.
        window.setColor(background);
        settingsViewWarnings.clear();
        m_previousHandler = qInstallMessageHandler(collectSettingsViewWarning);
    }

    void TearDown() override
    {
        // Items are destroyed before the handler is put back, so that warnings raised by their
        // destruction are caught as well.
        snippets.clear();
        qInstallMessageHandler(m_previousHandler);
        EXPECT_TRUE(settingsViewWarnings.isEmpty()) << settingsViewWarnings.join(u'\n').toStdString();
    }

    void setScheme(HouseScheme scheme)
    {
        appearance.setPreference(scheme == HouseScheme::dark ? kit::HouseAppearancePreference::dark
                                                             : kit::HouseAppearancePreference::light);
    }

    // Pending events are handled first, so a property change made just before is in the picture.
    // Grabbing also lays out and renders the window, which one test uses for the layout alone.
    QImage grab()
    {
        QCoreApplication::processEvents();
        return window.grabWindow();
    }

    // A missing name is recorded without ending the test, and the caller gets null. It takes a
    // QObject because the table of geometry checks passes its roots as such.
    static QQuickItem *named(QObject *root, const char *name)
    {
        QQuickItem *found = testenv::ViewSnippets::child(root, QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no item named " << name;
        return found;
    }

    // The item's rectangle in the window.
    static QRectF placed(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    void click(QPointF at) { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint()); }

    // Equal channels of 128 leave room to see both lighter and darker drawing, and make one
    // channel enough when white is drawn over it.
    const QColor background = QColor(0x80, 0x80, 0x80);
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.House\nimport Pellmar.HouseSettings\n"_s};

private:
    QtMessageHandler m_previousHandler = nullptr;
};

// Long enough to overflow whatever width the tests give, to show that the fixed heights do not
// depend on the text.
const QString tenThousand = QString(10000, u'W');

} // namespace

TEST_F(HouseSettingsViewsTest, GeometryOfHeadersLabelsNotesWellsAndModules)
{
    // The checks capture nothing, so of the fixture they can use just the static helpers named()
    // and placed(). A new check that needs the window or the appearance would have to capture
    // this.
    const struct {
        const char *name;
        QString qml;
        std::function<void(QObject *)> check;
    } cases[] = {
        {"column header is 52 high with a short text",
         u"ColumnHeader { width: 300; title: \"General\"; subtitle: \"\" }"_s,
         [](QObject *root) {
             auto *header = qobject_cast<QQuickItem *>(root);
             EXPECT_EQ(header->height(), 52);
             QQuickItem *texts = named(root, "texts");
             EXPECT_EQ(texts->x(), 10);
             // The texts are anchored to the bottom and end 2 above the header's lower edge of 52,
             // so a header with an empty subtitle lines up with a full one.
             EXPECT_EQ(texts->y() + texts->height(), 50);
         }},
        {"column header is 52 high with 10,000 characters",
         u"ColumnHeader { width: 300; title: \"%1\"; subtitle: \"%1\" }"_s.arg(tenThousand),
         [](QObject *root) {
             EXPECT_EQ(qobject_cast<QQuickItem *>(root)->height(), 52);
             EXPECT_EQ(named(root, "texts")->y() + named(root, "texts")->height(), 50);
         }},
        {"module label pads 14 and 7 in a column page",
         u"ColumnPage { width: 300; height: 300; ModuleLabel { objectName: \"label\"; title: \"Sound\"; note: \"On\" } }"_s,
         [](QObject *root) {
             QQuickItem *label = named(root, "label");
             EXPECT_EQ(label->property("topPadding").toDouble(), 14);
             EXPECT_EQ(label->property("bottomPadding").toDouble(), 7);
             EXPECT_EQ(named(label, "line")->y(), 14);
             EXPECT_EQ(label->height(), 14 + named(label, "line")->height() + 7);
             // The note sits at the trailing end of the line, on the caption's baseline.
             QQuickItem *note = named(label, "note");
             EXPECT_EQ(placed(note).right(), placed(label).right() - 10);
         }},
        {"module label pads 4 and -3 in a detail page",
         u"DetailPage { width: 300; height: 300; ModuleLabel { objectName: \"label\"; title: \"Sound\" } }"_s,
         [](QObject *root) {
             QQuickItem *label = named(root, "label");
             // A detail page takes 10 off what a column page gives: 14 becomes 4 and 7 becomes -3.
             // The cases below follow the same rule, with a topSpace of 0 giving -10 and a note's
             // 12 becoming 2.
             EXPECT_EQ(label->property("topPadding").toDouble(), 4);
             EXPECT_EQ(label->property("bottomPadding").toDouble(), -3);
             EXPECT_FALSE(named(label, "note")->isVisible());
         }},
        {"module label with top 0 in a detail page pads -10",
         u"DetailPage { width: 300; height: 300; ModuleLabel { objectName: \"label\"; title: \"Sound\"; topSpace: 0 } }"_s,
         [](QObject *root) { EXPECT_EQ(named(named(root, "label"), "line")->y(), -10); }},
        {"column note pads 12 in a column page",
         u"ColumnPage { width: 300; height: 300; ColumnNote { objectName: \"note\"; text: \"Kept for a week.\" } }"_s,
         [](QObject *root) { EXPECT_EQ(named(named(root, "note"), "text")->y(), 12); }},
        {"column note pads 2 in a detail page",
         u"DetailPage { width: 300; height: 300; ColumnNote { objectName: \"note\"; text: \"Kept for a week.\" } }"_s,
         [](QObject *root) { EXPECT_EQ(named(named(root, "note"), "text")->y(), 2); }},
        {"a long column note wraps below its symbol's line",
         u"ColumnNote { width: 200; text: \"%1\" }"_s.arg(u"word "_s.repeated(60)),
         [](QObject *root) {
             QQuickItem *text = named(root, "text");
             // Taller than three symbols shows that the 300 characters wrapped. The symbol must
             // stay by the first line, less than 16 below the text's top, and not be centred on
             // the whole block.
             EXPECT_GT(text->height(), 3 * named(root, "symbol")->height());
             EXPECT_LT(named(root, "symbol")->y(), text->y() + 16);
         }},
        {"square well of 32 has corners of 9.92",
         u"RowWell { Rectangle { width: 80; height: 80; color: \"red\" } }"_s,
         [](QObject *root) {
             auto *well = qobject_cast<QQuickItem *>(root);
             // The red child is 80 on a side and must not stretch the well, which keeps its
             // default of 32. The corner is 0.31 of the side: 0.31 × 32 = 9.92.
             EXPECT_EQ(well->width(), 32);
             EXPECT_EQ(well->height(), 32);
             EXPECT_DOUBLE_EQ(named(root, "fill")->property("radius").toDouble(), 9.92);
         }},
        {"round well is a circle",
         u"RowWell { round: true; size: 28 }"_s,
         [](QObject *root) {
             auto *well = qobject_cast<QQuickItem *>(root);
             EXPECT_EQ(well->width(), 28);
             // Half of the size of 28, which turns the rounded rectangle into a circle.
             EXPECT_DOUBLE_EQ(named(root, "fill")->property("radius").toDouble(), 14);
         }},
        {"well of no real size takes no room",
         u"RowWell { size: NaN }"_s,
         [](QObject *root) { EXPECT_EQ(qobject_cast<QQuickItem *>(root)->width(), 0); }},
        {"two rows in a module sit 5 from each edge with no gap",
         u"RowModule { width: 300; ColumnRow { objectName: \"first\"; title: \"A\" } ColumnRow { objectName: \"second\"; title: \"B\" } }"_s,
         [](QObject *root) {
             // Window coordinates are used for the three rectangles, so the items between the
             // module and its rows don't matter.
             const QRectF module = placed(qobject_cast<QQuickItem *>(root));
             const QRectF first = placed(named(root, "first"));
             const QRectF second = placed(named(root, "second"));
             EXPECT_EQ(first.topLeft() - module.topLeft(), QPointF(5, 5));
             // In a module 300 wide the rows are 290. The second starts exactly where the first
             // ends, so the 5 is found around the rows and not between them.
             EXPECT_EQ(first.width(), module.width() - 10);
             EXPECT_EQ(second.top(), first.bottom());
             EXPECT_EQ(module.bottom() - second.bottom(), 5);
             EXPECT_EQ(named(root, "surface")->property("cornerRadius").toDouble(), 21);
         }},
        {"detail header is 42 high, truncates its title and keeps the accessory whole",
         u"DetailHeader { width: 300; title: \"%1\"; subtitle: \"\"; trailing: Rectangle { objectName: \"accessory\"; width: 60; height: 24 } }"_s.arg(tenThousand),
         [](QObject *root) {
             auto *header = qobject_cast<QQuickItem *>(root);
             EXPECT_EQ(header->height(), 42);
             const QRectF accessory = placed(named(root, "accessory"));
             EXPECT_EQ(accessory.width(), 60);
             // In a header 300 wide the accessory ends at 298 and, being 60 wide, starts at 238.
             // The title may then reach 226 at most, as 12 are kept free between them.
             EXPECT_EQ(accessory.right(), placed(header).right() - 2);
             QQuickItem *title = named(root, "title");
             EXPECT_TRUE(title->property("truncated").toBool());
             EXPECT_LE(placed(title).right(), accessory.left() - 12);
         }},
        {"status module puts its dot on the tile's corner, 3 right and 3 down",
         u"SidebarStatusModule { width: 240; title: \"Sync\"; status: \"\"; tile: Rectangle { objectName: \"face\"; width: 28; height: 28 } }"_s,
         [](QObject *root) {
             QQuickItem *dot = named(root, "dot");
             EXPECT_EQ(dot->width(), 10);
             EXPECT_EQ(dot->property("border").value<QObject *>()->property("width").toDouble(), 2);
             // QRectF gives the true corner, without the one-pixel offset of QRect. With its
             // centre 3 beyond the corner, a dot of 10 reaches from 2 inside the tile to 8 outside
             // it on both axes.
             EXPECT_EQ(placed(dot).center(), placed(named(root, "face")).bottomRight() + QPointF(3, 3));
             EXPECT_EQ(dot->property("color").value<QColor>(), kit::House::inkSecondary().resolve(HouseScheme::light));
             EXPECT_EQ(named(root, "surface")->property("cornerRadius").toDouble(), 21);
             root->setProperty("isOn", true);
             // The colour is waited for and not read at once, since it may fade from the grey to
             // the green.
             EXPECT_TRUE(QTest::qWaitFor([dot] { return dot->property("color").value<QColor>() == QColor(0x34, 0xc7, 0x59); }, 2000));
         }},
        {"column row keeps 44 with 10,000 characters and a plate 2 from top and bottom",
         u"ColumnRow { width: 300; title: \"%1\"; subtitle: \"%1\" }"_s.arg(tenThousand),
         [](QObject *root) {
             auto *row = qobject_cast<QQuickItem *>(root);
             EXPECT_EQ(row->height(), 44);
             EXPECT_EQ(named(root, "plate")->y(), 2);
             // 2 above, 40 of plate and 2 below make up the row's 44. The long title and subtitle
             // have to be cut and not push the row taller.
             EXPECT_EQ(named(root, "plate")->height(), 40);
             EXPECT_TRUE(named(root, "title")->property("truncated").toBool());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *root = snippets.load(c.qml);
        ASSERT_TRUE(root);
        c.check(root);
        // The views are removed between cases, so object names and positions of one case cannot be
        // found in the next.
        snippets.clear();
    }
}

TEST_F(HouseSettingsViewsTest, ValuesReachOnlyTheSubtreeTheyAreSetOn)
{
    QQuickItem *root = snippets.load(uR"(Item {
        Item {
            objectName: "tinted"
            HouseSettings.settingTint: "red"
            HouseSettings.moduleStackSpacing: -4
            Item { objectName: "inside"; property var tint: HouseSettings.settingTint
                   property real spacing: HouseSettings.moduleStackSpacing }
        }
        Item { objectName: "outside"; property var tint: HouseSettings.settingTint
               property real spacing: HouseSettings.moduleStackSpacing }
        Item { objectName: "wrong"; HouseSettings.settingTint: 42; property var tint: HouseSettings.settingTint }
    })"_s);
    ASSERT_TRUE(root);
    QQuickItem *inside = named(root, "inside");
    QQuickItem *outside = named(root, "outside");
    EXPECT_EQ(inside->property("tint").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(inside->property("spacing").toDouble(), -4);
    // A tint that was not set reaches QML as undefined, which C++ sees as an invalid QVariant.
    // That differs from a valid but empty colour.
    EXPECT_FALSE(outside->property("tint").isValid());
    EXPECT_EQ(outside->property("spacing").toDouble(), 0);
    // A value that is no colour sets none.
    EXPECT_FALSE(named(root, "wrong")->property("tint").isValid());

    // Moved under the tinted item, the outside item reads its values; moved out, the defaults.
    outside->setParentItem(named(root, "tinted"));
    // setParentItem changes the visual parent and leaves the QObject parent alone. The values
    // therefore have to follow the visual tree, and to be updated by the time the call returns.
    EXPECT_EQ(outside->property("tint").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(outside->property("spacing").toDouble(), -4);
    // The reverse move: once out of the tinted subtree, an item must give up what it inherited and
    // not keep the last value.
    inside->setParentItem(root);
    EXPECT_FALSE(inside->property("tint").isValid());
    EXPECT_EQ(inside->property("spacing").toDouble(), 0);
}

TEST_F(HouseSettingsViewsTest, EdgeScrollReservesTheMeasuredBar)
{
    QQuickItem *scroll = snippets.load(uR"(EdgeScroll {
        id: scroller
        property bool twoLines: false
        width: 300; height: 300
        Rectangle { width: 300; height: 100; color: "white" }
        bar: Column {
            width: 300
            Text { text: "Title"; font.pixelSize: 18 }
            Text { text: "Subtitle"; font.pixelSize: 12; visible: scroller.twoLines }
        }
    })"_s);
    ASSERT_TRUE(scroll);
    QQuickItem *flickable = named(scroll, "flickable");
    QQuickItem *topBlur = named(scroll, "topBlur");
    QQuickItem *bottomBlur = named(scroll, "bottomBlur");
    QQuickItem *indicator = named(scroll, "indicator");
    // One measured height drives the top margin, the blur, the indicator and the resting position.
    // If a single one lagged behind, content would start under the bar or the blur would end short
    // of it.
    const auto expectTop = [&](double height) {
        EXPECT_EQ(scroll->property("barHeight").toDouble(), height);
        EXPECT_EQ(flickable->property("topMargin").toDouble(), height);
        EXPECT_EQ(topBlur->height(), height);
        EXPECT_EQ(indicator->y(), height);
        // The content starts below the bar.
        EXPECT_EQ(flickable->property("contentY").toDouble(), -height);
        EXPECT_EQ(flickable->property("bottomMargin").toDouble(), 16);
        EXPECT_EQ(bottomBlur->height(), 16);
        EXPECT_EQ(bottomBlur->y(), 300 - 16);
    };
    // Text height depends on the fonts installed, so the bar is measured and not compared with a
    // fixed number. The bound of 15 merely rules out a bar that was not laid out.
    const double oneLine = scroll->property("barHeight").toDouble();
    EXPECT_GT(oneLine, 15);
    expectTop(oneLine);
    scroll->setProperty("twoLines", true);
    grab(); // lays the bar's column out again
    const double twoLines = scroll->property("barHeight").toDouble();
    EXPECT_GT(twoLines, oneLine + 5);
    // The content was at rest at minus the old height. It must move to minus the new one when the
    // bar grows, or its top would slip under the second line.
    expectTop(twoLines);
}

TEST_F(HouseSettingsViewsTest, EdgeScrollWithAnEmptyBarKeepsOnlyTheBottomStrip)
{
    QQuickItem *scroll = snippets.load(u"EdgeScroll { width: 300; height: 300; Rectangle { width: 300; height: 100 } }"_s);
    ASSERT_TRUE(scroll);
    // With no bar given, the measured height is 0 and the strip at the top vanishes. The 16 at the
    // bottom does not depend on the bar and must stay.
    EXPECT_EQ(scroll->property("barHeight").toDouble(), 0);
    EXPECT_EQ(named(scroll, "flickable")->property("topMargin").toDouble(), 0);
    EXPECT_EQ(named(scroll, "topBlur")->height(), 0);
    EXPECT_EQ(named(scroll, "flickable")->property("bottomMargin").toDouble(), 16);
    EXPECT_EQ(named(scroll, "bottomBlur")->height(), 16);
}

TEST_F(HouseSettingsViewsTest, EdgeScrollBouncesOnlyContentTallerThanItself)
{
    // The bottom margin of 16 counts as part of the content: 284 + 16 = 300 fills the view exactly
    // and must not bounce, while 900 + 16 is taller and must.
    const struct {
        const char *name;
        int contentHeight;
        bool bounces;
    } cases[] = {{"short", 100, false}, {"just fits with the bottom margin", 284, false}, {"tall", 900, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *scroll = snippets.load(
            u"EdgeScroll { width: 300; height: 300; Rectangle { width: 300; height: %1 } }"_s.arg(c.contentHeight));
        ASSERT_TRUE(scroll);
        const int behaviour = named(scroll, "flickable")->property("boundsBehavior").toInt();
        EXPECT_EQ(behaviour != 0, c.bounces); // 0 is Flickable.StopAtBounds
        snippets.clear();
    }
}

TEST_F(HouseSettingsViewsTest, EdgeScrollFadesItsEdgesInSoftware)
{
    // White content over the grey window: a row's share of white is the opacity it is drawn at.
    // The first row loads into the window before it has drawn anything, so the scroll comes
    // before the bands' first frame. Whether the window draws once while the row loads depends on
    // how fast the machine is; when it has, the software scene graph can still copy the bands from
    // before the scroll in the next frame, and the window then draws again by itself. A picture
    // that stays wrong fails, as does a wrong one the window does not draw again.
    const struct {
        const char *name;
        int barHeight;
        double contentY;
    } cases[] = {{"scrolled under an odd bar of 37 before the first frame", 37, 300},
                 {"scrolled under a bar of 60", 60, 100},
                 {"at rest below a bar of 60", 60, -60},
                 {"empty bar", 0, 100}};
    // Used both in the snippet and in the expected fade, so the two cannot drift apart.
    const int viewHeight = 300;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *scroll = snippets.load(uR"(EdgeScroll {
            width: 300; height: %1
            Rectangle { width: 300; height: 900; color: "white" }
            bar: Item { width: 300; height: %2 }
        })"_s.arg(viewHeight).arg(c.barHeight));
        ASSERT_TRUE(scroll);
        // Set before the first grab, so in the first case the view has already been scrolled when
        // its picture is taken.
        named(scroll, "flickable")->setProperty("contentY", c.contentY);
        // A contentY of -60 puts the content's first row at 60, with bare grey above it. At 0 or
        // more, content fills the view from the top.
        const double contentTop = std::max(0.0, -c.contentY);
        // The fade is evaluated at the middle of the pixel row, hence the 0.5. Rows above the
        // content show no white whatever the fade would be.
        const auto expectedAt = [&](int y) {
            return y + 0.5 < contentTop ? 0 : kit::HouseSettingsMetrics::fadeOpacity(y + 0.5, viewHeight, c.barHeight);
        };
        // Turns a shade back into an opacity: 128 is 0, 255 is 1, and a red of 192 gives 64 / 127,
        // about 0.5. Column 150 is the middle of the view, and red is enough since grey and white
        // have equal channels.
        const auto shownIn = [&](const QImage &picture, int y) {
            return (picture.pixelColor(150, y).red() - background.red()) / double(255 - background.red());
        };
        QImage image = grab();
        // The tolerance of 0.035 is a little over 4 of the 127 steps between the grey and white.
        // It is the same one the final check uses, so a picture accepted here passes there too.
        const bool drawnRight = std::ranges::all_of(std::views::iota(0, viewHeight), [&](int y) {
            return std::abs(shownIn(image, y) - expectedAt(y)) <= 0.035;
        });
        if (!drawnRight) {
            // The test waits for a frame without asking for one, because asking would hide a
            // window that stays wrong until something else changes. The rows are then judged on
            // the second picture.
            QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
            EXPECT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, 1000)) << "the window draws again by itself";
            image = grab();
        }
        std::vector<double> shown;
        for (int y = 0; y < viewHeight; ++y) {
            shown.push_back(shownIn(image, y));
            EXPECT_NEAR(shown.back(), expectedAt(y), 0.035) << "row " << y;
        }
        // No band out of order: rising across the top strip, falling across the bottom one.
        for (int y = int(contentTop) + 1; y < c.barHeight; ++y)
            EXPECT_GE(shown[y], shown[y - 1]) << "row " << y;
        // Begins at row 284, which is compared with 283 just above the strip, so a jump where the
        // strip starts is noticed as well. Equal neighbours are allowed.
        for (int y = viewHeight - 16; y < viewHeight; ++y)
            EXPECT_LE(shown[y], shown[y - 1]) << "row " << y;
        snippets.clear();
    }
}

TEST_F(HouseSettingsViewsTest, ClicksInTheStripsReachTheContentAndOnTheBarTheBar)
{
    QQuickItem *scroll = snippets.load(uR"(EdgeScroll {
        id: scroller
        property int contentTaps: 0
        property int barTaps: 0
        width: 300; height: 300
        Rectangle {
            width: 300; height: 900; color: "white"
            TapHandler { onTapped: scroller.contentTaps += 1 }
        }
        bar: Item {
            width: 300; height: 60
            Rectangle {
                width: 40; height: 40
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: scroller.barTaps += 1 }
            }
        }
    })"_s);
    ASSERT_TRUE(scroll);
    // Scrolled to the top of the content, it lies under the bar too.
    named(scroll, "flickable")->setProperty("contentY", 0);
    // At y 30 this is inside the bar's 60, but x 200 is far from the bar's 40 by 40 control. The
    // bar's empty part has to let the click through to the content.
    click({200, 30});
    EXPECT_EQ(scroll->property("contentTaps").toInt(), 1) << "a click in the top strip beside the bar's controls";
    // The bottom strip covers y 284 to 300 and is there for show, so a click at 292 must reach the
    // content.
    click({200, 292});
    EXPECT_EQ(scroll->property("contentTaps").toInt(), 2) << "a click in the bottom strip";
    // The bar's handler uses ReleaseWithinBounds, which takes an exclusive grab on press. The
    // content lies under this spot too, and its count has to stay at 2.
    click({20, 20});
    EXPECT_EQ(scroll->property("barTaps").toInt(), 1);
    EXPECT_EQ(scroll->property("contentTaps").toInt(), 2);
}

TEST_F(HouseSettingsViewsTest, GrabsFollowTheAppearance)
{
    QQuickItem *root = snippets.load(uR"(Item {
        HouseWindowGlass { x: 20; y: 20; width: 200; height: 120 }
        HouseWindowRim { x: 20; y: 160; width: 200; height: 120 }
        ColumnRow { objectName: "row"; x: 240; y: 20; width: 200; title: "A"; selected: true }
    })"_s);
    ASSERT_TRUE(root);
    // Both schemes are drawn by the same items, so the second pass also shows that they repaint
    // when the appearance changes and don't keep their first colours.
    for (const HouseScheme scheme : {HouseScheme::light, HouseScheme::dark}) {
        SCOPED_TRACE(scheme == HouseScheme::dark ? "dark" : "light");
        setScheme(scheme);
        const QImage image = grab();
        // The glass: the depth layer is clear in light, so only the tint shows there.
        testenv::expectPixel(image, {120, 80},
                            testenv::composite(background, {kit::House::glassDepth().resolve(scheme),
                                                           kit::House::glassTint().resolve(scheme)}));
        if (scheme == HouseScheme::light)
            testenv::expectPixel(image, {120, 80}, testenv::composite(background, {kit::House::glassTint().resolve(scheme)}));
        // The rim lies inside the outline: the pixel outside is untouched, the edge one is not.
        testenv::expectPixel(image, {19, 230}, background);
        // Two neighbouring pixels settle where the rim lies: 19 is the last one outside its left
        // edge and must be plain grey, 20 is the first inside. At y 230 the rounded corners are
        // far away.
        EXPECT_GT(std::abs(image.pixelColor(20, 230).lightness() - background.lightness()), 3);
        // The selected row's plate is the accent, with a darker band 3 below it.
        testenv::expectPixel(image, {420, 42}, kit::House::accent().resolve(scheme));
        // The row starts at y 20 and its plate ends 42 down, at 62. Row 63 is thus just beneath
        // the plate, inside the band of 3 and over the bare window.
        testenv::expectPixel(image, {420, 20 + 43}, testenv::composite(background, {kit::House::accentShadow().resolve(scheme)}));
        // On the accent the title is white in light and dark alike, so it is compared with a fixed
        // colour and not with a resolved one.
        EXPECT_EQ(named(root, "row")->findChild<QQuickItem *>(u"title"_s)->property("color").value<QColor>(), QColor(Qt::white));
    }
}

TEST_F(HouseSettingsViewsTest, DetailPanelShowsWhatItsContentDrawsBesideItsSidesOnlyMidHeight)
{
    QQuickItem *panel = snippets.load(uR"(DetailPanel {
        x: 100; y: 40; width: 200; height: 300
        Rectangle { x: -30; width: 260; height: 300; color: "#ff0000" }
    })"_s);
    ASSERT_TRUE(panel);
    // The panel spans x 100 to 300 and y 40 to 340, and its content reaches 30 past both sides,
    // from x 70 to 330. The pixels at x 80 therefore lie outside the panel but on the content.
    const QImage image = grab();
    // 20 outside the left side, half-way down: the content's red shows.
    testenv::expectPixel(image, {80, 190}, QColor(0xff, 0, 0));
    // The same 20 outside, within 24 of the top: cut.
    testenv::expectPixel(image, {80, 50}, background);
}

TEST_F(HouseSettingsViewsTest, SidebarItemTakesItsWholeRoundedRectangle)
{
    QQuickItem *item = snippets.load(uR"(ColourSidebarItem {
        property int taps: 0
        x: 10; y: 10; width: 220
        title: "General"; symbol: "no.such.symbol"; color: "#0a84ff"
        onChosen: taps += 1
    })"_s);
    ASSERT_TRUE(item);
    // The snippet names a symbol that does not exist. The item must keep its height of 40 all the
    // same, and TearDown sees to it that the unknown name raises no warning.
    EXPECT_EQ(item->height(), 40);
    QQuickItem *title = named(item, "title");
    EXPECT_EQ(title->property("font").value<QFont>().weight(), QFont::Medium);

    // The empty trailing end takes the click; the corner outside the rounding does not.
    click({10 + 215, 30});
    EXPECT_EQ(item->property("taps").toInt(), 1);
    // One pixel in from the top left corner: within the item's bounds, which start at 10, but
    // outside its rounded outline. The count must therefore stay at 1.
    click({11, 11});
    EXPECT_EQ(item->property("taps").toInt(), 1);

    QQuickItem *hoverFill = named(item, "hoverFill");
    QTest::mouseMove(&window, QPoint(100, 30));
    EXPECT_TRUE(QTest::qWaitFor([item] { return item->property("hovering").toBool(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([hoverFill] { return hoverFill->opacity() == 1; }, 2000));

    // The pointer has not moved, so the item is still hovered. Being selected has to win over the
    // hover, which is why the fill must fade out again.
    item->setProperty("selected", true);
    EXPECT_TRUE(QTest::qWaitFor([hoverFill] { return hoverFill->opacity() == 0; }, 2000));
    EXPECT_TRUE(named(item, "selectedSurface")->isVisible());
    // The weight goes from Medium to DemiBold with the selection, so it is read again from the
    // same title item.
    EXPECT_EQ(title->property("font").value<QFont>().weight(), QFont::DemiBold);
}

TEST_F(HouseSettingsViewsTest, SymbolsDrawOnlyKnownNamesInTheirTint)
{
    QQuickItem *root = snippets.load(uR"(Row {
        HouseSymbol { objectName: "unknown"; name: "no.such.symbol" }
        HouseSymbol { objectName: "nameless" }
        WellSymbol { objectName: "selected"; symbol: "checkmark"; selected: true }
        WellSymbol { objectName: "plain"; symbol: "checkmark" }
        WellSymbol { objectName: "tinted"; symbol: "checkmark"; selected: true; tint: "#00ff00" }
        HouseSymbol { objectName: "nan"; name: "checkmark"; size: NaN }
    })"_s);
    ASSERT_TRUE(root);
    // An unknown name, no name and a size of NaN come to the same thing: a symbol that takes no
    // width in a layout and, as TearDown checks, logs no warning.
    for (const char *name : {"unknown", "nameless", "nan"})
        EXPECT_EQ(named(root, name)->implicitWidth(), 0) << name;
    EXPECT_EQ(named(root, "plain")->implicitWidth(), 15);
    // The colour is settled in this order: a tint of its own first, then the accent if selected,
    // then the ink. The "tinted" symbol is selected too, and its green must still win.
    EXPECT_EQ(named(root, "selected")->property("color").value<QColor>(), kit::House::accent().resolve(HouseScheme::light));
    EXPECT_EQ(named(root, "plain")->property("color").value<QColor>(), kit::House::ink().resolve(HouseScheme::light));
    EXPECT_EQ(named(root, "tinted")->property("color").value<QColor>(), QColor(0, 0xff, 0));
}

