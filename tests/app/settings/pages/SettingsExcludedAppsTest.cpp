/*
 * Checks the list of excluded applications in two ways: first the static functions that turn
 * stored ids and an index of installed applications into rows and a closing sentence, then an
 * object bound to a live engine. The index is scanned from desktop entries written to a temporary
 * folder. In the engine test each step builds on the list and the selection the step before left,
 * so the order of the calls matters.
 */
#include "app/settings/pages/SettingsExcludedApps.h"

#include "core/records/settings/VaviSettings.h"
#include "platform/desktop/DesktopEntryIndex.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QSaveFile>
#include <QTemporaryDir>

using app::SettingsExcludedApps;
using Row = app::SettingsExcludedApps::Row;
using namespace Qt::StringLiterals;

namespace {

// The installed applications: one entry per id, named as given.
platform::DesktopEntryIndex installed(const QTemporaryDir &folder, const QList<std::pair<QString, QString>> &apps)
{
    for (const auto &[id, name] : apps) {
        // QSaveFile writes to a temporary file and puts it under its final name only on commit, so
        // without the commit below the scan would find no entry.
        QSaveFile file(folder.filePath(id + u".desktop"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name.toUtf8() + "\n");
        EXPECT_TRUE(file.commit());
    }
    return platform::DesktopEntryIndex::scan({folder.path()}, QLocale(QLocale::English));
}

TEST(SettingsExcludedAppsTest, ListsWhatIsInstalledOrAddedAndCountsTheMissingPasswordManagers)
{
    const QStringList &builtIn = vavi::VaviSettings::passwordManagers();
    const QString keepass = u"org.keepassxc.keepassxc"_s;
    const QString bitwarden = u"com.bitwarden.desktop"_s;
    QTemporaryDir folder;
    // KeePassXC is installed and Bitwarden is not. Terminal is installed too, so the first case
    // also shows that an installed application which is not excluded gets no row.
    const platform::DesktopEntryIndex index = installed(folder, {{keepass, u"KeePassXC"_s}, {u"org.gnome.Terminal"_s, u"Terminal"_s}});

    struct Case {
        QStringList excluded;
        QList<Row> rows;
        QString sentence;
    };
    const Case cases[] = {
        {builtIn, {{keepass, u"KeePassXC"_s, true}}, u"And 14 more password managers, if they’re ever installed."_s},
        {{keepass, bitwarden}, {{keepass, u"KeePassXC"_s, true}}, u"And 1 more password manager, if it’s ever installed."_s},
        // The user's own entries show, installed or not, by name else by id, twice when stored twice.
        {{u"org.gnome.Terminal"_s, u"com.example.Gone"_s, u"com.example.Gone"_s},
         {{u"org.gnome.Terminal"_s, u"Terminal"_s, false}, {u"com.example.Gone"_s, u"com.example.Gone"_s, false},
          {u"com.example.Gone"_s, u"com.example.Gone"_s, false}},
         QString()},
        // Malformed ids are shown as they are and find nothing.
        {{u"../x"_s, QString()}, {{u"../x"_s, u"../x"_s, false}, {QString(), QString(), false}}, QString()},
        {{}, {}, QString()},
    };
    for (const Case &c : cases) {
        const QList<Row> rows = SettingsExcludedApps::shownApps(c.excluded, index);
        EXPECT_EQ(rows, c.rows) << c.excluded.join(u' ').toStdString();
        // The sentence counts the ids without a row: 15 built-in ids with one row leave 14, two
        // ids with one row leave 1 and take the singular, and a difference of 0 gives an empty
        // sentence.
        EXPECT_EQ(SettingsExcludedApps::hiddenSentence(c.excluded.size() - rows.size()), c.sentence);
    }

    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many.append(u"com.example.app"_s + QString::number(i));
    EXPECT_EQ(SettingsExcludedApps::shownApps(many, index).size(), 10000);
}

TEST(SettingsExcludedAppsTest, AddingAppendsOnceAndSelectsRemovingTakesEveryCopy)
{
    enginetest::Rig rig;
    rig.engine->updateSettings([](vavi::VaviSettings &settings) {
        settings.excludedApps = {u"a"_s, u"b"_s, u"a"_s};
    });
    SettingsExcludedApps apps;
    apps.setEngine(rig.engine.get());
    ASSERT_EQ(apps.rows().size(), 3);

    // An id already listed and an empty id are both turned down, and neither touches the
    // selection.
    EXPECT_FALSE(apps.add(u"b"_s));
    EXPECT_FALSE(apps.add(QString()));
    EXPECT_EQ(apps.selected(), QString());
    EXPECT_TRUE(apps.add(u"c"_s));
    EXPECT_EQ(apps.selected(), u"c"_s);
    EXPECT_EQ(rig.engine->settings().excludedApps, (QStringList{u"a"_s, u"b"_s, u"a"_s, u"c"_s}));

    // The list is a, b, a, c here. Removal goes by id, not by row, so both copies of a go and the
    // selection is cleared.
    apps.select(u"a"_s);
    apps.removeSelected();
    EXPECT_EQ(rig.engine->settings().excludedApps, (QStringList{u"b"_s, u"c"_s}));
    EXPECT_EQ(apps.selected(), QString());
    EXPECT_EQ(apps.rows().size(), 2);
    // Nothing chosen, or a choice no longer listed: harmless.
    apps.removeSelected();
    apps.select(u"gone"_s);
    apps.removeSelected();
    EXPECT_EQ(rig.engine->settings().excludedApps, (QStringList{u"b"_s, u"c"_s}));
}

} // namespace
