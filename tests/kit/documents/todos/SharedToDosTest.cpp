/*
 * Checks how a to-do document is read from JSON, edited in memory, filled from widget records and
 * stored. Most cases drive SharedToDos directly; the last puts it behind a SharedDocument, whose
 * revision and posted notices show whether anything was written. Ids carry the logic: modifyList
 * finds a list by its id, and the import reuses the widget's id for the list, so a repeated import
 * finds it already there.
 */
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/todos/SharedToDos.h"
#include "kit/foundation/UuidText.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedToDoItem;
using kit::SharedToDoList;
using kit::SharedToDos;

QUuid todoID(const char *text)
{
    return QUuid::fromString(QLatin1StringView(text));
}

QStringList itemTitles(const SharedToDoList &list)
{
    QStringList result;
    for (const SharedToDoItem &item : list.items)
        result.append(item.title);
    return result;
}

using SharedToDosTest = SharedDocumentFolderTest;

} // namespace

TEST_F(SharedToDosTest, ReadsTheStoredListsLeniently)
{
    // A failed parse becomes version -1, which fails the next check instead of reading an empty
    // optional.
    const SharedToDos read = SharedToDos::fromJson(fixtureDocumentValue(u"documents/todos.json"_s)).value_or(SharedToDos{.version = -1});
    EXPECT_EQ(read.version, 7);
    EXPECT_TRUE(read.imported.isEmpty());
    ASSERT_EQ(read.lists.size(), 3);
    const SharedToDoList &first = read.lists[0];
    EXPECT_EQ(first.ownerWidget, todoID("AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA"));
    EXPECT_EQ(itemTitles(first), (QStringList{u"Milk"_s, u"Bread"_s, u"Eggs"_s}));
    EXPECT_EQ(first.doneItems().size(), 1);
    EXPECT_FALSE(first.items[2].done);
    EXPECT_EQ(read.lists[1].id, todoID("22222222-2222-4222-8222-222222222222"));
    EXPECT_TRUE(read.lists[1].items.isEmpty());
    // A list without an owner leaves the key out of its JSON rather than writing a null.
    EXPECT_EQ(read.lists[1].toJson().keys(), (QStringList{u"id"_s, u"items"_s}));
    EXPECT_EQ(read.lists[2].items.front().id, first.items.front().id);

    EXPECT_EQ(SharedToDos::fromJson({})->toJson(), QJsonDocument::fromJson(R"({"imported":[],"lists":[],"version":1})").object());
    // A version of the wrong type is not converted: the text "7" gives the default 1.
    EXPECT_EQ(SharedToDos::fromJson(QJsonObject{{u"version"_s, u"7"_s}})->version, 1);
}

TEST_F(SharedToDosTest, ModifyListChangesInPlaceOrAppends)
{
    SharedToDos document;
    const QUuid a = todoID("11111111-1111-4111-8111-111111111111");
    const QUuid b = todoID("22222222-2222-4222-8222-222222222222");
    document.modifyList(a, [](SharedToDoList &list) { list.add(u"one"_s, QUuid::createUuid()); });
    // A callback that changes nothing still creates the list, empty and without an owner.
    document.modifyList(b, [](SharedToDoList &) {});
    document.modifyList(a, [](SharedToDoList &list) { list.add(u"two"_s, QUuid::createUuid()); });
    ASSERT_EQ(document.lists.size(), 2);
    EXPECT_EQ(itemTitles(document.lists[0]), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_EQ(document.list(b), (SharedToDoList{.id = b, .items = {}, .ownerWidget = std::nullopt}));
    EXPECT_EQ(document.list(QUuid::createUuid()), std::nullopt);
}

TEST_F(SharedToDosTest, DerivedItemIdsChangeTheLastTwoBytes)
{
    const QUuid widget = todoID("D0000000-0000-4000-8000-000000006E5F");
    // The number's low 16 bits are XORed into the id's last two bytes: 6E5F with 3 gives 6E5C, and
    // with 256 gives 6F5F, where a subtraction would give 6D5F. 65536 has no low bits set, so the
    // widget's own id comes back.
    const std::pair<quint64, const char *> cases[] = {
        {1, "6E5E"}, {2, "6E5D"}, {256, "6F5F"}, {65536, "6E5F"}, {3, "6E5C"},
    };
    for (const auto &[n, ending] : cases) {
        const QString id = kit::uuidText(SharedToDos::derivedItemID(widget, n));
        EXPECT_TRUE(id.startsWith(u"D0000000-0000-4000-8000-00000000"_s)) << n;
        EXPECT_TRUE(id.endsWith(QLatin1StringView(ending))) << n;
    }
}

TEST_F(SharedToDosTest, ImportMakesAListForEachToDoWidgetOnce)
{
    const QList<kit::OstrelWidgetRecord> widgets = kit::OstrelWidgetRecord::records(testenv::fixture(u"documents/widgets.json"_s));
    SharedToDos document;
    document.importOstrelWidgets(widgets, u"ostrel"_s);
    const QUuid widget = todoID("D0000000-0000-4000-8000-00000000005F");
    ASSERT_EQ(document.lists.size(), 1);
    // Entries without an id get one derived from their place in the widget's source, counted from
    // one, not from their place in the result: B is second here but carries number 3. D keeps the
    // id it came with.
    EXPECT_EQ(document.lists[0], (SharedToDoList{.id = widget,
                                                 .items = {
                                                     {.id = SharedToDos::derivedItemID(widget, 1), .title = u"A"_s, .done = false},
                                                     {.id = SharedToDos::derivedItemID(widget, 3), .title = u"B"_s, .done = true},
                                                     {.id = todoID("E0000000-0000-4000-8000-000000000001"), .title = u"D"_s, .done = false},
                                                 },
                                                 .ownerWidget = widget}));
    EXPECT_EQ(document.imported, QStringList{u"ostrel"_s});

    // A list made under the widget's id keeps the widget from being imported.
    SharedToDos claimed;
    claimed.modifyList(widget, [](SharedToDoList &) {});
    claimed.importOstrelWidgets(widgets, u"ostrel"_s);
    EXPECT_TRUE(claimed.lists[0].items.isEmpty());

    // Items repeating an id, their own or a derived one, are taken once; titles are cut.
    const QString items = uR"([{"id":"%1","title":"x"},{"title":"%2"},{"id":"%1","title":"y"}])"_s
                              .arg(kit::uuidText(SharedToDos::derivedItemID(widget, 2)), QString(300, u'z'));
    // The first entry already holds the id derived for number 2. The second has no id, derives
    // that same one and is dropped, and the third repeats it outright, so x alone remains.
    SharedToDos repeats;
    repeats.importOstrelWidgets({{.id = widget, .kind = u"todo"_s, .options = {{u"items"_s, items}}}}, u"other"_s);
    ASSERT_EQ(repeats.lists.size(), 1);
    EXPECT_EQ(itemTitles(repeats.lists[0]), QStringList{u"x"_s});
    // The source stays in `imported` while its lists go, and the next import still makes the list:
    // an existing list holds an import back, not the recorded name. The name is not recorded twice
    // either.
    repeats.lists.clear();
    repeats.importOstrelWidgets({{.id = widget, .kind = u"todo"_s, .options = {{u"items"_s, u"[{\"title\":\"%1\"}]"_s.arg(QString(300, u'z'))}}}},
                                u"other"_s);
    EXPECT_EQ(itemTitles(repeats.lists[0]), QStringList{QString(200, u'z')});
    EXPECT_EQ(repeats.imported, QStringList{u"other"_s});
}

TEST_F(SharedToDosTest, ImportingTwiceWritesOnce)
{
    const QList<kit::OstrelWidgetRecord> widgets = kit::OstrelWidgetRecord::records(testenv::fixture(u"documents/widgets.json"_s));
    kit::SharedDocument<SharedToDos> document(folder(), QString(SharedToDos::name), SharedToDos{}, m_center, m_clock);
    // The second run leaves the value as it was, so update succeeds without a new revision or
    // another notice.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(document.update([&](SharedToDos &value) { value.importOstrelWidgets(widgets, u"ostrel"_s); }));
    EXPECT_EQ(document.revision(), 1);
    EXPECT_EQ(m_center.posted().size(), 1);
    EXPECT_EQ(document.value().lists.size(), 1);
}
