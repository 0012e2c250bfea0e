/*
 * Checks how the default browser's name is found from the desktop's association files and
 * application entries. A table of cases runs the whole lookup over fixture folders, each case
 * choosing its config folders, data folders and desktops. The remaining tests take the steps
 * singly: the order in which files are asked, the folders derived from environment variables, and
 * the parsing of one file's text.
 */
#include "platform/desktop/DefaultBrowser.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

using namespace Qt::StringLiterals;
using platform::DefaultBrowser;

namespace {

// PELLMAR_TEST_DATA has to be defined by the build as a string literal, since QStringLiteral works
// on literals only.
QString fixture(const QString &name)
{
    return QStringLiteral(PELLMAR_TEST_DATA) + u"/xdg-browser/"_s + name;
}

// The folders are names below the fixture root and become full paths in the test body. An empty
// browser means that no name may be found.
struct BrowserCase {
    const char *name;
    QString configHome;
    QStringList configDirs;
    QStringList dataDirs;
    QStringList desktops;
    std::optional<QString> browser;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const BrowserCase &c, std::ostream *out)
{
    *out << c.name;
}

class DefaultBrowserName : public testing::TestWithParam<BrowserCase> {};

TEST_P(DefaultBrowserName, FollowsTheAssociationFilesInTheirOrder)
{
    const BrowserCase &c = GetParam();
    QStringList dataDirs;
    for (const QString &each : c.dataDirs)
        dataDirs.append(fixture(each));
    QStringList configDirs;
    for (const QString &each : c.configDirs)
        configDirs.append(fixture(each));
    // The user's data folder is the same in each case, so the outcome depends on the listed
    // folders and desktops alone.
    const DefaultBrowser::Places places{
        .configHome = fixture(c.configHome),
        .configDirs = configDirs,
        .dataHome = fixture(u"no-such-folder"_s),
        .dataDirs = dataDirs,
        .desktops = c.desktops,
    };
    // A fixed locale keeps translated names in the entries from making the result depend on the
    // machine.
    EXPECT_EQ(DefaultBrowser::name(places, QLocale(QLocale::English, QLocale::UnitedStates)), c.browser);
}

const QStringList system{u"system-data"_s};
// The order counts: the system folder is asked before the legacy one.
const QStringList systemAndLegacy{u"system-data"_s, u"legacy-data"_s};

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultBrowserName,
    testing::Values(
        // The user's list names an application that is not installed first; the next one counts.
        BrowserCase{"UserOverSystem", u"user-config"_s, {u"system-config"_s}, system, {}, u"Chromium"_s},
        BrowserCase{"DesktopSpecificFirst", u"user-config"_s, {u"system-config"_s}, system, {u"gnome"_s},
                    u"Web"_s},
        BrowserCase{"OtherDesktopsIgnored", u"user-config"_s, {}, system, {u"kde"_s}, u"Chromium"_s},
        // Added associations and the http scheme do not count.
        BrowserCase{"SystemDefault", u"empty-config"_s, {u"system-config"_s}, systemAndLegacy, {}, u"Firefox ESR"_s},
        // The old defaults.list comes last; its id names an entry in a subfolder.
        BrowserCase{"DefaultsListLast", u"empty-config"_s, {}, systemAndLegacy, {}, u"Konqueror"_s},
        BrowserCase{"MalformedFindsNothing", u"malformed-config"_s, {}, system, {}, std::nullopt},
        BrowserCase{"NamesKeepTheirMarkupAsText", u"markup-config"_s, {}, system, {}, u"<b>Bold</b> & <i>co</i>"_s},
        BrowserCase{"NothingAtAll", u"no-such-folder"_s, {}, {}, {}, std::nullopt}), testenv::caseName);

TEST(DefaultBrowser, AsksEachFolderDesktopSpecificFilesFirstAndDefaultsListsLast)
{
    const DefaultBrowser::Places places{
        .configHome = u"/h/c"_s,
        .configDirs = {u"/etc/xdg"_s},
        .dataHome = u"/h/d"_s,
        .dataDirs = {u"/usr/share"_s},
        .desktops = {u"ubuntu"_s, u"gnome"_s},
    };
    // Four folders with two desktop files and one general file each give 12 paths, and the two
    // data folders add a defaults.list each, 14 in all. Desktops keep their given order, and
    // config folders come before data folders.
    EXPECT_EQ(DefaultBrowser::associationFiles(places),
              (QStringList{u"/h/c/ubuntu-mimeapps.list"_s, u"/h/c/gnome-mimeapps.list"_s, u"/h/c/mimeapps.list"_s,
                           u"/etc/xdg/ubuntu-mimeapps.list"_s, u"/etc/xdg/gnome-mimeapps.list"_s,
                           u"/etc/xdg/mimeapps.list"_s, u"/h/d/applications/ubuntu-mimeapps.list"_s,
                           u"/h/d/applications/gnome-mimeapps.list"_s, u"/h/d/applications/mimeapps.list"_s,
                           u"/usr/share/applications/ubuntu-mimeapps.list"_s,
                           u"/usr/share/applications/gnome-mimeapps.list"_s,
                           u"/usr/share/applications/mimeapps.list"_s, u"/h/d/applications/defaults.list"_s,
                           u"/usr/share/applications/defaults.list"_s}));
}

TEST(DefaultBrowser, PlacesComeFromTheEnvironmentWithTheXdgDefaults)
{
    // Each variable is put back as it was, set or not.
    struct Saved {
        const char *name;
        std::optional<QByteArray> value;
    };
    std::vector<Saved> saved;
    for (const char *name : {"XDG_CURRENT_DESKTOP", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
        // An unset variable is kept as nullopt, because putting it back as an empty string would
        // leave it set.
        saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME:../x");
    qputenv("XDG_CONFIG_DIRS", "relative/xdg::/etc/a");
    qunsetenv("XDG_DATA_DIRS");
    qputenv("XDG_CONFIG_HOME", "not/absolute");
    // The environment has to be read before the loop below restores it; the checks then work on
    // the copy in places.
    const DefaultBrowser::Places places = DefaultBrowser::Places::fromEnvironment();
    for (const Saved &each : saved) {
        if (each.value)
            qputenv(each.name, *each.value);
        else
            qunsetenv(each.name);
    }
    // Desktop names are lower-cased, as they become part of a file name, and ../x is dropped
    // because it would lead out of the folder.
    EXPECT_EQ(places.desktops, (QStringList{u"ubuntu"_s, u"gnome"_s}));
    // The value splits into relative/xdg, an empty part and /etc/a; only the absolute path stays.
    EXPECT_EQ(places.configDirs, QStringList{u"/etc/a"_s});
    EXPECT_EQ(places.dataDirs, (QStringList{u"/usr/local/share"_s, u"/usr/share"_s}));
    // A relative config home counts as unset and gives way to the default below the home folder.
    EXPECT_EQ(places.configHome, QDir::homePath() + u"/.config"_s);
}

TEST(DefaultBrowser, ReadsOnlyTheDefaultsGroupAndWellFormedIds)
{
    const QByteArray file = "x-scheme-handler/https=early.desktop\n"
                            "[Default Applications]\n"
                            "  x-scheme-handler/https = a.desktop; b.desktop;;c;.desktop\n"
                            "[Removed Associations]\n"
                            "x-scheme-handler/https=d.desktop\n"
                            "[Default Applications]\n"
                            "x-scheme-handler/https=e.desktop\n";
    // The line before the first header and the one under Removed Associations are skipped. Of the
    // first list a.desktop and b.desktop stay, while the empty part, c without a suffix and
    // .desktop without a name fall out. The repeated group adds e.desktop at the end.
    EXPECT_EQ(DefaultBrowser::defaultsIn(file, DefaultBrowser::scheme),
              (QStringList{u"a.desktop"_s, u"b.desktop"_s, u"e.desktop"_s}));
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end it at once.
    EXPECT_EQ(DefaultBrowser::defaultsIn(QByteArray("\0\xff[", 3), DefaultBrowser::scheme), QStringList());
}

} // namespace
