/*
 * Drives the grid page as a user would, with real clicks, scrolling and resizing, and reads the
 * result from the items on screen. Copies go into the rig's library, show() builds the page over
 * the view model, and card() and part() then find the drawn items by name. What the page does is
 * checked in the model, the engine's settings or the shared UI state. Changes made after show()
 * are mostly followed by processEvents(), so that the page has caught up before it is read. One
 * test scrolls through many rows to prove that reused cells keep nothing of their former copy.
 */
#include "app/library/state/LibraryUIState.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/house/HouseAppearance.h"
#include "tests/app/library/list/LibraryViewFixture.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/app/common/pictures/PicturesRig.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The grid page in a real window over a real view model, drawn in software.
class LibraryGridPageTest : public LibraryViewFixture {
protected:
    // The size matters to the tests: a width of 1000 gives five columns, and the height decides
    // how far the grid can scroll.
    LibraryGridPageTest() : LibraryViewFixture({1000, 700}) {}

    // The page gets a pointer to the fixture's own state, so the test and the page see each
    // other's changes to it.
    QQuickItem *show() { return showView(u"LibraryGridPage.qml"_s, {{u"ui"_s, QVariant::fromValue<QObject *>(&ui)}}); }
    // The drawn card whose title reads `title`.
    QQuickItem *card(const QString &title) const
    {
        // Hidden cards are passed over, since a cell can exist without showing a copy. The first
        // match wins, so the titles looked up in a test should differ. The result is null when no
        // visible card fits.
        for (QQuickItem *item : items(view.get(), u"card"_s)) {
            if (item->isVisible() && part(item, u"cardTitle"_s)->property("text").toString() == title)
                return item;
        }
        return nullptr;
    }

    app::LibraryUIState ui;
};

TEST_F(LibraryGridPageTest, CardsDrawTheirCopies)
{
    const vavi::VaviItem pinned = rig.lib.add({.kind = VaviKind::text, .text = u"pinned words"_s,
                                               .appID = u"org.example.Editor"_s, .date = at(13, 8)});
    rig.lib.engine().boards().togglePin(pinned);
    const vavi::VaviItem named = rig.lib.text(u"plain words"_s, at(13, 9));
    rig.lib.engine().edits().rename(named.id, u"My <b>title</b>"_s);
    rig.lib.add({.kind = VaviKind::image, .image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 40, .height = 30},
                 .date = at(13, 10), .isSensitive = true});
    rig.lib.add({.kind = VaviKind::code, .text = u"<i>not italic</i>"_s, .date = at(13, 11)});
    ASSERT_TRUE(show());
    // The selection is made after the page is up, so the ring has to follow a change and not just
    // a starting value.
    rig.model->setSelectedID(named.id);
    QCoreApplication::processEvents();

    QQuickItem *pinnedCard = card(u"pinned words"_s);
    ASSERT_TRUE(pinnedCard);
    EXPECT_EQ(pinnedCard->height(), 192);
    EXPECT_TRUE(part(pinnedCard, u"pinBadge"_s)->isVisible());
    EXPECT_FALSE(part(pinnedCard, u"selectionRing"_s)->isVisible());
    EXPECT_FALSE(part(pinnedCard, u"dragHandle"_s)->isVisible());
    // The same 122 is the height of the picture area in the size checks for card images.
    EXPECT_EQ(part(pinnedCard, u"pictureClip"_s)->height(), 122);

    QQuickItem *namedCard = card(u"My <b>title</b>"_s);
    ASSERT_TRUE(namedCard) << "a custom title, shown as written";
    EXPECT_EQ(part(namedCard, u"cardTitle"_s)->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_TRUE(part(namedCard, u"selectionRing"_s)->isVisible());
    // The ring starts 3 to the left of the card, so it frames the card without taking room from
    // it.
    EXPECT_EQ(part(namedCard, u"selectionRing"_s)->x(), -3);
    EXPECT_EQ(namedCard->height(), 192) << "the ring lies outside the card";
    EXPECT_FALSE(part(namedCard, u"cardGlyph"_s)->isVisible()) << "no application, no glyph";
    // With no glyph the line moves to the left edge and leaves no gap.
    EXPECT_EQ(part(namedCard, u"cardLine"_s)->x(), 0);

    QQuickItem *secret = card(u"Sensitive copy"_s);
    ASSERT_TRUE(secret);
    EXPECT_TRUE(part(secret, u"hidden"_s)->isVisible());
    EXPECT_EQ(part(secret, u"hiddenCaption"_s)->property("text").toString(), u"Hidden"_s);
    // Being invisible is not enough here: the thumbnail item must not exist at all in a sensitive
    // card.
    EXPECT_TRUE(items(secret, u"cardThumbnail"_s).isEmpty()) << "nothing of the picture";
    EXPECT_FALSE(part(secret, u"cardLine"_s)->property("text").toString().isEmpty());

    QQuickItem *code = nullptr;
    // Other cards may hold a hidden code item, so the loop keeps the visible one. Only one copy
    // here is code.
    for (QQuickItem *each : items(view.get(), u"code"_s))
        code = each->isVisible() ? each : code;
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->property("text").toString().contains(u"&lt;i&gt;"_s));
}

// Without the desktop's pictures a file's card shows the file's symbol on its tile, as its row
// does, where its preview was left an empty grey well.
TEST_F(LibraryGridPageTest, AFileCardWithoutThePicturesShowsTheFilesSymbol)
{
    // This has to come before show(), so that the page is built without pictures from the start.
    rig.pictures = nullptr;
    rig.lib.add({.kind = VaviKind::file, .filePaths = QStringList{u"/home/ada/report.txt"_s}, .date = at(13, 9)});
    ASSERT_TRUE(show());
    QQuickItem *file = card(u"report.txt"_s);
    ASSERT_TRUE(file);
    QQuickItem *tile = part(file, u"fileTile"_s);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_EQ(part(tile, u"symbol"_s)->property("name").toString(), u"doc"_s);
}

// Flicking hands the cells of rows leaving the view, headers' rows and short last rows
// included, to the rows coming in: every card must then draw its own copy's picture and only it.
TEST_F(LibraryGridPageTest, CardsHandedNewCopiesWhileFlickingDrawOnlyTheirOwnPicture)
{
    // Every drawing is looked for in every card. No copy here should show "fileIcon" or
    // "cardThumbnail"; they are listed so that a stray one is caught.
    const QStringList drawings{u"hidden"_s,     u"detail"_s,   u"excerpt"_s,     u"link"_s,         u"code"_s,
                               u"colourLabel"_s, u"fileIcon"_s, u"photoSymbol"_s, u"cardThumbnail"_s};
    QHash<QString, QString> expected; // card id → the one drawing it shows
    // Twelve days of seven copies make 84 cards. In five columns each day has a header, a full row
    // and a short row of two.
    for (int day = 1; day <= 12; ++day) {
        for (int i = 0; i < 7; ++i) {
            const kit::Date date = at(day, 9, i);
            vavi::VaviItem made;
            QString drawing;
            // Adding the day shifts the kinds by one from group to group: the first card is a link
            // on day 1, (1 + 0) % 7 = 1, and code on day 2. A cell reused in the same column
            // therefore tends to meet another kind.
            switch ((day + i) % 7) {
            case 0:
                made = rig.lib.text(u"words %1 %2"_s.arg(day).arg(i), date);
                drawing = u"excerpt"_s;
                break;
            case 1:
                made = rig.lib.text(u"https://site%1.example.org/%2"_s.arg(day).arg(i), date, VaviKind::link);
                drawing = u"link"_s;
                break;
            case 2:
                made = rig.lib.add({.kind = VaviKind::code, .text = u"int value = %1;"_s.arg(i), .date = date});
                drawing = u"code"_s;
                break;
            case 3:
                made = rig.lib.add({.kind = VaviKind::text, .text = u"secret %1"_s.arg(i), .date = date,
                                    .isSensitive = true});
                drawing = u"hidden"_s;
                break;
            case 4:
                made = rig.lib.add({.kind = VaviKind::text, .text = u"mia%1@example.org"_s.arg(i),
                                    .details = {vavi::VaviDetail::email}, .date = date});
                drawing = u"detail"_s;
                break;
            case 5:
                made = rig.lib.add({.kind = VaviKind::color, .text = u"#1e90%1f"_s.arg(i), .date = date});
                drawing = u"colourLabel"_s;
                break;
            default:
                // No thumbnail is stored for these images, so they stay on the placeholder symbol.
                made = rig.lib.add({.kind = VaviKind::image,
                                    .image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 40, .height = 30},
                                    .date = date});
                drawing = u"photoSymbol"_s;
            }
            // The cards give their ids in capitals, while QUuid writes small letters; without
            // toUpper() the lookup would find nothing.
            expected.insert(made.id.toString(QUuid::WithoutBraces).toUpper(), drawing);
        }
    }
    ASSERT_TRUE(show());
    QQuickItem *grid = child(u"grid"_s);
    ASSERT_TRUE(grid);

    // Scrolls to one position, lets the rows be handed over, and checks the cards that are at
    // least partly in view.
    const auto checkShownCards = [&](double contentY) {
        grid->setProperty("contentY", contentY);
        QCoreApplication::processEvents();
        int checked = 0;
        for (QQuickItem *card : items(grid, u"card"_s)) {
            const QRectF inView = card->mapRectToItem(grid, card->boundingRect());
            // Cards wholly above or below the view are skipped, as the grid may keep them around
            // without showing them.
            if (!card->isVisible() || inView.bottom() <= 0 || inView.top() >= grid->height())
                continue;
            const QString id = card->property("card").toMap().value(u"id"_s).toString();
            // A failed ASSERT leaves only this lambda, so the loops below still go on to the next
            // position.
            ASSERT_TRUE(expected.contains(id)) << "at " << contentY;
            QStringList shown;
            for (const QString &drawing : drawings) {
                // Each visible item adds an entry, so the same drawing shown twice fails just as a
                // wrong one does.
                for (QQuickItem *each : items(card, drawing))
                    if (each->isVisible())
                        shown.append(drawing);
            }
            EXPECT_EQ(shown, QStringList{expected.value(id)}) << "at " << contentY;
            ++checked;
        }
        // Without this, a position where no card was found would pass unchecked.
        EXPECT_GT(checked, 0) << "at " << contentY;
    };
    // The list's height is an estimate until its rows have been laid out, so it is read anew.
    const auto end = [&] { return grid->property("contentHeight").toDouble() - grid->height(); };
    ASSERT_GT(end(), 2 * grid->height()) << "the grid must be long enough for its rows to be reused";
    double y = 0;
    // Going down, steps of 150 are less than a card's height of 192, so rows come in gradually.
    // Going back up, steps of 330 pass more than a whole card at a time. end() is asked again
    // before each step down.
    for (; y < end(); y += 150)
        checkShownCards(y);
    for (y = end(); y > 0; y -= 330)
        checkShownCards(y);
}

TEST_F(LibraryGridPageTest, ClickSelectsDoubleClickPastesAndTheMenuLeavesTheSelection)
{
    const vavi::VaviItem older = rig.lib.text(u"older"_s, at(13, 9));
    const vavi::VaviItem newer = rig.lib.text(u"newer"_s, at(13, 10));
    ASSERT_TRUE(show());
    QQuickItem *target = card(u"older"_s);
    ASSERT_TRUE(target);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(target));
    EXPECT_EQ(rig.model->selectedID(), older.id);

    // The right click lands on the card that is not selected, so a menu that moved the selection
    // would show up below.
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, centre(card(u"newer"_s)));
    auto *open = child(u"itemMenu"_s)->property("openMenu").value<QObject *>();
    ASSERT_TRUE(open);
    EXPECT_EQ(rig.list->itemAt(rig.rowOfText(u"newer"_s))->id, newer.id);
    EXPECT_EQ(open->property("count").toInt(), rig.list->menuEntries().size());
    EXPECT_EQ(rig.model->selectedID(), older.id);
    QMetaObject::invokeMethod(open, "close");

    // The selection is cleared first, so that the next check proves the double click selects by
    // itself.
    rig.model->setSelectedID(std::nullopt);
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre(card(u"older"_s)));
    EXPECT_EQ(rig.model->selectedID(), older.id);
    // The paste reports back through a notice, which may come later, so the test waits up to five
    // seconds. Only its arrival is checked, not what it says.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.model->notice().has_value(); }, 5000));
}

TEST_F(LibraryGridPageTest, CardsScrolledUnderTheBarLeaveItItsClicks)
{
    // Sixty copies in five columns make twelve rows of cards 192 high, far more than the window's
    // 700, so there is something to scroll.
    for (int i = 0; i < 60; ++i)
        rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i));
    ASSERT_TRUE(show());
    // The layout starts as grid so that the click on the list segment has something to change.
    rig.model->setLayout(vavi::VaviLibraryLayout::grid);
    QQuickItem *list = child(u"listSegment"_s);
    ASSERT_TRUE(list);
    // Brings a card's pointer area beneath the segment; unless the two overlap, the click below
    // would prove nothing.
    ASSERT_TRUE(scrollUnder(child(u"grid"_s), list, u"cardPointer"_s));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre(list));
    EXPECT_EQ(rig.lib.engine().settings().window.layout, vavi::VaviLibraryLayout::list)
        << "the switch took the click, not the card under it";
}

TEST_F(LibraryGridPageTest, TheBarTheColumnsTheEmptyFaceAndTheSearchFollowThePage)
{
    for (int i = 0; i < 12; ++i)
        rig.lib.text(u"copy %1"_s.arg(i), at(13, 9, i));
    ASSERT_TRUE(show());
    EXPECT_EQ(ui.gridColumns(), 5);
    EXPECT_EQ(child(u"bar"_s)->height(), 58);
    EXPECT_EQ(child(u"barTitle"_s)->x(), 0);
    EXPECT_FALSE(child(u"showSidebar"_s)->isVisible());
    // The sidebar button appears only once the page has been given a function to call. Any
    // function will do, and the bar then moves right by 80.
    view->setProperty("showSidebar", QVariant::fromValue(engine.evaluate(u"(function () {})"_s)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"showSidebar"_s)->isVisible());
    EXPECT_EQ(child(u"bar"_s)->x(), 80);

    // 415 and 416 lie on either side of the step from one column to two, the same step that
    // columnsFor() has.
    view->setWidth(415);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.gridColumns(), 1);
    view->setWidth(416);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.gridColumns(), 2);
    QList<QQuickItem *> headers = items(view.get(), u"groupHeader"_s);
    // Rows can carry a header item that is not shown, so the hidden ones are dropped before
    // counting. All the copies are from one day, which leaves one header.
    headers.removeIf([](QQuickItem *header) { return !header->isVisible(); });
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers.constFirst()->property("topPadding").toDouble(), 8);

    // A search with no match swaps the grid for the empty face, and clearing the query must bring
    // the grid back.
    rig.model->setQuery(u"nothing like it"_s);
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"empty"_s)->isVisible());
    EXPECT_FALSE(child(u"grid"_s)->isVisible());
    rig.model->setQuery(QString());
    QCoreApplication::processEvents();
    EXPECT_TRUE(child(u"grid"_s)->isVisible());

    EXPECT_FALSE(view->property("searchFocused").toBool());
    // No events are run between the request and the check, so the search field has to take the
    // focus within the call.
    ui.raiseFocusSearch();
    EXPECT_TRUE(view->property("searchFocused").toBool());
}

TEST_F(LibraryGridPageTest, ADecodedThumbnailShowsInTheFirstFrame)
{
    const vavi::VaviItem image = rig.lib.add({.kind = VaviKind::image,
                                              .image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 40, .height = 30},
                                              .date = at(13, 9)});
    pictures.source.stored.insert(image.id, encodedPicture({40, 30}, Qt::blue));
    pictures.pictures.requestThumbnail(image.id.toString(QUuid::WithoutBraces));
    // The decoding has to be finished before show(), or the first frame would have no thumbnail to
    // draw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.thumbnails.peek(image.id).has_value(); }));
    // The source holds no picture for this one, so it shows what a card does when its thumbnail is
    // not to be had.
    const vavi::VaviItem missing = rig.lib.add({.kind = VaviKind::image,
                                                .image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 80, .height = 60,
                                                                             .byteCount = 2, .digest = u"other"_s},
                                                .date = at(13, 10)});
    // Renamed because both images would otherwise go by their type, and card() finds them by
    // title.
    rig.lib.engine().edits().rename(missing.id, u"no thumbnail"_s);
    ASSERT_TRUE(show());
    QStringList titles;
    for (QQuickItem *each : items(view.get(), u"cardTitle"_s))
        titles.append(each->property("text").toString());
    ASSERT_TRUE(card(u"PNG image"_s)) << titles.join(u", "_s).toStdString();
    ASSERT_TRUE(card(u"no thumbnail"_s)) << titles.join(u", "_s).toStdString();
    QQuickItem *shown = part(card(u"PNG image"_s), u"cardThumbnail"_s);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    // The picture is smaller than its area, so each pixel takes one pixel of the screen: 40 wide
    // at a ratio of 1, 20 at a ratio of 2.
    EXPECT_EQ(shown->width(), 40 / window.devicePixelRatio());
    QQuickItem *placeholder = part(card(u"no thumbnail"_s), u"photoSymbol"_s);
    ASSERT_TRUE(placeholder);
    // Gives a thumbnail request time to come back empty; the symbol must still be there
    // afterwards.
    QTest::qWait(50);
    EXPECT_TRUE(placeholder->isVisible());
}

} // namespace
