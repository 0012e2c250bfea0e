/*
 * Loads the welcome views from small QML snippets into a real window and checks their geometry,
 * accessible names, hover state and clicks. Each test gets its own engine and window from the
 * fixture, builds a root item through load(), finds parts by object name and then changes
 * properties or sends mouse input. Results that may take several frames to settle are awaited for
 * up to two seconds, the others are read at once.
 */
#include "kit/house/HouseAppearance.h"
#include "kit/welcome/qml/HouseWelcomeQmlModule.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The welcome base's views in a real window, rendered in software so the test needs no GPU.
class HouseWelcomeViewsTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow exists. The window is a
    // fixture member, so SetUp would be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Must run before any load(), whose QML imports the Pellmar modules.
        kit::HouseWelcomeQmlModule::install(engine, &appearance);
        window.resize(640, 700);
    }

    // Puts the imports before the body, creates the root and shows it in the window, then handles
    // pending events once. Returns null, with a test failure, when the QML does not compile, and
    // null without one when the root is not an item, so callers assert the result first.
    QQuickItem *load(const QString &body)
    {
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Pellmar.House\nimport Pellmar.Welcome\n"_L1 + body).toUtf8(),
                          QUrl(u"qrc:/HouseWelcomeViewsTest.qml"_s));
        QObject *created = component.create();
        if (!created) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // setParentItem below sets only the visual parent and takes no ownership, so the root is
        // kept here until the test ends.
        m_roots.emplace_back(created);
        auto *item = qobject_cast<QQuickItem *>(created);
        if (item)
            item->setParentItem(window.contentItem());
        window.show();
        QCoreApplication::processEvents();
        return item;
    }

    static QQuickItem *child(QObject *root, const char *name)
    {
        return root->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    // The position is relative to the item's own parent, not to the window.
    static QRectF frame(const QQuickItem *item) { return {item->x(), item->y(), item->width(), item->height()}; }

    // The point is in the item's coordinates; it is mapped to the scene and rounded to whole
    // pixels for the window.
    void click(QQuickItem *item, QPointF at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
    }

    // Declared before the engine that is given its address, so it is destroyed after the engine.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    // Declared last and so destroyed first: the loaded items go while their window and engine
    // still exist.
    std::vector<std::unique_ptr<QObject>> m_roots;
};

TEST_F(HouseWelcomeViewsTest, StageHoldsItsContentAndPlacesTheAccessory)
{
    QQuickItem *stage = load(u"HouseWelcomeStage { width: 432; height: 560\n"
                             "  glass: true\n"
                             "  content: Item { objectName: \"body\" }\n"
                             "  accessory: Item { objectName: \"corner\" } }"_s);
    ASSERT_TRUE(stage);
    QQuickItem *content = child(stage, "body");
    QQuickItem *accessory = child(stage, "corner");
    ASSERT_TRUE(content && accessory);
    EXPECT_EQ(frame(content), QRectF(0, 0, 432, 560));
    EXPECT_EQ(frame(accessory), QRectF(0, 0, 96, 44));

    // Back to front: glass, card, content, accessory.
    QStringList order;
    // Unnamed children are skipped, so the order below covers only the named layers.
    for (QQuickItem *item : stage->childItems())
        if (!item->objectName().isEmpty())
            order << item->objectName();
    EXPECT_EQ(order, (QStringList{u"glass"_s, u"cardSlot"_s, u"contentSlot"_s, u"accessorySlot"_s}));

    stage->setProperty("heldSize", QSizeF(500, 300));
    EXPECT_EQ(frame(content), QRectF(-34, 0, 500, 560));
    // The held height of 0 has no effect, because the stage's 560 is larger.
    stage->setProperty("heldSize", QSizeF(433, 0));
    EXPECT_EQ(frame(content), QRectF(-1, 0, 433, 560));

    // The spies start after the last change, so they count only what the next line causes: setting
    // an equal size must not move or resize the content.
    QSignalSpy moved(content, &QQuickItem::xChanged);
    QSignalSpy resized(content, &QQuickItem::widthChanged);
    stage->setProperty("heldSize", QSizeF(433, 0));
    EXPECT_EQ(moved.count() + resized.count(), 0);
}

// What assistive technology reads of an item.
QString accessibleName(QQuickItem *item)
{
    // An item without an accessible interface gives an empty name, which then fails the comparison
    // instead of crashing.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

TEST_F(HouseWelcomeViewsTest, StepDotsAndFooter)
{
    QAccessible::setActive(true);
    // Switches accessibility off again on every way out, including the early return of a failed
    // ASSERT, so later tests are not affected.
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    QQuickItem *footer = load(u"HouseStepFooter { width: 560; count: 5; index: 0\n"
                              "  HouseWelcomeButton { objectName: \"next\"; text: \"Next\"; height: 120 } }"_s);
    ASSERT_TRUE(footer);
    // The button is 120 high, yet the footer keeps its own height.
    EXPECT_EQ(footer->height(), 72);
    QQuickItem *dots = child(footer, "dots");
    ASSERT_TRUE(dots);
    // Dots are told from other children by their height of 6. The current dot is 18 wide and the
    // others 6, so the list shows both the count and the position.
    const auto widths = [dots] {
        QList<double> result;
        for (QQuickItem *item : dots->childItems())
            if (item->height() == 6)
                result << item->width();
        return result;
    };
    EXPECT_EQ(widths(), (QList<double>{18, 6, 6, 6, 6}));
    EXPECT_EQ(accessibleName(dots), u"Step 1 of 5"_s);
    // The buttons sit at the right, inside the 24-point padding.
    QQuickItem *next = child(footer, "next");
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->mapToItem(footer, QPointF(next->width(), 0)).x(), 560 - 24, 1);

    const struct {
        int count;
        int index;
        QList<double> widths;
    } cases[] = {{0, 0, {}}, {-3, 0, {}}, {3, 7, {6, 6, 6}}, {3, -1, {6, 6, 6}}};
    // A negative count shows no dots, and an index outside the range leaves every dot narrow. The
    // wait gives the widths time to settle.
    for (const auto &c : cases) {
        footer->setProperty("count", c.count);
        footer->setProperty("index", c.index);
        EXPECT_TRUE(QTest::qWaitFor([&] { return widths() == c.widths; }, 2000)) << c.count << " " << c.index;
    }
    // The last row left the index at −1. The name is the index plus one, so 0 reads as step 1 even
    // with no steps.
    footer->setProperty("count", 0);
    footer->setProperty("index", 0);
    EXPECT_EQ(accessibleName(dots), u"Step 1 of 0"_s);
}

TEST_F(HouseWelcomeViewsTest, ButtonsKeepTheirLeastLabelWidthAndNeverHoverDisabled)
{
    QQuickItem *row = load(u"Row {\n"
                           "  HouseWelcomeButton { objectName: \"prominent\"; prominent: true; text: \"Go\" }\n"
                           "  HouseWelcomeButton { objectName: \"plain\"; text: \"Go\" }\n"
                           "  HouseWelcomeButton { objectName: \"free\"; text: \"Go\"; minWidth: null } }"_s);
    ASSERT_TRUE(row);
    const struct {
        const char *name;
        double least;
    } cases[] = {{"prominent", 20}, {"plain", 28}};
    for (const auto &c : cases) {
        QQuickItem *button = child(row, c.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->height(), 32) << c.name;
        EXPECT_GE(child(button, "label")->width(), c.least) << c.name;
        // Both come out equally wide despite different minimums: a label of 20 leaves 44 points
        // around it, one of 28 leaves 36.
        EXPECT_EQ(button->width(), 64) << c.name;
    }
    // A null minWidth removes the floor, so the short label gives a narrower button.
    QQuickItem *free = child(row, "free");
    EXPECT_LT(free->width(), 64);

    QQuickItem *button = child(row, "prominent");
    // Clears any hover that the real pointer may have caused, so the disabled check starts from a
    // known state.
    QMetaObject::invokeMethod(button, "pointerLeft");
    button->setEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->opacity() == 0.45; }, 2000));
    // Entering a disabled button must not start the hover look.
    QMetaObject::invokeMethod(button, "pointerEntered");
    EXPECT_FALSE(button->property("hovering").toBool());
    // Disabled while hovered, it keeps the look until the pointer leaves.
    button->setEnabled(true);
    QMetaObject::invokeMethod(button, "pointerEntered");
    button->setEnabled(false);
    EXPECT_TRUE(button->property("hovering").toBool());
    QMetaObject::invokeMethod(button, "pointerLeft");
    EXPECT_FALSE(button->property("hovering").toBool());
}

TEST_F(HouseWelcomeViewsTest, FeatureRowsStayOneLineHigh)
{
    const QString longText = QString(u"A feature with a very long description "_s).repeated(8);
    // The text is pasted between QML quotes, so it must hold no quote or backslash.
    QQuickItem *row = load(u"HouseFeatureRow { width: 400; symbol: \"checkmark\"; title: \""_s + longText
                           + u"\"; detail: \""_s + longText + u"\" }"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->height(), 50);
    for (const char *name : {"title", "detail"}) {
        QQuickItem *text = child(row, name);
        ASSERT_TRUE(text);
        // Text that is cut off and still on one line shows that it was shortened rather than
        // wrapped, which keeps the row at 50.
        EXPECT_TRUE(text->property("truncated").toBool()) << name;
        EXPECT_EQ(text->property("lineCount").toInt(), 1) << name;
    }
    EXPECT_EQ(frame(child(row, "tile")).size(), QSizeF(28, 28));
}

TEST_F(HouseWelcomeViewsTest, ChoiceCardsGrowWithTheirDetailAndReportClicks)
{
    QAccessible::setActive(true);
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    // The snippet adds its own counter, raised by each choose signal, so the test can read the
    // number of reports as a property.
    QQuickItem *card = load(u"HouseChoiceCard { x: 10; y: 10; width: 360; symbol: \"checkmark\"\n"
                            "  title: \"Compact\"; detail: \"Short\"\n"
                            "  property int chosen: 0\n"
                            "  onChoose: chosen += 1 }"_s);
    ASSERT_TRUE(card);
    // Kept as the baseline: the longer detail set below must make the card more than 30 points
    // taller.
    const double shortHeight = card->height();
    EXPECT_EQ(accessibleName(card), u"Compact: Short"_s);

    card->setProperty("detail", QString(u"A detail that runs over several lines of the card. "_s).repeated(6));
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->height() > shortHeight + 30; }, 2000)) << card->height();
    // The check mark stays at the top, 6 below the content's top edge.
    QQuickItem *check = child(card, "checkMark");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->mapToItem(card, QPointF()).y(), 11 + 6);

    // A click in the padding counts; the card never selects itself.
    click(card, {5, card->height() / 2});
    EXPECT_EQ(card->property("chosen").toInt(), 1);
    EXPECT_FALSE(card->property("selected").toBool());
    card->setProperty("selected", true);
    // A card that is already selected still reports the click, so the counter goes from 1 to 2.
    click(card, {card->width() / 2, card->height() / 2});
    EXPECT_EQ(card->property("chosen").toInt(), 2);

    // The hover look shows only on an unselected card.
    QQuickItem *module = child(card, "module");
    ASSERT_TRUE(module);
    QTest::mouseMove(&window, card->mapToScene(QPointF(20, 20)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([card] { return card->property("hovering").toBool(); }, 2000));
    // The card knows about the pointer, but its module does not show it while the card is
    // selected.
    EXPECT_FALSE(module->property("hovering").toBool());
    card->setProperty("selected", false);
    // No mouse move comes in between: clearing the selection alone brings the hover look back.
    EXPECT_TRUE(module->property("hovering").toBool());
}

} // namespace
