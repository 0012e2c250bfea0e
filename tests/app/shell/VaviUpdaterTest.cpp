#include "app/shell/VaviUpdater.h"

#include "kit/system/LaunchReason.h"
#include "platform/fake/FakeClock.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using app::VaviUpdater;
using Choice = VaviUpdater::Choice;
using FeedItem = VaviUpdater::FeedItem;
using namespace Qt::StringLiterals;

namespace {

// The framework's controller, with the values a test sets and the writes it records.
class FakeFramework final : public VaviUpdater::Framework {
public:
    bool canCheck() const override { return can; }
    std::optional<kit::Date> lastCheck() const override { return last; }
    bool automaticallyChecks() const override { return automatic; }
    void setAutomaticallyChecks(bool on) override
    {
        automatic = on;
        ++automaticWrites;
    }
    void checkForUpdates() override { ++checks; }
    void setOnChange(std::function<void()> onChange) override { changed = std::move(onChange); }

    bool can = true;
    std::optional<kit::Date> last;
    bool automatic = true;
    int automaticWrites = 0;
    int checks = 0;
    std::function<void()> changed;
};

struct UpdaterRig {
    explicit UpdaterRig(VaviUpdater::Availability availability = VaviUpdater::Availability::unavailable,
                        kit::BundleInfo bundle = {std::nullopt, u"1.3"_s, u"130"_s, std::nullopt})
        : defaults(kit::UserDefaults::atPath(testenv::freshFolder(u"updater"_s) + u"/defaults.conf"_s)),
          updater(std::move(bundle), defaults, clock, availability, [this] {
              ++made;
              auto framework = std::make_unique<FakeFramework>();
              framework->last = last;
              made_framework = framework.get();
              return framework;
          })
    {
    }

    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    kit::UserDefaults defaults;
    std::optional<kit::Date> last;
    int made = 0;
    FakeFramework *made_framework = nullptr;
    VaviUpdater updater;
};

FeedItem item(const char *display, const char *version)
{
    return FeedItem{QString::fromLatin1(display), QString::fromLatin1(version)};
}

struct FeedCase {
    const char *name;
    QList<FeedItem> feed;
    std::optional<Choice> expected;
};

class BestUpdateTest : public testing::TestWithParam<FeedCase> {};

TEST_P(BestUpdateTest, NeverAMajorVersionUp)
{
    UpdaterRig rig;
    EXPECT_EQ(rig.updater.bestUpdate(GetParam().feed), GetParam().expected);
}

const Choice noUpdate{Choice::Kind::noUpdate, -1};
Choice at(qsizetype index)
{
    return Choice{Choice::Kind::item, index};
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, BestUpdateTest,
    testing::Values(FeedCase{"MinorBesideMajor", {item("1.4", "140"), item("2.0", "200")}, at(0)},
                    FeedCase{"OnlyOlderBesideMajor", {item("1.2", "120"), item("2.0", "200")}, noUpdate},
                    FeedCase{"EqualIsNotExcluded", {item("1.3", "130"), item("2.0", "200")}, at(0)},
                    FeedCase{"NoMajorLetsFrameworkChoose", {item("1.4", "140")}, std::nullopt},
                    FeedCase{"HighestBuildWins", {item("2.0", "200"), item("1.4", "140"), item("1.5", "150")}, at(2)},
                    FeedCase{"EarlierOfEqualWins", {item("1.4", "140"), item("1.4.0", "140"), item("2.0", "2")}, at(0)},
                    FeedCase{"UnparsableIsNeitherCandidateNorMajor",
                             {FeedItem{u"next"_s, u"999"_s}, item("1.4", "140")}, std::nullopt},
                    FeedCase{"UnparsableBesideMajor", {FeedItem{u"next"_s, u"999"_s}, item("2.0", "200")}, noUpdate},
                    FeedCase{"MissingVersionIsLowest", {FeedItem{u"1.9"_s, std::nullopt}, item("2.0", "200")},
                             noUpdate}), testenv::caseName);

TEST(VaviUpdaterTest, RunningVersionThatDoesNotParseLeavesTheChoice)
{
    UpdaterRig rig(VaviUpdater::Availability::unavailable, {std::nullopt, u"beta"_s, u"7"_s, std::nullopt});
    EXPECT_EQ(rig.updater.bestUpdate({item("2.0", "200")}), std::nullopt);
    // A bundle without versions runs as "0": any 1.x is a new major.
    UpdaterRig bare(VaviUpdater::Availability::unavailable, {});
    EXPECT_EQ(bare.updater.bestUpdate({item("1.0", "1")}), noUpdate);
}

struct FeedURLCase {
    QVariant stored;
    std::optional<QString> accepted;
};

void PrintTo(const FeedURLCase &row, std::ostream *out)
{
    *out << row.stored.toString().toStdString();
}

class FeedURLTest : public testing::TestWithParam<FeedURLCase> {};

TEST_P(FeedURLTest, OnlyTheMakersSecureSiteOrThisMachine)
{
    EXPECT_EQ(VaviUpdater::acceptedFeedURL(GetParam().stored), GetParam().accepted) << GetParam().stored.toString().toStdString();
}

FeedURLCase accepted(const QString &url)
{
    return {url, url};
}
FeedURLCase refused(const QVariant &stored)
{
    return {stored, std::nullopt};
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, FeedURLTest,
    testing::Values(accepted(u"https://orlanthe.app/feed.xml"_s), accepted(u"https://beta.orlanthe.app/feed"_s),
                    accepted(u"https://ORLANTHE.app:8443/feed"_s), accepted(u"http://localhost:8080/feed"_s),
                    accepted(u"https://127.0.0.1/feed"_s), accepted(u"http://[::1]:9000/feed"_s),
                    refused(u"http://orlanthe.app/feed"_s), refused(u"HTTPS://orlanthe.app/feed"_s),
                    refused(u"https://x@evil"_s), refused(u"https://orlanthe.app@evil.com/feed"_s),
                    refused(u"https://evilorlanthe.app/feed"_s), refused(u"https://orlanthe.app.evil.com/"_s),
                    refused(u"localhost.evil.com"_s), refused(u"http://localhost.evil.com/feed"_s),
                    refused(u"ftp://localhost/feed"_s), refused(u"file:///etc/passwd"_s), refused(u""_s),
                    refused(QVariant(42)), refused(QVariant())), testenv::caseName);

TEST(VaviUpdaterTest, FeedURLReadsTheDefaults)
{
    UpdaterRig rig;
    EXPECT_EQ(rig.updater.feedURL(), std::nullopt);
    rig.defaults.setValue(QString(VaviUpdater::feedURLKey), u"https://orlanthe.app/beta.xml"_s);
    EXPECT_EQ(rig.updater.feedURL(), u"https://orlanthe.app/beta.xml"_s);
}

TEST(VaviUpdaterTest, NotConfiguredOnLinux)
{
    UpdaterRig rig;
    rig.updater.start();
    EXPECT_FALSE(rig.updater.isAvailable());
    EXPECT_FALSE(rig.updater.hasController());
    EXPECT_EQ(rig.made, 0);
    EXPECT_FALSE(rig.updater.canCheck());
    EXPECT_EQ(rig.updater.statusText(), u"Updates come with the app from orlanthe.app."_s);
    int activated = 0;
    rig.updater.checkForUpdates([&] { ++activated; });
    EXPECT_EQ(activated, 0);
}

TEST(VaviUpdaterTest, StartsOnceAndMirrorsTheFramework)
{
    UpdaterRig rig(VaviUpdater::Availability::available);
    rig.updater.start();
    rig.updater.start();
    EXPECT_EQ(rig.made, 1);
    EXPECT_TRUE(rig.updater.canCheck());
    EXPECT_TRUE(rig.updater.checksAutomatically());

    // A change reaches the mirror on a later turn of the event loop.
    rig.made_framework->can = false;
    rig.made_framework->changed();
    EXPECT_TRUE(rig.updater.canCheck());
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.updater.canCheck());

    int activated = 0;
    rig.updater.checkForUpdates([&] { ++activated; });
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(rig.made_framework->checks, 1);
}

TEST(VaviUpdaterTest, AutomaticChecksArePushedOnlyWhenTheyDiffer)
{
    UpdaterRig rig(VaviUpdater::Availability::available);
    rig.updater.start();
    rig.made_framework->automatic = false;
    rig.updater.setChecksAutomatically(false);
    EXPECT_EQ(rig.made_framework->automaticWrites, 0);
    rig.updater.setChecksAutomatically(true);
    EXPECT_EQ(rig.made_framework->automaticWrites, 1);
    EXPECT_TRUE(rig.made_framework->automatic);
}

TEST(VaviUpdaterTest, StatusLines)
{
    UpdaterRig rig(VaviUpdater::Availability::available);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(rig.updater.statusText(english), u"Not checked yet. Every 1.x update is free."_s);

    struct Case {
        double secondsAgo;
        QString words;
    };
    // The fake clock stands at 2024-01-03 18:40 UTC; tests run in UTC.
    const QList<Case> cases{{0, u"now"_s},           {30, u"30 seconds ago"_s}, {5 * 60, u"5 minutes ago"_s},
                            {3 * 3600, u"3 hours ago"_s}, {24 * 3600, u"yesterday"_s}, {3 * 86400, u"3 days ago"_s},
                            {14 * 86400, u"2 weeks ago"_s}, {62 * 86400, u"2 months ago"_s},
                            {400 * 86400, u"last year"_s}};
    for (const Case &c : cases) {
        UpdaterRig checked(VaviUpdater::Availability::available);
        checked.last = checked.clock->now().adding(-c.secondsAgo);
        checked.updater.start();
        EXPECT_EQ(checked.updater.statusText(english), u"Checked "_s + c.words + u". Every 1.x update is free."_s);
    }

    // A waiting update wins over everything, also before any check.
    rig.updater.willShowUpdate(u"1.4"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.updater.statusText(english), u"Pellmar Clipboard 1.4 is ready to install."_s);
    rig.updater.userAttendedToUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.updater.pendingVersion(), std::nullopt);
}

TEST(VaviUpdaterTest, RelaunchLeavesTheMark)
{
    UpdaterRig rig;
    rig.updater.willRelaunch();
    EXPECT_TRUE(rig.defaults.contains(QString(kit::launch::relaunchMarkKey)));
    EXPECT_EQ(VaviUpdater::allowedChannels(), QSet<QString>{u"pellmar"_s});
    EXPECT_TRUE(VaviUpdater::showsScheduledUpdate(true));
    EXPECT_FALSE(VaviUpdater::showsScheduledUpdate(false));
}

} // namespace
