/*
 * Checks what the detail pane's model tells a view about the selected copy and what its commands
 * change in the engine. Each test puts copies in the rig's library, makes the detail model,
 * selects through the library model and then reads the detail model's properties or signals.
 * Commands such as a rename change the engine, and the pane learns of it as a change of the
 * library, so settle() stands between such a change and the checks that follow. The selection's
 * own wait runs on the rig's scheduler, which the test advances by hand.
 */
#include "app/library/detail/LibraryDetailModel.h"

#include "DetailRig.h"
#include "app/library/detail/DetailActionsMenu.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/VaviTitle.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using librarytest::at;
using vavi::VaviKind;
using namespace Qt::StringLiterals;

namespace {

// The `field` of each row a view is given (info rows, boards, menu entries), in order.
QStringList fieldOf(const QVariantList &rows, const QString &field)
{
    // A row without the field gives an empty string and not a gap, so position n of the result is
    // still row n.
    QStringList values;
    for (const QVariant &row : rows)
        values.append(row.toMap().value(field).toString());
    return values;
}

TEST(LibraryDetailModelTest, ShowsTheSelectedCopy)
{
    DetailRig rig;
    const vavi::VaviItem code = rig.lib.text(u"def f():\n    return 1\n"_s, at(13, 9, 41), VaviKind::code,
                                             u"org.kde.kate"_s, u"Kate"_s);
    const vavi::VaviItem plain = rig.lib.text(u"hello there"_s, at(12, 8));
    app::LibraryDetailModel &detail = rig.make();
    rig.model->setSelectedID(code.id);

    EXPECT_TRUE(detail.shown());
    EXPECT_EQ(detail.itemID(), code.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(detail.kind(), u"code"_s);
    EXPECT_EQ(detail.kindTitle(), u"Code"_s);
    EXPECT_EQ(detail.kindSymbol(), u"chevron.left.forwardslash.chevron.right"_s);
    EXPECT_EQ(detail.appID(), u"org.kde.kate"_s);
    EXPECT_EQ(detail.appName(), u"Kate"_s);
    EXPECT_EQ(detail.dateText(), u"Today at 9:41\u202FAM"_s);
    // The order matters beyond this check: the next lines read the kind row at index 3 and the
    // pinboards row at index 4.
    EXPECT_EQ(fieldOf(detail.infoRows(), u"key"_s), (QStringList{u"Source"_s, u"Copied"_s, u"Pasted"_s, u"Kind"_s, u"Pinboards"_s, u"Shared"_s}));
    EXPECT_EQ(detail.infoRows().at(3).toMap().value(u"value"_s).toString(), u"Code · Python"_s)
        << "the code language reaches the rows";
    EXPECT_EQ(detail.infoRows().at(4).toMap().value(u"kind"_s).toString(), u"pinboards"_s);

    rig.model->setSelectedID(plain.id);
    EXPECT_EQ(detail.appName(), QString());
    EXPECT_EQ(detail.title(), u"hello there"_s);

    // Forgotten elsewhere: the pane is left empty.
    QSignalSpy idChanged(&detail, &app::LibraryDetailModel::itemIDChanged);
    rig.lib.engine().edits().forget(plain.id);
    librarytest::LibraryRig::settle();
    rig.model->setSelectedID(plain.id);
    EXPECT_FALSE(detail.shown());
    EXPECT_EQ(detail.itemID(), QString());
    // A lower bound, since the pane may pass through another copy on its way to empty.
    EXPECT_GE(idChanged.size(), 1);
}

// The pane makes a new body on the first signal: the body of the copy before must never hear
// the next copy's facts, or it would lay out its own content again for them.
TEST(LibraryDetailModelTest, AnotherCopyIsAnnouncedBeforeItsFacts)
{
    DetailRig rig;
    const vavi::VaviItem code = rig.lib.text(u"int a;"_s, at(12, 8), vavi::VaviKind::code);
    const vavi::VaviItem prose = rig.lib.text(u"some words"_s, at(12, 9));
    app::LibraryDetailModel &detail = rig.make();
    rig.model->setSelectedID(code.id);
    QStringList heard;
    // The kind is read while the signal is being delivered. If the id were announced before the
    // new facts were in place, this would record "copy code" for the prose selected below.
    QObject::connect(&detail, &app::LibraryDetailModel::itemIDChanged, &detail,
                     [&] { heard.append(u"copy "_s + detail.kind()); });
    QObject::connect(&detail, &app::LibraryDetailModel::changed, &detail, [&] { heard.append(u"facts"_s); });

    rig.model->setSelectedID(prose.id);
    EXPECT_EQ(heard, (QStringList{u"copy text"_s, u"facts"_s})) << "the new body reads facts already in place";
    heard.clear();
    rig.lib.engine().edits().rename(prose.id, u"named"_s);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(heard, QStringList{u"facts"_s}) << "the same copy keeps its body";
}

// The pane shows a selection at once after a rest, and otherwise waits until the selection has
// stood still for 0.1 s or the library changes.
TEST(LibraryDetailModelTest, FollowsASelectionMovedInQuickSuccessionOnceItRests)
{
    DetailRig rig;
    QList<vavi::VaviItem> copies;
    for (const QString &text : {u"one"_s, u"two"_s, u"three"_s, u"four"_s})
        copies.append(rig.lib.text(text, at(12, 8 + static_cast<int>(copies.size()))));
    // The last argument is the rest in seconds, counted by the rig's scheduler and not in real
    // time.
    app::LibraryDetailModel &detail = rig.make(nullptr, nullptr, 0.1);
    const auto idOf = [](const vavi::VaviItem &item) { return item.id.toString(QUuid::WithoutBraces).toUpper(); };
    QSignalSpy idChanged(&detail, &app::LibraryDetailModel::itemIDChanged);

    // A selection after a rest shows at once.
    rig.model->setSelectedID(copies.at(0).id);
    EXPECT_EQ(detail.itemID(), idOf(copies.at(0)));
    EXPECT_EQ(idChanged.size(), 1);

    // Held down: each press waits for the next, so the pane builds nothing in between.
    rig.model->setSelectedID(copies.at(1).id);
    rig.scheduler.advance(0.06);
    // Restarts the wait. After the next advance 0.12 s have passed since the first press, more
    // than the rest, but only 0.06 s since this one, so the pane still shows the first copy.
    rig.model->setSelectedID(copies.at(2).id);
    rig.scheduler.advance(0.06);
    EXPECT_EQ(detail.itemID(), idOf(copies.at(0))) << "the selection has not rested yet";
    EXPECT_EQ(detail.title(), u"one"_s);
    EXPECT_EQ(idChanged.size(), 1);

    // Rested: the copy it rests on, once.
    rig.scheduler.advance(0.05);
    // Now 0.11 s have passed since the last press. The third copy appears and the second was never
    // announced, which is why the signal count goes from 1 to 2.
    EXPECT_EQ(detail.itemID(), idOf(copies.at(2)));
    EXPECT_EQ(detail.title(), u"three"_s);
    EXPECT_EQ(idChanged.size(), 2);
    rig.scheduler.advance(1);
    EXPECT_EQ(idChanged.size(), 2) << "nothing more follows the rest";

    // A change of the library while a selection waits shows the selection as it stands.
    rig.model->setSelectedID(copies.at(3).id);
    EXPECT_EQ(detail.itemID(), idOf(copies.at(3)));
    rig.model->setSelectedID(copies.at(1).id);
    EXPECT_EQ(detail.itemID(), idOf(copies.at(3)));
    rig.lib.engine().edits().rename(copies.at(1).id, u"second"_s);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(detail.itemID(), idOf(copies.at(1)));
    EXPECT_EQ(detail.title(), u"second"_s);
    const qsizetype shown = idChanged.size();
    rig.scheduler.advance(1);
    EXPECT_EQ(idChanged.size(), shown) << "the wait that was overtaken builds nothing again";

    // Cleared: the pane empties once the selection rests, like any other selection.
    rig.model->setSelectedID(copies.at(0).id);
    rig.model->setSelectedID(std::nullopt);
    rig.scheduler.advance(0.2);
    EXPECT_FALSE(detail.shown());
}

// A name is stored trimmed and becomes the title, an empty name brings back the derived title, and
// a sensitive copy stores its name without showing it as the title.
TEST(LibraryDetailModelTest, RenamesAndKeepsTheSensitiveLabel)
{
    DetailRig rig;
    const vavi::VaviItem secret =
        rig.lib.add({.kind = VaviKind::text, .text = u"hunter2"_s, .date = at(13, 8), .isSensitive = true});
    const vavi::VaviItem note = rig.lib.text(u"a note\nwith two lines"_s, at(13, 9));
    app::LibraryDetailModel &detail = rig.make();
    rig.model->setSelectedID(note.id);
    const QString derived = detail.title();

    struct Case {
        QString typed;
        QString custom;
        QString title;
    };
    const Case cases[] = {
        {u"  Foo  "_s, u"Foo"_s, u"Foo"_s},
        {u"two\nlines\n"_s, u"two\nlines"_s, u"two\nlines"_s},
        {QString(), QString(), derived},
    };
    // The cases run on one copy in order, so the empty name has something to clear: the two-line
    // name left by the case before it. That case also shows that only the ends are trimmed and an
    // inner line break stays.
    for (const Case &c : cases) {
        detail.rename(c.typed);
        librarytest::LibraryRig::settle();
        EXPECT_EQ(detail.customTitle(), c.custom) << c.typed.toStdString();
        EXPECT_EQ(detail.title(), c.title) << c.typed.toStdString();
    }

    rig.model->setSelectedID(secret.id);
    detail.rename(u"Bank"_s);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(detail.customTitle(), u"Bank"_s);
    EXPECT_EQ(detail.title(), u"Sensitive copy"_s);
    EXPECT_TRUE(detail.sensitive());
}

TEST(LibraryDetailModelTest, PutsTheCopyOnBoardsAndShowsThem)
{
    DetailRig rig;
    const vavi::VaviItem item = rig.lib.text(u"filed"_s, at(13, 9));
    app::LibraryDetailModel &detail = rig.make();
    EXPECT_TRUE(detail.allBoards().isEmpty());
    EXPECT_TRUE(detail.boards().isEmpty());

    const vavi::VaviLibrarySection shown = rig.model->section();
    // The test has selected nothing yet, but both boards must hold the only copy in the library at
    // the size check below. Two calls give two boards of the same name, so a board is told apart
    // by its id and not by its name.
    detail.addToNewPinboard();
    detail.addToNewPinboard();
    librarytest::LibraryRig::settle();
    EXPECT_EQ(rig.model->section(), shown) << "the library stays where it was";
    rig.model->setSelectedID(item.id);
    EXPECT_EQ(fieldOf(detail.allBoards(), u"name"_s), (QStringList{u"New Pinboard"_s, u"New Pinboard"_s}));
    EXPECT_EQ(detail.boards().size(), 2);

    const vavi::Pinboard work = rig.model->pinboards().newPinboard(u"Work <b>"_s);
    // Section and selection are put back, so the steps that follow do not depend on where making a
    // board through the library model left them.
    rig.model->setSection(shown);
    rig.model->setSelectedID(item.id);
    detail.addToBoard(work.id.toString(QUuid::WithoutBraces).toUpper());
    librarytest::LibraryRig::settle();
    EXPECT_EQ(fieldOf(detail.boards(), u"name"_s), (QStringList{u"New Pinboard"_s, u"New Pinboard"_s, u"Work <b>"_s}));

    detail.showBoard(detail.boards().at(2).toMap().value(u"id"_s).toString());
    EXPECT_EQ(rig.model->section(), vavi::VaviLibrarySection::pinboard(work.id));
}

// Both copies lie on the first and third board, so taking one off can be told from emptying the
// board, and the other copy is there to be selected once the first is forgotten.
TEST(LibraryDetailModelTest, TheToolbarPinsFilesAndForgets)
{
    DetailRig rig;
    const vavi::VaviItem other = rig.lib.text(u"other"_s, at(13, 8));
    const vavi::VaviItem item = rig.lib.text(u"filed"_s, at(13, 9));
    app::LibraryDetailModel &detail = rig.make();
    rig.model->setSelectedID(item.id);
    EXPECT_TRUE(detail.toolbarBoards().isEmpty());

    const vavi::VaviLibrarySection shown = rig.model->section();
    QList<vavi::Pinboard> boards;
    for (const QString &name : {u"A"_s, u"B"_s, u"C"_s})
        boards.append(rig.model->pinboards().newPinboard(name));
    rig.model->setSection(shown);
    rig.model->setSelectedID(item.id);
    // Boards A and C get both copies and B gets none, which gives a ticked, an unticked and a
    // ticked entry.
    for (const int on : {0, 2}) {
        rig.model->pinboards().addToPinboard({item.id}, boards.at(on).id, std::nullopt);
        rig.model->pinboards().addToPinboard({other.id}, boards.at(on).id, std::nullopt);
    }
    librarytest::LibraryRig::settle();
    QStringList titles;
    for (const QVariant &board : detail.toolbarBoards())
        titles.append(board.toMap().value(u"title"_s).toString());
    EXPECT_EQ(titles, (QStringList{u"✓ A"_s, u"    B"_s, u"✓ C"_s}));

    // The same call takes the copy off a board that holds it and puts it on one that does not: A
    // goes from two copies to the other one, B from none to this one, and C keeps both.
    detail.toggleBoard(boards.at(0).id.toString(QUuid::WithoutBraces).toUpper());
    detail.toggleBoard(boards.at(1).id.toString(QUuid::WithoutBraces).toUpper());
    librarytest::LibraryRig::settle();
    const QList<vavi::Pinboard> &now = rig.lib.engine().pinboards();
    EXPECT_EQ(now.at(0).itemIDs, QList<QUuid>{other.id}) << "taken off that board only";
    EXPECT_EQ(now.at(1).itemIDs, QList<QUuid>{item.id});
    EXPECT_EQ(now.at(2).itemIDs.size(), 2);

    EXPECT_FALSE(detail.pinned());
    detail.togglePin();
    librarytest::LibraryRig::settle();
    EXPECT_TRUE(detail.pinned());

    detail.forget();
    librarytest::LibraryRig::settle();
    EXPECT_FALSE(rig.lib.engine().item(item.id));
    EXPECT_EQ(detail.itemID(), other.id.toString(QUuid::WithoutBraces).toUpper()) << "the next copy takes its place";
}

// A long text's transforms are worked out on a worker when it is selected; the menu offers
// what the copy's present text gives, whether that work has ended, and never what an earlier
// text gave.
TEST(LibraryDetailModelTest, TheMenuOfALongTextOffersWhatItsPresentTextGives)
{
    DetailRig rig;
    const vavi::VaviItem item = rig.lib.text(QString(5'000, u'w').replace(u"wwww"_s, u"ab c"_s) + u"\n"_s, at(13, 9));
    app::LibraryDetailModel &detail = rig.make();
    const auto offeredTitles = [&rig](const QUuid &id) {
        QStringList titles;
        for (const vavi::VaviTransform transform : app::offeredTransforms(*rig.lib.engine().item(id), rig.model->locale()))
            titles.append(vavi::title(transform));
        return titles;
    };
    // The menu may hold other entries too, so whole lists are not compared. Every offered title
    // must be in it, and each transform available for the copy but not offered must be missing.
    const auto offersExactly = [&](const QStringList &offered) {
        const QStringList shown = fieldOf(detail.menu(), u"title"_s);
        for (const QString &title : offered)
            EXPECT_TRUE(shown.contains(title)) << title.toStdString();
        for (const vavi::VaviTransform transform : vavi::availableTransforms(*rig.lib.engine().item(item.id))) {
            if (!offered.contains(vavi::title(transform))) {
                EXPECT_FALSE(shown.contains(vavi::title(transform))) << vavi::title(transform).toStdString();
            }
        }
    };

    const QString longText = QString(30'000, u'x').replace(u"xxxx"_s, u"ab c"_s);
    rig.lib.engine().edits().edit(*rig.lib.engine().item(item.id), longText);
    librarytest::LibraryRig::settle();
    rig.model->setSelectedID(item.id);
    const QStringList lower = offeredTitles(item.id);
    // Without this the two texts could offer the same list, and a stale answer would pass unseen:
    // lower-case text must offer upper case, and the upper-case text further down must not.
    ASSERT_TRUE(lower.contains(vavi::title(vavi::VaviTransform::uppercase)));
    offersExactly(lower); // perhaps before the worker has ended
    QTest::qWait(200);
    offersExactly(lower);

    // The copy stays selected while its text changes, so an answer still on its way for the
    // lower-case text would be the wrong one to show.
    rig.lib.engine().edits().edit(*rig.lib.engine().item(item.id), longText.toUpper());
    librarytest::LibraryRig::settle();
    const QStringList upper = offeredTitles(item.id);
    ASSERT_FALSE(upper.contains(vavi::title(vavi::VaviTransform::uppercase)));
    offersExactly(upper);
    QTest::qWait(200);
    offersExactly(upper);
}

} // namespace
