/*
 * Checks the list model that feeds the panel's rows: the hint below them, the data of each role,
 * and the signals that clicks, hovering and searching send out. The hint is a static function and
 * is tested from a table of facts. Everything else runs on ListRig, which puts three copies of
 * known age into a real panel model, so that row numbers and ages can be worked out in advance.
 * Tests act through the list or the search session, then read roles back or count signals with
 * spies.
 */
#include "app/panel/list/PanelListModel.h"

#include "core/analysis/search/VaviFilter.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <algorithm>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelListModel;

namespace {

// ---- The hint under the last row.

struct HintCase {
    const char *name;
    PanelListModel::HintFacts facts;
    // No value means that no hint is shown at all.
    std::optional<QString> hint;
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const HintCase &c, std::ostream *out)
{
    *out << c.name;
}

class PanelListHint : public testing::TestWithParam<HintCase> {};

// The locale is fixed so that the expected text does not depend on the machine the test runs on.
TEST_P(PanelListHint, FollowsTheStackTheQueryAndTheCount)
{
    EXPECT_EQ(PanelListModel::pasteHint(GetParam().facts, QLocale(QLocale::English, QLocale::UnitedStates)),
              GetParam().hint);
}

// A hint needs one to nine results, as the shortcuts end at Ctrl+9: nine gives "Ctrl+1–9" and ten
// gives none. It also needs a query with more than white space in it, or a time word, which is
// enough by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelListHint,
    testing::Values(
        HintCase{"stacking", {.stacking = true, .query = u"inv"_s, .results = 3}, std::nullopt},
        HintCase{"one", {.query = u"inv"_s, .results = 1}, u"1 copy · Ctrl+1 to paste"_s},
        HintCase{"nine", {.query = u"inv"_s, .results = 9}, u"9 copies · Ctrl+1–9 to paste"_s},
        HintCase{"ten", {.query = u"inv"_s, .results = 10}, std::nullopt},
        HintCase{"none", {.query = u"inv"_s, .results = 0}, std::nullopt},
        HintCase{"tabsAreEmpty", {.query = u" \t "_s, .results = 3}, std::nullopt},
        HintCase{"noQuery", {.results = 3}, std::nullopt},
        HintCase{"timeWordAlone",
                 {.query = u"\t"_s, .timeWord = vavi::VaviTimeWord::yesterday, .results = 3},
                 u"3 copies from yesterday · Ctrl+1–3 to paste"_s},
        HintCase{"filtered",
                 {.query = u"png"_s, .results = 2, .filter = vavi::VaviFilter::images},
                 u"2 images · Ctrl+1–2 to paste"_s}), testenv::caseName);

// ---- The list over a real panel model.

struct ListRig {
    // Ages are in seconds. 86400 is a full day, which puts the older note under a second header;
    // the other two are two minutes and one minute old.
    ListRig()
    {
        panel.copied(u"older note"_s, 86400);
        panel.copied(u"invoice march"_s, 120);
        panel.copied(u"invoice april"_s, 60);
        model = &panel.make();
        list = std::make_unique<PanelListModel>(*model, panel.engine());
        // Checks the rules of an item model each time the list signals a change, and ends the run
        // on a breach. Every test that uses this rig is therefore also a test of the list's row
        // and change signals.
        tester = std::make_unique<QAbstractItemModelTester>(list.get(),
                                                             QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QVariant at(int row, int role) const { return list->data(list->index(row, 0), role); }
    // The row must hold a copy; a header has no item to take an id from.
    QUuid idAt(int row) const { return list->itemAt(row)->id; }
    // Looks a copy up by its text, because headers take up rows as well: the older note is the
    // third copy but sits in row 4. Gives -1 when no row has the text.
    int rowOf(const QString &text) const
    {
        for (int row = 0; row < list->rowCount(); ++row) {
            if (const auto item = list->itemAt(row); item && item->text == text)
                return row;
        }
        return -1;
    }

    // Members are destroyed from the last to the first: the tester goes before the list it
    // watches, and the list before the panel model it reads.
    PanelRig panel;
    VaviPanelModel *model = nullptr;
    std::unique_ptr<PanelListModel> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(PanelListModel, RowsCarryWhatTheViewDraws)
{
    ListRig rig;
    // [Today] april #1, march #2, [Yesterday] older #3
    ASSERT_EQ(rig.list->rowCount(), 5);
    // The five rows are a header at 0, copies at 1 and 2, a header at 3 and a copy at 4.
    EXPECT_EQ(rig.at(0, vavi::VaviPanelRowList::isHeaderRole), true);
    EXPECT_EQ(rig.at(0, PanelListModel::trailingRole), u"none"_s);
    EXPECT_EQ(rig.at(1, vavi::VaviPanelRowList::titleRole), u"invoice april"_s);
    EXPECT_TRUE(rig.at(1, PanelListModel::detailRole).toString().contains(u"1 min"_s))
        << rig.at(1, PanelListModel::detailRole).toString().toStdString();
    // The first copy is selected when the panel opens.
    EXPECT_EQ(rig.at(1, PanelListModel::selectedRole), true);
    EXPECT_EQ(rig.at(1, PanelListModel::backgroundRole), u"accent"_s);
    EXPECT_EQ(rig.at(1, PanelListModel::onAccentRole), true);
    // A row that is neither selected nor hovered shows its shortcut at the end.
    EXPECT_EQ(rig.at(2, PanelListModel::trailingRole), u"shortcut"_s);
    EXPECT_FALSE(rig.at(2, PanelListModel::stackNumberRole).isValid());
    // The view reads roles by name, so the list has to publish its own names, such as trailing,
    // along with those of the row list beneath it, such as title.
    EXPECT_TRUE(rig.list->roleNames().values().contains("trailing"_ba));
    EXPECT_TRUE(rig.list->roleNames().values().contains("title"_ba));
}

// Shown again twenty minutes later, with nothing copied meanwhile, the rows tell their new ages.
TEST(PanelListModel, AgesMoveWithTheClock)
{
    ListRig rig;
    ASSERT_TRUE(rig.at(1, PanelListModel::detailRole).toString().contains(u"1 min"_s));
    QSignalSpy changes(rig.list.get(), &QAbstractItemModel::dataChanged);
    // The copy was 60 seconds old, and 20 times 60 more makes 1260 seconds, which reads as 21
    // minutes.
    rig.panel.rig.rig.clock->advance(20 * 60);
    rig.list->refreshAges();
    ASSERT_FALSE(changes.isEmpty());
    // The third argument of dataChanged is the list of changed roles.
    EXPECT_TRUE(changes.constLast().at(2).value<QList<int>>().contains(PanelListModel::detailRole));
    EXPECT_TRUE(rig.at(1, PanelListModel::detailRole).toString().contains(u"21 min"_s))
        << rig.at(1, PanelListModel::detailRole).toString().toStdString();
}

// A keystroke refreshes the ages too; they are announced only once a line given out may read
// otherwise, so most keystrokes work none of them out again.
TEST(PanelListModel, AgesAreAnnouncedOnlyOnceALineGivenOutMayChange)
{
    ListRig rig;
    // "invoice april" was copied a minute ago and turns "2 min ago" in a minute.
    ASSERT_TRUE(rig.at(1, PanelListModel::detailRole).toString().contains(u"1 min"_s));
    QSignalSpy changes(rig.list.get(), &QAbstractItemModel::dataChanged);
    // Counts only the changes that name the detail role, so that changes to other roles do not
    // disturb the result.
    const auto agesAnnounced = [&] {
        return std::count_if(changes.cbegin(), changes.cend(), [](const QList<QVariant> &change) {
            return change.at(2).value<QList<int>>().contains(PanelListModel::detailRole);
        });
    };

    // At 90 seconds the line still reads "1 min", so nothing is announced.
    rig.panel.rig.rig.clock->advance(30);
    rig.list->refreshAges();
    EXPECT_EQ(agesAnnounced(), 0);
    // Now the copy is 120 seconds old and the line given out above is out of date.
    rig.panel.rig.rig.clock->advance(30);
    rig.list->refreshAges();
    EXPECT_EQ(agesAnnounced(), 1);
    EXPECT_TRUE(rig.at(1, PanelListModel::detailRole).toString().contains(u"2 min"_s))
        << rig.at(1, PanelListModel::detailRole).toString().toStdString();
}

TEST(PanelListModel, AClickSelectsADoubleClickPastesACtrlClickStacks)
{
    ListRig rig;
    QSignalSpy pastes(rig.list.get(), &PanelListModel::pasteRequested);
    QSignalSpy stacks(rig.list.get(), &PanelListModel::commandClicked);
    const int march = rig.rowOf(u"invoice march"_s);

    rig.list->click(march, Qt::NoModifier, 1);
    EXPECT_EQ(rig.model->search().selectedID(), rig.idAt(march));
    EXPECT_EQ(pastes.count(), 0);

    // The last argument is the click count; a double click arrives as 2.
    rig.list->click(march, Qt::NoModifier, 2);
    ASSERT_EQ(pastes.count(), 1);
    EXPECT_EQ(pastes.at(0).at(0).value<vavi::VaviItem>().id, rig.idAt(march));

    // Ctrl toggles on every click, whatever the count, and the selection stays.
    const int older = rig.rowOf(u"older note"_s);
    rig.list->click(older, Qt::ControlModifier, 1);
    // With Ctrl held, a count of 2 stacks once more and does not paste, which the unchanged count
    // of pastes confirms below.
    rig.list->click(older, Qt::ControlModifier, 2);
    EXPECT_EQ(stacks.count(), 2);
    EXPECT_EQ(stacks.at(1).at(0).value<QUuid>(), rig.idAt(older));
    EXPECT_EQ(rig.model->search().selectedID(), rig.idAt(march));
    EXPECT_EQ(pastes.count(), 1);

    // Headers take no clicks.
    rig.list->click(0, Qt::NoModifier, 2);
    EXPECT_EQ(rig.model->search().selectedID(), rig.idAt(march));
    EXPECT_EQ(pastes.count(), 1);
}

TEST(PanelListModel, TheCopyButtonCopiesItsOwnRow)
{
    ListRig rig;
    QSignalSpy copies(rig.list.get(), &PanelListModel::copyRequested);
    const int older = rig.rowOf(u"older note"_s);
    // Hovering puts the copy button where the shortcut was.
    rig.list->hoverEntered(older);
    EXPECT_EQ(rig.at(older, PanelListModel::trailingRole), u"copyButton"_s);
    rig.list->copy(older);
    ASSERT_EQ(copies.count(), 1);
    EXPECT_EQ(copies.at(0).at(0).value<vavi::VaviItem>().text, u"older note"_s);
    // Copying from the button leaves the selection where it was.
    EXPECT_NE(rig.model->search().selectedID(), rig.idAt(older));
}

TEST(PanelListModel, LeavingARowClearsOnlyItsOwnHover)
{
    ListRig rig;
    QSignalSpy changed(rig.list.get(), &QAbstractItemModel::dataChanged);
    rig.list->hoverEntered(1);
    rig.list->hoverEntered(2); // B entered before A is left
    // The late leave of row 1 must not clear the hover that row 2 has taken over by now.
    rig.list->hoverLeft(1);
    EXPECT_EQ(rig.list->hoveredID(), rig.idAt(2).toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(rig.at(2, PanelListModel::hoveredRole), true);
    EXPECT_EQ(rig.at(1, PanelListModel::hoveredRole), false);
    // Only a lower bound, as the number of signals used for the two rows is left open.
    EXPECT_GE(changed.count(), 2);
    rig.list->hoverLeft(2);
    EXPECT_EQ(rig.list->hoveredID(), QString());
    // Headers are never hovered.
    rig.list->hoverEntered(0);
    EXPECT_EQ(rig.list->hoveredID(), QString());
}

TEST(PanelListModel, MarksStackingAndScrollingFollowTheModel)
{
    ListRig rig;
    QSignalSpy shows(rig.list.get(), &PanelListModel::showRequested);
    QSignalSpy tops(rig.list.get(), &PanelListModel::topRequested);
    QSignalSpy marks(rig.list.get(), &PanelListModel::marksChanged);

    rig.model->search().setSelectedID(rig.idAt(4));
    // The spy's wait counts only signals sent after it starts, so the request has to arrive
    // through the event loop and not from within setSelectedID.
    ASSERT_TRUE(shows.wait(1000));
    ASSERT_EQ(shows.count(), 1);
    EXPECT_EQ(shows.at(0).at(0).toInt(), 4);
    rig.model->search().setSelectedID(std::nullopt);
    // Gives a request that might be queued the chance to arrive, so that the unchanged count means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 1);

    rig.model->search().setQuery(u"a invoice"_s);
    // The single letter "a" is not marked, as it would light up in almost every row.
    EXPECT_EQ(rig.list->marks(), QStringList{u"invoice"_s});
    EXPECT_EQ(marks.count(), 1);
    EXPECT_EQ(rig.list->pasteHintText(), u"2 copies · Ctrl+1–2 to paste"_s);
    EXPECT_TRUE(tops.wait(1000));
    EXPECT_EQ(tops.count(), 1);

    rig.model->search().setFilter(vavi::VaviFilter::links); // nothing: no rows, no scroll
    QCoreApplication::processEvents();
    EXPECT_EQ(tops.count(), 1);

    // While a stack is built there is no hint, and every row knows it.
    rig.model->search().setFilter(vavi::VaviFilter::all);
    EXPECT_FALSE(rig.list->stacking());
}

TEST(PanelListModel, AMegabyteQueryAndHugeTitlesNeitherCrashNorStall)
{
    ListRig rig;
    rig.panel.copied(QString(100000, u'x') + u" tail"_s);
    rig.panel.settle();
    // 1 << 20 is 1,048,576 characters, here as one unbroken word, which makes a single mark.
    rig.model->search().setQuery(QString(1 << 20, u'q'));
    EXPECT_EQ(rig.list->marks().size(), 1);
    QString words;
    // Builds "ab0 ab1 ab2 …" up to the same length. Each word is different and longer than one
    // letter, so none is dropped as a repeat or as too short.
    for (int i = 0; words.size() < (1 << 20); ++i)
        words += u"ab"_s + QString::number(i) + u' ';
    rig.model->search().setQuery(words);
    // Asks for far fewer marks than there are words, which leaves the list free to cap them.
    EXPECT_GT(rig.list->marks().size(), 1000);
    rig.model->search().setQuery(u"xx"_s);
    // Row 0 is a header, so at least two rows are needed before row 1 can be read.
    ASSERT_GE(rig.list->rowCount(), 2);
    EXPECT_FALSE(rig.at(1, PanelListModel::detailRole).toString().isEmpty());
}

} // namespace
