/*
 * Loads the panel's controls from short QML snippets into a window and checks their size, layout
 * and response to the mouse. The set-up installs the module and fixes the appearance before a
 * snippet is loaded. The controls have no C++ types here, so tests read and write them by property
 * name and reach inner items by name. Mouse input goes to the window rather than the item, so it
 * passes through the normal hit testing and hover handling.
 */
#include "app/panel/window/PanelQmlModule.h"

#include "kit/house/HouseAppearance.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The panel's controls in a real window, rendered in software so the test needs no GPU.
class PanelControlsTest : public ::testing::Test {
protected:
    // Qt Quick wants the graphics API chosen before the first window is made. The window is a
    // member of the fixture, so SetUp would be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // The snippets import the panel's module, so it has to be installed before the first load.
        app::PanelQmlModule::install(engine, &appearance);
        // Fixed to light, so the result does not depend on the system's appearance.
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(600, 300);
        window.setColor(QColor(0x80, 0x80, 0x80));
    }

    QQuickItem *load(const QString &body) { return m_snippets.load(body); }
    static QQuickItem *child(QObject *root, const QString &name) { return testenv::ViewSnippets::child(root, name); }

    // Scene coordinates match the window's, which is what the QTest mouse calls expect.
    QPoint centre(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    // Takes the engine and the window by name, so it is declared after both. The import lines are
    // shared by the snippets, which can then hold just the control.
    testenv::ViewSnippets m_snippets{engine, window, u"import QtQuick\nimport Pellmar.Panel\nimport Pellmar.Common\n"_s};
};

TEST_F(PanelControlsTest, TitleOnlyButtonIsACapsuleWithInsets)
{
    QQuickItem *button = load(u"PanelButton { title: \"Paste\" }"_s);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->height(), 32);
    QQuickItem *title = child(button, u"title"_s);
    ASSERT_TRUE(title);
    // 28 is the inset of both sides together. The hidden key and symbol must not add to the width,
    // and the half pixel allows for rounding.
    EXPECT_NEAR(button->width(), title->implicitWidth() + 28, 0.5);
    EXPECT_FALSE(child(button, u"key"_s)->isVisible());
    EXPECT_FALSE(child(button, u"symbol"_s)->isVisible());
}

TEST_F(PanelControlsTest, AllFieldsInOrderSevenApart)
{
    QQuickItem *button = load(
        u"PanelButton { title: \"Open\"; key: \"⌘↩\"; symbol: \"doc.on.doc\"; trailingSymbol: \"chevron.down\"; primary: true }"_s);
    ASSERT_TRUE(button);
    const QString order[] = {u"symbol"_s, u"title"_s, u"key"_s, u"trailingSymbol"_s};
    // Starts at 1 because each step measures the gap from the previous part's right edge to this
    // part's left edge.
    for (size_t i = 1; i < std::size(order); ++i) {
        QQuickItem *before = child(button, order[i - 1]);
        QQuickItem *after = child(button, order[i]);
        ASSERT_TRUE(before && after);
        EXPECT_NEAR(after->x() - (before->x() + before->width()), 7, 0.01) << order[i].toStdString();
    }
    QQuickItem *key = child(button, u"key"_s);
    // The key is given in symbols and shown in words for the platform; the return arrow stays as
    // it is.
    EXPECT_EQ(key->property("text").toString(), u"Ctrl+↩"_s);
    EXPECT_NEAR(key->opacity(), 0.92, 1e-6);
    // Changed on the live button, so the key's opacity must follow the property and not just its
    // value at load.
    button->setProperty("primary", false);
    EXPECT_NEAR(key->opacity(), 0.72, 1e-6);
}

TEST_F(PanelControlsTest, LongTitlesAreNeverCut)
{
    QQuickItem *button = load(u"PanelButton { title: \"A very long title that keeps going and going on one line\" }"_s);
    ASSERT_TRUE(button);
    QQuickItem *title = child(button, u"title"_s);
    EXPECT_FALSE(title->property("truncated").toBool());
    // The button grows with its title, as eliding or wrapping would keep it narrower.
    EXPECT_GE(button->width(), title->implicitWidth() + 28 - 0.5);
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
}

TEST_F(PanelControlsTest, PressFadesTheLabelAtOnce)
{
    QQuickItem *button = load(u"PanelButton { title: \"Hold\" }"_s);
    ASSERT_TRUE(button);
    // Press and release are sent apart so the state in between can be read. Nothing waits before
    // the check, so an animated fade would fail it.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    EXPECT_NEAR(button->opacity(), 0.72, 1e-6);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    EXPECT_NEAR(button->opacity(), 1, 1e-6);
}

// A click is a press and a release over the button; a press taken off it runs nothing and no
// longer fades the label.
TEST_F(PanelControlsTest, ClicksOnlyWhenReleasedOverTheButton)
{
    // The snippet counts its own clicks, so C++ can read how often the handler ran.
    QQuickItem *button = load(u"PanelButton { title: \"Go\"; property int runs: 0; onClicked: runs += 1 }"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    EXPECT_EQ(button->property("runs").toInt(), 1);
    // 40 beyond the right edge, clear of the button but at the same height.
    const QPoint outside = button->mapToScene(QPointF(button->width() + 40, button->height() / 2)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    QTest::mouseMove(&window, outside);
    // The mouse button is still down here: leaving is enough to end the fade, before the release.
    EXPECT_NEAR(button->opacity(), 1, 1e-6);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, outside);
    // Still 1 from the full click before, so the release outside added nothing.
    EXPECT_EQ(button->property("runs").toInt(), 1);
}

// The tool tip is made the first time the pointer rests on its button and follows the hover.
TEST_F(PanelControlsTest, ToolTipIsMadeWhenFirstHovered)
{
    QQuickItem *button = load(uR"(
PressFade {
    x: 400; y: 200; width: 40; height: 30
    hoverEnabled: true
    toolTip: "Remove it"
    toolTipDelay: 0
    contentItem: Item {}
}
)"_s);
    ASSERT_TRUE(button);
    // Puts the pointer at a known place away from the button, so the hover below is a real entry.
    QTest::mouseMove(&window, QPoint(10, 10));
    EXPECT_EQ(button->findChild<QObject *>(u"toolTip"_s), nullptr);
    QTest::mouseMove(&window, centre(button));
    EXPECT_TRUE(button->property("hovered").toBool());
    QObject *tip = nullptr;
    // Creation and showing may take some turns of the event loop even without a delay. The lambda
    // stores the tip it finds for the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tip = button->findChild<QObject *>(u"toolTip"_s);
        return tip && tip->property("visible").toBool();
    }));
    EXPECT_EQ(tip->property("text").toString(), u"Remove it"_s);
    QTest::mouseMove(&window, QPoint(10, 10));
    EXPECT_FALSE(button->property("hovered").toBool());
    // The hover ends at once, but the tip may take a moment to hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->property("visible").toBool(); }));
}

TEST_F(PanelControlsTest, KeyCapIsNeverSmallerThanAKey)
{
    QQuickItem *small = load(u"KeyCap { text: \"K\" }"_s);
    ASSERT_TRUE(small);
    // A single letter is narrower than the cap, so the minimum of 22 decides here; the longer
    // label below sets its own width, plus 12 for both sides.
    EXPECT_GE(small->width(), 22);
    EXPECT_GE(small->height(), 22);
    QQuickItem *wide = load(u"KeyCap { text: \"⌘⇧Space\" }"_s);
    QQuickItem *label = child(wide, u"label"_s);
    EXPECT_EQ(label->property("text").toString(), u"Ctrl+Shift+Space"_s);
    EXPECT_NEAR(wide->width(), label->implicitWidth() + 12, 0.5);
}

TEST_F(PanelControlsTest, MenuHasItemsAndSeparatorsInOrder)
{
    // The items come from a function, and "asked" counts how often it is called. The second entry
    // has no action, which makes it a separator and drops its title. The third throws when run.
    QQuickItem *button = load(uR"(
MenuButton {
    property int asked: 0
    property int chosen: 0
    width: 80; height: 30
    items: function() {
        asked += 1
        return [
            menuItem.createObject(null, { title: "First", action: function() { chosen += 1 } }),
            menuItem.createObject(null, { title: "Hidden title" }),
            menuItem.createObject(null, { title: "Broken", action: function() { throw new Error("no") } })
        ]
    }
    property Component menuItem: Component { PopupMenuItem {} }
}
)"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    EXPECT_EQ(button->property("asked").toInt(), 1);
    auto *menu = button->property("openMenu").value<QObject *>();
    ASSERT_TRUE(menu);
    const int count = menu->property("count").toInt();
    ASSERT_EQ(count, 3);
    // Looks the method up by name at run time, as the menu is known here only as a QObject.
    auto itemAt = [menu](int index) {
        QQuickItem *entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, index));
        return entry;
    };
    QObject *first = nullptr;
    QStringList kinds;
    for (int i = 0; i < count; ++i) {
        QQuickItem *entry = itemAt(i);
        ASSERT_TRUE(entry);
        // A separator is told by its class name, because the item pointer alone does not show the
        // kind.
        const bool separator = QString::fromLatin1(entry->metaObject()->className()).contains(u"Separator"_s);
        kinds << (separator ? u"separator"_s : entry->property("text").toString());
        if (i == 0)
            first = entry;
    }
    EXPECT_EQ(kinds, QStringList({u"First"_s, u"separator"_s, u"Broken"_s}));
    // Sends the signal directly, which tests the action without depending on where the entry is
    // drawn.
    QMetaObject::invokeMethod(first, "triggered");
    EXPECT_EQ(button->property("chosen").toInt(), 1);

    // A throwing action fails quietly.
    QMetaObject::invokeMethod(itemAt(2), "triggered");
    // The menu has to be closed, and the pending events handled, before the next press; that press
    // could otherwise go to the open menu.
    QMetaObject::invokeMethod(menu, "close");
    QCoreApplication::processEvents();

    // Every press asks again.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    EXPECT_EQ(button->property("asked").toInt(), 2);
}

TEST_F(PanelControlsTest, EmptyMenuRunsNothing)
{
    QQuickItem *button = load(u"MenuButton { width: 80; height: 30; items: function() { return [] } }"_s);
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
    auto *menu = button->property("openMenu").value<QObject *>();
    // An empty list still makes a menu, one with no entries, so callers need not expect null.
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->property("count").toInt(), 0);
}

TEST_F(PanelControlsTest, SegmentsFollowTheSelection)
{
    // "text" is listed twice on purpose for the check below: the selected index is 1, the first
    // match, not 3.
    QQuickItem *segments = load(uR"(
PanelSegments {
    width: 300
    options: ["all", "text", "image", "text"]
    selection: "text"
}
)"_s);
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->height(), 32);
    QQuickItem *thumb = child(segments, u"thumb"_s);
    EXPECT_TRUE(thumb->isVisible());
    EXPECT_EQ(segments->property("selectedIndex").toInt(), 1);

    // The middle of the third segment, between where it and the fourth start.
    const auto segmentX = [segments](int index) {
        // Functions written in QML take and return QVariant when called from C++, hence the
        // conversion.
        QVariant x;
        QMetaObject::invokeMethod(segments, "segmentX", Q_RETURN_ARG(QVariant, x), Q_ARG(QVariant, index));
        return x.toDouble();
    };
    // 16 is half the height of 32. Asking the control for its segment positions keeps the click
    // right even if the widths are not equal.
    const QPointF third = segments->mapToScene(QPointF((segmentX(2) + segmentX(3)) / 2, 16));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, third.toPoint());
    EXPECT_EQ(segments->property("selection").toString(), u"image"_s);

    // A value outside the options selects no segment, so the thumb hides instead of staying on the
    // old one.
    segments->setProperty("selection", u"file"_s);
    EXPECT_FALSE(thumb->isVisible());
}

TEST_F(PanelControlsTest, UnknownSymbolDrawsNothing)
{
    QQuickItem *symbol = load(u"LineSymbol { name: \"no.such.symbol\" }"_s);
    ASSERT_TRUE(symbol);
    // An unknown name takes up no width, whereas a known one is as wide as its size, 11 below.
    EXPECT_EQ(symbol->implicitWidth(), 0);
    QQuickItem *known = load(u"LineSymbol { name: \"xmark\"; size: 11 }"_s);
    EXPECT_EQ(known->implicitWidth(), 11);
}

} // namespace
