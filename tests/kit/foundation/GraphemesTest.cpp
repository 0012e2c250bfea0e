#include "kit/foundation/Graphemes.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Texts as their clusters, by the current Unicode segmentation rules (the cases follow the
// kinds in Unicode's own break test data).
struct Case {
    const char *label;
    QStringList clusters;
};

const QString family = u"👨‍👩‍👧"_s;

const Case cases[] = {
    {"ZWJ sequence then a flag", {family, u"🇫🇷"_s}},
    {"flag then ZWJ sequence", {u"🇫🇷"_s, family}},
    {"three flags", {u"🇩🇪"_s, u"🇫🇷"_s, u"🇯🇵"_s}},
    {"odd regional indicator at the end", {u"🇩🇪"_s, u"🇫"_s}},
    {"skin tones", {u"👍🏽"_s, u"👋🏿"_s, u"x"_s}},
    {"ZWJ with skin tones", {u"👩🏽‍💻"_s, u"👨🏻‍🤝‍👨🏿"_s}},
    {"emoji with presentation selector", {u"❤️"_s, u"a"_s}},
    {"keycap", {u"1️⃣"_s, u"#️⃣"_s}},
    {"tag sequence flag", {u"🏴󠁧󠁢󠁳󠁣󠁴󠁿"_s, u"!"_s}},
    {"precomposed Hangul", {u"한"_s, u"국"_s}},
    {"Hangul jamo L V T", {u"\u1112\u1161\u11AB"_s, u"\u1100\u1165"_s}},
    {"decomposed accents", {u"e\u0301"_s, u"a\u0308\u0304"_s, u"o"_s}},
    {"CR LF and lone CR", {u"a"_s, u"\r\n"_s, u"\r"_s, u"b"_s}},
    {"Devanagari spacing mark", {u"\u0915\u093F"_s, u"\u0928"_s}},
    {"prepend-free Thai", {u"\u0E01\u0E33"_s}},
    {"prepend before an ASCII digit", {u"\u06001"_s, u"2"_s}},
    {"accents after ASCII letters", {u"x"_s, u"e\u0301"_s, u"y"_s, u"\r\n"_s, u"\u0301"_s}},
    {"accented letters, one with a mark", {u"G"_s, u"r"_s, u"ü"_s, u"ß"_s, u"é\u0301"_s, u"ñ"_s}},
    {"soft hyphen between letters", {u"é"_s, u"\u00AD"_s, u"b"_s}},
    {"Greek and Cyrillic", {u"λ"_s, u"ж"_s, u"й\u0308"_s, u"Ж"_s}},
    {"joiner and selector after plain signs", {u"é\u200D"_s, u"©\uFE0F"_s, u"中"_s}},
    {"prepend before an accented letter", {u"é"_s, u"\u0600é"_s}},
};

// The same clusters with ASCII runs around them, as most copies hold their few other
// characters: every boundary between the runs and the clusters must be found as well.
Case amidAscii(const Case &c)
{
    QStringList clusters{u"A"_s, u"b"_s, u" "_s};
    clusters += c.clusters;
    clusters += QStringList{u" "_s, u"c"_s, u"\r\n"_s, u"d"_s};
    return {c.label, clusters};
}

std::vector<Case> allCases()
{
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const Case &c : cases)
        all.push_back(amidAscii(c));
    return all;
}

QString joined(const QStringList &clusters)
{
    return clusters.join(QString());
}

TEST(Graphemes, CountsFollowTheCurrentUnicodeRules)
{
    for (const Case &c : allCases())
        EXPECT_EQ(kit::graphemeCount(joined(c.clusters)), c.clusters.size()) << c.label;
    EXPECT_EQ(kit::graphemeCount(QString(family + u"🇫🇷"_s)), 2);
}

// Every character of the Basic Multilingual Plane between and beside plain ones, and doubled,
// clusters as ICU's iterator says over the whole text: the walk's shortcuts never differ from it.
TEST(Graphemes, EveryCharacterOfThePlaneClustersAsIcuSays)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> icu(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    const auto icuEnds = [&](const QString &text) {
        QList<qsizetype> ends;
        icu->setText(icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()),
                                        static_cast<int32_t>(text.size())));
        icu->first();
        for (int32_t end = icu->next(); end != icu::BreakIterator::DONE; end = icu->next())
            ends.append(end);
        return ends;
    };
    int differing = 0;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar unit(static_cast<char16_t>(c));
        const QString text = u"a"_s + unit + u"é"_s + unit + unit + u"\u0301x"_s + unit;
        if (kit::graphemeEnds(text, text.size()) != icuEnds(text) && ++differing <= 5)
            ADD_FAILURE() << "U+" << std::hex << std::uint32_t(c);
    }
    EXPECT_EQ(differing, 0);
}

TEST(Graphemes, EveryPrefixEndsOnAClusterBoundary)
{
    for (const Case &c : allCases()) {
        const QString text = joined(c.clusters);
        QString expected;
        QList<qsizetype> ends;
        for (qsizetype count = 1; count <= c.clusters.size(); ++count) {
            expected += c.clusters[count - 1];
            ends.append(expected.size());
            EXPECT_EQ(kit::graphemePrefix(text, count).toString(), expected) << c.label << " " << count;
        }
        EXPECT_EQ(kit::graphemeEnds(text, c.clusters.size()), ends) << c.label;
    }
}

TEST(Graphemes, APrefixOfALongTextNeverEndsInHalfAFlag)
{
    // Clusters far longer than the count asked for: no scanning window may cut them.
    QString text = u"ab"_s;
    for (int i = 0; i < 40; ++i)
        text += u"🇫🇷"_s;
    text += u"🇫"_s;
    for (qsizetype count = 1; count <= 43; ++count) {
        const qsizetype expected = count <= 2 ? count : count <= 42 ? 2 + 4 * (count - 2) : text.size();
        EXPECT_EQ(kit::graphemePrefix(text, count).size(), expected) << count;
    }
    const QString joinedRun = u"x"_s + QString(3, QChar(0x200D)) + family + family;
    EXPECT_EQ(kit::graphemePrefix(joinedRun, 1).toString(), u"x"_s + QString(3, QChar(0x200D)));
}

} // namespace
