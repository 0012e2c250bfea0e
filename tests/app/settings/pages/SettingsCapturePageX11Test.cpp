#include "core/capture/engine/CaptureLoop.h"
#include "tests/app/settings/pages/SettingsPageRig.h"

#include "platform/x11/clipboard/SystemPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSGRendererInterface>

#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The Capture page over an engine that reads the X server's clipboard, where another program,
// xclip, copies pictures: the Images box decides whether they are kept.
class SettingsCapturePageX11 : public testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    SettingsCapturePageX11()
    {
        platform::SystemPasteboard::Options options;
        options.timing = {.perTarget = 300ms, .perRead = 2000ms};
        pasteboard = std::make_shared<platform::SystemPasteboard>(QGuiApplication::clipboard(), options);
        vavi::VaviEngine::Seams seams;
        seams.pasteboard = pasteboard;
        seams.clock = page.rig.clock;
        seams.scheduler = page.rig.scheduler.get();
        page.rig.engine = std::make_unique<vavi::VaviEngine>(std::move(seams));
    }
    ~SettingsCapturePageX11() override
    {
        for (const auto &owner : owners) {
            owner->kill();
            owner->waitForFinished(2000);
        }
    }

    // Copies a small picture of `colour` as PNG, as another program does, and lets the engine
    // look at the clipboard once the copy has arrived.
    bool copyPicture(Qt::GlobalColor colour)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QFile file(scratch.filePath(u"copy-%1.png"_s.arg(owners.size())));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(png);
        file.close();
        const qint64 before = pasteboard->changeCount();
        auto owner = std::make_unique<QProcess>();
        owner->start(u"xclip"_s,
                     {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-i"_s, file.fileName()});
        if (!owner->waitForStarted(5000))
            return false;
        owners.push_back(std::move(owner));
        if (!QTest::qWaitFor([&] { return pasteboard->changeCount() > before; }, 5000))
            return false;
        page.rig.engine->capture().checkPasteboard();
        return true;
    }

    SettingsPageRig page;
    QTemporaryDir scratch{QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + u"/capture-XXXXXX"_s};
    std::shared_ptr<platform::SystemPasteboard> pasteboard;
    std::vector<std::unique_ptr<QProcess>> owners;
};

TEST_F(SettingsCapturePageX11, PicturesAreKeptExactlyWhileTheImagesBoxIsOn)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasteboard->isWatching(); }, 5000));
    ASSERT_TRUE(page.show(u"capture"_s));
    QQuickItem *images = page.item(u"kind-Images and screenshots"_s);
    ASSERT_TRUE(images);

    page.click(images);
    ASSERT_FALSE(page.settings().keptKinds.contains(vavi::VaviKind::image));
    ASSERT_TRUE(copyPicture(Qt::red));
    EXPECT_TRUE(page.rig.engine->history().isEmpty());

    page.click(images);
    ASSERT_TRUE(page.settings().keptKinds.contains(vavi::VaviKind::image));
    ASSERT_TRUE(copyPicture(Qt::blue));
    ASSERT_EQ(page.rig.engine->history().size(), 1);
    EXPECT_EQ(page.rig.engine->history().constFirst().kind, vavi::VaviKind::image);
}

} // namespace
