/*
 * Loads QML snippets into a window and checks that demand items register with a sampler while they
 * are visible and active. Each item holds its own key there, so several items combine as the
 * sampler combines demands, and hiding, deactivating or moving an item withdraws its share. The
 * withdrawal of a destroyed item arrives as a posted event, so the sampler has to outlive both the
 * item and the delivery of that event.
 */
#include "kit/widgets/stats/qml/SystemStatsDemandItem.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "kit/widgets/stats/SystemStatsSampler.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using kit::SystemStatsDemand;
using kit::SystemStatsParts;

struct DemandRig {
    platform::ManualScheduler scheduler;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    // A tree with nothing in it: the passes find nothing, which is all these tests need.
    QTemporaryDir folder;
    kit::SystemStatsSampler sampler{60, u"test.stats.views"_s, activity, scheduler, [] { return 100.0; }, folder.path()};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets views{engine, window, u"import QtQuick\nimport Pellmar.System\n"_s};

    // The module has to be on the engine before a test loads a snippet, since the snippets import
    // Pellmar.System.
    DemandRig() { kit::SystemQmlModule::install(engine); }
    ~DemandRig()
    {
        // Destroying the items posts their withdrawals, delivering these stops the sampler, and
        // the wait lets a running pass end. All this has to happen while the sampler and the
        // folder still exist.
        views.clear();
        QCoreApplication::sendPostedEvents();
        sampler.waitForQueue();
    }

    // Finds an item by its object name and ties it to the rig's sampler, which it does not report
    // to before that. Answers null when there is no such item.
    kit::SystemStatsDemandItem *demand(QQuickItem *root, const QString &name)
    {
        auto *item = qobject_cast<kit::SystemStatsDemandItem *>(testenv::ViewSnippets::child(root, name));
        if (item)
            item->setSampler(&sampler);
        return item;
    }
};

TEST(SystemStatsDemandItem, VisibleActiveItemsDriveTheSampler)
{
    DemandRig rig;
    QQuickItem *view = rig.views.load(u"Item {\n"
                                      "  SystemStatsDemand { objectName: \"a\"; parts: 1; interval: 2 }\n"
                                      "  SystemStatsDemand { objectName: \"b\"; parts: 6; interval: 1; keepsHistory: true }\n"
                                      "}\n"_s);
    ASSERT_TRUE(view);
    kit::SystemStatsDemandItem *a = rig.demand(view, u"a"_s);
    kit::SystemStatsDemandItem *b = rig.demand(view, u"b"_s);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(QRegularExpression(u"^view\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(a->key())
                    .hasMatch())
        << a->key().toStdString();
    EXPECT_NE(a->key(), b->key());
    const auto cpu = SystemStatsParts::cpu();
    // Parts 1 is cpu, and 6 is 2 + 4, memory and network. The shorter interval and the history
    // come from "b".
    EXPECT_EQ(rig.sampler.current(),
              (SystemStatsDemand{cpu | SystemStatsParts::memory() | SystemStatsParts::network(), 1, true}));

    b->setVisible(false);
    EXPECT_EQ(rig.sampler.current(), (SystemStatsDemand{cpu, 2, false}));
    a->setInterval(0.75);
    EXPECT_EQ(rig.sampler.current(), (SystemStatsDemand{cpu, 0.75, false}));
    a->setActive(false);
    EXPECT_FALSE(rig.sampler.isSampling());
    // Changes while off screen or inactive register nothing.
    b->setParts(31);
    EXPECT_FALSE(rig.sampler.isSampling());
    a->setActive(true);
    b->setVisible(true);
    EXPECT_EQ(rig.sampler.demands().size(), 2u);
    rig.window.hide();
    // Hiding the window counts as hiding its items, so both demands go, and both return when it is
    // shown.
    EXPECT_FALSE(rig.sampler.isSampling());
    rig.window.show();
    EXPECT_EQ(rig.sampler.demands().size(), 2u);

    // Destroyed while on screen: the key goes on the next turn of the event loop.
    const QString key = b->key();
    delete b;
    EXPECT_EQ(rig.sampler.demands().count(key), 1u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rig.sampler.demands().count(key), 0u);
    EXPECT_EQ(rig.sampler.demands().size(), 1u);
}

TEST(SystemStatsDemandItem, MovesToAnotherSampler)
{
    DemandRig rig;
    kit::SystemStatsSampler other{60, u"test.stats.other"_s, rig.activity, rig.scheduler, [] { return 100.0; },
                                  rig.folder.path()};
    QQuickItem *view = rig.views.load(u"SystemStatsDemand { objectName: \"a\"; parts: 2 }\n"_s);
    ASSERT_TRUE(view);
    // The item is the root of this snippet, so it is cast directly instead of being looked up by
    // name.
    auto *item = qobject_cast<kit::SystemStatsDemandItem *>(view);
    item->setSampler(&rig.sampler);
    EXPECT_TRUE(rig.sampler.isSampling());
    item->setSampler(&other);
    EXPECT_FALSE(rig.sampler.isSampling());
    EXPECT_TRUE(other.isSampling());
    // The second sampler is destroyed before the rig, so the item has to go and its withdrawal be
    // delivered here; the rig's destructor would be too late.
    rig.views.clear();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(other.isSampling());
    other.waitForQueue();
}

} // namespace
