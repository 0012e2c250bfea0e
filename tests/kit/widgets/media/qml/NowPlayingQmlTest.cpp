/*
 * Feeds one JSON report into the monitor and follows it out to what a view reads: a map for the
 * selected source, then the picture behind its icon address. The app's name and icon come from two
 * lambdas standing in for the desktop lookup, and a counter shows how often the icon is really
 * fetched. Sources are there only between switching the wish for music on and off. The monitor is
 * shared by the view object and the image provider, so both answer from the same state.
 */
#include "kit/widgets/media/qml/NowPlayingQml.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/media/NowPlayingMonitor.h"
#include "kit/widgets/media/qml/NowPlayingImageProvider.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Views start with nothing; the system's item reads as a map of what they show, and an icon
// comes from the host's desktop lookup through the image provider.
TEST(NowPlayingQml, ShowsTheMonitorsSourcesAndIcons)
{
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::FakeActivitySource source;
    kit::PellmarActivity activity({&source}, scheduler);
    // Counts calls to the icon lookup, so that a repeated request can be told from a repeated
    // fetch.
    int lookups = 0;
    kit::NowPlayingMonitor::Apps apps{
        [](const QString &) { return std::optional<QString>(u"Desk Player"_s); },
        [&](const QString &appID) -> std::optional<QImage> {
            ++lookups;
            if (appID != u"org.example.Player"_s)
                return std::nullopt;
            QImage icon(32, 32, QImage::Format_ARGB32);
            icon.fill(Qt::blue);
            return icon;
        }};
    kit::NowPlayingMonitor monitor(activity, scheduler, clock, std::nullopt, {}, apps);
    kit::NowPlayingQml nowPlaying(monitor, clock);
    EXPECT_TRUE(nowPlaying.sources().isEmpty());
    EXPECT_TRUE(nowPlaying.selectedID().isEmpty());
    EXPECT_TRUE(nowPlaying.selected().isEmpty());
    EXPECT_FALSE(nowPlaying.wantsMusic());

    // Watching starts before music is wanted, so the single change counted below covers both the
    // switch and the report.
    QSignalSpy changes(&nowPlaying, &kit::NowPlayingQml::sourcesChanged);
    nowPlaying.setWantsMusic(true);
    // The two raw literals join into one JSON object; the report carries no picture.
    monitor.receive({uR"({"title":"Tune","artist":"Band","bundle":"org.example.Player","playing":true,)"
                     uR"("duration":100,"elapsed":10,"commands":[4,5]})"_s});
    EXPECT_EQ(changes.count(), 1);
    const QVariantMap item = nowPlaying.selected();
    EXPECT_EQ(item.value(u"id"_s), u"org.example.Player"_s);
    // The artist comes from the report, the second half from the name lookup and not from the
    // bundle identifier.
    EXPECT_EQ(item.value(u"subtitle"_s), u"Band \u00b7 Desk Player"_s);
    // The fake clock isn't moved between the report and this read, so a playing track is still at
    // its reported 10 seconds.
    EXPECT_EQ(item.value(u"position"_s).toDouble(), 10.0);
    EXPECT_EQ(item.value(u"backSymbol"_s), u"backward.fill"_s);
    EXPECT_FALSE(item.value(u"artwork"_s).isValid());
    EXPECT_EQ(item.value(u"icon"_s), u"image://nowplaying/icon/org.example.Player"_s);
    EXPECT_FALSE(nowPlaying.tint(u"org.example.Player"_s, true).isValid());

    kit::NowPlayingImageProvider provider(monitor);
    QSize size;
    // The size output gives the icon's own 32 by 32, while the returned image is scaled to the 16
    // by 16 asked for.
    const QImage icon = provider.requestImage(u"icon/org.example.Player"_s, &size, QSize(16, 16));
    EXPECT_EQ(size, QSize(32, 32));
    EXPECT_EQ(icon.size(), QSize(16, 16));
    provider.requestImage(u"icon/org.example.Player"_s, &size, {});
    // Two requests at different sizes cost one lookup: the icon is kept after the first.
    EXPECT_EQ(lookups, 1);
    // A source without artwork and an app the lookup doesn't know both give a null image.
    EXPECT_TRUE(provider.requestImage(u"artwork/org.example.Player"_s, &size, {}).isNull());
    EXPECT_TRUE(provider.requestImage(u"icon/nobody"_s, &size, {}).isNull());

    nowPlaying.setWantsMusic(false);
    EXPECT_TRUE(nowPlaying.sources().isEmpty());
}
