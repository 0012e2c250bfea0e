/*
 * Checks against real files how a login item switches start-at-login on and off by writing,
 * reading and removing a desktop entry. Each test that touches the disk builds its own
 * AutostartRig, then calls set and isOn in turn and looks at the folder in between. The static
 * entry function is tested by itself for the quoting of the program path. The later tests put a
 * link, a folder or a plain file in the way and check that it reads off and that its contents
 * survive.
 */
#include "platform/desktop/AutostartLoginItem.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>


using platform::AutostartLoginItem;
using namespace Qt::StringLiterals;

namespace {

// Members initialise in declaration order, so folder has to stay above path and path above item.
// The rig only composes the autostart folder's name and does not make it, so turning on has to.
struct AutostartRig {
    QString folder = testenv::freshFolder(u"autostart"_s) + u"/autostart"_s;
    QString path = folder + u"/app.orlanthe.vavi.desktop"_s;
    AutostartLoginItem item{path, u"/opt/Pellmar Clipboard/pellmar-clipboard"_s};
};

TEST(AutostartLoginItemTest, TurningOnWritesAPrivateEntryThatStartsTheProgram)
{
    AutostartRig rig;
    EXPECT_FALSE(rig.item.isOn());
    rig.item.set(true);
    EXPECT_TRUE(rig.item.isOn());
    EXPECT_EQ(testenv::fileMode(rig.path), 0600);
    EXPECT_EQ(testenv::readFile(rig.path), QByteArray("[Desktop Entry]\nType=Application\nName=Pellmar Clipboard\n"
                                                      "Exec=\"/opt/Pellmar Clipboard/pellmar-clipboard\"\n"
                                                      "Icon=app.orlanthe.vavi\n"));
    rig.item.set(false);
    EXPECT_FALSE(rig.item.isOn());
    EXPECT_FALSE(QFile::exists(rig.path));
}

TEST(AutostartLoginItemTest, ExecKeepsReservedCharactersOfThePath)
{
    // Two layers of escaping meet here, quoting and then the file's own backslash escapes: $
    // becomes \\$, a backslash becomes four, and % doubles to %%. Index 3 is the Exec line, after
    // the header, Type and Name.
    EXPECT_EQ(AutostartLoginItem::entry(u"/a/$b\"c\\d%e"_s)->split('\n').at(3),
              QByteArray(R"(Exec="/a/\\$b\\"c\\\\d%%e")"));
    // Written out, the line break would end Exec and make Hidden=true a key of its own, so there
    // is no entry at all.
    EXPECT_EQ(AutostartLoginItem::entry(u"/a/b\nHidden=true"_s), std::nullopt);
    EXPECT_EQ(AutostartLoginItem::entry(QString()), std::nullopt);
}

TEST(AutostartLoginItemTest, EntriesTheDesktopSwitchedOffReadOff)
{
    struct Case {
        const char *what;
        QByteArray text;
        bool on;
    };
    const Case cases[] = {
        {"plain", "[Desktop Entry]\nExec=x\n", true},
        {"hidden", "[Desktop Entry]\nExec=x\nHidden=true\n", false},
        {"gnome off", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=false\n", false},
        {"gnome on", "[Desktop Entry]\nExec=x\nX-GNOME-Autostart-enabled=true\n", true},
        {"hidden in an action", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
    };
    for (const Case &c : cases) {
        AutostartRig rig;
        ASSERT_TRUE(testenv::writeFile(rig.path, c.text)) << c.what;
        EXPECT_EQ(rig.item.isOn(), c.on) << c.what;
    }
}

TEST(AutostartLoginItemTest, ALinkOrAFolderInTheEntrysPlaceIsNeverFollowed)
{
    // A link to a valid entry is not ours: it reads off, and turning off removes the link alone.
    AutostartRig linked;
    const QString target = testenv::freshFolder(u"elsewhere"_s) + u"/entry.desktop"_s;
    ASSERT_TRUE(testenv::writeFile(target, "[Desktop Entry]\nExec=x\n"));
    ASSERT_TRUE(QDir().mkpath(linked.folder));
    ASSERT_TRUE(QFile::link(target, linked.path));
    EXPECT_FALSE(linked.item.isOn());
    linked.item.set(false);
    EXPECT_FALSE(QFileInfo(linked.path).isSymLink());
    EXPECT_EQ(testenv::readFile(target), QByteArray("[Desktop Entry]\nExec=x\n"));

    AutostartRig folder;
    // With a folder at the entry's own path, neither turning on nor turning off may replace or
    // remove it.
    ASSERT_TRUE(QDir().mkpath(folder.path));
    EXPECT_FALSE(folder.item.isOn());
    folder.item.set(true);
    folder.item.set(false);
    EXPECT_TRUE(QFileInfo(folder.path).isDir());
    EXPECT_FALSE(folder.item.isOn());
}

TEST(AutostartLoginItemTest, AnUnwritableFolderLeavesItOff)
{
    // A file where the autostart folder belongs cannot take an entry, whoever runs the test
    // (permission bits do not stop the superuser).
    AutostartRig rig;
    ASSERT_TRUE(testenv::writeFile(rig.folder, "not a folder"));
    rig.item.set(true);
    EXPECT_FALSE(rig.item.isOn());
    rig.item.set(false);
    EXPECT_EQ(testenv::readFile(rig.folder), QByteArray("not a folder"));
}

} // namespace
