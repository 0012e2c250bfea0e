/*
 * Checks how backup state travels from property lists to the words on screen. The tests follow
 * that path in order: XML bytes are parsed into a status, destinations and a last backup date, a
 * reading turns these into one situation and a destination name, and text functions word the
 * phases, sizes and times. The probe tests at the end run the whole reading against a shell script
 * that plays the tool and a preferences file written beforehand. plist() and backupTool() build
 * the input, and the tests share no other state.
 */
#include "kit/widgets/system/PropertyList.h"
#include "kit/widgets/system/TimeMachineParse.h"
#include "kit/widgets/system/TimeMachineProbe.h"
#include "kit/widgets/system/TimeMachineReading.h"
#include "kit/widgets/system/TimeMachineText.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

using kit::TimeMachineDestination;
using kit::TimeMachineReading;
using kit::TimeMachineStatus;
using Situation = kit::TimeMachineReading::Situation;

// Puts the body between the XML header and the closing tag without escaping or checking it. The
// tests rely on this to send broken lists, such as a key without a value, through the same wrapper
// as good ones.
QByteArray plist(const QByteArray &body)
{
    // The raw string starts right after the parenthesis because an XML declaration is valid only
    // at the very first byte.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" + body + "</plist>\n";
}

TEST(TimeMachineParse, ReadsTheStatus)
{
    // In the first case Progress holds a Percent of 1.5, outside 0 to 1, so the top-level 0.25 is
    // taken. Numbers may come as text: 1e10 gives 10000000000 bytes. A real is cut and not
    // rounded, so 12.9 bytes become 12, and a time left of 0 or -3 counts as none. Fields left out
    // of an expected status keep their defaults.
    const struct {
        const char *name;
        QByteArray body;
        std::optional<TimeMachineStatus> status;
    } cases[] = {
        {"running, progress out of range falls back on the top level",
         "<dict><key>Running</key><integer>1</integer><key>BackupPhase</key><string>Copying</string>"
         "<key>Percent</key><real>0.25</real><key>DestinationID</key><string>D1</string>"
         "<key>Progress</key><dict><key>Percent</key><real>1.5</real><key>bytes</key><integer>1200000000</integer>"
         "<key>totalBytes</key><string>1e10</string><key>TimeRemaining</key><real>90.5</real></dict></dict>",
         TimeMachineStatus{.running = true, .phase = u"Copying"_s, .progress = 0.25, .bytesCopied = 1200000000,
                           .bytesTotal = 10000000000, .timeRemaining = 90.5, .destinationID = u"D1"_s}},
        {"stopped reports no progress; zero time left is none; TRUE counts as running only in its text form",
         "<dict><key>Running</key><false/><key>Percent</key><string>0.5</string>"
         "<key>Progress</key><dict><key>TimeRemaining</key><integer>0</integer><key>bytes</key><real>12.9</real></dict></dict>",
         TimeMachineStatus{.bytesCopied = 12}},
        {"upper-case TRUE runs", "<dict><key>Running</key><string>TRUE</string><key>Percent</key><string>0.5</string></dict>",
         TimeMachineStatus{.running = true, .progress = 0.5}},
        {"yes does not run", "<dict><key>Running</key><string>yes</string><key>BackupPhase</key><integer>3</integer></dict>",
         TimeMachineStatus{}},
        {"byte counts beyond 64 bits or not finite are none",
         "<dict><key>Progress</key><dict><key>bytes</key><integer>99999999999999999999</integer>"
         "<key>totalBytes</key><real>inf</real><key>TimeRemaining</key><string>-3</string></dict></dict>",
         TimeMachineStatus{}},
        {"a negative count within range stays", "<dict><key>Progress</key><dict><key>bytes</key><integer>-5</integer></dict></dict>",
         TimeMachineStatus{.bytesCopied = -5}},
        {"top level not a dictionary", "<array><string>a</string></array>", std::nullopt},
        {"malformed", "<dict><key>Running</key></dict>", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::TimeMachineParse::status(plist(c.body)), c.status) << c.name;
    // The binary form of a property list is not read: it gives nullopt, which differs from the
    // empty status that a readable list without known keys gives.
    EXPECT_EQ(kit::TimeMachineParse::status("bplist00\x01\x02"), std::nullopt);
}

TEST(TimeMachineParse, ReadsDestinationsAndTheLastBackup)
{
    // B has neither Name nor Kind, and both stay nullopt instead of turning into empty strings.
    // LastDestination is a number in the list but a bool in the result; A lacks the key and gets
    // false.
    const QByteArray listed = plist(
        "<dict><key>Destinations</key><array>"
        "<dict><key>ID</key><string>A</string><key>Name</key><string>Disk A</string><key>Kind</key><string>Local</string></dict>"
        "<dict><key>ID</key><string>B</string><key>LastDestination</key><integer>1</integer></dict>"
        "</array></dict>");
    EXPECT_EQ(kit::TimeMachineParse::destinations(listed),
              (QList<TimeMachineDestination>{{u"A"_s, u"Disk A"_s, u"Local"_s, false}, {u"B"_s, std::nullopt, std::nullopt, true}}));
    // A missing Destinations key and an array without dictionaries both give an empty list, so
    // neither counts as a failure.
    EXPECT_EQ(kit::TimeMachineParse::destinations(plist("<dict/>")), QList<TimeMachineDestination>{});
    EXPECT_EQ(kit::TimeMachineParse::destinations(plist("<dict><key>Destinations</key><array><string>x</string></array></dict>")),
              QList<TimeMachineDestination>{});

    // The newest date wins across the destinations, wherever it is listed: 3 May stands in the
    // first entry and 2 May in the second. The third array has a string among its dates and is
    // left out as a whole, or its date in 2030 would win.
    const std::optional<QVariantMap> preferences = kit::PropertyList::parse(plist(
        "<dict><key>Destinations</key><array>"
        "<dict><key>SnapshotDates</key><array><date>2024-05-01T10:00:00Z</date><date>2024-05-03T08:30:00Z</date></array></dict>"
        "<dict><key>SnapshotDates</key><array><date>2024-05-02T10:00:00Z</date></array></dict>"
        "<dict><key>SnapshotDates</key><array><date>2030-01-01T00:00:00Z</date><string>later</string></array></dict>"
        "</array></dict>"));
    // The next check dereferences the optional, so the test has to stop here if the list did not
    // parse.
    ASSERT_TRUE(preferences);
    EXPECT_EQ(kit::TimeMachineParse::lastBackup(*preferences),
              kit::Date::fromDateTime(QDateTime::fromString(u"2024-05-03T08:30:00Z"_s, Qt::ISODate)));
    EXPECT_EQ(kit::TimeMachineParse::lastBackup(QVariantMap{}), std::nullopt);
}

TEST(TimeMachineParse, RefusesHugeAndDeepLists)
{
    // Ten thousand arrays are opened and none is closed. The parser has to come back with nullopt
    // here and must not follow the nesting until the stack runs out.
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    EXPECT_EQ(kit::PropertyList::parse(plist("<dict><key>a</key>" + deep)), std::nullopt);

    // Builds the deepest list that still parses. The string is one level, the loop adds depthLimit
    // - 2 arrays and the dictionary is the last level, which makes depthLimit exactly.
    QByteArray nested = "<string>x</string>";
    // The top dictionary and the string count too.
    for (int i = 0; i < kit::PropertyList::depthLimit - 2; ++i)
        nested = "<array>" + nested + "</array>";
    EXPECT_TRUE(kit::PropertyList::parse(plist("<dict><key>a</key>" + nested + "</dict>")));
    // One more array makes depthLimit + 1 levels, the first depth that is refused.
    EXPECT_FALSE(kit::PropertyList::parse(plist("<dict><key>a</key><array>" + nested + "</array></dict>")));

    // The list is well formed and shallow, so its size of more than 50 MiB is the sole reason for
    // the refusal.
    const QByteArray huge = plist("<dict><key>a</key><string>" + QByteArray(50 * 1024 * 1024, 'a') + "</string></dict>");
    EXPECT_EQ(kit::TimeMachineParse::status(huge), std::nullopt);
}

TEST(TimeMachineReading, DecidesTheSituationAndTheDestinationName)
{
    // This id matches no entry of the list it is paired with, so the name has to come from the
    // destination marked as last.
    const TimeMachineStatus running{.running = true, .destinationID = u"gone"_s};
    const QList<TimeMachineDestination> two{{u"A"_s, u"Disk A"_s, {}, false}, {u"B"_s, u"Disk B"_s, {}, true}};
    // No entry is marked as last here, which leaves the first one to give the name.
    const QList<TimeMachineDestination> unmarked{{u"A"_s, u"Disk A"_s, {}, false}, {u"B"_s, {}, {}, false}};
    // A reading is filled in the order status, destinations, last backup, preferences read. A
    // running backup decides the situation even without a date or preferences, and a date means
    // backed up even if the destination list is empty. With preferences read but no date, an empty
    // list means not set up and a filled one means no backups yet. A reading with nothing in it
    // asks for access.
    const struct {
        const char *name;
        TimeMachineReading reading;
        Situation situation;
        std::optional<QString> destination;
    } cases[] = {
        {"running, named destination missing: the last one", {running, two, std::nullopt, false}, Situation::running, u"Disk B"_s},
        {"running towards a listed one",
         {TimeMachineStatus{.running = true, .destinationID = u"A"_s}, two, std::nullopt, false},
         Situation::running,
         u"Disk A"_s},
        {"backed up, none marked: the first", {TimeMachineStatus{}, unmarked, kit::Date{5}, true}, Situation::backedUp, u"Disk A"_s},
        {"no destinations, a backup found", {std::nullopt, QList<TimeMachineDestination>{}, kit::Date{5}, true}, Situation::backedUp, {}},
        {"no destinations", {std::nullopt, QList<TimeMachineDestination>{}, std::nullopt, true}, Situation::notSetUp, {}},
        {"destinations, no dates, preferences read", {std::nullopt, two, std::nullopt, true}, Situation::noBackupsYet, u"Disk B"_s},
        {"nothing readable", {}, Situation::needsAccess, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.reading.situation(), c.situation) << c.name;
        EXPECT_EQ(c.reading.destinationName(), c.destination) << c.name;
    }
}

TEST(TimeMachineText, WritesPhasesProgressAndTimeLeft)
{
    // Phase names match by exact case, so "copying" is unknown and gets the same text as no phase
    // at all.
    const std::pair<std::optional<QString>, QString> phases[] = {
        {std::nullopt, u"Preparing"_s},          {u"Copying"_s, u"Backing up"_s},  {u"ThinningPostBackup"_s, u"Finishing"_s},
        {u"DeletingOldBackups"_s, u"Finishing"_s}, {u"Stopping"_s, u"Stopping"_s}, {u"copying"_s, u"Preparing"_s},
    };
    for (const auto &[phase, text] : phases)
        EXPECT_EQ(kit::TimeMachineText::phase(phase), text);

    // A fixed locale keeps the expected separators independent of the machine that runs the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // These sizes count in thousands: 1,200,000,000 bytes are 1.2 GB.
    EXPECT_EQ(kit::TimeMachineText::progress(1'200'000'000, 10'000'000'000, english), u"1.2 GB of 10 GB"_s);
    // The parser lets a negative count such as -5 through, so the text has to cope with it and
    // writes zero.
    EXPECT_EQ(kit::TimeMachineText::progress(-4, 532, english), u"Zero KB of 532 bytes"_s);
    EXPECT_EQ(kit::TimeMachineText::progress(1'200'000'000, 0, QLocale(QLocale::German, QLocale::Germany)),
              u"1,2 GB of Zero KB"_s);

    // Below 60 seconds there is no number, and NaN, which compares false with any limit, has to
    // end there too. Minutes and hours are rounded: 90 s is 1.5 and gives 2 min, 3599 s stays
    // below an hour and gives 60 min, 5400 s is 1.5 and gives 2 hr.
    const std::pair<double, QString> remaining[] = {
        {59, u"Less than a minute left"_s}, {std::nan(""), u"Less than a minute left"_s}, {90, u"About 2 min left"_s},
        {3599, u"About 60 min left"_s},     {5400, u"About 2 hr left"_s},
    };
    for (const auto &[seconds, text] : remaining)
        EXPECT_EQ(kit::TimeMachineText::remaining(seconds, english), text) << seconds;
    // The moment is 10:00 UTC on 1 May 2024. Just the year is checked, as it is the same in each
    // time zone while day and hour are not.
    EXPECT_TRUE(kit::TimeMachineText::date(kit::Date::fromUnixSeconds(1714557600), english).contains(u"2024"));
}

// Writes a script that answers the two calls the probe tests need and returns its path. The
// answers lie in files beside the script, so their bytes need no shell quoting.
QString backupTool(const QByteArray &status, const QByteArray &destinations)
{
    const QString folder = testenv::freshFolder(u"tmutil"_s);
    testenv::writeFile(folder + u"/status"_s, status);
    testenv::writeFile(folder + u"/destinations"_s, destinations);
    const QString path = folder + u"/tmutil"_s;
    // The script joins its first two arguments and compares them as one word. It finds its answers
    // through $0, which works from any working directory, and ends with 64 on other arguments.
    EXPECT_TRUE(testenv::writeFile(path, "#!/bin/sh\ncase \"$1 $2\" in\n"
                                         "'status -X') cat \"$(dirname \"$0\")/status\" ;;\n"
                                         "'destinationinfo -X') cat \"$(dirname \"$0\")/destinations\" ;;\n"
                                         "*) exit 64 ;;\nesac\n"));
    // Without the execute bit the probe would not take the file for a tool, as the last test
    // shows.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(TimeMachineProbe, ReadsTheToolAndThePreferences)
{
    const QString tool = backupTool(plist("<dict><key>Running</key><true/></dict>"),
                                    plist("<dict><key>Destinations</key><array/></dict>"));
    const QString preferences = testenv::freshFolder(u"prefs"_s) + u"/com.apple.TimeMachine.plist"_s;
    testenv::writeFile(preferences,
                       plist("<dict><key>Destinations</key><array><dict><key>SnapshotDates</key><array>"
                             "<date>2024-05-01T10:00:00Z</date></array></dict></array></dict>"));
    const kit::TimeMachineProbe probe(tool, preferences);
    EXPECT_TRUE(probe.isAvailable());
    const TimeMachineReading reading = probe.read();
    EXPECT_EQ(reading.status, TimeMachineStatus{.running = true});
    EXPECT_EQ(reading.destinations, QList<TimeMachineDestination>{});
    EXPECT_TRUE(reading.canReadPreferences);
    EXPECT_EQ(reading.lastBackup, kit::Date::fromUnixSeconds(1714557600));

    // A tool that prints no property list and preferences that are a binary list.
    testenv::writeFile(preferences, "bplist00\x01");
    // Neither answer nor the preferences can be parsed, yet read() returns normally. The result
    // equals an empty reading, so canReadPreferences is false as well although the file itself
    // exists.
    const TimeMachineReading garbled = kit::TimeMachineProbe(backupTool("nothing", "<plist>"), preferences).read();
    EXPECT_EQ(garbled, TimeMachineReading{});
    EXPECT_EQ(garbled.situation(), Situation::needsAccess);
}

TEST(TimeMachineProbe, IsNotAvailableHere)
{
    // Without arguments the probe uses its own defaults, and the test expects these to lead to no
    // tool on the machine that runs it.
    const kit::TimeMachineProbe probe;
    EXPECT_FALSE(probe.isAvailable());
    EXPECT_EQ(kit::TimeMachineText::unavailable(), u"Not available on this computer"_s);
    // A file that is there but cannot run is no tool either.
    const QString plain = testenv::freshFolder(u"plain"_s) + u"/tmutil"_s;
    testenv::writeFile(plain, "#!/bin/sh\n");
    EXPECT_FALSE(kit::TimeMachineProbe(plain).isAvailable());
    // read() may be called without asking isAvailable() first: it then gives an empty reading.
    EXPECT_EQ(kit::TimeMachineProbe(plain).read(), TimeMachineReading{});
}

} // namespace
