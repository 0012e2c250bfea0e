/*
 * Tests PictureSet with real parts behind it: an engine with a store, desktop entries read from a
 * folder, and the icon theme of the fixture. SetUp opens the engine and writes the desktop entry
 * before it builds the entries and then the set, which takes both. Thumbnails and application
 * icons share a pattern in these tests: the first look finds nothing, a signal tells that the
 * answer has arrived, and a second look finds it.
 */
#include "app/common/pictures/PictureSet.h"

#include "tests/app/common/pictures/PanelIconThemeFixture.h"
#include "app/common/qml/CommonQmlModule.h"
#include "kit/house/HouseAppearance.h"
#include "platform/desktop/DesktopEntries.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using namespace enginetest;

namespace {

// The panel's pictures over a real engine on a sealed store and real desktop entries in a
// fresh applications folder, with the fixture's hicolor theme.
class PictureSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.open());
        ASSERT_TRUE(testenv::writeFile(folder + u"/org.example.Notes.desktop"_s,
                                       "[Desktop Entry]\nType=Application\nName=Notes\nIcon=org.example.Notes\n"));
        // The entries run on the rig's scheduler, so the rig must be open and must outlive them.
        entries = std::make_unique<platform::DesktopEntries>(
            QStringList{folder}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce, *rig.scheduler);
        set = std::make_unique<app::PictureSet>(*rig.engine, *entries);
    }

    // An image copy of `size`, kept and sealed by the engine.
    QUuid imageCopied(QSize size)
    {
        PasteboardSnapshot snapshot;
        snapshot.types = {u"public.png"_s};
        snapshot.image = PasteboardSnapshot::Image{
            u"public.png"_s, imagefixture::encoded(imagefixture::noisyPicture(size.width(), size.height()), "PNG")};
        rig.copyAndTick(snapshot);
        rig.settle();
        // A null id tells the caller that the engine kept nothing; the test asserts on it before
        // going further.
        return rig.engine->history().isEmpty() ? QUuid() : rig.engine->history().constFirst().id;
    }

    PanelIconThemeFixture theme;
    Rig rig{WithStore::yes};
    QString folder = testenv::freshFolder(u"applications"_s);
    std::unique_ptr<platform::DesktopEntries> entries;
    // Declared last so that it is destroyed first, while the engine and the entries it was built
    // from still exist.
    std::unique_ptr<app::PictureSet> set;
};

TEST_F(PictureSetTest, ThumbnailsComeFromTheEnginesStore)
{
    const QUuid id = imageCopied(QSize(1280, 960));
    ASSERT_FALSE(id.isNull());
    app::ViewPictures &pictures = set->pictures();
    const QString name = id.toString();
    EXPECT_TRUE(pictures.thumbnail(name, QSizeF(1280, 960), 30, 2).isEmpty()) << "a peek loads nothing";

    // The spy has to listen before the request is made, or a quick answer could be missed.
    QSignalSpy ready(&pictures, &app::ViewPictures::thumbnailReady);
    pictures.requestThumbnail(name);
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_EQ(ready.constFirst().constFirst().toString(), name);
    const QVariantMap shown = pictures.thumbnail(name, QSizeF(1280, 960), 30, 2);
    // The picture handed out is a reduced one, a quarter of 1280 × 960 on each side.
    EXPECT_EQ(shown.value(u"image"_s).value<QImage>().size(), QSize(320, 240));
    EXPECT_DOUBLE_EQ(shown.value(u"width"_s).toDouble(), 30);
    // The shown height follows the picture's own proportions: 30 × 960 / 1280 is 22.5.
    EXPECT_DOUBLE_EQ(shown.value(u"height"_s).toDouble(), 22.5);

    // A copy the store has no picture of answers nothing and keeps nothing.
    const QUuid unknown = QUuid::createUuid();
    QObject context;
    bool answered = false;
    // Both flags start as the opposite of what is expected, so the checks cannot pass unless the
    // callback has really run. It writes to these locals by reference, and the wait below keeps
    // them alive until it has.
    bool gotPicture = true;
    pictures.thumbnails().request(unknown, &context, [&](const std::optional<QImage> &image) {
        answered = true;
        gotPicture = image.has_value();
    });
    ASSERT_TRUE(Rig::waitFor([&] { return answered; }));
    EXPECT_FALSE(gotPicture);
    // The failed request must leave nothing behind that a later peek would take for a picture.
    EXPECT_FALSE(pictures.thumbnails().peek(unknown));
}

TEST_F(PictureSetTest, AppIconsShowOnceTheEntriesAreResolved)
{
    app::ViewPictures &pictures = set->pictures();
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    pictures.install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pellmar.Common\nAppIcon { bundleID: \"org.example.Notes\"; fallback: \"app\" }",
                      QUrl(u"qrc:/PictureSetTest.qml"_s));
    // Initial properties are set before the component is completed, so the icon has its pictures
    // from the start. Only a pointer is passed; the set keeps ownership.
    std::unique_ptr<QObject> icon(component.createWithInitialProperties({{u"pictures"_s, QVariant::fromValue(&pictures)}}));
    ASSERT_TRUE(icon) << component.errorString().toStdString();

    // Asked before the entries' icons are resolved, the application has none yet; that is not
    // remembered once they are.
    EXPECT_FALSE(icon->property("hasIcon").toBool());
    // The item itself is not touched between the two checks. The revision change alone has to make
    // it look again.
    QSignalSpy revised(&pictures, &app::ViewPictures::appIconRevisionChanged);
    ASSERT_TRUE(revised.wait(10000));
    EXPECT_TRUE(icon->property("hasIcon").toBool());
    const std::optional<QIcon> found = pictures.appIcons().cachedAppIcon(u"org.example.Notes"_s);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::yellow));
    // Resolving the entries must not turn a missing application into a found one.
    EXPECT_FALSE(pictures.hasAppIcon(u"org.example.Missing"_s));
}

} // namespace
