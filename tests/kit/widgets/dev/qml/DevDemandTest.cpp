/*
 * Loads small QML snippets with demand items into an offscreen-friendly window and checks that a
 * monitor polls exactly while some item holds its key. An item holds while it is active, visible
 * and in a shown window, so the tests switch these one at a time. The server monitor gets a
 * callback that counts scans, and the repositories monitor gets a backend that notes each folder
 * it is asked to read. The folder reads come from a worker, so the folder test waits for the
 * monitor to settle before it looks at the notes.
 */
#include "kit/widgets/dev/qml/DevDemand.h"
#include "kit/widgets/dev/qml/DevQmlModule.h"
#include "kit/widgets/github/qml/GitHubQmlModule.h"
#include "kit/widgets/repositories/qml/RepositoriesQmlModule.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/dev/LocalServersMonitor.h"
#include "kit/widgets/repositories/RepositoriesMonitor.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// The folders the repositories monitor read, from its worker.
struct ReadFolders {
    // Guards the list below: the backend appends from the monitor's worker while the test thread
    // copies it in read().
    std::mutex lock;
    QStringList folders;

    kit::RepositoriesMonitor::Backend backend()
    {
        // The read lambda keeps a pointer to this object, so it must outlive the monitor that
        // takes the backend and must not move.
        return {
            .gitPath = []() -> std::optional<QString> { return u"/usr/bin/git"_s; },
            .read =
                [this](const QString &folder, const QString &, const std::optional<QString> &) {
                    const std::lock_guard guard(lock);
                    folders.append(folder);
                    return kit::RepositoryState{.read = true};
                },
            .topFolder = [](const QString &, const QString &) -> std::optional<QString> { return std::nullopt; },
        };
    }
    // In the order read; the folders of one demand come in any order.
    QStringList read()
    {
        // The copy is made under the lock, so a later append can't touch what the caller holds.
        const std::lock_guard guard(lock);
        return folders;
    }
};

// Members are built top to bottom and destroyed bottom to top, and the order matters: the
// snippets, window and engine go before the monitors that the QML context points to.
struct DemandRig {
    // Before the window: Qt Quick takes its drawing backend once.
    bool software = (QQuickWindow::setGraphicsApi(QSGRendererInterface::Software), true);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    int scans = 0;
    // The callback only counts and hands no servers back, so the tests can tell that a scan was
    // asked for but not what it found.
    kit::LocalServersMonitor servers{[this](QObject *, auto) { ++scans; }, launcher, activity, scheduler, clock};
    // Declared ahead of the monitor below, whose backend points into it from another thread until
    // the monitor is gone.
    ReadFolders read;
    kit::RepositoriesMonitor repositories{read.backend(), activity, clock};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window,
                                   u"import QtQuick\nimport Pellmar.Dev\nimport Pellmar.GitHub\nimport Pellmar.Repositories\n"_s};

    DemandRig()
    {
        // The modules and both context properties must be in place before a test loads a snippet,
        // since the snippets import the modules and name `servers` and `repositories`.
        kit::DevQmlModule::install(engine);
        kit::GitHubQmlModule::install(engine);
        kit::RepositoriesQmlModule::install(engine);
        engine.rootContext()->setContextProperty(u"servers"_s, &servers);
        engine.rootContext()->setContextProperty(u"repositories"_s, &repositories);
        window.resize(200, 200);
    }
};

TEST(DevDemand, HoldsAKeyWhileShownAndActive)
{
    DemandRig rig;
    // Both items are on the same monitor but only the first is active, so the single scan expected
    // below belongs to it.
    QQuickItem *root = rig.snippets.load(uR"(Item {
        DevDemand { objectName: "first"; monitor: servers }
        DevDemand { objectName: "second"; monitor: servers; active: false }
    })"_s);
    ASSERT_TRUE(root);
    auto *first = qobject_cast<kit::DevDemand *>(testenv::ViewSnippets::child(root, u"first"_s));
    auto *second = qobject_cast<kit::DevDemand *>(testenv::ViewSnippets::child(root, u"second"_s));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->key().startsWith(u"view."_s));
    // Five characters for "view." and 36 for the rest, 41 in all; the next check says that the
    // rest has no lower-case letter.
    EXPECT_EQ(first->key().size(), 5 + 36);
    EXPECT_EQ(first->key().sliced(5), first->key().sliced(5).toUpper());
    EXPECT_NE(first->key(), second->key());
    EXPECT_TRUE(rig.servers.isPolling());
    EXPECT_EQ(rig.scans, 1);
    EXPECT_TRUE(first->holds());
    EXPECT_FALSE(second->holds()) << "an inactive view demands nothing";

    const QString key = first->key();
    first->setVisible(false);
    EXPECT_FALSE(rig.servers.isPolling()) << "the last shown view gone, the monitor stops";
    second->setActive(true);
    EXPECT_TRUE(second->holds());
    // The second item is hidden before the first returns, so the polling expected below can come
    // only from the first, under the key it had before.
    second->setVisible(false);
    first->setVisible(true);
    EXPECT_EQ(first->key(), key);
    EXPECT_TRUE(rig.servers.isPolling());

    // The item's own visible flag is left alone here; hiding its window is enough to end the
    // demand, and showing the window brings it back.
    rig.window.hide();
    EXPECT_FALSE(first->holds()) << "a hidden window takes its views off screen";
    EXPECT_FALSE(rig.servers.isPolling());
    rig.window.show();
    EXPECT_TRUE(first->holds());
    // The demand was just seen to be held, so the stop that follows comes from the item's
    // destruction.
    rig.snippets.clear();
    EXPECT_FALSE(rig.servers.isPolling()) << "an item that goes takes its demand with it";
}

TEST(DevDemand, MonitorsAreTypesOfTheModule)
{
    DemandRig rig;
    // Each property is declared with a module type, so an unregistered name would fail the load
    // and the root check. The null ones need no monitor behind them.
    QQuickItem *root = rig.snippets.load(uR"(Item {
        property LocalServersMonitor local: servers
        property RepositoriesMonitor folders: repositories
        property ContainerEngineMonitor engine: null
        property GitHubActionsMonitor actions: null
        property GitHubPullsMonitor pulls: null
        property GitHubContributionsMonitor contributions: null
        property string symbol: DevSymbols.source("play.fill")
        property bool scanning: local.scanning
    })"_s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("symbol").toString(), u"qrc:/Pellmar/Dev/symbols/play.fill.svg"_s);
    // No item here demands anything, so the monitor is idle.
    EXPECT_EQ(root->property("scanning"), false);
}

TEST(DevDemand, HandsAFolderMonitorItsFolders)
{
    DemandRig rig;
    QQuickItem *root = rig.snippets.load(uR"(Item {
        DevDemand { objectName: "demand"; monitor: repositories; folders: ["/a", "/b"] }
    })"_s);
    ASSERT_TRUE(root);
    auto *demand = qobject_cast<kit::DevDemand *>(testenv::ViewSnippets::child(root, u"demand"_s));
    ASSERT_TRUE(demand);
    // Runs the event loop for up to ten seconds until no folder is being read, because results
    // come back from the worker.
    const auto settled = [&] { return QTest::qWaitFor([&] { return rig.repositories.reading().isEmpty(); }, 10000); };
    ASSERT_TRUE(settled());
    QStringList first = rig.read.read();
    // Sorted because the two folders of one demand may be read in either order.
    first.sort();
    EXPECT_EQ(first, (QStringList{u"/a"_s, u"/b"_s}));
    EXPECT_TRUE(rig.repositories.isPolling());

    demand->setFolders({u"/c"_s});
    ASSERT_TRUE(settled());
    // The new list has one folder, so the last read is known whatever the order within a demand.
    EXPECT_EQ(rig.read.read().last(), u"/c"_s) << "the new list under the same key";
    demand->setVisible(false);
    EXPECT_FALSE(rig.repositories.isPolling());
    // The list changes while the item is hidden, so it must not reach the backend.
    demand->setFolders({u"/d"_s});
    ASSERT_TRUE(settled());
    EXPECT_FALSE(rig.read.read().contains(u"/d"_s)) << "off screen nothing is wanted";
}

} // namespace
