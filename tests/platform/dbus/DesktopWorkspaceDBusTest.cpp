/*
 * Drives DesktopWorkspace from both ends: a fake file manager on the session bus records what it
 * is asked to show, and a callback records the addresses that would be opened. The bus test goes
 * through showing, refusal, silence and absence of a file manager, and expects the folder to be
 * opened in the last three. The remaining tests use a connection name that was never opened, so
 * reveal falls back to the folder straight away and no event loop is needed. There the
 * parameterized cases build small temporary trees to pin down which paths count as a folder.
 */
#include "platform/dbus/DesktopWorkspace.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using platform::DesktopWorkspace;
using namespace Qt::StringLiterals;

namespace {

// A file manager on a connection of its own that records what it was asked to show, refuses
// with an error when `refuses`, and never answers when `silent`.
class RecordingFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call, added before the call is refused or left unanswered, so a failed call is
    // counted too.
    QList<QStringList> shown;
    bool refuses = false;
    bool silent = false;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown.append(uris);
        // A delayed reply stops Qt from answering when the slot returns. Nothing sends one later,
        // so the caller runs into its own time limit.
        if (silent)
            setDelayedReply(true);
        else if (refuses)
            sendErrorReply(QDBusError::Failed, u"no"_s);
    }
};

class FileManagerOnTheBus {
public:
    // A named connection is separate from sessionBus(), so calls from the workspace travel over
    // the bus. The object is registered before the service name, so whoever sees the name finds
    // the object behind it.
    FileManagerOnTheBus() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-file-manager"_s))
    {
        m_bus.registerObject(QString(DesktopWorkspace::path), &manager, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(DesktopWorkspace::service));
    }
    ~FileManagerOnTheBus()
    {
        // The name goes first, so no new call is directed here while the object is being
        // withdrawn. Closing the connection by its name lets the next table row open a new one
        // under that same name.
        m_bus.unregisterService(QString(DesktopWorkspace::service));
        m_bus.unregisterObject(QString(DesktopWorkspace::path));
        QDBusConnection::disconnectFromBus(u"fake-file-manager"_s);
    }
    FileManagerOnTheBus(const FileManagerOnTheBus &) = delete;
    FileManagerOnTheBus &operator=(const FileManagerOnTheBus &) = delete;

    RecordingFileManager manager;
    // False when the bus did not give out the name, for example because another process owns it.
    // Tests check this before relying on the fake.
    bool registered = false;

private:
    QDBusConnection m_bus;
};

// One row of the bus test: how the file manager behaves, then how many calls it should get and
// whether the folder should be opened.
struct Reveal {
    const char *what;
    bool managerThere;
    bool refuses;
    bool silent;
    int shows;
    bool folderOpened;
};

TEST(DesktopWorkspaceDBus, ShowsFilesThroughTheFileManagerElseOpensTheirFolder)
{
    const Reveal cases[] = {
        {"a file manager shows them", true, false, false, 1, false},
        {"a refusal opens the folder", true, true, false, 1, true},
        {"silence opens the folder", true, false, true, 1, true},
        {"no file manager opens the folder", false, false, false, 0, true},
    };
    for (const Reveal &row : cases) {
        SCOPED_TRACE(row.what);
        // Left empty in the row without a file manager, so nobody owns the name. Otherwise it is
        // destroyed at the end of the row, which frees the name for the next one.
        std::optional<FileManagerOnTheBus> fileManager;
        if (row.managerThere) {
            fileManager.emplace();
            ASSERT_TRUE(fileManager->registered);
            fileManager->manager.refuses = row.refuses;
            fileManager->manager.silent = row.silent;
        }
        // Only a folder that is there is opened.
        const QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(u"a b"_s);
        ASSERT_TRUE(QDir().mkdir(folder));
        QList<QUrl> opened;
        // The 300 milliseconds bound the wait for an answer. The silent row depends on it, as the
        // default limit could outlast the test.
        DesktopWorkspace workspace(QDBusConnection::sessionBus(), [&](const QUrl &url) { opened.append(url); }, 300);
        // The web address comes first to show that it is skipped rather than ending the work.
        // Neither c.txt nor anything else is created inside the folder, as it is the folder that
        // has to exist.
        workspace.reveal({QUrl(u"https://example.com/x"_s), QUrl::fromLocalFile(folder + u"/c.txt"_s),
                          QUrl::fromLocalFile(u"/tmp/d.txt"_s)});
        // The fake lives in this thread, so its slot runs while this wait turns the event loop.
        // The silent row waits 600 ms, well past the limit of 300, to see the folder opened
        // afterwards.
        QTest::qWait(row.silent ? 600 : 200);
        if (row.managerThere) {
            // An assertion that ends the test here, because constFirst below must not be called on
            // an empty list.
            ASSERT_EQ(fileManager->manager.shown.size(), row.shows);
            // Only local files are shown, as encoded file addresses.
            EXPECT_EQ(fileManager->manager.shown.constFirst(),
                      (QStringList{QString::fromUtf8(QUrl::fromLocalFile(folder + u"/c.txt"_s).toEncoded()),
                                   u"file:///tmp/d.txt"_s}));
            // The space in the folder name makes the encoding visible: "a b" has to arrive as
            // "a%20b".
            EXPECT_TRUE(fileManager->manager.shown.constFirst().constFirst().contains(u"a%20b/c.txt"_s));
        }
        // Two local files in different folders were given, yet at most one folder is opened, that
        // of the first local file; /tmp is not expected.
        EXPECT_EQ(opened, row.folderOpened ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>{});
    }
}

TEST(DesktopWorkspace, RevealsNothingButLocalFilesAndOpensWhatItIsGiven)
{
    QList<QUrl> opened;
    // No connection was ever opened under this name, so the object is not connected and calls
    // through it fail.
    DesktopWorkspace workspace(QDBusConnection(u"none"_s), [&](const QUrl &url) { opened.append(url); });
    workspace.reveal({QUrl(u"https://example.com/"_s)});
    workspace.reveal({});
    EXPECT_TRUE(opened.isEmpty());
    // Without a bus the folder opens at once.
    const QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // file.png does not exist, and its folder is opened all the same.
    workspace.reveal({QUrl::fromLocalFile(home.filePath(u"file.png"_s))});
    workspace.openUrl(QUrl(u"mailto:a@example.com"_s));
    // The order matters too: the folder from reveal, then the mail address, which openUrl hands
    // over unchanged.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(home.path()), QUrl(u"mailto:a@example.com"_s)}));
}

// What a copied file address names as its folder, laid out in a temporary tree: `made` builds
// the tree's one entry `entry`, the copy is `copied` under it (relative to the tree unless it
// starts with "file:"), and `opens` is the folder handed to the opener, relative to the tree, or
// none. The opener runs whatever it is given (a script, a desktop entry), so it gets a folder
// that is one, never through a symbolic link, or nothing.
enum class Made { file, folder, link, nothing };

struct FolderCase {
    const char *name;
    Made made;
    const char *entry;
    const char *copied;
    // Without a value the opener must not be called at all, which differs from being called with
    // an empty address.
    std::optional<const char *> opens;
};

class DesktopWorkspaceFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(DesktopWorkspaceFolders, OnlyAFolderThatIsOneReachesTheOpener)
{
    const FolderCase &row = GetParam();
    const QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString entry = tree.filePath(QString::fromUtf8(row.entry));
    // Made in every case, though only the link case needs it as a target. The link thus leads to a
    // real folder, and being a link is the sole reason to turn it down.
    ASSERT_TRUE(QDir().mkdir(tree.filePath(u"real"_s)));
    switch (row.made) {
    case Made::file: {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of this block, before reveal
        // looks at the tree.
        file.write("#!/bin/sh\n");
        break;
    }
    case Made::folder:
        ASSERT_TRUE(QDir().mkdir(entry));
        break;
    case Made::link:
        ASSERT_TRUE(QFile::link(tree.filePath(u"real"_s), entry));
        break;
    case Made::nothing:
        break;
    }
    const QString copied = QString::fromUtf8(row.copied);
    // An address that starts with "file:" is parsed as it stands, which keeps
    // "file:docs/readme.txt" relative. Other paths are placed under the tree, and filePath leaves
    // ".." in them, so "run.sh/../readme.txt" reaches reveal with its climb through a file intact.
    const QUrl file = copied.startsWith(u"file:"_s) ? QUrl(copied) : QUrl::fromLocalFile(tree.filePath(copied));

    QList<QUrl> opened;
    DesktopWorkspace workspace(QDBusConnection(u"none"_s), [&](const QUrl &url) { opened.append(url); });
    workspace.reveal({file});
    EXPECT_EQ(opened, row.opens ? QList<QUrl>{QUrl::fromLocalFile(tree.filePath(QString::fromUtf8(*row.opens)))}
                                : QList<QUrl>{});
}

// The kind of the entry decides, not its name: the folder apps.desktop is opened while the file
// x.desktop is not. In the climb case, tidying the text of the path would yield the tree itself,
// an existing folder, but the expected result is nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopWorkspaceFolders,
    testing::Values(FolderCase{"a folder", Made::folder, "docs", "docs/readme.txt", "docs"},
                    FolderCase{"a script as the folder", Made::file, "evil.sh", "evil.sh/readme.txt", std::nullopt},
                    FolderCase{"a desktop entry as the folder", Made::file, "x.desktop", "x.desktop/y", std::nullopt},
                    FolderCase{"a link to a folder", Made::link, "link", "link/readme.txt", std::nullopt},
                    FolderCase{"a missing folder", Made::nothing, "gone", "gone/readme.txt", std::nullopt},
                    FolderCase{"a script through a climb", Made::file, "run.sh", "run.sh/../readme.txt", std::nullopt},
                    FolderCase{"a relative address", Made::folder, "docs", "file:docs/readme.txt", std::nullopt},
                    FolderCase{"a folder by a name a desktop entry has", Made::folder, "apps.desktop",
                               "apps.desktop/y", "apps.desktop"}),
    testenv::caseName);

} // namespace

#include "DesktopWorkspaceDBusTest.moc"
