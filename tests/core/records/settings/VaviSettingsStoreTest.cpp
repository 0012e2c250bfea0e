/*
 * Checks how VaviSettings travel through a kit::UserDefaults file: what loads from missing,
 * malformed or partly bad content, when a save touches the file, and where the standard store
 * keeps it. The first two tests plant content at a path of their own and read it through a newly
 * built store, so the comparison covers the way from stored bytes to decoded struct. The writer
 * has to finish, by sync or by closing the file, before the reading store is built. The last test
 * uses the application's own location instead and depends on XDG_CONFIG_HOME.
 */
#include "core/records/settings/VaviSettingsStore.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

QString freshDefaultsPath()
{
    return testenv::freshFolder() + u"/app.orlanthe.vavi.conf"_s;
}

// Builds a new QFileInfo on each call, because the class caches what it has read and a kept object
// could report the time from before a save.
QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

TEST(VaviSettingsStore, LoadsTheDefaultsFromAnythingUnusable)
{
    VaviSettings week;
    week.retention = VaviRetention::week;
    const struct {
        const char *name;
        std::function<void(kit::UserDefaults &)> store;
        VaviSettings loaded;
    } cases[] = {
        {"no value", [](kit::UserDefaults &) {}, VaviSettings()},
        {"text, not data", [](kit::UserDefaults &d) { d.setValue(u"vaviSettings"_s, u"{\"retention\":\"week\"}"_s); },
         VaviSettings()},
        {"a number", [](kit::UserDefaults &d) { d.setValue(u"vaviSettings"_s, 42); }, VaviSettings()},
        {"an array", [](kit::UserDefaults &d) { d.setData(u"vaviSettings"_s, "[]"); }, VaviSettings()},
        {"not JSON", [](kit::UserDefaults &d) { d.setData(u"vaviSettings"_s, "\x89PNG\r\n"); }, VaviSettings()},
        {"empty object", [](kit::UserDefaults &d) { d.setData(u"vaviSettings"_s, "{}"); }, VaviSettings()},
        {"one field", [](kit::UserDefaults &d) { d.setData(u"vaviSettings"_s, R"({"retention":"week"})"); }, week},
    };
    for (const auto &c : cases) {
        const QString path = freshDefaultsPath();
        {
            auto defaults = kit::UserDefaults::atPath(path);
            c.store(defaults);
            defaults.sync();
        }
        EXPECT_EQ(VaviSettingsStore(kit::UserDefaults::atPath(path)).load(), c.loaded) << c.name;
    }
}

TEST(VaviSettingsStore, HandEditedFileLosesOnlyItsBadFields)
{
    const QString path = freshDefaultsPath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testenv::fixture(u"settings/hand-edited.conf"_s));
    }
    // The file sets every field below; "maxItems" is text and "window.appearance" a number.
    VaviSettings expected;
    // maxItems and window.appearance are not set here, so they have to come back as their
    // defaults, while good fields beside them, even in the same window object, are kept.
    expected.retention = VaviRetention::week;
    expected.imageLimit = 5000000;
    expected.excludedApps = {u"org.keepassxc.keepassxc"_s};
    expected.skipPasswordManagers = false;
    expected.sensitiveLifetime = 60;
    expected.hideFromScreenSharing = false;
    expected.pausedUntil = kit::Date{800000000};
    expected.panel = {.trigger = VaviPanelTrigger::doubleOption,
                      .fallback = std::nullopt,
                      .size = VaviPanelSize::large,
                      .position = VaviPanelPosition::nearPointer,
                      .showsPreview = false,
                      .returnCopiesOnly = true,
                      .stackMode = VaviStackMode::commas};
    // Modifiers are a sum of bits: 5 is 1 + 4, command and option; the 12 further down is 4 + 8,
    // option and control.
    expected.libraryShortcut = VaviShortcut{37, VaviShortcut::Modifiers(5)};
    expected.showsInDock = false;
    expected.pastesPlainByDefault = true;
    expected.closesAfterPasting = false;
    expected.remembersFilter = true;
    expected.ignoresShortCopies = true;
    expected.keptKinds = {VaviKind::text, VaviKind::link, VaviKind::code};
    expected.welcomeFinished = true;
    expected.window.sort = VaviLibrarySort::name;
    expected.window.layout = VaviLibraryLayout::grid;
    expected.window.minimumLength = 5;
    expected.window.pauseShortcut = VaviShortcut{35, VaviShortcut::Modifiers(12)};
    expected.window.clearKeepsPins = false;

    EXPECT_EQ(VaviSettingsStore(kit::UserDefaults::atPath(path)).load(), expected);
}

TEST(VaviSettingsStore, SavesAndWritesNothingForAnUnchangedValue)
{
    const QString path = freshDefaultsPath();
    VaviSettings settings;
    settings.window.appearance = VaviAppearance::dark;
    VaviSettingsStore(kit::UserDefaults::atPath(path)).save(settings);
    EXPECT_EQ(kit::UserDefaults::atPath(path).data(VaviSettingsStore::key()), settings.encode());

    // Age the file, so that any rewrite shows in its modification time.
    const QDateTime aged = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    {
        QFile file(path);
        // ReadWrite keeps the content; WriteOnly alone would truncate the file, and the store
        // below would find no earlier value to compare with.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(aged, QFileDevice::FileModificationTime));
    }
    VaviSettingsStore store(kit::UserDefaults::atPath(path));
    // Built separately from the saved settings, so the store has to recognise an unchanged value
    // by its content.
    VaviSettings same;
    same.window.appearance = VaviAppearance::dark;
    store.save(same);
    EXPECT_EQ(modificationTime(path), aged);

    // The same store object now gets a real change, which shows that the skipped write above was
    // not a store that never writes.
    settings.maxItems = 250;
    store.save(settings);
    EXPECT_NE(modificationTime(path), aged);
    EXPECT_EQ(VaviSettingsStore(kit::UserDefaults::atPath(path)).load(), settings);
}

TEST(VaviSettingsStore, StandardStoreLivesInTheApplicationDomain)
{
    VaviSettingsStore::standard().save(VaviSettings());
    // The test environment has to set XDG_CONFIG_HOME; unset, it reads as an empty string and the
    // check would look in the root folder.
    EXPECT_TRUE(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/app.orlanthe.vavi.conf"_s));
    EXPECT_EQ(VaviSettingsStore::standard().load(), VaviSettings());
}
