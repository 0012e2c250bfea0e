/*
 * Pins down how a quick note splits its text, reads itself from JSON and compares with another
 * note. Two helpers build notes from plain text or raw JSON, and the tests look at the result
 * through its fields, titleAndBody(), toJson() and equality. A missing id makes the whole reading
 * fail, while another field that is missing or of the wrong type falls back on its own.
 */
#include "kit/documents/notes/QuickNote.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using kit::QuickNote;

// The id and date are fixed, so two notes made here can differ in their text alone, which the
// equality test relies on.
QuickNote noteWithText(const QString &text)
{
    return QuickNote::make(QUuid::fromString("11111111-1111-4111-8111-111111111111"_L1), text, kit::Date{0});
}

std::optional<QuickNote> readNote(const char *json, QuickNote::DateForm dates = QuickNote::DateForm::seconds)
{
    return QuickNote::fromJson(QJsonDocument::fromJson(json).object(), dates);
}

} // namespace

TEST(QuickNoteTest, TitleIsTheFirstLineWithTextAndBodyTheRestTrimmed)
{
    // Title and body are trimmed at their ends, but inner spaces stay, as in "milk\n eggs". Break
    // characters count one by one: "\r\n" is two breaks, so "b\r\nc" becomes "b\n\nc".
    const struct {
        const char *name;
        QString text;
        QString title;
        QString body;
    } rows[] = {
        {"shopping list", u"   \n\n  Shopping  \n\n milk\n eggs  "_s, u"Shopping"_s, u"milk\n eggs"_s},
        {"carriage return and line feed", u"a\r\nb\r\nc"_s, u"a"_s, u"b\n\nc"_s},
        {"only spaces and breaks", u" \t\n\u2028 "_s, QString(), QString()},
        {"one line", u"  one line \t"_s, u"one line"_s, QString()},
        {"every break character ends a line", u"t\u0085a\u000Bb\u2029c"_s, u"t"_s, u"a\nb\nc"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(noteWithText(row.text).titleAndBody(), std::make_pair(row.title, row.body));
    }
}

TEST(QuickNoteTest, ReadsEachFieldOnItsOwnAndWritesAllFive)
{
    const std::optional<QuickNote> bare = readNote(R"({"id":"11111111-1111-4111-8111-111111111111"})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->text, QString());
    EXPECT_EQ(bare->created, kit::distantPast);
    EXPECT_EQ(bare->modified, kit::distantPast);
    EXPECT_FALSE(bare->pinned);
    EXPECT_EQ(bare->toJson().keys(), (QStringList{u"created"_s, u"id"_s, u"modified"_s, u"pinned"_s, u"text"_s}));

    // When one of the two dates is missing, the other stands in for it; distantPast is left for a
    // note with neither.
    EXPECT_EQ(readNote(R"({"id":"11111111-1111-4111-8111-111111111111","created":5})")->modified, kit::Date{5});
    EXPECT_EQ(readNote(R"({"id":"11111111-1111-4111-8111-111111111111","modified":7})")->created, kit::Date{7});
    const auto odd = readNote(R"({"id":"11111111-1111-4111-8111-111111111111","pinned":"yes","text":3})");
    EXPECT_FALSE(odd->pinned);
    EXPECT_EQ(odd->text, QString());
    EXPECT_EQ(readNote(R"({"text":"no id"})"), std::nullopt);
    EXPECT_EQ(QuickNote::fromJson(QJsonValue(3)), std::nullopt);

    // Older files write dates as texts that must name their zone.
    const auto dated = readNote(R"({"id":"11111111-1111-4111-8111-111111111111","created":"2001-01-01T02:00:00+02:00",)"
                                R"("modified":"2001-01-01T00:01:00"})",
                                QuickNote::DateForm::iso8601);
    // 02:00 at +02:00 is midnight UTC on 2001-01-01, which is Date 0. The modified text names no
    // zone, so it is not read as 60 but takes the created date.
    EXPECT_EQ(dated->created, kit::Date{0});
    EXPECT_EQ(dated->modified, kit::Date{0});
    // Numbers are no dates in this form, so both fields count as missing.
    const auto numbers = readNote(R"({"id":"11111111-1111-4111-8111-111111111111","created":5,"modified":6})",
                                  QuickNote::DateForm::iso8601);
    EXPECT_EQ(numbers->created, kit::distantPast);
}

TEST(QuickNoteTest, CanonicallyEquivalentTextsAreEqual)
{
    EXPECT_EQ(noteWithText(u"Caf\u00E9"_s), noteWithText(u"Cafe\u0301"_s));
    EXPECT_NE(noteWithText(u"Cafe"_s), noteWithText(u"Caf\u00E9"_s));
    EXPECT_TRUE(QuickNote::isBlank(u" \n\t\u3000"_s));
    EXPECT_FALSE(QuickNote::isBlank(u" x "_s));
}
