/*
 * Follows icons from desktop entry files to the picture paths that DesktopIconIndex hands out. The
 * fixture writes the entries and pictures first, then the test builds the scheduler, the entries
 * and the index on top of one another. Answers are missing until the resolved signal arrives, so
 * the test waits for it before it compares ids with paths. A second round adds an entry while
 * everything is running and moves the manual scheduler on until the index has caught up.
 */
#include "app/common/pictures/DesktopIconIndex.h"

#include "tests/app/common/pictures/PanelIconThemeFixture.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray entry(const QByteArray &keys) { return "[Desktop Entry]\nType=Application\nName=An app\n" + keys + '\n'; }

// Desktop entries in a fresh applications folder, over the fixture's hicolor theme.
class DesktopIconIndexTest : public ::testing::Test {
protected:
    // The files must be in place before a test builds its DesktopEntries, since the first scan is
    // made at once.
    void SetUp() override
    {
        theme.picture(u"own.png"_s, Qt::red);
        theme.write(u"words.png"_s, "not a picture");
        write(u"org.example.Notes.desktop"_s, "Icon=org.example.Notes");
        // The window class gives this entry a second id, OwnWindow, which has to lead to the same
        // file as own.
        write(u"own.desktop"_s, "Icon=" + theme.path(u"own.png"_s).toUtf8() + "\nStartupWMClass=OwnWindow");
        write(u"words.desktop"_s, "Icon=" + theme.path(u"words.png"_s).toUtf8());
        write(u"gone.desktop"_s, "Icon=" + theme.path(u"gone.png"_s).toUtf8());
        write(u"unthemed.desktop"_s, "Icon=no-such-icon-anywhere");
        // Seen from the theme's folder this path leads to a real picture, yet the test expects
        // nothing for it: a relative path is not resolved.
        write(u"relative.desktop"_s, "Icon=icons/hicolor/32x32/apps/org.example.Notes.png");
        write(u"plain.desktop"_s, "");
    }

    void write(const QString &name, const QByteArray &keys) const
    {
        // A fatal assertion needs a function that returns void, and it leaves only this function;
        // SetUp would carry on with the next file.
        ASSERT_TRUE(testenv::writeFile(folder + u'/' + name, entry(keys)));
    }

    PanelIconThemeFixture theme;
    QString folder = testenv::freshFolder(u"applications"_s);
};

TEST_F(DesktopIconIndexTest, ResolvesEveryEntrysIconOffTheUIThread)
{
    // Declared first because the entries use it and the index uses the entries; they are destroyed
    // in the opposite order.
    platform::ManualScheduler scheduler;
    platform::DesktopEntries entries({folder}, QLocale::c(), platform::DesktopEntries::FirstScan::atOnce, scheduler);
    app::DesktopIconIndex index(entries, app::DesktopIconIndex::currentTheme());
    // Nothing is known until the worker has looked.
    EXPECT_EQ(index.iconOf(u"org.example.Notes"_s), std::nullopt);
    QSignalSpy resolved(&index, &app::DesktopIconIndex::resolved);
    ASSERT_TRUE(resolved.wait(10000));

    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"org.example.Notes"_s, theme.path(u"icons/hicolor/32x32/apps/org.example.Notes.png"_s)},
        {u"own"_s, theme.path(u"own.png"_s)},
        {u"OwnWindow"_s, theme.path(u"own.png"_s)}, // by the window class the entry announces
        {u"words"_s, std::nullopt},
        {u"gone"_s, std::nullopt},
        {u"unthemed"_s, std::nullopt},
        {u"relative"_s, std::nullopt},
        {u"plain"_s, std::nullopt},
        {u"not.installed"_s, std::nullopt},
    };
    for (const auto &[id, file] : cases)
        EXPECT_EQ(index.iconOf(id), file) << id.toStdString();

    // An application installed later is known once the entries are read again, when the
    // folder has settled.
    resolved.clear();
    // The earlier signal had to be cleared from the spy, or the wait below would end at once. The
    // icon name folder lives under places, so the lookup is not bound to the theme's application
    // icons.
    write(u"later.desktop"_s, "Icon=folder");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The scheduler stands still unless it is moved. Each poll advances it one step and
            // qWaitFor handles events in between, so both the folder's change notice and the
            // delayed reading get their turn.
            scheduler.advance(1);
            return !resolved.isEmpty();
        },
        10000));
    EXPECT_EQ(index.iconOf(u"later"_s), theme.path(u"icons/hicolor/32x32/places/folder.png"_s));
}

} // namespace
