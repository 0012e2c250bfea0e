/*
 * Checks how a to-do list changes, using short letter patterns in place of full items. listOf
 * builds a list from a pattern, a row's change acts on it, and patternOf turns the result back
 * into a pattern for comparison. A separate test covers the limits on item count and title length,
 * which patterns cannot express.
 */
#include "kit/documents/todos/SharedToDoList.h"


#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedToDoItem;
using kit::SharedToDoList;

// The letter's code fills the last two digits: A is 41 in hexadecimal, so its id ends in 41.
QUuid itemID(QChar letter)
{
    return QUuid::fromString(u"00000000-0000-4000-8000-0000000000"_s + QString::number(letter.unicode(), 16).toUpper());
}

// A list from a pattern such as "A b C d": capitals are open, small letters done.
SharedToDoList listOf(const QString &pattern)
{
    SharedToDoList list{.id = QUuid::fromString(u"11111111-1111-4111-8111-111111111111"_s), .items = {}, .ownerWidget = {}};
    // The id always comes from the capital, so the done item b is addressed as itemID(u'B') in the
    // rows below.
    for (const QString &letter : pattern.split(u' ', Qt::SkipEmptyParts))
        list.items.append(SharedToDoItem{.id = itemID(letter.at(0).toUpper()), .title = letter.toUpper(), .done = letter.at(0).isLower()});
    return list;
}

// Reads titles and not ids, which is why a renamed item shows up under its new letter.
QString patternOf(const SharedToDoList &list)
{
    QStringList letters;
    for (const SharedToDoItem &item : list.items)
        letters.append(item.done ? item.title.toLower() : item.title);
    return letters.join(u' ');
}

struct ListChangeRow {
    const char *name;
    QString before;
    std::function<void(SharedToDoList &)> change;
    QString after;
};

// A new item goes right behind the last open one, or to the front when none is open, and its title
// is trimmed. Moving counts positions among the open items and then puts the done ones behind
// them: A to 99 in "A b C d" gives "C A b d". Done items cannot be moved. Blank titles, unknown
// ids and ids already in the list change nothing.
const ListChangeRow listChangeRows[] = {
    {"add_behind_the_last_open", u"A b C d"_s, [](SharedToDoList &l) { l.add(u" X\n"_s, itemID(u'X')); }, u"A b C X d"_s},
    {"add_when_all_are_done", u"a b"_s, [](SharedToDoList &l) { l.add(u"X"_s, itemID(u'X')); }, u"X a b"_s},
    {"add_to_an_empty_list", QString(), [](SharedToDoList &l) { l.add(u"X"_s, itemID(u'X')); }, u"X"_s},
    {"add_a_blank_title", u"A"_s, [](SharedToDoList &l) { l.add(u" \n\t"_s, itemID(u'X')); }, u"A"_s},
    {"add_an_id_the_list_holds", u"A b"_s, [](SharedToDoList &l) { l.add(u"X"_s, itemID(u'B')); }, u"A b"_s},
    {"move_to_the_front", u"A b C d"_s, [](SharedToDoList &l) { l.move(itemID(u'C'), 0); }, u"C A b d"_s},
    {"move_before_the_front", u"A b C d"_s, [](SharedToDoList &l) { l.move(itemID(u'C'), -3); }, u"C A b d"_s},
    {"move_past_the_end", u"A b C d"_s, [](SharedToDoList &l) { l.move(itemID(u'A'), 99); }, u"C A b d"_s},
    {"move_a_done_item", u"A b C d"_s, [](SharedToDoList &l) { l.move(itemID(u'B'), 0); }, u"A b C d"_s},
    {"move_an_unknown_id", u"A b C d"_s, [](SharedToDoList &l) { l.move(itemID(u'Z'), 0); }, u"A b C d"_s},
    {"set_done_stays_in_place", u"A B C"_s, [](SharedToDoList &l) { l.setDone(true, itemID(u'A')); }, u"a B C"_s},
    {"set_done_unknown_id", u"A B"_s, [](SharedToDoList &l) { l.setDone(true, itemID(u'Z')); }, u"A B"_s},
    {"rename_blank", u"A B"_s, [](SharedToDoList &l) { l.rename(itemID(u'A'), u"  "_s); }, u"A B"_s},
    {"rename", u"A B"_s, [](SharedToDoList &l) { l.rename(itemID(u'A'), u" Z "_s); }, u"Z B"_s},
    {"remove", u"A b C"_s, [](SharedToDoList &l) { l.remove(itemID(u'B')); }, u"A C"_s},
    {"clear_done", u"a B c D"_s, [](SharedToDoList &l) { l.clearDone(); }, u"B D"_s},
};

} // namespace

TEST(SharedToDoList, ChangesGiveTheList)
{
    for (const ListChangeRow &row : listChangeRows) {
        SharedToDoList list = listOf(row.before);
        row.change(list);
        EXPECT_EQ(patternOf(list), row.after) << row.name;
        // Changes may leave open and done items mixed; orderedItems has to separate them without
        // altering the list. "a B C" is read as "B C a".
        EXPECT_EQ(patternOf(SharedToDoList{.items = list.orderedItems()}),
                  patternOf(SharedToDoList{.items = list.openItems() + list.doneItems()}));
    }
}

TEST(SharedToDoList, AddStopsAtFiveHundredAndCutsTitles)
{
    SharedToDoList list;
    // Fresh ids are needed because add refuses one that the list already holds.
    for (int i = 0; i < 499; ++i)
        ASSERT_TRUE(list.add(QString::number(i), QUuid::createUuid()).has_value());
    // The five hundredth item still fits; the next one is refused.
    const std::optional<SharedToDoItem> last = list.add(QString(250, u'a'), itemID(u'L'));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, (SharedToDoItem{.id = itemID(u'L'), .title = QString(200, u'a'), .done = false}));
    EXPECT_EQ(list.items.size(), 500);
    EXPECT_EQ(list.add(u"one more"_s, QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(list.items.size(), 500);
    // Renaming cuts at 200 characters as adding does, even for a title of more than ten million.
    list.rename(itemID(u'L'), QString(10 * 1024 * 1024, u'b'));
    EXPECT_EQ(list.items.back().title, QString(200, u'b'));
}
