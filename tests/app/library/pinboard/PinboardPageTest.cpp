/*
 * Loads the pinboard page over a real view model and checks what it draws and what its controls
 * do. The fixture fills the board before a test starts, and a test then calls show(), which loads
 * the page and selects the board. Input goes in through mouse clicks, the view model or the shared
 * UI state, and results are read from the drawn items, from that state, from the recorded stack
 * pastes or from the pasteboard. Whatever happens at once is read after one round of events, while
 * popups and pastes are waited for.
 */
#include "app/library/cards/CardDragWatch.h"
#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "app/settings/SettingsQmlModule.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/app/library/list/LibraryViewFixture.h"

#include <gtest/gtest.h>

#include <QTest>

using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

// A pinboard page in a real window over a real view model, drawn in software: the board "Work"
// holds "one" to "four" in that order.
class PinboardPageTest : public LibraryViewFixture {
protected:
    PinboardPageTest() : LibraryViewFixture({1000, 700}) {}

    void SetUp() override
    {
        LibraryViewFixture::SetUp();
        app::SettingsQmlModule::install(engine, &appearance);
        // The copies are added oldest first, and the order of the addTo calls is the board's order
        // that titles() is compared with.
        board = rig.lib.engine().boards().add(u"Work"_s, u"teal"_s, u"briefcase.fill"_s);
        for (const QString &text : {u"one"_s, u"two"_s, u"three"_s, u"four"_s}) {
            copies.append(rig.lib.text(text, at(13, 9, int(copies.size()))));
            rig.lib.engine().boards().addTo(copies.constLast(), board.id);
        }
    }

    // Returns null when the page could not be loaded, so tests assert on it before touching any
    // child. The section is set after loading, so the page has to follow a change of board, and
    // the events are run for its bindings and cards to catch up.
    QQuickItem *show()
    {
        QQuickItem *page = showView(u"PinboardPage.qml"_s, {{u"ui"_s, QVariant::fromValue<QObject *>(&ui)},
                                                           {u"actions"_s, QVariant::fromValue<QObject *>(&actions)},
                                                           {u"dragWatch"_s, QVariant::fromValue<QObject *>(&watch)}});
        if (page) {
            rig.model->setSection(vavi::VaviLibrarySection::pinboard(board.id));
            QCoreApplication::processEvents();
        }
        return page;
    }
    QString text(const QString &name) const { return child(name)->property("text").toString(); }
    // The drawn cards' titles, top left to bottom right.
    QStringList titles() const
    {
        QList<QQuickItem *> cards = items(view.get(), u"card"_s);
        cards.removeIf([](QQuickItem *card) { return !card->isVisible(); });
        // The order of items in the tree need not be the order on screen, so they are sorted by
        // scene position. Rows are told apart by an exact comparison of y, which relies on cards
        // of one row sharing the same y.
        std::sort(cards.begin(), cards.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF p = a->mapToScene({}), q = b->mapToScene({});
            return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x();
        });
        QStringList titles;
        for (QQuickItem *card : cards)
            titles.append(part(card, u"cardTitle"_s)->property("text").toString());
        return titles;
    }

    app::LibraryUIState ui;
    // Filled by the pasteAsStack closure with the name of the board it is given, which shows both
    // that a click arrived and which board it carried.
    QStringList stacked;
    app::LibraryActions actions{app::LibraryActions::Closures{
        .quickLook = {},
        .saveImage = {},
        .share = {},
        .open = {},
        .reveal = {},
        .pasteAsStack = [this](const vavi::Pinboard &pasted) { stacked.append(pasted.name); },
        .settings = {},
    }};
    app::CardDragWatch watch{rig.lib.schedule};
    vavi::Pinboard board;
    QList<vavi::VaviItem> copies;
};

TEST_F(PinboardPageTest, TheBarTheHeaderTheCardsAndTheNote)
{
    ASSERT_TRUE(show());
    EXPECT_EQ(child(u"bar"_s)->height(), 58);
    EXPECT_EQ(child(u"searchField"_s)->property("prompt").toString(), u"Search Work"_s);
    EXPECT_EQ(text(u"boardName"_s), u"Work"_s);
    EXPECT_EQ(text(u"boardSubtitle"_s), u"4 copies \u00B7 kept forever \u00B7 drag to reorder or onto another board"_s);
    EXPECT_EQ(titles(), (QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s}));
    QQuickItem *first = items(view.get(), u"card"_s).value(0);
    EXPECT_EQ(first->height(), 176);
    EXPECT_TRUE(part(first, u"dragHandle"_s)->isVisible());
    EXPECT_TRUE(child(u"pinsNote"_s)->isVisible());
    EXPECT_TRUE(child(u"pasteStack"_s)->isEnabled());
    EXPECT_FALSE(child(u"showSidebar"_s)->isVisible());

    // The selection is set through the model, as a change from outside the page would be. Content
    // still resting at its origin means the view stayed at the top.
    rig.model->setSelectedID(copies.at(3).id);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->property("view").value<QObject *>()->property("contentY").toDouble(),
              view->property("view").value<QObject *>()->property("originY").toDouble())
        << "the page does not scroll to the selection";

    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(child(u"pasteStack"_s)));
    EXPECT_EQ(stacked, QStringList{u"Work"_s});
}

TEST_F(PinboardPageTest, TheColumnsFollowTheWidthAtOnce)
{
    ASSERT_TRUE(show());
    // The same widths and counts as for PinboardCards::columnsFor, but here read from the UI state
    // the page reports to. A single round of events has to be enough, so a delayed update would
    // fail.
    for (const auto &[width, columns] : {std::pair{257, 1}, std::pair{483, 1}, std::pair{484, 2}, std::pair{1000, 4}}) {
        view->setWidth(width);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.gridColumns(), columns) << width;
    }
}

// A page can be empty because the search matches nothing or because the board holds nothing. The
// subtitle counts the board's copies and not the listed ones, so it reads 4 in the first case and
// 0 in the second.
TEST_F(PinboardPageTest, NothingListedEmptiesThePageButTheCountStays)
{
    ASSERT_TRUE(show());
    rig.model->setQuery(u"nothing like it"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"empty"_s)->isVisible());
    EXPECT_FALSE(child(u"grid"_s)->isVisible());
    EXPECT_FALSE(child(u"pasteStack"_s)->isEnabled());
    EXPECT_TRUE(text(u"boardSubtitle"_s).startsWith(u"4 copies"_s));
    EXPECT_EQ(child(u"searchField"_s)->property("text").toString(), u"nothing like it"_s);

    // The search is cleared first, so that the page is empty below because of the board alone.
    rig.model->setQuery({});
    for (const vavi::VaviItem &copy : copies)
        rig.lib.engine().boards().removeFrom(copy, board.id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"empty"_s)->isVisible());
    // The note may not exist at all once there are no cards, so the item is tested before its
    // visibility is read.
    EXPECT_FALSE(child(u"pinsNote"_s) && child(u"pinsNote"_s)->isVisible()) << "the note scrolls with the cards";
    EXPECT_TRUE(text(u"boardSubtitle"_s).startsWith(u"0 copies"_s));
}

TEST_F(PinboardPageTest, EditBoardOpensTheEditorUntilItIsDismissed)
{
    ASSERT_TRUE(show());
    auto *popover = view->property("editor").value<QObject *>();
    // The second round shows that dismissing the popover leaves nothing behind that keeps the
    // button from opening it again.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(child(u"editBoard"_s)));
        EXPECT_EQ(ui.editingBoard(), board.id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); }, 5000));
        // Searched from the window's root item and not from the page, so the editor is found
        // wherever the popover places it.
        QQuickItem *editor = items(window.contentItem(), u"boardEditor"_s).value(0);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->property("compact").toBool());
        EXPECT_EQ(editor->width(), 400);
        // The popover is closed directly, not through the UI state, so the page must clear the
        // edited board itself. Otherwise the state would still name a board whose editor is gone.
        QMetaObject::invokeMethod(popover, "close");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ui.editingBoard().has_value(); }, 5000));
    }
    // No click this time: naming the board in the state is enough to open the editor.
    ui.setEditingBoard(board.id);
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); }, 5000)) << "whoever names the board";
}

TEST_F(PinboardPageTest, EachFocusRequestFocusesTheSearchField)
{
    ASSERT_TRUE(show());
    EXPECT_FALSE(view->property("searchFocused").toBool()) << "nothing asked when shown";
    for (int round = 0; round < 2; ++round) {
        ui.raiseFocusSearch();
        EXPECT_TRUE(view->property("searchFocused").toBool());
        // Put back by hand, so the next request has to set it again. A request is an event, and
        // repeating it must work even though nothing else has changed.
        view->setProperty("searchFocused", false);
    }
}

TEST_F(PinboardPageTest, ADoubleClickPastesWithTheSettingsPlainChoice)
{
    // The copy carries both plain and rich text, so a missing rtf in what is written can only come
    // from the setting.
    const vavi::VaviItem rich = rig.lib.add({.kind = vavi::VaviKind::richText, .text = u"bold words"_s,
                                             .rtf = QByteArray("{\\rtf1 \\b bold words}"), .date = at(13, 11)});
    rig.lib.engine().boards().addTo(rich, board.id);
    rig.lib.engine().updateSettings([](vavi::VaviSettings &settings) { settings.pastesPlainByDefault = true; });
    ASSERT_TRUE(show());
    QQuickItem *target = nullptr;
    // Keeps the card whose title matches and stays null if there is none, which the assertion
    // below catches.
    for (QQuickItem *card : items(view.get(), u"card"_s))
        target = part(card, u"cardTitle"_s)->property("text").toString() == u"bold words"_s ? card : target;
    ASSERT_TRUE(target);
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre(target));
    // The paste need not have reached the pasteboard when the double click returns, so it is
    // waited for before the last write is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.lib.rig.pasteboard->writes().isEmpty(); }, 5000));
    const vavi::VaviPayload &written = rig.lib.rig.pasteboard->writes().constLast().payload;
    EXPECT_EQ(written.text, u"bold words"_s);
    EXPECT_EQ(written.rtf, std::nullopt) << "plain text only";
}

} // namespace
