#include "tests/core/records/HistoryTestItems.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace historytest;
using namespace vavi;

namespace {

// The entry at index 5 that every merge case copies again: it carries every field a merge
// could touch, so each case shows exactly which ones the new copy replaced.
VaviItem richEntry()
{
    VaviItem item = VaviItem::make({.id = idOf(50), .kind = VaviKind::richText, .text = u"shared text"_s,
                                    .rtf = QByteArray("{\\rtf1 old}"), .html = QByteArray("<p>old</p>"),
                                    .linkTitle = u"Old title"_s, .colorHex = u"#112233"_s,
                                    .appID = u"org.old.App"_s, .appName = u"Old App"_s,
                                    .date = kit::Date{1000}, .isSensitive = true, .expiresAt = kit::Date{5000}});
    item.firstCopied = kit::Date{10};
    item.timesCopied = 3;
    item.timesPasted = 4;
    item.lastPasted = kit::Date{900};
    item.customTitle = u"Mine"_s;
    item.ocrText = u"ocr"_s;
    return item;
}

VaviHistory historyWithRichEntryAtFive()
{
    QList<VaviItem> items;
    for (int n = 0; n < 5; ++n)
        items.append(entry(n, 2000 - n));
    items.append(richEntry());
    items.append(entry(6, 500));
    return historyOf(items);
}

TEST(VaviHistory, MergeTakesAndKeepsFieldsAsTheTableSays)
{
    // The copy always brings a new id, date and kind and is not sensitive unless a case says so.
    const auto copyOf = [](const std::function<void(VaviItem::Content &)> &tweak) {
        VaviItem::Content content{.id = idOf(99), .kind = VaviKind::text, .text = u"shared text"_s,
                                  .date = kit::Date{3000}};
        tweak(content);
        return VaviItem::make(std::move(content));
    };
    struct Case {
        const char *name;
        std::function<void(VaviItem::Content &)> copy;
        std::function<void(VaviItem &)> expect; // applied after the fields every merge takes
    };
    const Case cases[] = {
        {"plain copy keeps rich forms, link title and application; clears expiry",
         [](auto &) {}, [](auto &) {}},
        {"rtf without html replaces both",
         [](auto &c) { c.rtf = QByteArray("{\\rtf1 new}"); },
         [](auto &e) { e.rtf = kit::PackedBytes(QByteArray("{\\rtf1 new}")); e.html.reset(); }},
        {"html without rtf replaces both",
         [](auto &c) { c.html = QByteArray("<p>new</p>"); },
         [](auto &e) { e.rtf.reset(); e.html = kit::PackedBytes(QByteArray("<p>new</p>")); }},
        {"application, link title taken when present",
         [](auto &c) { c.appID = u"org.new.App"_s; c.appName = u"New App"_s; c.linkTitle = u"New title"_s; },
         [](auto &e) { e.appID = u"org.new.App"_s; e.appName = u"New App"_s; e.linkTitle = u"New title"_s; }},
        {"application name alone replaces only the name",
         [](auto &c) { c.appName = u"New App"_s; }, [](auto &e) { e.appName = u"New App"_s; }},
        {"sensitive copy brings its own expiry",
         [](auto &c) { c.isSensitive = true; c.expiresAt = kit::Date{9000}; },
         [](auto &e) { e.isSensitive = true; e.expiresAt = kit::Date{9000}; }},
        {"sensitive copy without expiry clears the old one",
         [](auto &c) { c.isSensitive = true; }, [](auto &e) { e.isSensitive = true; }},
        {"kind follows the copy",
         [](auto &c) { c.kind = VaviKind::code; }, [](auto &e) { e.kind = VaviKind::code; }},
        {"a colour or details of the copy are not taken",
         [](auto &c) { c.colorHex = u"#FFFFFF"_s; c.details = {VaviDetail::email}; }, [](auto &) {}},
    };
    for (const Case &c : cases) {
        VaviHistory history = historyWithRichEntryAtFive();
        const VaviItem copy = copyOf(c.copy);
        ASSERT_EQ(copy.fingerprint, richEntry().fingerprint) << c.name;

        VaviItem expected = richEntry();
        expected.date = kit::Date{3000};
        expected.kind = copy.kind;
        expected.isSensitive = false;
        expected.expiresAt.reset();
        expected.timesCopied = 4;
        c.expect(expected);

        const VaviHistory::Added added = history.add(copy);
        EXPECT_FALSE(added.isNew) << c.name;
        EXPECT_EQ(added.item, expected) << c.name;
        EXPECT_EQ(history.library.items.value(0), expected) << c.name;
        EXPECT_EQ(numbersOf(history.library.items), (QList<int>{50, 0, 1, 2, 3, 4, 6})) << c.name;
    }
}

TEST(VaviHistory, NewCopyGoesToTheTopUnchanged)
{
    VaviHistory history = historyWithRichEntryAtFive();
    const VaviItem copy = entry(7, 4000);
    const VaviHistory::Added added = history.add(copy);
    EXPECT_TRUE(added.isNew);
    EXPECT_EQ(added.item, copy);
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{7, 0, 1, 2, 3, 4, 50, 6}));
}

TEST(VaviHistory, MergeUsesTheFirstEntryWithTheFingerprint)
{
    // A decoded library may hold the same content twice; only the first is merged into.
    VaviItem twin = entry(1);
    twin.id = idOf(9);
    VaviHistory history = historyOf({entry(0), entry(1), twin});
    const VaviHistory::Added added = history.add(entry(1, 800'000'000));
    EXPECT_EQ(added.item.id, idOf(1));
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{1, 0, 9}));
    EXPECT_EQ(history.library.items.at(2).timesCopied, 1);
}

TEST(VaviHistory, LookupsUseTheFirstEntryAndSkipUnknownMembers)
{
    VaviItem duplicate = entry(2, 1);
    duplicate.customTitle = u"second with id 2"_s;
    VaviHistory history = historyOf({entry(1), entry(2), duplicate, entry(3)},
                                    {board(0, {3, 77, 2, 3}), board(1, {}), board(0, {1})});

    EXPECT_EQ(history.item(idOf(2)), entry(2));
    EXPECT_EQ(history.item(idOf(77)), std::nullopt);

    const QList<VaviItem> members = history.itemsInPinboard(board(0).id);
    EXPECT_EQ(numbersOf(members), (QList<int>{3, 2, 3}));
    EXPECT_EQ(members.value(1), entry(2));
    EXPECT_TRUE(history.itemsInPinboard(board(1).id).isEmpty());
    EXPECT_TRUE(history.itemsInPinboard(idOf(4242)).isEmpty());

    EXPECT_TRUE(history.isProtected(idOf(1), {}));     // on the second board with id 0
    EXPECT_TRUE(history.isProtected(idOf(5), {idOf(5)}));
    EXPECT_TRUE(history.isProtected(idOf(77), {}));    // a board member need not exist
    EXPECT_FALSE(history.isProtected(idOf(4), {idOf(5)}));
}

TEST(VaviHistory, MoveToTopChangesOnlyTheDateAndTheOrder)
{
    VaviHistory history = historyOf({entry(0), entry(1), entry(2)});
    history.moveToTop(idOf(2), kit::Date{9});
    VaviItem expected = entry(2);
    expected.date = kit::Date{9};
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{2, 0, 1}));
    EXPECT_EQ(history.library.items.value(0), expected);

    const VaviHistory before = history;
    history.moveToTop(idOf(42), kit::Date{10});
    EXPECT_EQ(history, before);
}

TEST(VaviHistory, UpdateChangesTheFirstEntryWithTheId)
{
    VaviHistory history = historyOf({entry(0), entry(1), entry(1)});
    history.update(idOf(1), [](VaviItem &item) { item.timesPasted = 7; });
    EXPECT_EQ(history.library.items.at(1).timesPasted, 7);
    EXPECT_EQ(history.library.items.at(2).timesPasted, 0);

    const VaviHistory before = history;
    history.update(idOf(42), [](VaviItem &item) { item.timesPasted = 8; });
    EXPECT_EQ(history, before);
}

TEST(VaviHistory, RemoveStripsBoardsEvenWithoutAnEntry)
{
    VaviHistory history = historyOf({entry(0), entry(1), entry(1, 5)}, {board(0, {1, 0, 1}), board(1, {1, 7})});
    EXPECT_EQ(history.remove(idOf(1)), entry(1));
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{0, 1}));
    EXPECT_EQ(history.library.items.at(1).date, kit::Date{5}); // the later twin is still there
    EXPECT_EQ(numbersOf(history.library.pinboards.at(0).itemIDs), (QList<int>{0}));
    EXPECT_EQ(numbersOf(history.library.pinboards.at(1).itemIDs), (QList<int>{7}));

    EXPECT_EQ(history.remove(idOf(7)), std::nullopt);
    EXPECT_TRUE(history.library.pinboards.at(1).itemIDs.isEmpty());
    EXPECT_EQ(history.library.items.size(), 2);
}

} // namespace

namespace {

// A library read from disk may repeat ids and list board members that are gone. Every
// operation stays defined on it, the first entry with an id wins, and no edit adds an id that
// no entry has.
TEST(VaviHistory, RepeatedIdsAndStaleMembersStayDefined)
{
    VaviItem laterTwin = entry(1, 100);
    laterTwin.text = u"a different text under the same id"_s;
    laterTwin.fingerprint = laterTwin.contentFingerprint();
    VaviHistory history = historyOf({entry(0), entry(1), laterTwin, entry(2)}, {board(0, {8, 1, 8}), board(0, {9})});

    EXPECT_EQ(history.itemsInPinboard(board(0).id), QList<VaviItem>{entry(1)});
    history.addToPinboard(idOf(9), board(0).id);
    history.moveBetweenPinboards(idOf(8), board(0).id, board(0).id);
    EXPECT_EQ(numbersOf(history.library.pinboards.at(0).itemIDs), (QList<int>{1}));

    history.moveToTop(idOf(1), kit::Date{5});
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{1, 0, 1, 2}));
    EXPECT_EQ(history.library.items.at(0).date, kit::Date{5});

    // Both entries with id 1 are protected by the board; the later twin is the oldest kept.
    const QList<VaviItem> pruned = history.prune(kit::Date{700'000'000}, VaviRetention::unlimited, 1, {});
    EXPECT_EQ(numbersOf(pruned), (QList<int>{2}));
    EXPECT_EQ(numbersOf(history.library.items), (QList<int>{1, 0, 1}));
}

} // namespace
