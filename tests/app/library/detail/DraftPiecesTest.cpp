/*
 * Checks that a long text cut into boxes can be edited, pasted into and put back together without
 * losing a unit. The first test calls the static cut() alone; the others give the model a saver
 * from the rig and compare the joined pieces with the whole text. Positions count UTF-16 units
 * over that whole text, and startOf() and placeOf() translate between them and a row with an
 * offset.
 */
#include "app/library/detail/DraftPieces.h"

#include "DetailRig.h"
#include "app/library/detail/DraftSaver.h"
#include "core/capture/engine/VaviEngine.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

using app::DraftPieces;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

struct CutCase {
    const char *name;
    QString text;
    // What the first piece ends with, when the text is cut at all.
    QString firstEnds;
};

TEST(DraftPieces, CutsFollowLinesThenSpacesAndNeverSplitACharacter)
{
    const QString face = u"\U0001F469\u200D\U0001F4BB"_s; // one character of five units
    const CutCase cases[] = {
        {"short", u"one line"_s, u"one line"_s},
        {"lines gathered", QString(u"a line of words\n"_s).repeated(400), u"words\n"_s},
        {"a long line cut after a space", QString(u"word "_s).repeated(1'000), u"word "_s},
        {"a long line of letters", QString(5'000, u'x'), QString(10, u'x')},
        {"a long line of one character", face.repeated(2'000), face},
        {"empty", QString(), QString()},
    };
    for (const CutCase &c : cases) {
        const QList<QString> pieces = DraftPieces::cut(c.text);
        // Joined with nothing between, the pieces must give the text back, so each keeps its own
        // break or space. Empty text must give no piece at all, as a single empty one would fail
        // the check below.
        EXPECT_EQ(pieces.join(QString()), c.text) << c.name;
        for (const QString &piece : pieces) {
            EXPECT_FALSE(piece.isEmpty()) << c.name;
            EXPECT_LE(piece.size(), DraftPieces::pieceLength) << c.name;
            // A low surrogate in front means a pair was split; a joiner in front means the face
            // was parted from its second half. In the first piece, firstEnds also rules out a cut
            // just after the joiner.
            EXPECT_FALSE(piece.front().isLowSurrogate() || piece.front() == u'\u200D') << c.name;
        }
        if (!pieces.isEmpty()) {
            EXPECT_TRUE(pieces.constFirst().endsWith(c.firstEnds)) << c.name;
        }
        if (c.text.size() > DraftPieces::pieceLength) {
            EXPECT_GT(pieces.constFirst().size(), DraftPieces::pieceLength / 2) << c.name << ": pieces are not crumbs";
        }
    }
}

// The pieces over a saver of a real view model, as the detail editor holds them.
class DraftPiecesTest : public ::testing::Test {
protected:
    QString shown(int row) const { return pieces.data(pieces.index(row), DraftPieces::textRole).toString(); }

    // Destroyed in reverse order: the tester before the model it watches, the model before the
    // rig. The savers are locals of the tests, so they go before all three. A broken model rule
    // shows as a logged warning, not as a failed test.
    DetailRig rig;
    DraftPieces pieces;
    QAbstractItemModelTester tester{&pieces, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(DraftPiecesTest, OnlyALongTextIsInPiecesAndAnEditOfOneIsSavedWhole)
{
    // 2,000 lines of 16 units make 32,000, so more than ten rows means fewer than 3,200 units a
    // piece on average.
    const QString lines = QString(u"a line of words\n"_s).repeated(2'000);
    const vavi::VaviItem shortCopy = rig.lib.text(u"short"_s, at(13, 8));
    const vavi::VaviItem longCopy = rig.lib.text(lines, at(13, 9));
    rig.make();
    const std::unique_ptr<app::DraftSaver> shortSaver = rig.saver(shortCopy);
    pieces.setSaver(shortSaver.get());
    EXPECT_FALSE(pieces.isPiecewise());
    EXPECT_EQ(pieces.rowCount(), 0);

    const std::unique_ptr<app::DraftSaver> saver = rig.saver(longCopy);
    pieces.setSaver(saver.get());
    ASSERT_TRUE(pieces.isPiecewise());
    ASSERT_GT(pieces.rowCount(), 10);
    EXPECT_FALSE(shown(0).endsWith(u'\n')) << "a box shows its piece without the break it keeps";

    pieces.edit(1, u"changed"_s + shown(1));
    // The box text comes without its trailing break, yet the expected text has every break of the
    // original, so edit() has to put it back. Only row 1 was touched, so piece 0 still tells where
    // the change starts.
    EXPECT_EQ(saver->text(), pieces.pieces().constFirst() + u"changed"_s + lines.sliced(pieces.pieces().constFirst().size()));
    rig.scheduler.advance(app::DraftSaver::saveDelay);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(rig.textOf(longCopy), saver->text());
    EXPECT_TRUE(pieces.pieces().value(1).startsWith(u"changed"_s)) << "an edit keeps the pieces as they are";

    saver->revert();
    librarytest::LibraryRig::settle();
    EXPECT_EQ(pieces.pieces().join(QString()), lines) << "a text from elsewhere is cut anew";
}

struct PasteCase {
    const char *name;
    // The copy's text, and the box the paste goes into (-1: the text shown whole).
    QString text;
    int row;
    int from;
    int to;
    QString pasted;
    // Whether the pieces take the paste rather than leave it to the box.
    bool taken;
};

TEST_F(DraftPiecesTest, APasteTooLongForItsBoxIsCutAnewAndTheCursorFollowsIt)
{
    const QString lines = QString(u"a line of words\n"_s).repeated(2'000);
    const PasteCase cases[] = {
        {"a short paste into a short text", u"short"_s, -1, 5, 5, u" note"_s, false},
        {"a paste that makes a short text too long for one box", u"short"_s, -1, 0, 5,
         QString(DraftPieces::wholeLength + 1, u'a'), true},
        {"a paste longer than a piece into a piece", lines, 3, 4, 4, QString(DraftPieces::pieceLength + 1, u'a'), true},
        {"a line of 300,000 units over part of a piece", lines, 2, 0, 5, QString(300'000, u'a'), true},
        {"a short paste into a piece", lines, 1, 0, 0, QString(1'500, u'a'), false},
    };
    for (const PasteCase &c : cases) {
        // The history keeps one copy of a text: each case's ends in a mark of its own.
        const QString text = c.text + u"\n"_s + QString::fromLatin1(c.name);
        const vavi::VaviItem copy = rig.lib.text(text, at(13, 8));
        rig.make();
        const std::unique_ptr<app::DraftSaver> saver = rig.saver(copy);
        pieces.setSaver(saver.get());
        const int start = c.row < 0 ? 0 : pieces.startOf(c.row);
        QString expected = text;
        // Worked out before insert(), since a recut moves where the rows start. The 300,000 units
        // over 0 to 5 of row 2 replace five, so the text grows by 299,995 and the cursor belongs
        // at start + 300,000.
        expected.replace(start + c.from, c.to - c.from, c.pasted);
        QSignalSpy recut(&pieces, &DraftPieces::recut);
        QSignalSpy inserted(&pieces, &DraftPieces::inserted);

        const int end = pieces.insert(c.row, c.from, c.to, c.pasted);
        EXPECT_EQ(end >= 0, c.taken) << c.name;
        if (!c.taken) {
            EXPECT_EQ(saver->text(), text) << c.name << ": left to the box";
            EXPECT_EQ(recut.size(), 0) << c.name;
            EXPECT_EQ(inserted.size(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(end, start + c.from + c.pasted.size()) << c.name;
        // The view puts the cursor there.
        ASSERT_EQ(inserted.size(), 1) << c.name;
        EXPECT_EQ(inserted.constFirst().constFirst().toInt(), end) << c.name;
        // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which can run
        // past 300,000 units each.
        EXPECT_TRUE(saver->text() == expected) << c.name;
        EXPECT_EQ(recut.size(), 1) << c.name;
        EXPECT_TRUE(pieces.isPiecewise()) << c.name;
        EXPECT_TRUE(pieces.pieces().join(QString()) == expected) << c.name;
        for (const QString &piece : pieces.pieces())
            EXPECT_LE(piece.size(), DraftPieces::pieceLength) << c.name;
        // The row may differ from the one pasted into, as the paste is now spread over several;
        // only row start plus offset has to come back to the same position.
        const QVariantMap place = pieces.placeOf(end);
        EXPECT_EQ(pieces.startOf(place.value(u"row"_s).toInt()) + place.value(u"offset"_s).toInt(), end) << c.name;
    }
}

TEST_F(DraftPiecesTest, EveryPlaceOfTheTextIsInTheBoxThatShowsIt)
{
    const QString text = QString(u"a line of words\n"_s).repeated(2'000) + QString(4'000, u'x');
    const vavi::VaviItem copy = rig.lib.text(text, at(13, 8));
    rig.make();
    const std::unique_ptr<app::DraftSaver> saver = rig.saver(copy);
    pieces.setSaver(saver.get());
    ASSERT_TRUE(pieces.isPiecewise());
    // Steps of 7 share no factor with the 16 units of a line, so the positions fall on every place
    // within a line, the breaks included.
    for (int position = 0; position <= text.size(); position += 7) {
        const QVariantMap place = pieces.placeOf(position);
        const int row = place.value(u"row"_s).toInt();
        const int offset = place.value(u"offset"_s).toInt();
        ASSERT_GE(row, 0) << position;
        EXPECT_EQ(pieces.startOf(row) + offset, position) << position;
        // When a piece of n units ends in a break, its box shows n - 1. Offset n - 1 is then the
        // place before the break, and the place after it has to be offset 0 of the next row.
        EXPECT_LE(offset, shown(row).size()) << position << ": inside the box";
    }
    EXPECT_EQ(pieces.placeOf(text.size() + 10).value(u"row"_s).toInt(), pieces.rowCount() - 1) << "past the end";
}

} // namespace
