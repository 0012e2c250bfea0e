/*
 * Loads small QML snippets of the shared controls into one software-rendered window and checks
 * their sizes, colours, visibility and answers to mouse and keyboard. The fixture installs the QML
 * module on its engine with a light appearance; a test then loads a snippet, finds inner items by
 * object name and reads their properties, or grabs the window and compares pixels. Engine, window
 * and appearance are shared by the snippets of one test, so several loops unload each snippet
 * before the next. Translucent fills are blended with the window's background before a pixel
 * check, because a grab holds only the finished colour.
 */
#include "app/common/qml/CommonQmlModule.h"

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

// The library's controls and pinboard tiles in a real window, rendered in software so the test
// needs no GPU, on a mid-grey background so fills of either appearance show.
class LibraryControlsTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow is constructed. The window is
    // a member of the fixture, so SetUp would already be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::CommonQmlModule::install(engine, &appearance);
        // The colours expected in the tests are those of the light look, so the preference is set
        // here and not left at its starting value.
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(640, 240);
        window.setColor(background);
    }

    QQuickItem *load(const QString &body) { return m_snippets.load(body); }
    void unload() { m_snippets.clear(); }
    static QQuickItem *child(QObject *root, const QString &name) { return testenv::ViewSnippets::child(root, name); }

    // Maps a point inside the item to whole window coordinates. The result serves both as a mouse
    // position and as a pixel of a grab, and the second use holds at a device pixel ratio of 1.
    QPoint scenePoint(QQuickItem *item, QPointF local) const { return item->mapToScene(local).toPoint(); }
    QPoint centre(QQuickItem *item) const { return scenePoint(item, {item->width() / 2, item->height() / 2}); }

    // The colour `over` draws on the window's background.
    QColor composed(QColor over) const
    {
        // Plain source-over blending, channel by channel. Black at alpha 0.055 over 128 gives 128
        // * 0.945, about 121; an opaque colour has a = 1 and comes back unchanged.
        const double a = over.alphaF();
        return QColor::fromRgbF(float(over.redF() * a + background.redF() * (1 - a)),
                                float(over.greenF() * a + background.greenF() * (1 - a)),
                                float(over.blueF() * a + background.blueF() * (1 - a)));
    }

    // Allows 2 steps of 255 per channel for rounding in the blend and in the rendered image. Alpha
    // is not compared.
    static void expectNear(QColor actual, QColor expected, const char *what)
    {
        EXPECT_NEAR(actual.red(), expected.red(), 2) << what;
        EXPECT_NEAR(actual.green(), expected.green(), 2) << what;
        EXPECT_NEAR(actual.blue(), expected.blue(), 2) << what;
    }

    const QColor background{0x80, 0x80, 0x80};
    // Declared before the engine, which is set up with its address, so that it is destroyed after
    // the engine.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    // Declared last because it is built from the engine and the window, and so goes before them on
    // destruction. The snippets in the tests carry no imports; this text names the modules they
    // use.
    testenv::ViewSnippets m_snippets{engine, window, u"import QtQuick\nimport QtQuick.Layouts\nimport Pellmar.Common\n"_s};
};

TEST_F(LibraryControlsTest, ATitleOnlyButtonKeepsItsIdealSizeInAWideRow)
{
    // The filling Item takes the spare width, so the button has no reason to stretch. If its title
    // is 36.4 wide, 64.4 is expected and a width of 64 or 65 passes.
    QQuickItem *row = load(u"RowLayout { width: 600; AppButton { objectName: \"button\"; title: \"Paste\" } "
                           "Item { Layout.fillWidth: true } }"_s);
    ASSERT_TRUE(row);
    QQuickItem *button = child(row, u"button"_s);
    QQuickItem *title = child(button, u"title"_s);
    EXPECT_EQ(button->height(), 32);
    // A layout places items on whole pixels.
    EXPECT_NEAR(button->width(), title->implicitWidth() + 28, 1);
    EXPECT_FALSE(child(button, u"symbol"_s)->isVisible());
    EXPECT_FALSE(child(button, u"key"_s)->isVisible());
    EXPECT_EQ(title->property("color").value<QColor>(), QColor(29, 29, 31));
}

TEST_F(LibraryControlsTest, ButtonVariantsDrawTheirColours)
{
    struct Row {
        const char *what;
        // QML property assignments pasted into the AppButton as they stand; empty leaves the
        // defaults.
        const char *fields;
        QColor foreground;
        QColor capsule;
        double keyOpacity;
    };
    const QColor accent(10, 108, 240);
    // Built with setAlphaF because QColor compares 16-bit channels exactly. An 8-bit alpha would
    // round 0.055 * 255 to 14, a slightly different value, and the comparison would fail.
    const QColor controlFill = [] { QColor c(0, 0, 0); c.setAlphaF(0.055f); return c; }();
    const Row rows[] = {
        {"plain", "", QColor(29, 29, 31), controlFill, 0.72},
        {"destructive", "destructive: true", QColor(215, 0, 21), controlFill, 0.72},
        {"primary", "primary: true", Qt::white, accent, 0.92},
        {"primary wins", "primary: true; destructive: true", Qt::white, accent, 0.92},
    };
    for (const Row &row : rows) {
        QQuickItem *button = load(u"AppButton { title: \"Forget\"; key: \"⌘⌫\"; symbol: \"trash\"; "_s +
                                  QString::fromLatin1(row.fields) + u" }"_s);
        ASSERT_TRUE(button) << row.what;
        EXPECT_EQ(child(button, u"title"_s)->property("color").value<QColor>(), row.foreground) << row.what;
        EXPECT_EQ(child(button, u"capsule"_s)->property("color").value<QColor>(), row.capsule) << row.what;
        QQuickItem *key = child(button, u"key"_s);
        EXPECT_EQ(key->property("text").toString(), u"Ctrl+Backspace"_s) << row.what;
        EXPECT_NEAR(key->opacity(), row.keyOpacity, 1e-6) << row.what;
        EXPECT_EQ(child(button, u"symbol"_s)->height(), 12) << row.what;
        // The capsule's fill, drawn: left of the symbol, inside the rounded end.
        const QImage grab = window.grabWindow();
        // The plain fill should read about 121 here, 7 below the bare window's 128 and so beyond
        // the tolerance of 2. A capsule that was not painted would therefore fail.
        expectNear(grab.pixelColor(scenePoint(button, {6, 16})), composed(row.capsule), row.what);
        unload();
    }
}

TEST_F(LibraryControlsTest, PressingDimsTheWholeLabelUntilRelease)
{
    for (const QString &control : {u"AppButton { title: \"Hold\"; key: \"⌘H\"; symbol: \"pin\" }"_s,
                                   u"LabelCapsule { Text { text: \"Sort\" } }"_s}) {
        QQuickItem *button = load(control);
        ASSERT_TRUE(button);
        // QTest takes window coordinates, hence centre(). Opacity is read straight after each
        // event, so the dimming has to be immediate; an animated change would still be under way.
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
        EXPECT_NEAR(button->opacity(), 0.72, 1e-6) << control.toStdString();
        QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre(button));
        EXPECT_NEAR(button->opacity(), 1, 1e-6) << control.toStdString();
        unload();
    }
}

TEST_F(LibraryControlsTest, CapsuleWrapsItsLabelWithARimUnlessPrimary)
{
    // The snippet itself binds the text's colour to the capsule's foreground, so the colour checks
    // show what the capsule hands to its content.
    QQuickItem *capsule = load(u"LabelCapsule { id: c; Text { objectName: \"text\"; text: \"Newest first\"; "
                               "color: c.foreground; font: c.labelFont } }"_s);
    ASSERT_TRUE(capsule);
    QQuickItem *text = child(capsule, u"text"_s);
    EXPECT_EQ(capsule->height(), 30);
    EXPECT_NEAR(capsule->width(), text->width() + 24, 0.5);
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(72, 72, 77));
    // The border is a grouped property: its object is fetched first, and the width is read from
    // that.
    EXPECT_GE(child(capsule, u"capsule"_s)->property("border").value<QObject *>()->property("width").toReal(), 0.5);
    EXPECT_TRUE(child(capsule, u"shadow"_s)->isVisible());

    // Changed on the loaded item, so the foreground, fill and shadow must follow through their
    // bindings and not only at creation.
    capsule->setProperty("primary", true);
    EXPECT_EQ(text->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(child(capsule, u"capsule"_s)->property("color").value<QColor>(), QColor(10, 108, 240));
    EXPECT_FALSE(child(capsule, u"shadow"_s)->isVisible());
}

TEST_F(LibraryControlsTest, ClearingTheSearchBringsTheHintBackAndKeepsTheFocus)
{
    QQuickItem *field = load(u"SearchField { prompt: \"Search copies\"; fieldWidth: 260 }"_s);
    ASSERT_TRUE(field);
    QQuickItem *input = child(field, u"input"_s);
    EXPECT_EQ(field->height(), 32);
    EXPECT_EQ(field->width(), 260);
    EXPECT_TRUE(child(field, u"hint"_s)->isVisible());
    EXPECT_EQ(child(field, u"hint"_s)->property("text").toString(), u"Ctrl+F"_s);
    EXPECT_TRUE(child(field, u"prompt"_s)->isVisible());

    // An item can hold active focus only while its window has focus, so the window is activated
    // before the field.
    window.requestActivate();
    // Used in both directions: writing it must focus the inner input, and it is read back at the
    // end to show that it still agrees.
    field->setProperty("fieldFocused", true);
    EXPECT_TRUE(input->hasActiveFocus());
    // The keys go to the window, not to the input, so they arrive only if the focus really moved
    // there.
    for (const char key : {'i', 'n', 'v'})
        QTest::keyClick(&window, key);
    EXPECT_EQ(field->property("text").toString(), u"inv"_s);
    EXPECT_FALSE(child(field, u"hint"_s)->isVisible());
    EXPECT_FALSE(child(field, u"prompt"_s)->isVisible());
    QQuickItem *clear = child(field, u"clear"_s);
    ASSERT_TRUE(clear->isVisible());

    // A real click could take the focus away from the input, which is why both focus flags are
    // checked again afterwards.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(clear));
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(child(field, u"hint"_s)->isVisible());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(input->hasActiveFocus());
    EXPECT_TRUE(field->property("fieldFocused").toBool());
}

TEST_F(LibraryControlsTest, SearchFieldWidthInARow)
{
    struct Row {
        const char *what;
        const char *fields;
        double rowWidth;
        double expected;
    };
    // The neighbour holds 180 and spacing is 0. In a 600 row 420 remain, enough for the full 240;
    // in a 300 row 300 - 180 = 120 remain, exactly the minimum. A minimum of 400 must not push the
    // field past its width of 240.
    const Row rows[] = {
        {"exact in a wide row", "fieldWidth: 240", 600, 240},
        {"flexible keeps its width when there is room", "fieldWidth: 240; minWidth: 120", 600, 240},
        {"flexible shrinks to its minimum", "fieldWidth: 240; minWidth: 120", 300, 120},
        {"a minimum above the width is the width", "fieldWidth: 240; minWidth: 400", 600, 240},
    };
    for (const Row &row : rows) {
        QQuickItem *layout = load(u"RowLayout { width: %1; spacing: 0; SearchField { objectName: \"field\"; %2 } "
                                  "Rectangle { Layout.minimumWidth: 180; Layout.preferredWidth: 180; height: 10 } }"_s
                                      .arg(row.rowWidth)
                                      .arg(QString::fromLatin1(row.fields)));
        ASSERT_TRUE(layout) << row.what;
        // Gives the layout a turn of the event loop to settle before widths are read.
        QCoreApplication::processEvents();
        EXPECT_NEAR(child(layout, u"field"_s)->width(), row.expected, 0.5) << row.what;
        unload();
    }
}

TEST_F(LibraryControlsTest, KeyCapsAreAtLeastSquareAndMutedReadsQuieter)
{
    // One letter makes a square cap, a chord grows only sideways, and an empty text still leaves a
    // cap of 20 by 20.
    QQuickItem *cap = load(u"KeyCapLabel { text: \"W\" }"_s);
    ASSERT_TRUE(cap);
    EXPECT_GE(cap->width(), 20);
    EXPECT_EQ(cap->height(), cap->width());
    EXPECT_EQ(child(cap, u"cap"_s)->property("color").value<QColor>(), QColor(242, 242, 245));
    EXPECT_EQ(child(cap, u"label"_s)->property("color").value<QColor>(), QColor(29, 29, 31));
    cap->setProperty("muted", true);
    EXPECT_EQ(child(cap, u"label"_s)->property("color").value<QColor>(), QColor(72, 72, 77));

    QQuickItem *chord = load(u"KeyCapLabel { text: \"⌘⇧V\" }"_s);
    EXPECT_EQ(child(chord, u"label"_s)->property("text").toString(), u"Ctrl+Shift+V"_s);
    EXPECT_GT(chord->width(), 20);
    EXPECT_EQ(chord->height(), 20);
    QQuickItem *empty = load(u"KeyCapLabel { text: \"\" }"_s);
    EXPECT_EQ(empty->width(), 20);
    EXPECT_EQ(empty->height(), 20);
}

TEST_F(LibraryControlsTest, TilesKeepTheirProportionsAtEverySize)
{
    for (const double size : {18.0, 20.0, 56.0}) {
        // The parentheses make QML read the braces as an object and not as a block of statements.
        QQuickItem *tile = load(u"PinboardTile { board: ({ color: \"green\", symbol: \"star.fill\" }); size: %1 }"_s.arg(size));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->width(), size);
        EXPECT_EQ(tile->height(), size);
        // Radius and symbol scale without rounding to pixels: size 18 gives 5.04 and 10.08, size
        // 56 gives 15.68 and 31.36.
        EXPECT_NEAR(child(tile, u"tile"_s)->property("radius").toReal(), 0.28 * size, 1e-9);
        QQuickItem *symbol = child(tile, u"symbol"_s);
        EXPECT_NEAR(symbol->property("size").toReal(), 0.56 * size, 1e-9);
        EXPECT_TRUE(symbol->property("known").toBool());
        EXPECT_EQ(symbol->property("color").value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(child(tile, u"tile"_s)->property("color").value<QColor>(), QColor(52, 199, 89));
    }
}

TEST_F(LibraryControlsTest, StoredBoardsOfAnyContentDrawTheDefaults)
{
    const QString longName(10 * 1024, u'x');
    // Wrong case, a path, markup, empty names, very long names, wrong types, missing fields and no
    // board at all. Each must still load, with the default blue and a symbol that is not known.
    const QString boards[] = {
        u"({ color: \"Red\", symbol: \"../x\" })"_s,
        u"({ color: \"<b>red</b>\", symbol: \"<img src=x>\" })"_s,
        u"({ color: \"\", symbol: \"\" })"_s,
        u"({ color: \"%1\", symbol: \"%1\" })"_s.arg(longName),
        u"({ color: 7, symbol: null })"_s,
        u"({})"_s,
        u"undefined"_s,
    };
    for (const QString &board : boards) {
        QQuickItem *tile = load(u"PinboardTile { board: %1; size: 20 }"_s.arg(board));
        // Only the first 40 characters go into the message, since the long case runs to more than
        // 20,000.
        ASSERT_TRUE(tile) << board.left(40).toStdString();
        EXPECT_EQ(child(tile, u"tile"_s)->property("color").value<QColor>(), QColor(10, 108, 240))
            << board.left(40).toStdString();
        EXPECT_FALSE(child(tile, u"symbol"_s)->property("known").toBool()) << board.left(40).toStdString();
        unload();
    }
}

TEST_F(LibraryControlsTest, GrabsFollowTheAppearance)
{
    // Loaded once and kept for both looks, so the colours must follow the appearance while the
    // items live.
    QQuickItem *row = load(u"Row { spacing: 10; AppButton { objectName: \"plain\"; title: \"Copy\" } "
                           "KeyCapLabel { objectName: \"cap\"; text: \"K\"; muted: true } "
                           "PinboardTile { objectName: \"tile\"; board: ({ color: \"pink\", symbol: \"heart.fill\" }); size: 56 } }"_s);
    ASSERT_TRUE(row);
    struct Look {
        kit::HouseAppearancePreference preference;
        QColor controlFill;
    };
    const Look looks[] = {
        {kit::HouseAppearancePreference::light, [] { QColor c(0, 0, 0); c.setAlphaF(0.055f); return c; }()},
        {kit::HouseAppearancePreference::dark, [] { QColor c(255, 255, 255); c.setAlphaF(0.08f); return c; }()},
    };
    for (const Look &look : looks) {
        appearance.setPreference(look.preference);
        QCoreApplication::processEvents();
        const QImage grab = window.grabWindow();
        // About 121 is expected in light and 255 * 0.08 + 128 * 0.92, about 138, in dark: one step
        // darker and one lighter than the grey.
        expectNear(grab.pixelColor(scenePoint(child(row, u"plain"_s), {6, 16})), composed(look.controlFill), "button");
        expectNear(grab.pixelColor(scenePoint(child(row, u"cap"_s), {2, 10})), composed(look.controlFill), "key cap");
        // The tile is opaque and the same in both appearances; its corner is the window.
        QQuickItem *tile = child(row, u"tile"_s);
        expectNear(grab.pixelColor(scenePoint(tile, {4, 28})), QColor(255, 45, 85), "tile");
        // The corner radius is 0.28 * 56 = 15.68, so a point half a pixel in lies outside the
        // rounding and shows the window.
        expectNear(grab.pixelColor(scenePoint(tile, {0.5, 0.5})), background, "tile corner");
    }
}

} // namespace
