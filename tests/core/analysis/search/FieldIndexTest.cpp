/*
 * Checks the index built from one field, which serves a search in three ways: it notes the
 * characters wider than one UTF-16 unit, keeps a sketch of longer fields, and knows which units
 * occur. The sketch and the units answer in one direction only: a false from mayContain or mayHold
 * has to mean the word is absent, while a true promises nothing. Random fields come from
 * generators with fixed seeds, so a failing round comes back on the next run.
 */
#include "core/analysis/search/FieldIndex.h"

#include "kit/foundation/Graphemes.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::FieldIndex;

namespace {

// Draws single UTF-16 units, not characters, so an alphabet holding an emoji can yield half of a
// surrogate pair on its own.
QString randomText(QRandomGenerator &random, qsizetype length, QStringView alphabet)
{
    QString text;
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabet.size())];
    return text;
}

TEST(FieldIndexTest, KeepsOnlyTheCharactersOfMoreThanOneUnit)
{
    const FieldIndex index = FieldIndex::of(u"ab\r\ncd👍e\u20DD"_s);
    EXPECT_EQ(index.measuredUnits, 10);
    // Each entry is a start and a length in units: CR LF at 2, the emoji's surrogate pair at 6,
    // and e with its enclosing mark at 8, which ends at unit 10.
    EXPECT_EQ(index.joined, (QList<FieldIndex::Joined>{{2, 2}, {6, 2}, {8, 2}}));

    const FieldIndex plain = FieldIndex::of(QString(5000, u'x'));
    EXPECT_EQ(plain.measuredUnits, FieldIndex::measuredCount);
    EXPECT_TRUE(plain.joined.isEmpty());
    EXPECT_FALSE(FieldIndex{}.isMeasured());
}

// A field kept in Latin-1 is indexed as the same characters in UTF-16 would be: the search
// scores either form from the same index.
TEST(FieldIndexTest, IndexesALatin1FieldAsItsUtf16Form)
{
    QRandomGenerator random(7);
    for (const qsizetype length : {0, 3, 600, FieldIndex::measuredCount + 40}) {
        // Each letter of this alphabet fits in Latin-1, so toLatin1 loses nothing and both forms
        // hold the same text.
        const QString text = randomText(random, length, u"ab \r\nøÿ\t"_s);
        const QByteArray latin1 = text.toLatin1();
        EXPECT_EQ(FieldIndex::of(QLatin1StringView(latin1)), FieldIndex::of(text)) << length;
        EXPECT_EQ(FieldIndex::unitsOf(QLatin1StringView(latin1)), FieldIndex::unitsOf(text)) << length;
    }
}

// Plain texts are measured without the grapheme rules; where they meet other characters the
// result must still be the rules' own, most of all at the end of the measured stretch, where a
// combining mark would join the last measured letter.
TEST(FieldIndexTest, MeasuresAsTheGraphemeRulesDo)
{
    const qsizetype n = FieldIndex::measuredCount;
    const QString plain(n - 1, u'x');
    // With plain one short of the limit, whatever follows it decides how the last measured place
    // is filled.
    const QList<QString> fields{
        u"a\r\nb\rc\n\r\n"_s,
        plain + u"\r\nyz"_s,
        plain + u"y\u0301z"_s,
        plain + u"\u0301yz"_s,
        plain + u"y\r\n"_s,
        u"\u0301"_s + plain,
        QString(n + 5, u'q') + u"👍"_s,
        u"e\u0301"_s,
        QString(n - 2, u'x') + u"e\u0301e\u0301e\u0301x"_s,
        u"aé\r\nb👍🏽c\u0301\r"_s.repeated(600),
        u""_s,
    };
    for (const QString &field : fields) {
        SCOPED_TRACE(field.size());
        QList<FieldIndex::Joined> joined;
        qsizetype start = 0;
        // Each end is also the start of the next character, so start finishes as the number of
        // units measured, and stays 0 for the empty field. For "a\r\nb" the ends 1, 3, 4 give one
        // joined entry, {1, 2}.
        for (const qsizetype end : kit::graphemeEnds(field, n)) {
            if (end - start > 1)
                joined.append({std::int32_t(start), std::int32_t(end - start)});
            start = end;
        }
        const FieldIndex index = FieldIndex::of(field);
        EXPECT_EQ(index.measuredUnits, start);
        EXPECT_EQ(index.joined, joined);
    }
}

// Short and long fields, whose sketches are noted in two ways.
TEST(FieldIndexTest, SketchNeverRulesOutAWordThatOccurs)
{
    QRandomGenerator random(11);
    for (int round = 0; round < 20; ++round) {
        const QString field = randomText(random, round % 2 == 0 ? 3000 : 600, u"abcdefgh éü👍\n");
        const FieldIndex index = FieldIndex::of(field);
        // Without a sketch mayContain accepts everything, and the checks below would pass without
        // testing anything.
        ASSERT_FALSE(index.sketch.isEmpty());
        for (int i = 0; i < 200; ++i) {
            const qsizetype length = 1 + random.bounded(8);
            // The bound is exclusive, so start + length stays below the field's size and the slice
            // is always in range.
            const qsizetype start = random.bounded(field.size() - length);
            EXPECT_TRUE(index.mayContain(QStringView(field).sliced(start, length)));
        }
    }
}

TEST(FieldIndexTest, SketchRulesOutMostWordsThatDoNotOccur)
{
    QRandomGenerator random(12);
    const QString field = randomText(random, 20000, u"abcdefghijklm ");
    const FieldIndex index = FieldIndex::of(field);
    int ruledOut = 0;
    for (int i = 0; i < 1000; ++i) {
        // A word stays within a to m with a chance of (1/2)^4, or 1 in 16, so most words hold a
        // letter the field lacks. The limit of 700 leaves room for absent words that the sketch
        // lets through.
        const QString word = randomText(random, 4, u"abcdefghijklmnopqrstuvwxyz");
        if (field.contains(word))
            EXPECT_TRUE(index.mayContain(word));
        else if (!index.mayContain(word))
            ++ruledOut;
    }
    EXPECT_GT(ruledOut, 700);
}

TEST(FieldIndexTest, ShortFieldsAreScannedWithoutASketch)
{
    // A field of exactly sketchThreshold units still gets no sketch; only a longer one can.
    const FieldIndex index = FieldIndex::of(QString(FieldIndex::sketchThreshold, u'a'));
    EXPECT_TRUE(index.sketch.isEmpty());
    EXPECT_TRUE(index.mayContain(u"zz"));
    EXPECT_TRUE(FieldIndex::of(QString(5000, u'a'), FieldIndex::Sketch::none).sketch.isEmpty());
}

TEST(FieldIndexTest, UnitsRuleOutWordsWithAMissingLetter)
{
    const FieldIndex index = FieldIndex::of(u"history of copies"_s);
    // Neither "copy" nor "sty" occurs in the field, but their letters all do, so they pass.
    // "zebra" fails for its z, and an index built from no field rules out nothing.
    EXPECT_TRUE(index.mayHold(FieldIndex::unitsOf(u"copy")));
    EXPECT_TRUE(index.mayHold(FieldIndex::unitsOf(u"sty")));
    EXPECT_FALSE(index.mayHold(FieldIndex::unitsOf(u"zebra")));
    EXPECT_TRUE(FieldIndex{}.mayHold(FieldIndex::unitsOf(u"zebra")));
}

} // namespace
