#include "platform/dbus/DesktopWorkspace.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QTest>

using platform::DesktopWorkspace;
using namespace Qt::StringLiterals;

namespace {

// A file manager on a connection of its own that records what it was asked to show, refuses
// with an error when `refuses`, and never answers when `silent`.
class RecordingFileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
    bool refuses = false;
    bool silent = false;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown.append(uris);
        if (silent)
            setDelayedReply(true);
        else if (refuses)
            sendErrorReply(QDBusError::Failed, u"no"_s);
    }
};

class FileManagerOnTheBus {
public:
    FileManagerOnTheBus() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-file-manager"_s))
    {
        m_bus.registerObject(QString(DesktopWorkspace::path), &manager, QDBusConnection::ExportAllSlots);
        registered = m_bus.registerService(QString(DesktopWorkspace::service));
    }
    ~FileManagerOnTheBus()
    {
        m_bus.unregisterService(QString(DesktopWorkspace::service));
        m_bus.unregisterObject(QString(DesktopWorkspace::path));
        QDBusConnection::disconnectFromBus(u"fake-file-manager"_s);
    }
    FileManagerOnTheBus(const FileManagerOnTheBus &) = delete;
    FileManagerOnTheBus &operator=(const FileManagerOnTheBus &) = delete;

    RecordingFileManager manager;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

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
        std::optional<FileManagerOnTheBus> fileManager;
        if (row.managerThere) {
            fileManager.emplace();
            ASSERT_TRUE(fileManager->registered);
            fileManager->manager.refuses = row.refuses;
            fileManager->manager.silent = row.silent;
        }
        QList<QUrl> opened;
        DesktopWorkspace workspace(QDBusConnection::sessionBus(), [&](const QUrl &url) { opened.append(url); }, 300);
        workspace.reveal({QUrl(u"https://example.com/x"_s), QUrl::fromLocalFile(u"/tmp/a b/c.txt"_s),
                          QUrl::fromLocalFile(u"/tmp/d.txt"_s)});
        QTest::qWait(row.silent ? 600 : 200);
        if (row.managerThere) {
            ASSERT_EQ(fileManager->manager.shown.size(), row.shows);
            // Only local files are shown, as encoded file addresses.
            EXPECT_EQ(fileManager->manager.shown.constFirst(),
                      (QStringList{u"file:///tmp/a%20b/c.txt"_s, u"file:///tmp/d.txt"_s}));
        }
        EXPECT_EQ(opened, row.folderOpened ? QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a b"_s)} : QList<QUrl>{});
    }
}

TEST(DesktopWorkspace, RevealsNothingButLocalFilesAndOpensWhatItIsGiven)
{
    QList<QUrl> opened;
    DesktopWorkspace workspace(QDBusConnection(u"none"_s), [&](const QUrl &url) { opened.append(url); });
    workspace.reveal({QUrl(u"https://example.com/"_s)});
    workspace.reveal({});
    EXPECT_TRUE(opened.isEmpty());
    // Without a bus the folder opens at once.
    workspace.reveal({QUrl::fromLocalFile(u"/home/u/file.png"_s)});
    workspace.openUrl(QUrl(u"mailto:a@example.com"_s));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(u"/home/u"_s), QUrl(u"mailto:a@example.com"_s)}));
}

} // namespace

#include "DesktopWorkspaceDBusTest.moc"
