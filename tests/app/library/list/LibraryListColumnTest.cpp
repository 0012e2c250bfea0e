/*
 * Tests the library's list column as the user meets it: what the rows draw in each state, how
 * clicks, menus and scrolling behave, and how the drawn rows follow changes in the history. A test
 * fills the rig's history, calls show() to load the column into a real window, then acts through
 * the mouse or the view model and reads the result from the drawn items or the model. Changes made
 * after show() reach the view by way of the event loop, so the tests let events run before they
 * look.
 */
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "tests/app/library/list/LibraryViewFixture.h"

#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

using app::LibraryListModel;
using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The list column in a real window over a real view model, drawn in software.
class LibraryListColumnTest : public LibraryViewFixture {
protected:
    // The window is 420 wide and 700 high, which leaves a list of forty copies far more than it
    // can show, so that it has to scroll.
    LibraryListColumnTest() : LibraryViewFixture({420, 700}) {}

    QQuickItem *show() { return showView(u"LibraryListColumn.qml"_s); }
    // The drawn row whose title reads `title`.
    QQuickItem *row(const QString &title) const
    {
        // Hidden items are passed over, because a pooled delegate can keep the title of a row that
        // is gone. The result is null when the row is not drawn, which also happens when it is
        // scrolled far out of view.
        for (QQuickItem *item : items(view.get(), u"row"_s)) {
            if (item->isVisible() && item->property("title").toString() == title)
                return item;
        }
        return nullptr;
    }
};

TEST_F(LibraryListColumnTest, RowsDrawTheirStates)
{
    // One copy for each state: plain code, code with a name of its own, a sensitive text, a very
    // long text with markup at its start, and a pinned text that is then selected.
    const vavi::VaviItem code = rig.lib.add({.kind = VaviKind::code, .text = u"int x = 1;"_s, .date = at(13, 8)});
    const vavi::VaviItem named = rig.lib.add({.kind = VaviKind::code, .text = u"int y = 2;"_s, .date = at(13, 9)});
    rig.lib.engine().edits().rename(named.id, u"Snippet"_s);
    rig.lib.add({.kind = VaviKind::text, .text = u"hunter2"_s, .date = at(13, 10), .isSensitive = true});
    rig.lib.text(u"<b>bold?</b> "_s + QString(100'000, u'w'), at(13, 10, 30));
    const vavi::VaviItem pinned = rig.lib.text(u"pinned one"_s, at(13, 11));
    rig.lib.engine().boards().togglePin(pinned);
    ASSERT_TRUE(show());
    rig.model->setSelectedID(pinned.id);
    QCoreApplication::processEvents();

    QQuickItem *selected = row(u"pinned one"_s);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->height(), 58);
    // The selected row has its fill and draws title and pin in white on it, and it drops its
    // hairline.
    EXPECT_TRUE(part(selected, u"fill"_s)->isVisible());
    EXPECT_EQ(part(selected, u"title"_s)->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(part(selected, u"pin"_s)->isVisible());
    EXPECT_EQ(part(selected, u"pin"_s)->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(part(selected, u"hairline"_s)->isVisible());

    // The row is found under a general title, not under its text, and bullets are drawn in it.
    QQuickItem *secret = row(u"Sensitive copy"_s);
    ASSERT_TRUE(secret);
    EXPECT_TRUE(part(secret, u"bullets"_s)->isVisible());
    // The fill belongs to the selection, so a row that isn't selected must not show it.
    EXPECT_FALSE(part(secret, u"fill"_s)->isVisible());

    const QFont codeFont = part(row(u"int x = 1;"_s), u"title"_s)->property("font").value<QFont>();
    EXPECT_EQ(codeFont.pixelSize(), 13) << "12.5 points, rounded as the style tokens round";
    EXPECT_EQ(codeFont.weight(), QFont::Medium);
    // A name given by the user is ordinary words, so the row leaves the code font and takes a
    // heavier weight, although the copy is still code.
    const QFont namedFont = part(row(u"Snippet"_s), u"title"_s)->property("font").value<QFont>();
    EXPECT_EQ(namedFont.weight(), QFont::DemiBold);
    EXPECT_NE(namedFont.family(), codeFont.family());

    QQuickItem *longRow = nullptr;
    // The long row is found by the start of its title, as the title need not hold the whole text
    // of 100,000 letters.
    for (QQuickItem *item : items(view.get(), u"row"_s)) {
        if (item->property("title").toString().startsWith(u"<b>"_s))
            longRow = item;
    }
    ASSERT_TRUE(longRow);
    // The long text neither makes the row taller than the others nor pushes its title past the
    // row's edge.
    EXPECT_EQ(longRow->height(), 58);
    EXPECT_LE(part(longRow, u"title"_s)->width(), longRow->width());
    // With plain text the markup in the copy is shown as typed; otherwise the title would turn
    // bold and lose its tags.
    EXPECT_EQ(part(longRow, u"title"_s)->property("textFormat").toInt(), int(Qt::PlainText));
}

// Without the desktop's pictures a row still shows what a panel row shows where it has no
// picture: the copy's symbol on its tile, a file's too, and a colour's swatch. The square before
// the title was left empty.
TEST_F(LibraryListColumnTest, RowsWithoutThePicturesShowTheirSymbolsOnTiles)
{
    // Taken away before show(), so that the column is built without pictures from the start.
    rig.pictures = nullptr;
    rig.lib.text(u"plain words"_s, at(13, 8));
    rig.lib.add({.kind = VaviKind::file, .filePaths = QStringList{u"/home/ada/report.txt"_s}, .date = at(13, 9)});
    rig.lib.add({.kind = VaviKind::color, .text = u"#3A7BD5"_s, .date = at(13, 10)});
    ASSERT_TRUE(show());
    // The file is looked up by "report.txt", since its row is titled with the file's name and not
    // with its whole path.
    for (const auto &[title, symbol] : {std::pair{u"plain words"_s, u"text.alignleft"_s}, std::pair{u"report.txt"_s, u"doc"_s}}) {
        SCOPED_TRACE(title.toStdString());
        QQuickItem *drawn = row(title);
        ASSERT_TRUE(drawn);
        QQuickItem *tile = part(drawn, u"tile"_s);
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->isVisible());
        EXPECT_EQ(tile->width(), 38);
        EXPECT_EQ(part(tile, u"symbol"_s)->property("name").toString(), symbol);
    }
    QQuickItem *colour = row(u"#3A7BD5"_s);
    ASSERT_TRUE(colour);
    EXPECT_TRUE(part(colour, u"swatch"_s)->isVisible());
}

// A new copy comes in as a row of its own, and a forgotten one goes as one: the drawn rows of the
// copies that stayed are kept, not made again with every caption worked out anew.
TEST_F(LibraryListColumnTest, ANewCopyIsOneRowMoreAndTheOtherRowsStay)
{
    QList<vavi::VaviItem> copies;
    for (int i = 0; i < 4; ++i)
        copies.append(rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i)));
    ASSERT_TRUE(show());
    // A QPointer turns null when its item is deleted, so it can tell later whether this very
    // delegate lived on.
    const QPointer<QQuickItem> kept = row(u"copy 1"_s);
    ASSERT_TRUE(kept);
    // The spies start after the first show, so they count only what the new copy and the forgotten
    // one cause.
    QSignalSpy resets(rig.list.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rig.list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rig.list.get(), &QAbstractItemModel::rowsRemoved);

    rig.lib.text(u"the newest"_s, at(13, 10));
    // Each change is settled by itself, so that the insertion and the removal reach the model as
    // two separate steps.
    librarytest::LibraryRig::settle();
    rig.lib.engine().edits().forget(copies.at(2).id);
    librarytest::LibraryRig::settle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(row(u"the newest"_s));
    // The list pools the forgotten row's delegate for reuse, so the model is asked.
    EXPECT_EQ(rig.rowOfText(u"copy 2"_s), -1);
    // A reset would make the view throw away all its rows, so there must be none; one signal for
    // the insertion and one for the removal are all that is allowed.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_TRUE(kept && kept == row(u"copy 1"_s)) << "the row of a copy that stayed is drawn by the same delegate";
}

TEST_F(LibraryListColumnTest, ClickSelectsAndDoubleClickPastes)
{
    // The click goes to the older copy because the newest one is selected on the first show; a
    // click on that one would change nothing.
    const vavi::VaviItem older = rig.lib.text(u"older"_s, at(13, 9));
    rig.lib.text(u"newer"_s, at(13, 10));
    ASSERT_TRUE(show());
    QQuickItem *target = row(u"older"_s);
    ASSERT_TRUE(target);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(target));
    EXPECT_EQ(rig.model->selectedID(), older.id);
    // Cleared again so that the selection checked next comes from the double click and not from
    // the click before it.
    rig.model->setSelectedID(std::nullopt);
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre(target));
    EXPECT_EQ(rig.model->selectedID(), older.id);
    // A paste ends in a notice on the view model, which may come a little later, so the test waits
    // up to 5 seconds for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.model->notice().has_value(); }, 5000));
}

TEST_F(LibraryListColumnTest, TheBarMakesRoomForTheWindowButtonsWhileTheSidebarIsHidden)
{
    rig.lib.text(u"one"_s, at(13, 9));
    ASSERT_TRUE(show());
    EXPECT_EQ(child(u"barTitle"_s)->x(), 18);
    EXPECT_FALSE(child(u"showSidebar"_s)->isVisible());
    // The column is handed a function to call for showing the sidebar. Setting it is what tells
    // the column that the sidebar is hidden, so an empty function is enough here.
    view->setProperty("showSidebar", QVariant::fromValue(engine.evaluate(u"(function () {})"_s)));
    QCoreApplication::processEvents();
    // The title moves from 18 to 80, which leaves 62 more pixels at the left for the window's
    // buttons.
    EXPECT_EQ(child(u"barTitle"_s)->x(), 80);
    EXPECT_TRUE(child(u"showSidebar"_s)->isVisible());
    EXPECT_EQ(child(u"bar"_s)->height(), 58);
    EXPECT_EQ(child(u"sortRow"_s)->height(), 28);
}

TEST_F(LibraryListColumnTest, AnEmptyListSaysWhyAndTheSwitchChoosesTheGrid)
{
    rig.lib.text(u"one"_s, at(13, 9));
    ASSERT_TRUE(show());
    EXPECT_FALSE(child(u"empty"_s)->isVisible());
    // The spaces around the query are there on purpose: the message below must repeat the query
    // just as it was typed.
    rig.model->setQuery(u" a b "_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"empty"_s)->isVisible());
    // The empty face takes the place of the list, so the two are not shown together.
    EXPECT_FALSE(child(u"list"_s)->isVisible());
    EXPECT_EQ(items(child(u"empty"_s), u"title"_s).value(0)->property("text").toString(),
              u"Nothing matches \u201C a b \u201D"_s);

    QQuickItem *grid = child(u"gridSegment"_s);
    ASSERT_TRUE(grid);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(grid));
    // The choice is read from the engine's settings, which shows that the click was stored and not
    // merely drawn.
    EXPECT_EQ(rig.lib.engine().settings().window.layout, vavi::VaviLibraryLayout::grid);
}

TEST_F(LibraryListColumnTest, ANewSelectionScrollsJustIntoViewAndClearingItStaysPut)
{
    // The copies are made from oldest to newest, so "copy 0" is the row at the bottom and
    // selecting it forces a long scroll.
    QList<vavi::VaviItem> copies;
    for (int i = 0; i < 40; ++i)
        copies.append(rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i)));
    ASSERT_TRUE(show());
    // A list's content need not begin at zero, so the top is where contentY equals originY.
    QQuickItem *list = child(u"list"_s);
    // The first copy is selected on the first show, and nothing scrolls for it.
    EXPECT_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble());
    rig.model->setSelectedID(copies.constFirst().id);
    // The scroll is animated, and a loaded machine draws its last steps late: the position is
    // read once it has stayed the same for a while.
    double last = -1;
    // Restarted at every reading that differs from the last, so its elapsed time tells how long
    // the list has stood still.
    QElapsedTimer still;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const double now = list->property("contentY").toDouble();
        if (now != last) {
            last = now;
            still.start();
            return false;
        }
        // The row may not have a delegate until the scroll has come near it, so its absence only
        // means that the wait goes on.
        QQuickItem *oldest = row(u"copy 0"_s);
        if (!oldest || still.elapsed() < 200)
            return false;
        // The row's lower edge, measured from the top of the list. It has to lie within one row
        // height of 58 above the list's lower edge: in a list 600 high, above 542 and up to 600.5.
        // The half pixel allows for rounding in the scroll.
        const QPointF bottom = oldest->mapToItem(list, {0, oldest->height()});
        return bottom.y() <= list->height() + 0.5 && bottom.y() > list->height() - 58;
    }, 5000)) << "the row ends at the list's lower edge, no further";
    const double kept = list->property("contentY").toDouble();
    // Clearing the selection gives the list no row to bring into view, so the position must stay
    // where it was; the short wait gives an unwanted scroll time to begin.
    rig.model->setSelectedID(std::nullopt);
    QTest::qWait(50);
    EXPECT_EQ(list->property("contentY").toDouble(), kept);
}

TEST_F(LibraryListColumnTest, AHistoryArrivingAfterTheFirstShowLeavesTheListAtItsTop)
{
    // Shown while the history is still empty, so that all the copies arrive in a column that
    // already exists.
    ASSERT_TRUE(show());
    // The window is shown but not laid out yet when the history arrives.
    view->setHeight(0);
    for (int i = 0; i < 40; ++i)
        rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i));
    librarytest::LibraryRig::settle();
    // The selection is what could make the list scroll, so the test only means something if there
    // is one.
    ASSERT_TRUE(rig.model->selectedID().has_value()) << "the newest copy is selected as it arrives";
    // The height comes back only now, after the copies and the selection, so the list is laid out
    // with both already in place.
    view->setSize(window.size());
    QQuickItem *list = child(u"list"_s);
    QTest::qWait(300); // what an animated scroll would have moved by now
    EXPECT_EQ(list->property("contentY").toDouble(), list->property("originY").toDouble());
    QQuickItem *header = nullptr;
    // Goes through all the headers and keeps a visible one, since hidden ones may be left in the
    // pool.
    for (QQuickItem *each : items(list, u"header"_s)) {
        if (each->isVisible())
            header = each;
    }
    ASSERT_TRUE(header);
    // A header above the list's top edge would have a negative y here. That is what happens when
    // the list scrolls to the selected row alone and leaves its header out of sight.
    EXPECT_GE(header->mapToItem(list, {0, 0}).y(), 0) << "the day's header shows above its first row";
}

TEST_F(LibraryListColumnTest, RowsScrolledUnderTheSortRowLeaveItItsClicks)
{
    for (int i = 0; i < 40; ++i)
        rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i));
    ASSERT_TRUE(show());
    // With nothing selected, any selection after the click must come from a row that took it.
    rig.model->setSelectedID(std::nullopt);
    QQuickItem *sort = child(u"sortMenu"_s);
    // A row has to lie beneath the sort menu before the click, or the click would prove nothing
    // about which of the two takes it.
    ASSERT_TRUE(scrollUnder(child(u"list"_s), sort, u"pointer"_s));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(sort));
    EXPECT_EQ(rig.model->selectedID(), std::nullopt) << "no row under the sort row took the click";
    auto *sortMenu = sort->property("openMenu").value<QObject *>();
    ASSERT_TRUE(sortMenu) << "the sort menu took it";
    // The menu is closed again so that it isn't still open when the window is taken down.
    QMetaObject::invokeMethod(sortMenu, "close");
}

// A day's header and a copy's row are each made only as what they are, and the list hands the
// delegate that drew one to the other as it scrolls: each still draws, and takes its clicks, as
// what it holds now.
TEST_F(LibraryListColumnTest, HeadersAndRowsReusedForEachOtherDrawWhatTheyHold)
{
    // Remembers copy 8 of the last day. Copy 9 is the newest of all, which makes this one the
    // second row of the list and not the one selected on the first show.
    std::optional<vavi::VaviItem> target;
    // Four days with ten copies each give several headers among forty rows, more than the window
    // can hold at once.
    for (int day = 0; day < 4; ++day) {
        for (int i = 0; i < 10; ++i) {
            const vavi::VaviItem made = rig.lib.text(u"day %1 copy %2"_s.arg(day).arg(i), at(10 + day, 9, i));
            if (day == 3 && i == 8)
                target = made;
        }
    }
    ASSERT_TRUE(show());
    // The first show selects the newest copy; clearing that leaves the click at the end as the
    // only source of a selection.
    rig.model->setSelectedID(std::nullopt);
    QQuickItem *list = child(u"list"_s);
    // Going to the end and back sends the first delegates to the pool and takes them out again,
    // which is where a header and a row can swap.
    for (const char *end : {"positionViewAtEnd", "positionViewAtBeginning"}) {
        // The events are run after each jump, so that the delegates at that end are really made
        // before the list turns round.
        ASSERT_TRUE(QMetaObject::invokeMethod(list, end));
        QCoreApplication::processEvents();
    }

    int headers = 0;
    for (QQuickItem *header : items(list, u"header"_s)) {
        if (!header->isVisible())
            continue;
        ++headers;
        // A delegate that served as a row before must not keep the row's height once it is a
        // header.
        EXPECT_EQ(header->height(), header->implicitHeight());
        EXPECT_FALSE(header->property("text").toString().isEmpty());
        EXPECT_TRUE(items(header->parentItem(), u"row"_s).isEmpty()) << "a header holds no row";
    }
    // Without this check the loop above could pass by finding no visible header at all.
    EXPECT_GE(headers, 1);
    QQuickItem *second = row(u"day 3 copy 8"_s);
    ASSERT_TRUE(second);
    // The row has its own height again, even if its delegate was a header in between.
    EXPECT_EQ(second->height(), 58);
    // The search begins two parents above the row, so that a header left beside it in the same
    // delegate would be found.
    EXPECT_TRUE(items(second->parentItem()->parentItem(), u"header"_s).isEmpty()) << "a row holds no header";
    // The click has to select the copy the row shows now, not one its delegate held earlier.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(second));
    EXPECT_EQ(rig.model->selectedID(), target->id);
}

TEST_F(LibraryListColumnTest, MenusAreMadeWhenTheyOpen)
{
    rig.lib.text(u"one"_s, at(13, 9));
    ASSERT_TRUE(show());
    // The right click does two things the test relies on: it opens the item menu and fills the
    // list's menu entries that the count is compared with.
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, centre(row(u"one"_s)));
    QObject *itemMenu = child(u"itemMenu"_s);
    auto *open = itemMenu->property("openMenu").value<QObject *>();
    ASSERT_TRUE(open);
    // Separators and submenus are entries too, so the open menu has to hold one item for every
    // entry of the model.
    EXPECT_EQ(open->property("count").toInt(), rig.list->menuEntries().size());
    QMetaObject::invokeMethod(open, "close");

    // Changed while no sort menu is open. The label has to follow at once, and the menu made by
    // the click after it must show the new choice.
    rig.model->setSort(vavi::VaviLibrarySort::mostPasted);
    QQuickItem *sort = child(u"sortMenu"_s);
    EXPECT_EQ(items(sort, u"sortLabel"_s).value(0)->property("text").toString(), u"Most Pasted"_s);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(sort));
    auto *sortMenu = sort->property("openMenu").value<QObject *>();
    ASSERT_TRUE(sortMenu);
    // An ASSERT, because the item at index 1 is fetched next and has to exist.
    ASSERT_EQ(sortMenu->property("count").toInt(), 3);
    QQuickItem *second = nullptr;
    // The menu is known here only as a QObject, so its item is asked for by method name; the
    // result stays null if the call fails.
    QMetaObject::invokeMethod(sortMenu, "itemAt", Q_RETURN_ARG(QQuickItem *, second), Q_ARG(int, 1));
    ASSERT_TRUE(second);
    // The tick is part of the entry's text, so the comparison shows both the title and that this
    // sort is the chosen one.
    EXPECT_EQ(second->property("text").toString(), u"\u2713 Most Pasted"_s);
}

} // namespace
