/*
 * Tests the Pinboards settings page at two levels over a real engine. The SettingsPinboardsTest
 * cases drive the list model directly through its roles and its select, drag and delete calls,
 * while the page cases show the QML view and click or drag its rows. Both read the result back
 * from the engine's own board list, so a change counts only once it has reached the engine. Boards
 * are added before the page is shown or the model gets its engine, except where adding is itself
 * the thing tested.
 */
#include "app/settings/pages/SettingsPinboards.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QAbstractItemModelTester>
#include <QSGRendererInterface>

using app::SettingsPinboards;
using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

// The settings view on the Pinboards page over a real engine and the library's view model.
struct PinboardsRig {
    // `ids[n]` stays the id of the nth name given here, however the boards are later moved or
    // deleted.
    explicit PinboardsRig(QStringList names = {})
    {
        for (const QString &name : names)
            ids.append(page.rig.engine->boards().add(name, u"red"_s, u"link"_s).id);
        page.library = &library;
    }
    // Null while the page's loader holds no item, which is so until the page has been shown.
    SettingsPinboards *pinboards()
    {
        QObject *shown = page.item(u"page-pinboards"_s)->property("item").value<QObject *>();
        return shown ? shown->findChild<SettingsPinboards *>(u"pinboards"_s) : nullptr;
    }
    QQuickItem *row(int index) { return page.item(u"boardRow-"_s + QString::number(index)); }
    // Runs the names together, so with one-letter names a whole order compares as one word such as
    // "BCAD".
    QString order() const
    {
        QString out;
        for (const vavi::Pinboard &board : page.rig.engine->pinboards())
            out += board.name;
        return out;
    }
    // A missing item reads as an empty string, so the comparison fails instead of the test
    // crashing.
    static QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    SettingsPageRig page;
    // Built from the engine and the clock inside `page`, which therefore has to stay declared
    // above it.
    vavi::VaviLibraryViewModel library{*page.rig.engine, page.rig.clock, vavi::Calendar{}, QLocale::c()};
    QList<QUuid> ids;
};

class SettingsPinboardsPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

TEST(SettingsPinboardsTest, NewBoardsTakeTheNextColourAndSymbol)
{
    // Colours and symbols wrap at different lengths. With 9 boards orange is back but the symbol
    // has moved on to photo.fill; with 16 briefcase.fill is back beside graphite.
    const std::tuple<qsizetype, QString, QString> cases[] = {
        {0, u"orange"_s, u"briefcase.fill"_s}, {3, u"teal"_s, u"bubble.left.fill"_s}, {8, u"red"_s, u"link"_s},
        {9, u"orange"_s, u"photo.fill"_s},     {16, u"graphite"_s, u"briefcase.fill"_s},
    };
    for (const auto &[existing, colour, symbol] : cases)
        EXPECT_EQ(SettingsPinboards::newBoardLook(existing), (SettingsPinboards::Look{colour, symbol})) << existing;

    const QString tail = u", shared with Pellmar Corvel. Pins and pinboards never expire."_s;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(SettingsPinboards::pinLine(0, english), u"0 pins"_s + tail);
    EXPECT_EQ(SettingsPinboards::pinLine(1, english), u"1 pin"_s + tail);
    EXPECT_EQ(SettingsPinboards::pinLine(2, english), u"2 pins"_s + tail);
    // The locale shapes only the number, with a point for the German thousands; the words stay
    // English.
    EXPECT_EQ(SettingsPinboards::pinLine(1000, QLocale(QLocale::German, QLocale::Germany)), u"1.000 pins"_s + tail);
}

TEST(SettingsPinboardsTest, TheChosenBoardFallsBackToTheFirstAndTheLinesKeepClearOfIt)
{
    PinboardsRig rig({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    SettingsPinboards model;
    // Attached while the model is still empty, so it checks the first fill as well; Fatal ends the
    // run at the first broken model rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setEngine(rig.page.rig.engine.get());
    model.setLibrary(&rig.library);
    // Reads a yes-or-no role down all rows as a string of digits, row 0 first.
    const auto column = [&](int role) {
        QString out;
        for (int at = 0; at < model.rowCount(); ++at)
            out += model.data(model.index(at), role).toBool() ? u'1' : u'0';
        return out;
    };
    // Nothing clicked: the first.
    EXPECT_EQ(model.selectedName(), u"A"_s);
    EXPECT_EQ(column(SettingsPinboards::ChosenRole), u"1000"_s);
    // A row has its line unless it is the first, the chosen one or the one right below that. With
    // row 0 chosen, rows 2 and 3 keep theirs; with row 2 chosen, only row 1 does.
    EXPECT_EQ(column(SettingsPinboards::SeparatedRole), u"0011"_s);
    model.select(rig.ids[2].toString());
    EXPECT_EQ(column(SettingsPinboards::ChosenRole), u"0010"_s);
    EXPECT_EQ(column(SettingsPinboards::SeparatedRole), u"0100"_s);
    EXPECT_EQ(model.data(model.index(2), SettingsPinboards::CountTextRole), u"0 copies"_s);
    // A stale id, or the chosen board deleted in the library: the first remaining.
    model.select(QUuid::createUuid().toString());
    EXPECT_EQ(model.selectedName(), u"A"_s);
    model.select(rig.ids[0].toString());
    rig.library.pinboards().deletePinboard(rig.ids[0]);
    EXPECT_EQ(model.selectedName(), u"B"_s);
    EXPECT_EQ(model.selectedBoard().value(u"color"_s), u"red"_s);

    // A board the confirmation named, deleted elsewhere meanwhile: nothing more goes.
    rig.page.rig.engine->boards().remove(rig.ids[1]);
    // This id matches no board any more. Falling back to the first board, as the selection does,
    // would delete C here.
    model.deleteBoard(rig.ids[1].toString());
    EXPECT_EQ(rig.order(), u"CD"_s);
    model.deleteBoard(rig.ids[3].toString());
    EXPECT_EQ(rig.order(), u"C"_s);
    EXPECT_EQ(model.selectedName(), u"C"_s);
    model.deleteBoard(rig.ids[2].toString());
    EXPECT_EQ(model.count(), 0);
    // With no board left there is nothing to fall back to, so the id and the board both come back
    // empty.
    EXPECT_EQ(model.selectedID(), QString());
    EXPECT_TRUE(model.selectedBoard().isEmpty());
}

TEST(SettingsPinboardsTest, ADragMovesRowsAndLeavesNothingFaintHoweverItEnds)
{
    PinboardsRig rig({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    SettingsPinboards model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setEngine(rig.page.rig.engine.get());
    // The spies start after setEngine, so the first fill of the model is not counted.
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const QString a = rig.ids[0].toString();
    model.startDrag(a);
    EXPECT_TRUE(model.data(model.index(0), SettingsPinboards::DimmedRole).toBool());
    model.enterRow(rig.ids[2].toString());
    // The dragged board takes the place of the row it enters: A goes from 0 to C's index 2, and B
    // and C move up.
    EXPECT_EQ(rig.order(), u"BCAD"_s);
    model.enterRow(rig.ids[3].toString());
    // By now A is under the pointer itself, and entering its own row moves nothing.
    model.enterRow(rig.ids[0].toString());
    EXPECT_EQ(rig.order(), u"BCDA"_s);
    model.enterRow(rig.ids[1].toString());
    EXPECT_EQ(rig.order(), u"ABCD"_s);
    // Every move reached the views as a move, so the dragged row's view lives on.
    EXPECT_EQ(moved.count(), 3);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(model.dropOnRow(rig.ids[1].toString()));
    EXPECT_EQ(model.dragging(), QString());

    // A drag that ends outside the rows.
    model.startDrag(a);
    model.endDrag();
    for (int at = 0; at < model.rowCount(); ++at)
        EXPECT_FALSE(model.data(model.index(at), SettingsPinboards::DimmedRole).toBool());
    // Entering without a drag, or with one of a board that is gone.
    model.enterRow(rig.ids[3].toString());
    model.startDrag(QUuid::createUuid().toString());
    model.enterRow(rig.ids[3].toString());
    EXPECT_EQ(rig.order(), u"ABCD"_s);
}

TEST(SettingsPinboardsTest, ThousandsOfBoardsWithMarkupAndLineBreaks)
{
    // Each board added still compares the boards published before it, which the unoptimised
    // sanitizer build takes some twenty seconds over for 10,000; 2,000 reach every path the same way.
    enginetest::Rig rig;
    // Even boards are named by their number and odd ones carry markup, so the first is "0" and the
    // one at 1999 has the tags and the line break.
    for (int at = 0; at < 2000; ++at)
        rig.engine->boards().add(at % 2 ? u"<b>bold</b>\nline"_s : QString::number(at), u"nocolour"_s, u""_s);
    SettingsPinboards model;
    model.setEngine(rig.engine.get());
    EXPECT_EQ(model.count(), 2000);
    EXPECT_EQ(model.data(model.index(1999), SettingsPinboards::NameRole), u"<b>bold</b>\nline"_s);
    model.startDrag(rig.engine->pinboards().constFirst().id.toString());
    model.enterRow(rig.engine->pinboards().constLast().id.toString());
    // One step from the first row to the last carries "0" across all the others.
    EXPECT_EQ(rig.engine->pinboards().constLast().name, u"0"_s);
    // 10000 is 625 times 16, so the symbol is the same as for the very first board.
    EXPECT_EQ(SettingsPinboards::newBoardLook(10000).symbol, u"briefcase.fill"_s);
}

TEST_F(SettingsPinboardsPageTest, AnEmptyListOffersOnlyAdding)
{
    PinboardsRig rig;
    ASSERT_TRUE(rig.page.show(u"pinboards"_s));
    EXPECT_TRUE(rig.page.item(u"emptyText"_s)->isVisible());
    EXPECT_FALSE(rig.page.item(u"removeButton"_s)->isEnabled());
    EXPECT_FALSE(rig.page.item(u"editorGroup"_s)->isVisible());
    EXPECT_FALSE(rig.page.item(u"editorHeading"_s)->isVisible());
    EXPECT_EQ(PinboardsRig::text(rig.page.inRow(u"pinLine"_s, u"label"_s)).contains(u"0 pins, shared with Pellmar Corvel."_s),
              true);

    rig.page.click(rig.page.item(u"addButton"_s));
    ASSERT_EQ(rig.page.rig.engine->pinboards().size(), 1);
    const vavi::Pinboard added = rig.page.rig.engine->pinboards().constFirst();
    EXPECT_EQ(added.name, u"New Pinboard"_s);
    // No board existed before the click, so this is the look `newBoardLook(0)` gives.
    EXPECT_EQ(added.color, u"orange"_s);
    EXPECT_EQ(added.symbol, u"briefcase.fill"_s);
    EXPECT_FALSE(rig.page.item(u"emptyText"_s)->isVisible());
    EXPECT_TRUE(rig.page.item(u"removeButton"_s)->isEnabled());
    EXPECT_TRUE(rig.page.item(u"editorGroup"_s)->isVisible());
    EXPECT_EQ(PinboardsRig::text(rig.page.item(u"editorHeading"_s)), u"New Pinboard"_s);
    // Adding also chooses the new board; the heading above and this highlight both follow from
    // that.
    EXPECT_TRUE(testenv::ViewSnippets::item(rig.row(0), u"highlight"_s)->isVisible());
}

TEST_F(SettingsPinboardsPageTest, ClicksChooseAndTheConfirmationDeletesTheBoardItNamed)
{
    PinboardsRig rig({u"A"_s, u"B"_s, u"C"_s});
    ASSERT_TRUE(rig.page.show(u"pinboards"_s));
    EXPECT_EQ(PinboardsRig::text(rig.page.item(u"editorHeading"_s)), u"A"_s);
    rig.page.click(rig.row(1));
    EXPECT_EQ(PinboardsRig::text(rig.page.item(u"editorHeading"_s)), u"B"_s);
    // The editor under the list follows the choice.
    EXPECT_EQ(PinboardsRig::text(rig.page.item(u"nameField"_s)), u"B"_s);
    const auto lines = [&] {
        QString out;
        for (int at = 0; at < 3; ++at)
            out += testenv::ViewSnippets::item(rig.row(at), u"separator"_s)->isVisible() ? u'1' : u'0';
        return out;
    };
    // With B chosen, row 0 is first, row 1 is chosen and row 2 lies right below it, so no line is
    // left.
    EXPECT_EQ(lines(), u"000"_s);
    rig.page.click(rig.row(2));
    EXPECT_EQ(lines(), u"010"_s);

    rig.page.click(rig.page.item(u"removeButton"_s));
    // The dialog is not a child of the model object but of the model's parent, so the search
    // starts there.
    QObject *dialog = rig.pinboards()->parent()->findChild<QObject *>(u"deleteConfirmation"_s);
    ASSERT_TRUE(dialog && dialog->property("visible").toBool());
    EXPECT_EQ(dialog->property("title"), u"Delete “C”?"_s);
    // Asked and dismissed: nothing goes.
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_EQ(rig.order(), u"ABC"_s);
    rig.page.click(rig.page.item(u"removeButton"_s));
    // The id is sent in capitals and without braces, unlike the form in `ids`, so it has to be
    // read as a UUID and not compared as text.
    QMetaObject::invokeMethod(dialog, "chosen", Q_ARG(QVariant, rig.ids[2].toString(QUuid::WithoutBraces).toUpper()));
    EXPECT_EQ(rig.order(), u"AB"_s);
    EXPECT_EQ(PinboardsRig::text(rig.page.item(u"editorHeading"_s)), u"A"_s);
}

TEST_F(SettingsPinboardsPageTest, DraggingTheFirstRowOverTheThirdReordersWhileDragging)
{
    PinboardsRig rig({u"A"_s, u"B"_s, u"C"_s});
    ASSERT_TRUE(rig.page.show(u"pinboards"_s));
    // Kept from before the drag: the same item goes on showing A after its row has moved to the
    // end, so its opacity can be read later.
    QQuickItem *first = rig.row(0);
    QQuickItem *third = rig.row(2);
    const QPoint from = first->mapToScene({20, 21}).toPoint();
    const QPoint to = third->mapToScene({20, 21}).toPoint();
    QTest::mousePress(&rig.page.window, Qt::LeftButton, {}, from);
    // Ten even steps take the pointer across the second row too, and the tenth lands exactly on
    // `to`.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&rig.page.window, from + (to - from) * step / 10);
    // Checked with the button still down: the engine is reordered as rows are entered, and the
    // release below adds no further move.
    EXPECT_EQ(rig.order(), u"BCA"_s);
    EXPECT_EQ(first->opacity(), 0.4);
    QTest::mouseRelease(&rig.page.window, Qt::LeftButton, {}, to);
    EXPECT_EQ(rig.order(), u"BCA"_s);
    EXPECT_EQ(first->opacity(), 1.0);
    EXPECT_EQ(rig.pinboards()->dragging(), QString());
}

} // namespace
