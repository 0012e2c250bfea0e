/*
 * Checks how desktop entries are scanned into an index and how that index is kept current while
 * folders change. The scan test fills a user and a system folder with good, hidden and broken
 * entries, then looks them up by id and by window class. The watching tests use real folder
 * announcements but a ManualScheduler, so the wait between an announcement and the new reading
 * ends only when the test advances it.
 */
#include "platform/desktop/DesktopEntryIndex.h"

#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Entry = platform::DesktopEntryIndex::Entry;

namespace {

// The trailing action group has a Name of its own, so a reader that ignored group borders would
// report New Window for each of these entries.
QByteArray entryText(const QByteArray &keys)
{
    return "# a comment\n[Desktop Entry]\nType=Application\n" + keys + "\n[Desktop Action new]\nName=New Window\n";
}

TEST(DesktopEntryIndex, ScanTable)
{
    const QString user = testenv::freshFolder(u"user"_s);
    const QString system = testenv::freshFolder(u"system"_s);
    // A failed ASSERT leaves only this lambda; the failure is recorded, but the test goes on.
    const auto write = [](const QString &path, const QByteArray &bytes) { ASSERT_TRUE(testenv::writeFile(path, bytes)); };
    write(user + u"/org.keepassxc.KeePassXC.desktop"_s, entryText("Name=KeePassXC\nName[de]=KeePassXC DE\nStartupWMClass=keepassxc"));
    write(system + u"/org.keepassxc.KeePassXC.desktop"_s, entryText("Name=Older copy"));
    // Hidden in the folder searched first, this entry also has to mask the system's copy instead
    // of letting it through.
    write(user + u"/removed.desktop"_s, entryText("Name=Removed\nHidden=true"));
    write(system + u"/removed.desktop"_s, entryText("Name=System copy"));
    // The subfolder becomes part of the id, so kde/dolphin.desktop is kde-dolphin. The scan runs
    // with Swiss German, which picks Name[de_CH] here and falls back to Name[de] where only that
    // exists.
    write(system + u"/kde/dolphin.desktop"_s, entryText("Name=Dolphin\nName[de_CH]=Dolphin CH\nIcon=system-file-manager\nCategories=Qt;System;FileManager;"));
    write(system + u"/firefox-esr.desktop"_s, entryText("Name=Firefox ESR\nIcon=/opt/firefox/browser/chrome/icons/default/default128.png\nIcon[de]=ignored"));
    // After C++ unescaping the file holds Tab\sand\\slash, which the entry format reads as a space
    // and one backslash.
    write(system + u"/escaped.desktop"_s, entryText("Name=Tab\\sand\\\\slash"));
    write(system + u"/link.desktop"_s, "[Desktop Entry]\nType=Link\nName=A link\nURL=https://example.com\n");
    write(system + u"/nameless.desktop"_s, entryText(""));
    // The explicit length keeps the leading zero byte from ending the text.
    write(system + u"/garbage.desktop"_s, QByteArray("\0\xff\xfe=\n[[[", 9));
    // Opening a fifo for reading normally blocks until someone writes, so the scan must pass over
    // it or this test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(system + u"/fifo.desktop"_s).constData(), 0600), 0);

    const auto index = platform::DesktopEntryIndex::scan({user, system, user + u"/missing"_s}, QLocale(QLocale::German, QLocale::Switzerland));
    // Left are KeePassXC, Dolphin, Firefox ESR and the escaped entry; the removed, link, nameless,
    // garbage and fifo files do not count, and the missing third folder does no harm.
    EXPECT_EQ(index.size(), 4);
    EXPECT_EQ(index.byID(u"org.keepassxc.KeePassXC"_s), (Entry{u"org.keepassxc.KeePassXC"_s, u"KeePassXC DE"_s, u"keepassxc"_s}));
    EXPECT_EQ(index.byID(u"removed"_s), std::nullopt) << "hidden in the user's folder hides the system's";
    EXPECT_EQ(index.byID(u"kde-dolphin"_s), (Entry{u"kde-dolphin"_s, u"Dolphin CH"_s, std::nullopt, u"system-file-manager"_s,
                                                   std::nullopt, {u"Qt"_s, u"System"_s, u"FileManager"_s}}));
    EXPECT_EQ(index.byID(u"firefox-esr"_s)->icon, u"/opt/firefox/browser/chrome/icons/default/default128.png"_s);
    EXPECT_EQ(index.byID(u"escaped"_s)->icon, std::nullopt);
    EXPECT_EQ(index.byID(u"escaped"_s)->name, u"Tab and\\slash"_s);
    EXPECT_EQ(index.byID(u"link"_s), std::nullopt);
    EXPECT_EQ(index.byID(u"fifo"_s), std::nullopt);

    struct Lookup {
        std::optional<QString> instanceName, className;
        std::optional<QString> id;
    };
    const Lookup lookups[] = {
        {u"keepassxc"_s, u"KeePassXC"_s, u"org.keepassxc.KeePassXC"_s}, // StartupWMClass matches the instance
        {u"navigator"_s, u"Firefox-esr"_s, u"firefox-esr"_s},          // id equals the class, in any case
        {u"firefox-esr"_s, std::nullopt, u"firefox-esr"_s},
        {u"nothing"_s, u"Nothing"_s, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Lookup &lookup : lookups) {
        const std::optional<Entry> found = index.byWindowClass(lookup.instanceName, lookup.className);
        // Only ids are compared, so an unexpected match shows up as a wrong id and a missing one
        // as nullopt.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, lookup.id);
    }
}

TEST(DesktopEntries, ReadsAgainWhenAFolderChanges)
{
    const QString folder = testenv::freshFolder(u"watched"_s);
    const QString later = folder + u"/later"_s; // does not exist yet
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::DesktopEntries entries({later, folder}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce,
                                     scheduler);
    // With atOnce the index is there as soon as the constructor returns; it is empty because no
    // entry exists yet.
    EXPECT_EQ(entries.current()->size(), 0);

    // The folders' announcements come on their own; the wait for them to settle passes by hand.
    QSignalSpy refreshed(&entries, &platform::DesktopEntries::refreshed);
    ASSERT_TRUE(testenv::writeFile(folder + u"/new.desktop"_s, entryText("Name=New")));
    // Polling runs the event loop, which lets the folder's announcement arrive and start the
    // settling wait in the scheduler.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduler.waiting() > 0; }, 10000));
    EXPECT_TRUE(refreshed.isEmpty()) << "read only once the folder settled";
    scheduler.advance(1);
    // The spy waits for an emission after this call, so the reading has to finish through the
    // event loop and not inside advance.
    ASSERT_TRUE(refreshed.wait(10000));
    EXPECT_EQ(entries.current()->byID(u"new"_s)->name, u"New"_s);

    ASSERT_TRUE(testenv::writeFile(later + u"/first.desktop"_s, entryText("Name=First")));
    // Making the folder and writing the file may be announced separately, each starting a new
    // wait, so time is advanced on each poll until the entry is there.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler.advance(1);
            return entries.current()->byID(u"first"_s).has_value();
        },
        10000))
        << "a folder made after the start is read too";
}

TEST(DesktopEntries, AnotherFolderMadeBesideAMissingOneReadsNothingAgain)
{
    const QString share = testenv::freshFolder(u"share"_s);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::DesktopEntries entries({share + u"/applications"_s}, QLocale::c(),
                                     platform::DesktopEntries::FirstScan::atOnce, scheduler);

    // The announcement comes within milliseconds; none may start the wait for a reading.
    ASSERT_TRUE(QDir(share).mkdir(u"Pellmar"_s));
    // Nothing can be waited for when nothing should happen, so the event loop runs for a fixed
    // while, long enough for a wrong announcement to show.
    QTest::qWait(300);
    EXPECT_EQ(scheduler.waiting(), 0);

    ASSERT_TRUE(testenv::writeFile(share + u"/applications/made.desktop"_s, entryText("Name=Made")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheduler.waiting() > 0; }, 10000)) << "the folder itself appearing";
}

} // namespace
