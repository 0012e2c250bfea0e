#include "app/library/detail/DraftPieces.h"

#include "DetailRig.h"
#include "app/library/detail/DraftSaver.h"
#include "core/capture/engine/VaviEngine.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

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
        EXPECT_EQ(pieces.join(QString()), c.text) << c.name;
        for (const QString &piece : pieces) {
            EXPECT_FALSE(piece.isEmpty()) << c.name;
            EXPECT_LE(piece.size(), DraftPieces::pieceLength) << c.name;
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

    DetailRig rig;
    DraftPieces pieces;
    QAbstractItemModelTester tester{&pieces, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(DraftPiecesTest, OnlyALongTextIsInPiecesAndAnEditOfOneIsSavedWhole)
{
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
    EXPECT_EQ(saver->text(), pieces.pieces().constFirst() + u"changed"_s + lines.sliced(pieces.pieces().constFirst().size()));
    rig.scheduler.advance(app::DraftSaver::saveDelay);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(rig.textOf(longCopy), saver->text());
    EXPECT_TRUE(pieces.pieces().value(1).startsWith(u"changed"_s)) << "an edit keeps the pieces as they are";

    saver->revert();
    librarytest::LibraryRig::settle();
    EXPECT_EQ(pieces.pieces().join(QString()), lines) << "a text from elsewhere is cut anew";
}

} // namespace
