#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviHistory.h"
#include "tests/core/capture/ActionRig.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace actiontest;

namespace {

const Calendar utc{};

QStringList textsOf(const QList<VaviItem> &items)
{
    QStringList texts;
    for (const VaviItem &item : items)
        texts.append(item.plainText());
    return texts;
}

TEST(VaviEngineQueriesTest, AllItemsListsPinsFirstAndEachCopyOnce)
{
    ActionRig a;
    a.copied(u"one"_s, 300);
    const VaviItem two = a.copied(u"two"_s, 200);
    a.copied(u"three"_s, 100);
    a.engine().boards().togglePin(two); // moves nothing in the published lists but the pins
    auto sibling = a.pins.otherProgram();
    ASSERT_TRUE(sibling->update([](kit::ClipboardPins &pins) {
        pins.insert(kit::PinRecord::makeText(u"theirs"_s, QUuid::fromString(u"{AAAAAAAA-0000-4000-8000-000000000001}"_s),
                                             u"org.other"_s, std::nullopt, kit::Date{1}));
    }));
    a.pins.deliver();
    EXPECT_EQ(textsOf(a.engine().allItems()), (QStringList{u"theirs"_s, u"two"_s, u"three"_s, u"one"_s}));
}

TEST(VaviEngineQueriesTest, ItemGivesTheHistorysVersionThenThePublishedPin)
{
    ActionRig a;
    a.copied(u"twice"_s, 10);
    const VaviItem merged = a.copied(u"twice"_s);
    ASSERT_EQ(merged.timesCopied, 2);
    a.engine().boards().togglePin(merged);
    EXPECT_EQ(a.engine().item(merged.id)->timesCopied, 2);
    EXPECT_TRUE(a.engine().boards().isPinned(merged.id));

    const QUuid theirs = QUuid::fromString(u"{AAAAAAAA-0000-4000-8000-000000000002}"_s);
    auto sibling = a.pins.otherProgram();
    ASSERT_TRUE(sibling->update([&](kit::ClipboardPins &pins) {
        pins.insert(kit::PinRecord::makeText(u"theirs"_s, theirs, std::nullopt, std::nullopt, kit::Date{1}));
    }));
    a.pins.deliver();
    EXPECT_EQ(a.engine().item(theirs)->text, u"theirs"_s);
    EXPECT_EQ(a.engine().item(QUuid::fromString(u"{AAAAAAAA-0000-4000-8000-000000000003}"_s)), std::nullopt);
}

TEST(VaviEngineQueriesTest, WithoutPinsNothingIsPinned)
{
    Rig rig;
    rig.copyAndTick(textCopy(u"x"_s));
    EXPECT_FALSE(rig.engine->boards().isPinned(rig.engine->history().constFirst().id));
    EXPECT_TRUE(rig.engine->boards().pinnedIDs().isEmpty());
}

TEST(VaviEngineQueriesTest, SearchFiltersByTextTimeWordApplicationAndBoard)
{
    ActionRig a;
    a.copied(u"apple yesterday"_s, 86400, u"org.fruit"_s);
    const VaviItem pie = a.copied(u"apple pie"_s, 60, u"org.fruit"_s);
    const VaviItem tart = a.copied(u"apple tart"_s, 30);
    a.copied(u"banana"_s, 10, u"org.fruit"_s);
    VaviEngine &engine = a.engine();

    EXPECT_EQ(engine.search(u""_s, VaviFilter::all, std::nullopt, std::nullopt, utc), engine.allItems());
    EXPECT_EQ(textsOf(engine.search(u"yesterday"_s, VaviFilter::all, std::nullopt, std::nullopt, utc)),
              QStringList{u"apple yesterday"_s});
    // Equal scores keep the order of the list: newer first.
    EXPECT_EQ(textsOf(engine.search(u"apple"_s, VaviFilter::all, std::nullopt, std::nullopt, utc)),
              (QStringList{u"apple tart"_s, u"apple pie"_s, u"apple yesterday"_s}));
    EXPECT_EQ(textsOf(engine.search(u"apple"_s, VaviFilter::all, u"org.fruit"_s, std::nullopt, utc)),
              (QStringList{u"apple pie"_s, u"apple yesterday"_s}));

    const Pinboard board = engine.boards().add(u"Sweets"_s, u"red"_s, u"star"_s);
    engine.boards().addTo(pie, board.id);
    engine.boards().addTo(tart, board.id);
    EXPECT_EQ(textsOf(engine.search(u""_s, VaviFilter::all, std::nullopt, board.id, utc)),
              (QStringList{u"apple pie"_s, u"apple tart"_s}));
    EXPECT_TRUE(engine.search(u""_s, VaviFilter::all, std::nullopt, QUuid::createUuid(), utc).isEmpty());
}

TEST(VaviEngineQueriesTest, SourceAppsCountEachCopyOnceAndSortByCountThenName)
{
    ActionRig a;
    a.rig.names.insert(u"org.ten"_s, u"Ten"_s);
    a.rig.names.insert(u"org.upper"_s, u"Zebra"_s);
    a.rig.names.insert(u"org.lower"_s, u"apple"_s);
    for (int n = 0; n < 10; ++n)
        a.copied(u"ten %1"_s.arg(n), 100 - n, u"org.ten"_s);
    for (int n = 0; n < 3; ++n) {
        a.copied(u"lower %1"_s.arg(n), 50 - n, u"org.lower"_s);
        a.copied(u"upper %1"_s.arg(n), 40 - n, u"org.upper"_s);
        a.copied(u"nameless %1"_s.arg(n), 30 - n, u"org.nameless"_s);
    }
    a.copied(u"no app"_s);
    // A pinned copy is listed among the pins only, and counted once.
    a.engine().boards().togglePin(*a.engine().model().item(a.engine().model().library.items.at(3).id));
    const QList<VaviSourceApp> apps = a.engine().sourceApps();
    EXPECT_EQ(apps, (QList<VaviSourceApp>{{u"org.ten"_s, u"Ten"_s, 10},
                                          {u"org.upper"_s, u"Zebra"_s, 3},
                                          {u"org.lower"_s, u"apple"_s, 3},
                                          {u"org.nameless"_s, u"org.nameless"_s, 3}}));
}

TEST(VaviEngineQueriesTest, StorageUsedIsZeroWithoutAStoreAndCountsTheFolderWithOne)
{
    Rig bare;
    std::optional<qint64> none;
    QObject context;
    bare.engine->storageUsed(&context, [&](qint64 bytes) { none = bytes; });
    EXPECT_EQ(none, 0);

    ActionRig a;
    a.copied(u"saved"_s);
    a.rig.settle();
    std::optional<qint64> used;
    a.engine().storageUsed(&context, [&](qint64 bytes) { used = bytes; });
    a.rig.settle();
    ASSERT_TRUE(used);
    EXPECT_GT(*used, 0);
}

} // namespace
