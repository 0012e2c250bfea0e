#include "core/capture/engine/PasteService.h"

#include "core/capture/VaviPaster.h"
#include "core/records/VaviHistory.h"
#include "core/records/settings/VaviSettings.h"
#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePinsSource.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// The service over a model of an image copy under two text copies, shared pins in memory and
// no store; the paster is there only when asked for. What it tells the engine is recorded.
struct PasteRig {
    explicit PasteRig(bool withPaster)
    {
        picture = addCopy(VaviKind::image, u"picture"_s);
        clock->advance(10);
        text = addCopy(VaviKind::text, u"text"_s);
        clock->advance(10);
        addCopy(VaviKind::text, u"newest"_s);
        clock->advance(10);
        if (withPaster) {
            paster = std::make_shared<VaviPaster>(pasteboard, std::make_shared<platform::FakePasteTyper>(),
                                                  std::make_shared<platform::FakeAppActivator>(), [] { return true; },
                                                  0.1, u"app.orlanthe.vavi"_s, schedule);
        }
        service = std::make_unique<PasteService>(
            PasteService::Seams{.pasteboard = pasteboard, .paster = paster, .store = nullptr, .pins = pins, .clock = clock},
            PasteService::Hooks{.current = [this](const QUuid &id) { return model.item(id); },
                                .wrote = [this](qint64 count) { wrote.append(count); },
                                .changed = [this] { ++changed; }},
            model, settings);
    }
    VaviItem addCopy(VaviKind kind, const QString &content)
    {
        VaviItem item;
        item.id = clock->newID();
        item.kind = kind;
        item.text = content;
        item.fingerprint = content;
        item.date = clock->now();
        if (kind == VaviKind::image)
            item.image = VaviImageInfo{.type = u"public.png"_s, .width = 4, .height = 4, .byteCount = 0, .digest = {}};
        model.add(item);
        return item;
    }
    // Pins the image copy with a picture of that size: the pins hold pictures of pins only.
    void pinPicture(int width, int height)
    {
        pins->pin(picture, std::nullopt);
        pins->setImage(picture.id, imagefixture::encoded(imagefixture::flatPicture(width, height), "png"));
    }
    QString top() const { return model.library.items.constFirst().plainText(); }

    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakePinsSource> pins = std::make_shared<platform::FakePinsSource>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    platform::ManualScheduler schedule;
    std::shared_ptr<VaviPaster> paster;
    VaviHistory model;
    VaviSettings settings;
    VaviItem picture;
    VaviItem text;
    std::unique_ptr<PasteService> service;
    QList<qint64> wrote;
    int changed = 0;
};

// A copy given back to the clipboard: the current version is written, the poll is told the
// count of the own write, and the copy moves to the top; a picture nowhere to be read writes
// nothing and changes nothing.
struct CopyCase {
    const char *name;
    bool pinHasPicture;
    bool copyPicture;
    bool written;
};

class PasteServiceCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(PasteServiceCopyTest, WritesTheCurrentVersionAndMovesItUp)
{
    const CopyCase &c = GetParam();
    PasteRig rig(false);
    if (c.pinHasPicture)
        rig.pinPicture(4, 4);
    VaviItem given = c.copyPicture ? rig.picture : rig.text;
    given.text = u"held by a window"_s;
    QObject context;
    std::optional<bool> answer;
    rig.service->copy(given, VaviPayload::Form::asCopied, &context, [&](bool done) { answer = done; });

    EXPECT_EQ(answer, c.written);
    EXPECT_EQ(rig.pasteboard->writes().size(), c.written ? 1 : 0);
    EXPECT_EQ(rig.wrote, c.written ? QList<qint64>{rig.pasteboard->changeCount()} : QList<qint64>{});
    EXPECT_EQ(rig.changed, c.written ? 1 : 0);
    // A pinned copy moves too.
    EXPECT_EQ(rig.top(), c.written ? (c.copyPicture ? u"picture"_s : u"text"_s) : u"newest"_s);
    if (c.written && !c.copyPicture) {
        EXPECT_EQ(rig.pasteboard->writes().constFirst().payload.text, u"text"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteServiceCopyTest,
                         testing::Values(CopyCase{"text", false, false, true},
                                         CopyCase{"pictureOfThePin", true, true, true},
                                         CopyCase{"pictureNowhere", false, true, false}),
                         testenv::caseName);

// Only a paste that typed the chord counts, and a pinned copy keeps its place.
struct PasteCase {
    const char *name;
    bool withPaster;
    bool pinned;
    PasteOutcome outcome;
    QString top;
};

class PasteServicePasteTest : public testing::TestWithParam<PasteCase> {};

TEST_P(PasteServicePasteTest, CountsATypedPasteAndMovesOnlyWhatIsNotPinned)
{
    const PasteCase &c = GetParam();
    PasteRig rig(c.withPaster);
    if (c.pinned)
        rig.pins->pin(rig.text, std::nullopt);
    QObject context;
    std::optional<PasteOutcome> outcome;
    rig.service->paste(rig.text, std::nullopt, VaviTargetApp{.pid = 42}, &context, [&](PasteOutcome o) { outcome = o; });
    rig.schedule.advance(0.1);

    EXPECT_EQ(outcome, c.outcome);
    const bool pasted = c.outcome == PasteOutcome::pasted;
    EXPECT_EQ(rig.model.item(rig.text.id)->timesPasted, pasted ? 1 : 0);
    EXPECT_EQ(rig.changed, pasted ? 1 : 0);
    EXPECT_EQ(rig.top(), c.top);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasteServicePasteTest,
                         testing::Values(PasteCase{"pasted", true, false, PasteOutcome::pasted, u"text"_s},
                                         PasteCase{"pastedWhilePinned", true, true, PasteOutcome::pasted, u"newest"_s},
                                         PasteCase{"noPaster", false, false, PasteOutcome::failed, u"newest"_s}),
                         testenv::caseName);

TEST(PasteServiceTest, AThumbnailIsMadeFromThePinsPictureOffTheUiThread)
{
    PasteRig rig(false);
    rig.pinPicture(640, 480);
    QObject context;
    std::optional<PasteService::Bytes> thumbnail;
    rig.service->thumbnail(rig.picture.id, &context, [&](PasteService::Bytes bytes) { thumbnail = std::move(bytes); });
    // The answer comes later, once the picture is decoded on the service's worker.
    EXPECT_FALSE(thumbnail.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumbnail.has_value(); }, 10000));
    ASSERT_TRUE(thumbnail->has_value());
    const QImage made = QImage::fromData(**thumbnail);
    EXPECT_EQ(std::max(made.width(), made.height()), 320);
}

} // namespace
