#include "tests/core/models/PanelRig.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

QStringList column(const QAbstractItemModel &list, int role)
{
    QStringList values;
    for (int row = 0; row < list.rowCount(); ++row)
        values.append(list.data(list.index(row, 0), role).toString());
    return values;
}

TEST(VaviPanelListModel, RowsFollowTheSearchAndTheEngineUnderTheTester)
{
    PanelRig panel;
    panel.copied(u"yesterday's note"_s, 86400);
    panel.copied(u"invoice"_s, 60);
    VaviPanelModel &model = panel.make();
    QAbstractListModel &rows = *model.search().rowList();
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(column(rows, VaviPanelRowList::titleRole),
              (QStringList{u"Today"_s, u"invoice"_s, u"Yesterday"_s, u"yesterday's note"_s}));
    EXPECT_EQ(column(rows, VaviPanelRowList::numberRole), (QStringList{QString(), u"1"_s, QString(), u"2"_s}));
    EXPECT_EQ(rows.data(rows.index(0, 0), VaviPanelRowList::isHeaderRole), true);
    EXPECT_EQ(rows.data(rows.index(1, 0), VaviPanelRowList::kindRole), u"text"_s);
    EXPECT_EQ(rows.data(rows.index(1, 0), VaviPanelRowList::itemIDRole), model.search().rows()[1].id());
    EXPECT_EQ(rows.data(rows.index(0, 0), VaviPanelRowList::rowIDRole), model.search().rows()[0].id());
    EXPECT_FALSE(rows.data(rows.index(0, 0), VaviPanelRowList::numberRole).isValid());

    // A copy arriving while the panel is open is inserted, not a reset: the view keeps its place.
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    panel.copied(u"new arrival"_s);
    panel.settle();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    // The badges of the copies below moved on.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(column(rows, VaviPanelRowList::titleRole),
              (QStringList{u"Today"_s, u"new arrival"_s, u"invoice"_s, u"Yesterday"_s, u"yesterday's note"_s}));
    EXPECT_EQ(column(rows, VaviPanelRowList::numberRole),
              (QStringList{QString(), u"1"_s, u"2"_s, QString(), u"3"_s}));

    // An edit made elsewhere changes the data of the row in place.
    changed.clear();
    panel.engine().edits().edit(model.search().results()[1], u"invoice, edited"_s);
    panel.settle();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_GE(changed.count(), 1);
    EXPECT_TRUE(column(rows, VaviPanelRowList::titleRole).contains(u"invoice, edited"_s));

    for (const QString &typed : {u"i"_s, u"in"_s, u"zebra"_s, u""_s, u"yesterday "_s, u""_s})
        model.search().setQuery(typed);
    model.search().setTimeWord(std::nullopt);
    EXPECT_EQ(rows.rowCount(), model.search().rows().size());
    EXPECT_EQ(column(rows, VaviPanelRowList::rowIDRole).size(), 5);
    EXPECT_TRUE(rows.roleNames().values().contains("title"_ba));
}

TEST(VaviPanelListModel, ActionsFollowTheWordsAndTheCategoryUnderTheTester)
{
    PanelRig panel;
    panel.copied(u"hello world"_s);
    VaviPanelModel &model = panel.make();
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
    for (const VaviActionCategory category : kit::allCases<VaviActionCategory>())
        model.actions().setActionCategory(category);
    model.actions().close();
    EXPECT_EQ(actions.rowCount(), 0);
}

} // namespace
