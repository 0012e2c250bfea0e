/*
 * Checks that the panel's list models tell their views about changes in small steps instead of
 * resetting. A small model, NamedRows, writes down the signals it emits while its rows are
 * replaced, and a table compares these notes with the expected ones. Two further tests drive the
 * real row list and action list through searches, engine changes and categories. A
 * QAbstractItemModelTester in fatal mode is attached throughout, so a wrong announcement stops the
 * run even where a step has no expectation of its own.
 */
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/models/panel/VaviPanelListModel.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QAbstractItemModelTester>

#include <utility>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

// Reads one role from top to bottom. An invalid value becomes an empty string, so a row without
// data for the role still takes its place in the result.
QStringList column(const QAbstractItemModel &list, int role)
{
    QStringList values;
    for (int row = 0; row < list.rowCount(); ++row)
        values.append(list.data(list.index(row, 0), role).toString());
    return values;
}

// A list of named rows, each holding a value: rows of one name are the same row.
struct NamedRow {
    QString name;
    int value = 0;
    // Compares name and value, so a row can keep its identity and still count as changed.
    friend bool operator==(const NamedRow &, const NamedRow &) = default;
};

// Records its own signals as short texts, in the order they are emitted: the connections are
// direct, so each note is written while the signal is being sent.
class NamedRows final : public VaviPanelListModel {
public:
    NamedRows()
    {
        connect(this, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { note(u"removed"_s, first, last); });
        connect(this, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { note(u"inserted"_s, first, last); });
        connect(this, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &first, const QModelIndex &last) {
            note(u"changed"_s, first.row(), last.row());
        });
        // No case expects this note, so falling back to a reset would fail the table even if the
        // rows came out right.
        connect(this, &QAbstractItemModel::modelReset, this, [this] { m_told.append(u"reset"_s); });
    }

    // The first function gives a row's identity, the second tells whether its content stayed the
    // same. Both are needed to tell a row with new data from another row.
    void set(QList<NamedRow> next)
    {
        replace(m_rows, std::move(next), [](const NamedRow &row) { return row.name; },
                [](const NamedRow &a, const NamedRow &b) { return a == b; });
    }
    // Hands over the notes and leaves the list empty, so the next call returns only what was
    // announced since.
    QStringList takeTold() { return std::exchange(m_told, {}); }
    // Reads through rowCount() and data() instead of m_rows, so the test sees what a view would
    // see.
    QStringList shown() const
    {
        QStringList shown;
        for (int row = 0; row < rowCount(); ++row)
            shown.append(data(index(row), Qt::DisplayRole).toString());
        return shown;
    }

    // The list is flat: a valid parent is a row, and rows have no children. The tester checks this
    // too.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // checkIndex also turns away an index that is out of range or belongs to another model,
        // which keeps the access to m_rows below in bounds.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::DisplayRole)
            return {};
        const NamedRow &row = m_rows[index.row()];
        // The explicit QString matters when Qt's string builder is on, since + then gives an
        // expression type and not a string. A row a with value 1 reads "a1".
        return QString(row.name + QString::number(row.value));
    }

private:
    // Both ends are inclusive, as in the signals: "removed 2-4" means three rows.
    void note(const QString &what, int first, int last) { m_told.append(u"%1 %2-%3"_s.arg(what).arg(first).arg(last)); }

    QList<NamedRow> m_rows;
    QStringList m_told;
};

// One row per character, all with the same value: named(u"abc"_s) gives a0, b0 and c0.
QList<NamedRow> named(const QString &names, int value = 0)
{
    QList<NamedRow> rows;
    for (const QChar name : names)
        rows.append({QString(name), value});
    return rows;
}

// One replacement and the notes it must produce. The order in told counts: a removal is announced
// before the change in place, an insertion after it.
struct ReplaceCase {
    const char *name;
    QList<NamedRow> before;
    QList<NamedRow> after;
    QStringList told;
};

class VaviPanelListModelReplaceTest : public testing::TestWithParam<ReplaceCase> {};

// What a view is told when the list is replaced: the run of rows between the unchanged start
// and end is changed in place as far as the old and the new run both reach, and only the rest
// is removed or inserted, so the view keeps its delegates and rebinds them. The tester checks
// that every step leaves the rows it announced as they were.
TEST_P(VaviPanelListModelReplaceTest, TellsTheShortestChangeWithRowsReusedInPlace)
{
    const ReplaceCase &given = GetParam();
    NamedRows rows;
    // Filled before the tester is attached, so it starts from a settled list and watches the
    // second replacement only.
    rows.set(given.before);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Drops the notes of the first fill, which would otherwise stand in front of the expected
    // ones.
    rows.takeTold();

    rows.set(given.after);

    EXPECT_EQ(rows.takeTold(), given.told);
    QStringList expected;
    for (const NamedRow &row : given.after)
        expected.append(QString(row.name + QString::number(row.value)));
    EXPECT_EQ(rows.shown(), expected);
}

// In narrowed, "habcd" becomes "hc": h is the common start and the ends d and c differ, so the
// runs are "abcd" and "c". Row 1 is reused, a becoming c, and rows 2 to 4 go. In
// narrowedWithTheEndKept, "abcdz" becomes "axz": a and z stay, b becomes x in row 1, and rows 2
// and 3 go.
INSTANTIATE_TEST_SUITE_P(
    Cases, VaviPanelListModelReplaceTest,
    testing::Values(
        ReplaceCase{"arrivalAtTheTop", named(u"abc"_s), named(u"nabc"_s), {u"inserted 0-0"_s}},
        ReplaceCase{"oneGoneInTheMiddle", named(u"abc"_s), named(u"ac"_s), {u"removed 1-1"_s}},
        ReplaceCase{"narrowed", named(u"habcd"_s), named(u"hc"_s), {u"removed 2-4"_s, u"changed 1-1"_s}},
        ReplaceCase{"widened", named(u"hc"_s), named(u"habcd"_s), {u"changed 1-1"_s, u"inserted 2-4"_s}},
        ReplaceCase{"otherRowsAsMany", named(u"xab"_s), named(u"xcd"_s), {u"changed 1-2"_s}},
        ReplaceCase{"narrowedWithTheEndKept", named(u"abcdz"_s), named(u"axz"_s), {u"removed 2-3"_s, u"changed 1-1"_s}},
        ReplaceCase{"keptRowWithNewData", named(u"ab"_s), {{u"a"_s, 1}, {u"b"_s, 0}}, {u"changed 0-0"_s}},
        ReplaceCase{"allGone", named(u"ab"_s), {}, {u"removed 0-1"_s}},
        ReplaceCase{"fromNothing", {}, named(u"ab"_s), {u"inserted 0-1"_s}},
        ReplaceCase{"unchanged", named(u"ab"_s), named(u"ab"_s), {}}),
    testenv::caseName);

// Headers are rows of the same list as the copies, so positions here differ from positions among
// the search results.
TEST(VaviPanelListModel, RowsFollowTheSearchAndTheEngineUnderTheTester)
{
    PanelRig panel;
    // The second argument decides the header a copy comes under: with 86400 it is listed under
    // Yesterday, with 60 under Today.
    panel.copied(u"yesterday's note"_s, 86400);
    panel.copied(u"invoice"_s, 60);
    VaviPanelModel &model = panel.make();
    QAbstractListModel &rows = *model.search().rowList();
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(column(rows, VaviPanelRowList::titleRole),
              (QStringList{u"Today"_s, u"invoice"_s, u"Yesterday"_s, u"yesterday's note"_s}));
    // Numbers skip the headers: the copies in rows 1 and 3 are numbered 1 and 2.
    EXPECT_EQ(column(rows, VaviPanelRowList::numberRole), (QStringList{QString(), u"1"_s, QString(), u"2"_s}));
    EXPECT_EQ(rows.data(rows.index(0, 0), VaviPanelRowList::isHeaderRole), true);
    EXPECT_EQ(rows.data(rows.index(1, 0), VaviPanelRowList::kindRole), u"text"_s);
    EXPECT_EQ(rows.data(rows.index(1, 0), VaviPanelRowList::itemIDRole), model.search().rows()[1].id());
    EXPECT_EQ(rows.data(rows.index(0, 0), VaviPanelRowList::rowIDRole), model.search().rows()[0].id());
    // Checked apart from the column above, where a missing value and an empty string look alike.
    EXPECT_FALSE(rows.data(rows.index(0, 0), VaviPanelRowList::numberRole).isValid());

    // A copy arriving while the panel is open is inserted, not a reset: the view keeps its place.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    // The spies are created after the first fill, so they count only what happens from here on.
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    panel.copied(u"new arrival"_s);
    panel.settle();
    EXPECT_EQ(resets.count(), 0);
    // The Today header is already there, so the arrival adds one row and not two.
    EXPECT_EQ(inserted.count(), 1);
    // The badges of the copies below moved on.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(column(rows, VaviPanelRowList::titleRole),
              (QStringList{u"Today"_s, u"new arrival"_s, u"invoice"_s, u"Yesterday"_s, u"yesterday's note"_s}));
    EXPECT_EQ(column(rows, VaviPanelRowList::numberRole),
              (QStringList{QString(), u"1"_s, u"2"_s, QString(), u"3"_s}));

    // An edit made elsewhere changes the data of the row in place.
    changed.clear();
    // results() holds the copies without headers, so index 1 is the invoice below the new arrival;
    // in rows() it would be the arrival itself.
    panel.engine().edits().edit(model.search().results()[1], u"invoice, edited"_s);
    panel.settle();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_GE(changed.count(), 1);
    EXPECT_TRUE(column(rows, VaviPanelRowList::titleRole).contains(u"invoice, edited"_s));

    // Nothing is expected inside the loop: the tester checks each replacement as the list narrows,
    // changes and fills again.
    for (const QString &typed : {u"i"_s, u"in"_s, u"zebra"_s, u""_s, u"yesterday "_s, u""_s})
        model.search().setQuery(typed);
    // Clears the time word as well as the query, so that the full list is back for the counts
    // below.
    model.search().setTimeWord(std::nullopt);
    EXPECT_EQ(rows.rowCount(), model.search().rows().size());
    // Three copies and two headers.
    EXPECT_EQ(column(rows, VaviPanelRowList::rowIDRole).size(), 5);
    EXPECT_TRUE(rows.roleNames().values().contains("title"_ba));
}

TEST(VaviPanelListModel, ActionsFollowTheWordsAndTheCategoryUnderTheTester)
{
    PanelRig panel;
    panel.copied(u"hello world"_s);
    VaviPanelModel &model = panel.make();
    // The list is taken and the tester attached before the actions open, so filling it from empty
    // is checked too.
    QAbstractListModel &actions = *model.actions().actionList();
    QAbstractItemModelTester tester(&actions, QAbstractItemModelTester::FailureReportingMode::Fatal);

    model.openActions();
    ASSERT_EQ(actions.rowCount(), model.actions().actions().size());
    QStringList ids;
    for (const VaviPanelAction &action : model.actions().actions())
        ids.append(action.id());
    EXPECT_EQ(column(actions, VaviPanelActionList::actionIDRole), ids);
    EXPECT_EQ(actions.data(actions.index(0, 0), VaviPanelActionList::kindRole), u"paste"_s);
    EXPECT_EQ(actions.data(actions.index(0, 0), VaviPanelActionList::categoryRole), u"paste"_s);

    for (const QString &typed : {u"u"_s, u"up"_s, u"zebra"_s, u""_s})
        model.actions().setActionQuery(typed);
    // Goes through the enum itself, so a category added later is covered without a change here.
    for (const VaviActionCategory category : kit::allCases<VaviActionCategory>())
        model.actions().setActionCategory(category);
    model.actions().close();
    // Closing has to empty the list, not just leave the mode, or a view would keep showing the old
    // actions.
    EXPECT_EQ(actions.rowCount(), 0);
}

} // namespace
