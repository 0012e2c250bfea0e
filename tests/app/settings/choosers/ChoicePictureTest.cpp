/*
 * Checks the settings choosers' small pictures first as plain data, then as drawn pixels and
 * clicks. The plain tests ask ChoicePicture for its shapes by option name and compare rectangles
 * and colours with fixed numbers. The fixture loads the QML rows into a software-rendered window,
 * finds a tile and its picture by name, and reads single pixels from a grab of that window. The
 * last test clicks tiles and checks that the row reports picks but leaves its own selection alone.
 */
#include "app/settings/choosers/ChoicePicture.h"

#include "app/settings/SettingsQmlModule.h"
#include "kit/house/HouseAppearance.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using app::ChoicePicture;
using namespace Qt::StringLiterals;

namespace {

TEST(ChoicePictureTest, PanelSizeBodiesFollowTheTable)
{
    struct Case {
        QString size;
        std::optional<double> preview;
        QRectF search;
        QRectF list;
    };
    // Each search field is centred in the 150-wide picture: regular has 30 + 90 + 30. List and
    // preview share the field's width, 0.42 * 90 = 37.8 and 0.58 * 90 = 52.2; without a preview,
    // compact's list takes all 60.
    const Case cases[] = {
        {u"compact"_s, std::nullopt, QRectF(45, 18, 60, 9), QRectF(45, 31, 60, 28)},
        {u"regular"_s, 0.58 * 90, QRectF(30, 16, 90, 10), QRectF(30, 30, 0.42 * 90, 38)},
        {u"large"_s, 0.64 * 118, QRectF(16, 12, 118, 11), QRectF(16, 27, 0.36 * 118, 48)},
    };
    for (const Case &c : cases) {
        const QList<ChoicePicture::Shape> shapes = ChoicePicture::shapes(c.size);
        // Shapes come in the order search, list, preview. Asserting the count first keeps the
        // indexing below in range.
        ASSERT_EQ(shapes.size(), c.preview ? 3 : 2) << c.size.toStdString();
        EXPECT_EQ(ChoicePicture::size(c.size), QSizeF(150, 84));
        EXPECT_EQ(shapes[0].rect, c.search) << c.size.toStdString();
        EXPECT_NEAR(shapes[1].rect.width(), c.list.width(), 1e-9) << c.size.toStdString();
        EXPECT_EQ(shapes[1].rect.topLeft(), c.list.topLeft()) << c.size.toStdString();
        EXPECT_EQ(shapes[1].rect.height(), c.list.height()) << c.size.toStdString();
        if (c.preview) {
            EXPECT_NEAR(*ChoicePicture::previewWidth(c.size), *c.preview, 1e-9);
            EXPECT_NEAR(shapes[2].rect.right(), 150 - shapes[0].rect.left(), 1e-9);
            EXPECT_NEAR(shapes[2].colour.alphaF(), 0.6, 0.01);
        }
    }
    EXPECT_TRUE(ChoicePicture::shapes(u"huge"_s).isEmpty());
}

TEST(ChoicePictureTest, SystemIsTwoHalvesWithoutTheAccent)
{
    const QList<ChoicePicture::Shape> system = ChoicePicture::shapes(u"system"_s);
    ASSERT_EQ(system.size(), 4);
    // The left half's bars reach the middle; the right half's run to the edge.
    EXPECT_EQ(system[0].rect, QRectF(10, 12, 38, 12));
    // Both left bars end at 10 + 38 = 48, half of the 96 reached on the right.
    EXPECT_EQ(system[1].rect, QRectF(10, 28, 38, 24));
    EXPECT_EQ(system[2].rect.right(), 96);
    EXPECT_EQ(system[3].colour, QColor(44, 47, 58));
    const QList<ChoicePicture::Shape> light = ChoicePicture::shapes(u"light"_s);
    ASSERT_EQ(light.size(), 3);
    EXPECT_EQ(light[2].rect, QRectF(14, 32, 30, 5));
    EXPECT_EQ(light[2].colour, QColor(10, 108, 240));
    EXPECT_EQ(ChoicePicture::shapes(u"dark"_s)[2].colour, QColor(10, 98, 216));
}

// The choosers in a real window rendered in software, in either appearance.
class ChoosersTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first QQuickWindow exists. The window is a
    // fixture member, so SetUp would be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        app::SettingsQmlModule::install(engine, &appearance);
        window.resize(640, 200);
        // Qt::gray is (160, 160, 164), lightness 162, so a panel picture that drew nothing would
        // miss the limit of 200 used below.
        window.setColor(Qt::gray);
    }

    QQuickItem *load(const QString &body) { return m_snippets.load(body); }
    static QQuickItem *child(QQuickItem *root, const QString &name) { return testenv::ViewSnippets::item(root, name); }
    // Takes a fresh grab on each call. Scene units serve directly as image pixels, which holds at
    // a device pixel ratio of 1.
    QColor pixel(QQuickItem *item, QPointF at) { return window.grabWindow().pixelColor(item->mapToScene(at).toPoint()); }

    // Declaration order matters: members are destroyed in reverse, so the snippets go before the
    // window and engine they were given, and the engine before the appearance.
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    testenv::ViewSnippets m_snippets{engine, window, u"import QtQuick\nimport Pellmar.Settings\n"_s};
};

TEST_F(ChoosersTest, PicturesKeepTheirColoursInBothAppearances)
{
    struct Sample {
        const char *tile;
        QPointF at; // in the picture
        QColor colour;
    };
    // An alpha of 0 marks a panel-size tile, which is checked for lightness instead of an exact
    // colour. By the shape table, (40, 50) is inside regular's list and (120, 60) inside large's
    // preview.
    const Sample samples[] = {
        {"system", {3, 50}, QColor(233, 236, 245)},  {"system", {93, 57}, QColor(31, 34, 48)},
        {"light", {3, 50}, QColor(233, 236, 245)},   {"light", {20, 18}, Qt::white},
        {"dark", {3, 50}, QColor(31, 34, 48)},       {"dark", {20, 34}, QColor(10, 98, 216)},
        {"compact", {20, 40}, QColor(0, 0, 0, 0)},   {"regular", {40, 50}, QColor(0, 0, 0, 0)},
        {"large", {120, 60}, QColor(0, 0, 0, 0)},
    };
    // The expected colours are the same in both passes, so a tile that followed the app's
    // appearance would fail one of them.
    for (const auto preference : {kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark}) {
        appearance.setPreference(preference);
        QQuickItem *appearanceRow = load(u"AppearanceChoice { selection: \"light\" }"_s);
        QQuickItem *sizeRow = load(u"PanelSizeChoice { y: 100; selection: \"regular\" }"_s);
        ASSERT_TRUE(appearanceRow && sizeRow);
        for (const Sample &sample : samples) {
            QQuickItem *row = sample.colour.alpha() ? appearanceRow : sizeRow;
            QQuickItem *picture = child(child(row, u"tile-"_s + QLatin1StringView(sample.tile)), u"picture"_s);
            ASSERT_TRUE(picture) << sample.tile;
            const QColor drawn = pixel(picture, sample.at);
            if (sample.colour.alpha()) {
                EXPECT_NEAR(drawn.red(), sample.colour.red(), 3) << sample.tile;
                EXPECT_NEAR(drawn.green(), sample.colour.green(), 3) << sample.tile;
                EXPECT_NEAR(drawn.blue(), sample.colour.blue(), 3) << sample.tile;
            } else {
                // Panel pictures: the body is whitish on the desktop's pastel gradient.
                EXPECT_GT(drawn.lightness(), 200) << sample.tile;
            }
        }
        // The compact picture has no preview: right of its list is desktop, not white.
        QQuickItem *compact = child(child(sizeRow, u"tile-compact"_s), u"picture"_s);
        // The compact list ends at x = 45 + 60 = 105, so x = 110 is just past it; white would have
        // a blue of 255.
        EXPECT_LT(pixel(compact, {110, 45}).blue(), 240);
        QCoreApplication::processEvents();
    }
}

TEST_F(ChoosersTest, ExactlyOneTileIsSelectedAndAClickReportsItsCase)
{
    QQuickItem *row = load(u"PanelSizeChoice { property var written: []; selection: \"large\"; "
                           "onPicked: size => written.push(size) }"_s);
    ASSERT_TRUE(row);
    int selected = 0;
    for (const QString &size : {u"compact"_s, u"regular"_s, u"large"_s}) {
        QQuickItem *tile = child(row, u"tile-"_s + size);
        const bool on = tile->property("selected").toBool();
        selected += on ? 1 : 0;
        EXPECT_EQ(child(tile, u"ring"_s)->isVisible(), on);
        EXPECT_EQ(child(tile, u"name"_s)->property("font").value<QFont>().weight(), on ? QFont::DemiBold : QFont::Normal);
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(child(child(row, u"tile-compact"_s), u"caption"_s)->property("text"), u"List only"_s);
    EXPECT_EQ(child(child(row, u"tile-large"_s), u"ring"_s)->property("border").value<QObject *>()->property("color").value<QColor>(),
              QColor(10, 108, 240));

    // Large is clicked although it is already selected: the pick is reported even when nothing
    // would change.
    for (const QString &size : {u"large"_s, u"compact"_s}) {
        QQuickItem *tile = child(row, u"tile-"_s + size);
        QTest::mouseClick(&window, Qt::LeftButton, {}, tile->mapToScene({tile->width() / 2, 30}).toPoint());
    }
    EXPECT_EQ(row->property("written").toList(), (QVariantList{u"large"_s, u"compact"_s}));
    // A pick does not write the selection; whoever uses the row has to do that from onPicked.
    EXPECT_EQ(row->property("selection"), u"large"_s);
}

} // namespace
