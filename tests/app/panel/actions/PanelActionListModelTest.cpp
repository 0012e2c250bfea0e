/*
 * Checks the list of actions for a copy, first as a Qt item model and then as the QML view drawn
 * from it. ListRig opens the actions of a real panel model on one copied text and connects the
 * list model to it; tests change the selection, the query or the rows there and read the result
 * through roles, signals and returned effects. The fixture further down loads the view over the
 * same kind of rig and drives it with mouse events, reading pixels, visible items and recorded
 * effects.
 */
#include "app/panel/actions/PanelActionListModel.h"
#include "app/common/style/GlassStyle.h"

#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/VaviPanelActionList.h"
#include "tests/core/models/PanelRig.h"

#include "tests/app/panel/PanelViewRig.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using namespace paneltest;
using app::PanelActionListModel;

namespace {

using Role = PanelActionListModel::Role;

// The size depends on characters as a reader sees them: "{ }" counts its space and has three, so
// it gets 9, while a joined family emoji followed by x has two and stays at 11.
TEST(PanelActionListModel, GlyphsOfThreeCharactersOrMoreAreSmaller)
{
    const struct {
        QString glyph;
        int size;
    } cases[] = {
        {u""_s, 11}, {u"#"_s, 11}, {u"Aa"_s, 11}, {u"rgb"_s, 9}, {u"{ }"_s, 9}, {u"okl"_s, 9},
        // Two characters, however many code units.
        {u"👨‍👩‍👧x"_s, 11}, {u"e\u0301e\u0301"_s, 11},
    };
    for (const auto &test : cases)
        EXPECT_EQ(PanelActionListModel::glyphSize(test.glyph), test.size) << test.glyph.toStdString();
    EXPECT_EQ(PanelActionListModel::emptyMessage(QString()), u"No actions match “”"_s);
    // The query is put in as typed, with no escaping, so whatever shows the message must treat it
    // as plain text.
    EXPECT_EQ(PanelActionListModel::emptyMessage(u"<b>x</b>"_s), u"No actions match “<b>x</b>”"_s);
}

// The id inside the kind is derived from the title, so equal titles give equal ids. Rows that have
// to be told apart need different titles.
VaviPanelAction action(const QString &title, const QString &section)
{
    return VaviPanelAction{.kind = VaviPanelAction::Kind::addToPinboard(QUuid::createUuidV5(QUuid(), title)),
                           .title = title,
                           .section = section};
}

// The action list over a real panel model open on the copy "hello world".
struct ListRig {
    ListRig()
    {
        // The paster and the copy are set up before the model is made, and the actions are opened
        // before the list model is attached, so the rows are complete from the start.
        panel.usePaster();
        panel.copied(u"hello world"_s);
        panel.make().openActions();
        rows.setPanelModel(panel.model.get());
    }
    VaviPanelModel &model() { return *panel.model; }
    QVariant at(int row, int role) const { return rows.data(rows.index(row, 0), role); }
    // Gives -1 when no row has that id, for instance after a query has removed it.
    int rowOf(const QString &id) const
    {
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (at(row, VaviPanelActionList::actionIDRole).toString() == id)
                return row;
        }
        return -1;
    }
    // Sets the rows the list shows directly, as the model would after narrowing.
    void show(const QList<VaviPanelAction> &actions)
    {
        // The cast reaches setActions on the concrete list type. The rows are replaced without
        // going through the query.
        static_cast<VaviPanelActionList *>(model().actions().actionList())->setActions(actions);
    }

    PanelRig panel;
    // Declared after the panel so that it is destroyed first, while the model it shows still
    // exists.
    PanelActionListModel rows;
};

TEST(PanelActionListModel, HeadersStartEveryRunOfASection)
{
    ListRig rig;
    // Watches the model through all the row changes below and aborts the run when a change breaks
    // Qt's rules for item models, such as rows added without being announced.
    QAbstractItemModelTester tester(&rig.rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A row has a header when its section differs from that of the row above, and the first row
    // has one even for an empty section. A section that comes back later gets its header again,
    // and letter case counts.
    const struct {
        QStringList sections;
        QList<bool> headers;
    } cases[] = {
        {{u""_s, u""_s, u"Organise"_s}, {true, false, true}},
        {{u"Paste"_s, u"Organise"_s, u"Paste"_s}, {true, true, true}},
        {{u"Paste"_s, u"Paste"_s}, {true, false}},
        {{u"Paste"_s, u"paste"_s}, {true, true}},
        {{}, {}},
    };
    for (const auto &test : cases) {
        QList<VaviPanelAction> actions;
        for (const QString &section : test.sections)
            actions.append(action(u"Add to "_s + QString::number(actions.size()), section));
        rig.show(actions);
        QList<bool> headers;
        for (int row = 0; row < rig.rows.rowCount(); ++row)
            headers.append(rig.at(row, Role::showsHeaderRole).toBool());
        EXPECT_EQ(headers, test.headers) << test.sections.join(u',').toStdString();
    }
    // Hundreds of actions, one section each run of ten.
    QList<VaviPanelAction> many;
    // Dividing by ten gives sections 0 to 59. Row 590 starts section 59 and so has a header; row
    // 599 ends it and has none.
    for (int i = 0; i < 600; ++i)
        many.append(action(u"Board "_s + QString::number(i), u"Section "_s + QString::number(i / 10)));
    rig.show(many);
    ASSERT_EQ(rig.rows.rowCount(), 600);
    EXPECT_TRUE(rig.at(590, Role::showsHeaderRole).toBool());
    EXPECT_FALSE(rig.at(599, Role::showsHeaderRole).toBool());
}

TEST(PanelActionListModel, RowsLookSelectedDestructiveOrPlain)
{
    ListRig rig;
    const int paste = rig.rowOf(u"paste"_s);
    const int remove = rig.rowOf(u"delete"_s);
    const int upper = rig.rowOf(u"transform.uppercase"_s);
    // Paste is at the top and is selected when the list opens. The two checks for more than 0 also
    // catch -1, the answer for a missing id.
    ASSERT_EQ(paste, 0);
    ASSERT_GT(remove, 0);
    ASSERT_GT(upper, 0);
    EXPECT_TRUE(rig.at(paste, Role::selectedRole).toBool());
    EXPECT_EQ(rig.at(paste, Role::iconToneRole), u"onAccent"_s);
    EXPECT_EQ(rig.at(remove, Role::iconToneRole), u"destructive"_s);
    EXPECT_EQ(rig.at(upper, Role::iconToneRole), u"secondary"_s);
    // Key captions read as a Linux user presses them; an example wins over a caption.
    EXPECT_EQ(rig.at(remove, Role::trailingRole), u"Ctrl+Backspace"_s);
    EXPECT_FALSE(rig.at(remove, Role::trailingIsExampleRole).toBool());
    EXPECT_EQ(rig.at(upper, Role::trailingRole), u"HELLO WORLD"_s);
    EXPECT_TRUE(rig.at(upper, Role::trailingIsExampleRole).toBool());
    VaviPanelAction both = action(u"Both"_s, u"S"_s);
    both.example = u"sample"_s;
    both.shortcut = u"⌘B"_s;
    VaviPanelAction neither = action(u"Neither"_s, u"S"_s);

    // Views read a role again only when they are told that it changed, so the move of the
    // selection must be signalled as well as stored.
    QSignalSpy changes(&rig.rows, &QAbstractItemModel::dataChanged);
    rig.model().actions().setSelectedActionID(u"delete"_s);
    EXPECT_FALSE(changes.isEmpty());
    // Being selected wins over being destructive: the same row had the destructive tone before.
    EXPECT_EQ(rig.at(remove, Role::iconToneRole), u"onAccent"_s);
    EXPECT_FALSE(rig.at(paste, Role::selectedRole).toBool());
    // With no selected action, no row may keep the look of a selected one.
    rig.model().actions().setSelectedActionID(std::nullopt);
    for (int row = 0; row < rig.rows.rowCount(); ++row)
        EXPECT_FALSE(rig.at(row, Role::selectedRole).toBool());

    // The first row has both an example and a shortcut and shows the example; the second has
    // neither, so its trailing text is empty.
    rig.show({both, neither});
    EXPECT_EQ(rig.at(0, Role::trailingRole), u"sample"_s);
    EXPECT_EQ(rig.at(1, Role::trailingRole), QString());
}

TEST(PanelActionListModel, TitlesReadAsOnLinuxAndNamesGivenStay)
{
    ListRig rig;
    // Both rows have the same kind of action. The first title is reworded for Linux, while the
    // second keeps the word Mac, which is part of a name.
    rig.show({action(u"Show in Finder"_s, u"Open"_s), action(u"Add to Mac tips"_s, u"Pinboards"_s)});
    EXPECT_EQ(rig.at(0, VaviPanelActionList::titleRole), u"Show in Folder"_s);
    EXPECT_EQ(rig.at(1, VaviPanelActionList::titleRole), u"Add to Mac tips"_s);
}

TEST(PanelActionListModel, AClickSelectsAndASecondClickRuns)
{
    ListRig rig;
    const int copy = rig.rowOf(u"copy"_s);
    rig.rows.select(copy);
    EXPECT_EQ(rig.model().actions().selectedActionID(), u"copy"_s);
    // Selecting must not act yet: nothing has been written to the pasteboard.
    EXPECT_TRUE(rig.panel.rig.rig.pasteboard->writes().isEmpty());
    const int upper = rig.rowOf(u"transform.uppercase"_s);
    // Runs a row other than the selected one, so run goes by the row it is given and not by the
    // selection.
    EXPECT_EQ(rig.rows.run(upper).kind(), VaviPanelEffect::Case::pasted);
    // The result was pasted, not kept as a new copy.
    ASSERT_FALSE(rig.panel.rig.rig.pasteboard->writes().isEmpty());
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().constLast().payload.text, u"HELLO WORLD"_s);
    EXPECT_EQ(rig.panel.engine().history().size(), 1);
    // Rows outside the list give an effect of kind none and write nothing, which the count of one
    // at the end confirms.
    EXPECT_EQ(rig.rows.run(-1).kind(), VaviPanelEffect::Case::none);
    EXPECT_EQ(rig.rows.run(10'000).kind(), VaviPanelEffect::Case::none);
    rig.rows.select(10'000);
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().size(), 1);
}

TEST(PanelActionListModel, ScrollsOnlyWhenTheSelectionMovesToAnAction)
{
    ListRig rig;
    QSignalSpy shows(&rig.rows, &PanelActionListModel::showRequested);
    // Requests to show a row arrive through the event loop, so pending events are handled before
    // counting. Opening the list must not ask for a scroll.
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 0);
    // Both key presses come before events are handled and give one request, for the row where the
    // selection ends: from 0 to 1 to 2.
    rig.model().handle(VaviPanelModel::Key(VaviPanelKey::Case::down));
    rig.model().handle(VaviPanelModel::Key(VaviPanelKey::Case::down));
    QCoreApplication::processEvents();
    ASSERT_EQ(shows.count(), 1);
    EXPECT_EQ(shows.at(0).at(0).toInt(), 2);
    // The same action again, or none, asks nothing.
    rig.model().actions().setSelectedActionID(rig.model().actions().selectedActionID());
    rig.model().actions().setSelectedActionID(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.count(), 1);
}

// The message is empty while there are rows. It must also follow a new query when the list was
// empty before and stays empty, as from "zzz <i>" to "zzzz".
TEST(PanelActionListModel, AnEmptyListSaysWhatWasTyped)
{
    ListRig rig;
    EXPECT_EQ(rig.rows.emptyText(), QString());
    rig.model().actions().setActionQuery(u"zzz <i>"_s);
    EXPECT_EQ(rig.rows.rowCount(), 0);
    EXPECT_EQ(rig.rows.emptyText(), u"No actions match “zzz <i>”"_s);
    rig.model().actions().setActionQuery(u"zzzz"_s);
    EXPECT_EQ(rig.rows.emptyText(), u"No actions match “zzzz”"_s);
    rig.model().actions().setActionQuery(QString());
    EXPECT_EQ(rig.rows.emptyText(), QString());
}

class PanelActionListTest : public ::testing::Test {
protected:
    // Has to run before the fixture is built, because its view rig holds a window.
    static void SetUpTestSuite() { panelview::PanelViewRig::useSoftware(); }

    void SetUp() override
    {
        view.load(u"PanelActionList"_s, {{u"model"_s, QVariant::fromValue<QObject *>(&rig.model())}},
                  QSize(360, 300));
        // This is the list model that the view holds itself, not rig.rows; both follow the same
        // panel model.
        rows = view.root->property("rows").value<PanelActionListModel *>();
        ASSERT_TRUE(rows);
    }
    // The pointer area of the row titled `title`, when it is made.
    QQuickItem *pointer(const QString &title) const
    {
        for (QQuickItem *row : panelview::PanelViewRig::all(view.root.get(), u"row"_s)) {
            // A visible row without a pointer area gives null, as does a title that no row has, so
            // callers check the result.
            if (row->isVisible() && row->property("title").toString() == title)
                return panelview::PanelViewRig::all(row, u"pointer"_s).value(0);
        }
        return nullptr;
    }

    // Declared before the view, so the panel model outlives the items bound to it.
    ListRig rig;
    panelview::PanelViewRig view;
    PanelActionListModel *rows = nullptr;
};

TEST_F(PanelActionListTest, ClicksSelectAndADoubleClickRunsOnceThoughTheListCloses)
{
    QQuickItem *copy = pointer(u"Copy"_s);
    QQuickItem *plain = pointer(u"Paste as Plain Text"_s);
    ASSERT_TRUE(copy && plain);
    view.click(copy);
    view.settle();
    EXPECT_EQ(rig.model().actions().selectedActionID(), u"copy"_s);
    // A single click selects but hands no effect to the recorder.
    EXPECT_TRUE(view.recorder.effects.isEmpty());

    // The selected row lies on the accent; the others have no background.
    const QImage frame = view.window.grabWindow();
    const QColor accent = app::GlassStyle::color(u"accent"_s)->light;
    // The point lies 4 in from the right and top edges of the row's pointer area, to read the
    // background and not the title.
    EXPECT_EQ(frame.pixelColor(copy->mapToScene(QPointF(copy->width() - 4, 4)).toPoint()).rgb(), accent.rgb());
    EXPECT_EQ(frame.pixelColor(plain->mapToScene(QPointF(plain->width() - 4, 4)).toPoint()).rgb(),
              QColor(Qt::white).rgb());

    // A double click on another row selects it and runs it, once; running leaves the list.
    QSignalSpy selections(&rig.model().actions(), &PanelActionListState::selectedActionIDChanged);
    // Running the action closes the list and may change the selection again, so the first change
    // is kept to show that the row was selected before it ran.
    std::optional<QString> firstSelected;
    QObject::connect(&rig.model().actions(), &PanelActionListState::selectedActionIDChanged, &rig.model(), [&] {
        if (!firstSelected)
            firstSelected = rig.model().actions().selectedActionID();
    });
    // A double click also delivers ordinary presses and releases, so the view must tell these
    // apart and hand over one effect, not two.
    QTest::mouseDClick(&view.window, Qt::LeftButton, Qt::NoModifier, panelview::PanelViewRig::centre(plain));
    view.settle();
    EXPECT_EQ(firstSelected, u"pastePlain"_s);
    EXPECT_EQ(view.recorder.names(), QStringList{u"pasted"_s});
    // Being back in browse mode shows that running the action closed the list.
    EXPECT_EQ(rig.model().actions().mode(), VaviPanelModel::Mode::browse);
}

TEST_F(PanelActionListTest, HeadersAndTheEmptyMessageShow)
{
    QStringList headers;
    // Header items that are not visible are skipped, so only those a user would see are compared.
    for (QQuickItem *header : panelview::PanelViewRig::all(view.root.get(), u"header"_s)) {
        if (header->isVisible())
            headers.append(header->property("text").toString());
    }
    ASSERT_FALSE(headers.isEmpty());
    EXPECT_EQ(headers.constFirst(), u"Paste"_s);
    EXPECT_FALSE(view.shown(u"empty"_s));

    rig.model().actions().setActionQuery(u"nothing like it"_s);
    view.settle();
    QQuickItem *empty = view.shown(u"empty"_s);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(), u"No actions match “nothing like it”"_s);
}

TEST_F(PanelActionListTest, TheSelectionScrollsIntoView)
{
    auto *list = view.shown(u"list"_s);
    ASSERT_TRUE(list);
    const double top = list->property("contentY").toDouble();
    // The last action lies below the visible part of a view 300 high, so the list has to move down
    // and its contentY has to grow.
    rig.model().actions().setSelectedActionID(rig.model().actions().actions().constLast().id());
    view.settle();
    EXPECT_GT(list->property("contentY").toDouble(), top);
}

} // namespace
