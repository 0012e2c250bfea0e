/*
 * Checks what a list row's picture shows for several kinds of copy: a decoded thumbnail, a symbol
 * on a tile, a colour swatch or a file icon. The fixture holds a QML engine, a software-rendered
 * window and a pictures rig. A test may store an encoded picture in the rig's fake source, then
 * builds a RowThumb from a VaviItem and finds its named parts to read their properties, or grabs
 * the window to read pixels. Thumbnail answers arrive through the event loop, so waiting before or
 * after the row is built decides whether the thumbnail or the tile is seen first.
 */
#include "app/common/pictures/AppIcons.h"
#include "app/common/pictures/FileIcons.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/common/pictures/RowPicture.h"
#include "app/common/style/GlassStyle.h"
#include "app/common/pictures/ThumbnailCache.h"

#include "tests/app/common/pictures/PicturesRig.h"
#include "tests/support/PixelChecks.h"
#include "kit/house/HouseAppearance.h"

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
using namespace vavi;

namespace {

// The number becomes the first field of the id, so equal numbers name the same copy and different
// ones never clash. An image gets a recorded size of 4000 × 1000 but no pixels; those have to be
// put into the source under the same id.
VaviItem copyOf(VaviKind kind, int n, std::optional<QString> text = std::nullopt)
{
    VaviItem out;
    // 0x4000 and 0x80 set the version 4 and variant bits, which keeps the made-up id a well-formed
    // UUID.
    out.id = QUuid(uint(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
    out.kind = kind;
    out.text = std::move(text);
    if (kind == VaviKind::image)
        out.image = VaviImageInfo{.type = u"public.png"_s, .width = 4000, .height = 1000};
    return out;
}

// Row pictures in a real window, rendered in software.
class RowThumbTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the scene graph starts. The window is a fixture
    // member, built before SetUp runs, so the choice is made once for the suite.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        // Both installs come before any component is built, since the QML below imports the app's
        // modules and is handed the pictures object.
        app::PanelQmlModule::install(engine, &appearance);
        pictures.install(engine);
        window.resize(200, 100);
        window.setColor(Qt::white);
        window.show();
        // A window that is not yet exposed renders nothing, so a later grab could not be relied
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Builds a row picture at (10, 10) with its properties set at creation, so its first state
    // already belongs to the item. The fixture keeps ownership and the pointer stays good until
    // the test ends. On a QML error it records a failure and returns null, which callers check
    // with ASSERT_TRUE.
    QQuickItem *thumb(const VaviItem &item, bool selected = false)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellmar.Panel\nRowThumb { x: 10; y: 10 }", QUrl(u"qrc:/RowThumbTest.qml"_s));
        auto *made = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            {{u"pictures"_s, QVariant::fromValue(&pictures)},
             {u"item"_s, QVariant::fromValue(app::RowPicture::of(item))},
             {u"selected"_s, selected}}));
        if (!made) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // setParentItem gives the item a place in the scene but does not own it, so the fixture
        // holds it for deletion.
        m_roots.emplace_back(made);
        made->setParentItem(window.contentItem());
        return made;
    }

    // Requests the thumbnail and spins the event loop until the callback has run, so that a row
    // built afterwards finds the answer in the cache. The callback fires for an empty answer too,
    // so this waits for an answer, not for a picture.
    void decodeAhead(const QUuid &id)
    {
        bool done = false;
        thumbnails.request(id, &window, [&done](const std::optional<QImage> &) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    }

    static QQuickItem *part(QQuickItem *root, const QString &name) { return root->findChild<QQuickItem *>(name); }

    kit::HouseAppearance appearance{nullptr};
    PicturesRig rig;
    // These three are references into the rig, so the rig must be declared before them.
    FakeThumbnailSource &source = rig.source;
    app::ThumbnailCache &thumbnails = rig.thumbnails;
    app::ViewPictures &pictures = rig.pictures;
    QQmlEngine engine;
    QQuickWindow window;

private:
    // Declared last and so destroyed first: the items go while the window, engine and pictures
    // they use still exist.
    std::vector<std::unique_ptr<QQuickItem>> m_roots;
};

TEST_F(RowThumbTest, ADecodedThumbnailShowsInTheFirstFrame)
{
    const VaviItem item = copyOf(VaviKind::image, 1);
    // The stored picture is 40 × 10, the same 4:1 shape as the recorded 4000 × 1000.
    source.stored.insert(item.id, encodedPicture(QSize(40, 10), Qt::red));
    decodeAhead(item.id);
    QQuickItem *root = thumb(item);
    ASSERT_TRUE(root);
    QQuickItem *picture = part(root, u"thumbnail"_s);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(part(root, u"tile"_s)->isVisible());
    // 4000 × 1000 in a 30-point square: 30 × 7.5 with corners of 1.875.
    EXPECT_DOUBLE_EQ(picture->width(), 30);
    EXPECT_DOUBLE_EQ(picture->height(), 7.5);
    EXPECT_DOUBLE_EQ(picture->property("radius").toDouble(), 1.875);
    QCoreApplication::processEvents();
    const QImage frame = window.grabWindow();
    // The row's 30-point square spans 10 to 40, so its centre is at 25. A picture 7.5 high and
    // centred there covers about 21 to 29: y = 25 falls on red, while y = 12 is in the square but
    // above the picture and stays white.
    EXPECT_EQ(frame.pixelColor(25, 25), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(25, 12), QColor(Qt::white));
    // The one read is the one made by decodeAhead; the row was served from the cache.
    EXPECT_EQ(source.readsOf.value(item.id), 1);
}

TEST_F(RowThumbTest, APhotoTileShowsUntilTheThumbnailIsDecoded)
{
    const VaviItem item = copyOf(VaviKind::image, 2);
    source.stored.insert(item.id, encodedPicture(QSize(40, 10), Qt::red));
    // Nothing runs the event loop between building the row and the first checks, so the decoded
    // answer cannot have reached it yet.
    QQuickItem *root = thumb(item);
    ASSERT_TRUE(root);
    EXPECT_TRUE(part(root, u"tile"_s)->isVisible());
    EXPECT_EQ(part(root, u"symbol"_s)->property("name").toString(), u"photo"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return part(root, u"thumbnail"_s)->isVisible(); }, 5000));
    EXPECT_FALSE(part(root, u"tile"_s)->isVisible());
}

TEST_F(RowThumbTest, AReusedRowDropsTheAnswerForItsOldCopy)
{
    const VaviItem image = copyOf(VaviKind::image, 3);
    source.stored.insert(image.id, encodedPicture(QSize(40, 10), Qt::red));
    QQuickItem *root = thumb(image);
    ASSERT_TRUE(root);
    // The item changes before the event loop has run, while the request for the image is still
    // open.
    root->setProperty("item", QVariant::fromValue(app::RowPicture::of(copyOf(VaviKind::text, 4, u"hello"_s))));
    // Waiting for the cache to hold the image proves that the decode did finish. Without this the
    // thumbnail could be missing simply because no answer had come yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnails.peek(image.id).has_value(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(part(root, u"thumbnail"_s)->isVisible());
    EXPECT_EQ(part(root, u"symbol"_s)->property("name").toString(), u"text.alignleft"_s);
}

TEST_F(RowThumbTest, TilesAndSwatchesTakeTheirColours)
{
    // Expected colours are resolved for the light scheme, so the rows have to be drawn in it as
    // well.
    const auto token = [](const char16_t *name) {
        return app::GlassStyle::color(name)->resolve(kit::HouseScheme::light);
    };
    struct Case {
        VaviItem item;
        bool selected;
        QColor tileFill;
        QColor symbolColour;
    };
    VaviItem secretLink = copyOf(VaviKind::link, 6, u"https://example.com"_s);
    secretLink.isSensitive = true;
    // The same link appears plain and selected, which isolates the effect of selection. The
    // sensitive link is expected in the same muted pair as code, not in the colours of an ordinary
    // link.
    const Case cases[] = {
        {copyOf(VaviKind::link, 5, u"https://example.com"_s), false, token(u"primaryText"), token(u"surface")},
        {copyOf(VaviKind::link, 5, u"https://example.com"_s), true, token(u"selectedTileFill"), token(u"selectedText")},
        {secretLink, false, token(u"controlFill"), token(u"secondaryText")},
        {copyOf(VaviKind::code, 7, u"x = 1"_s), false, token(u"controlFill"), token(u"secondaryText")},
    };
    for (const Case &c : cases) {
        QQuickItem *root = thumb(c.item, c.selected);
        ASSERT_TRUE(root);
        EXPECT_EQ(part(root, u"tile"_s)->property("color").value<QColor>(), c.tileFill);
        EXPECT_EQ(part(root, u"symbol"_s)->property("color").value<QColor>(), c.symbolColour);
    }

    // A selected swatch has a border of 2 and an unselected one a hairline, whose width depends on
    // the window's pixel ratio. Text that is no colour, such as "nope", gives a fully transparent
    // fill with the border still drawn.
    QQuickItem *red = thumb(copyOf(VaviKind::color, 8, u"#FF0000"_s), true);
    QQuickItem *swatch = part(red, u"swatch"_s);
    EXPECT_TRUE(swatch->isVisible());
    EXPECT_EQ(swatch->property("color").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(swatch->property("border").value<QObject *>()->property("width").toDouble(), 2);
    QQuickItem *clear = part(thumb(copyOf(VaviKind::color, 9, u"nope"_s)), u"swatch"_s);
    EXPECT_EQ(clear->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(clear->property("border").value<QObject *>()->property("width").toDouble(),
              app::GlassStyle::hairlineAt(clear->window()->devicePixelRatio()));
}

TEST_F(RowThumbTest, AFileCopyShowsItsFirstFilesIcon)
{
    VaviItem files = copyOf(VaviKind::file, 10);
    files.filePaths = QStringList{u"/nowhere/report.zzqq"_s, u"/nowhere/b.txt"_s};
    files.isSensitive = true; // the icon tells nothing the title does not
    QQuickItem *root = thumb(files);
    ASSERT_TRUE(root);
    // Its status is compared as a plain number below; in Qt Quick's Image, 1 means Ready.
    QQuickItem *icon = part(root, u"fileIcon"_s);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(part(root, u"tile"_s)->isVisible());
    // No theme icon for the type: the bundled document drawing, loaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon->property("status").toInt() == 1; }, 5000));
    EXPECT_GT(icon->property("implicitWidth").toDouble(), 0);

    // It is drawn as the other kinds' tiles are, a grey glyph on a grey tile that reads on a
    // light row and on a dark one alike; the bare drawing was black, lost on a dark row.
    QTest::qWait(50);
    const QImage image = window.grabWindow();
    // The icon's scene rectangle, rounded outwards to whole pixels, is used directly to index the
    // grab. The two coincide at a device pixel ratio of 1.
    const QRect box = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
    // Starts from white and keeps the least light pixel in the box, which stands for the glyph.
    QColor darkest = Qt::white;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = image.pixelColor(x, y);
        }
    }
    // Both limits together admit a middle tone only. By the WCAG ratio black scores 21 on white
    // but about 1.2 on the dark row colour, and white fails the first check with 1.
    EXPECT_GE(testenv::contrast(darkest, Qt::white), 3) << darkest.name().toStdString();
    EXPECT_GE(testenv::contrast(darkest, QColor(0x1C, 0x1C, 0x1F)), 3) << darkest.name().toStdString();
    // A point one pixel below the top edge, halfway across, lies on the tile and not on the
    // window's white.
    EXPECT_NE(image.pixelColor(box.topLeft() + QPoint(box.width() / 2, 1)), QColor(Qt::white));
}

TEST_F(RowThumbTest, AppGlyphTakesNoRoomWithoutAnIcon)
{
    // The two elements treat a missing icon differently: AppGlyph shrinks to zero width and hides,
    // while AppIcon keeps its 16 points and shows its fallback. The holder declares pictures as
    // required, so it must be passed when the object is created.
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Pellmar.Common
Item {
    id: holder
    required property ViewPictures pictures
    AppGlyph { objectName: "glyph"; pictures: holder.pictures; bundleID: "org.example.None"; size: 16 }
    AppIcon { objectName: "icon"; pictures: holder.pictures; bundleID: "../x"; fallback: "doc"; size: 16 }
}
)", QUrl(u"qrc:/RowThumbGlyph.qml"_s));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> made(component.createWithInitialProperties({{u"pictures"_s, QVariant::fromValue(&pictures)}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    QQuickItem *glyph = made->findChild<QQuickItem *>(u"glyph"_s);
    EXPECT_EQ(glyph->implicitWidth(), 0);
    EXPECT_FALSE(glyph->isVisible());
    QQuickItem *icon = made->findChild<QQuickItem *>(u"icon"_s);
    EXPECT_EQ(icon->implicitWidth(), 16);
    EXPECT_TRUE(icon->findChild<QQuickItem *>(u"fallback"_s)->property("visible").toBool());
}

} // namespace
