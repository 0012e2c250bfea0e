#include "core/analysis/text/LinkParts.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

using namespace Qt::StringLiterals;
using vavi::LinkParts;
using vavi::LinkPiece;

namespace {

QString joined(const LinkParts &parts)
{
    QString text = parts.base;
    for (const LinkPiece &piece : parts.pieces)
        text += piece.text;
    return text + parts.fragment;
}

struct SplitCase {
    const char *name;
    QString text;
    LinkParts parts;
};

void PrintTo(const SplitCase &c, std::ostream *out) { *out << c.name; }

class LinkPartsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(LinkPartsTest, Splits)
{
    const SplitCase &c = GetParam();
    const LinkParts parts = vavi::linkParts(c.text);
    EXPECT_EQ(parts.base, c.parts.base);
    EXPECT_EQ(parts.fragment, c.parts.fragment);
    EXPECT_EQ(parts.trackingCount, c.parts.trackingCount);
    ASSERT_EQ(parts.pieces.size(), c.parts.pieces.size());
    for (qsizetype i = 0; i < parts.pieces.size(); ++i) {
        EXPECT_EQ(parts.pieces[i].text, c.parts.pieces[i].text) << i;
        EXPECT_EQ(parts.pieces[i].isTracking, c.parts.pieces[i].isTracking) << i;
    }
    EXPECT_EQ(joined(parts), c.text);
}

const QString acute = QString(QChar(0x0301));

INSTANTIATE_TEST_SUITE_P(
    Examples, LinkPartsTest,
    testing::Values(
        SplitCase{"NoQuery", u"/page"_s, {u"/page"_s, {}, {}, 0}},
        SplitCase{"BareQuestionMark", u"/page?"_s, {u"/page"_s, {{u"?"_s, false}}, {}, 0}},
        SplitCase{"OnlyTracking", u"/a?utm_source=x"_s, {u"/a"_s, {{u"?utm_source=x"_s, true}}, {}, 1}},
        SplitCase{"TrackingFirstStaysUnstruck", u"/a?utm_source=x&id=5"_s,
                  {u"/a"_s, {{u"?utm_source=x"_s, false}, {u"&id=5"_s, false}}, {}, 1}},
        SplitCase{"LaterTrackingStruck", u"/a?id=5&utm_source=x&fbclid=y"_s,
                  {u"/a"_s, {{u"?id=5"_s, false}, {u"&utm_source=x"_s, true}, {u"&fbclid=y"_s, true}}, {}, 2}},
        SplitCase{"NamesLowerCasedRepeatsCounted", u"/a?UTM_Medium=x&utm_medium=y"_s,
                  {u"/a"_s, {{u"?UTM_Medium=x"_s, true}, {u"&utm_medium=y"_s, true}}, {}, 2}},
        SplitCase{"NameAfterLeadingEquals", u"/a?=utm_source"_s, {u"/a"_s, {{u"?=utm_source"_s, true}}, {}, 1}},
        SplitCase{"EmptyPartsKept", u"/a?x=1&&y=2"_s,
                  {u"/a"_s, {{u"?x=1"_s, false}, {u"&"_s, false}, {u"&y=2"_s, false}}, {}, 0}},
        SplitCase{"QuestionMarkInFragment", u"/#top?utm_source=x"_s, {u"/"_s, {}, u"#top?utm_source=x"_s, 0}},
        SplitCase{"NoValueNoEqualsTrailingEmpty", u"/a?si&utm_term=&q#f"_s,
                  {u"/a"_s, {{u"?si"_s, false}, {u"&utm_term="_s, true}, {u"&q"_s, false}}, u"#f"_s, 2}},
        SplitCase{"MembershipIsExact", u"/a?x&utm_sourced=1&s=2&%75tm_source=3&_hsmi"_s,
                  {u"/a"_s,
                   {{u"?x"_s, false}, {u"&utm_sourced=1"_s, false}, {u"&s=2"_s, false},
                    {u"&%75tm_source=3"_s, false}, {u"&_hsmi"_s, true}},
                   {},
                   1}},
        SplitCase{"SeparatorsWithMarksSeparateNothing", u"/a?x#"_s + acute + u"b&si&"_s + acute + u"si#c"_s,
                  {u"/a"_s, {{u"?x#"_s + acute + u"b"_s, false}, {u"&si&"_s + acute + u"si"_s, false}}, u"#c"_s, 0}},
        SplitCase{"QuestionMarkWithMarkStartsNoQuery", u"/p?"_s + acute + u"si"_s, {u"/p?"_s + acute + u"si"_s, {}, {}, 0}},
        SplitCase{"Empty", QString(), {}}), testenv::caseName);

// Whatever the text, the parts read back to it and every piece starts with its separator.
TEST(LinkParts, RandomTextsRoundTrip)
{
    const QStringList alphabet{u"#"_s, u"?"_s, u"&"_s, u"="_s, u"a"_s, u"Z"_s, u"_"_s, acute,
                               u"\U0001F600"_s, u"\U0001F44D\U0001F3FD"_s, u"utm_source"_s, u"si"_s,
                               QString(QChar(0xD800)), QString(QChar(0xDC00))};
    std::mt19937 random(37);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += alphabet[pick(random)];
        const LinkParts parts = vavi::linkParts(text);
        ASSERT_EQ(joined(parts), text) << text.toStdString();
        qsizetype struck = 0;
        for (qsizetype i = 0; i < parts.pieces.size(); ++i) {
            ASSERT_TRUE(parts.pieces[i].text.startsWith(i == 0 ? u'?' : u'&')) << text.toStdString();
            struck += parts.pieces[i].isTracking ? 1 : 0;
        }
        EXPECT_LE(struck, parts.trackingCount);
        EXPECT_TRUE(parts.fragment.isEmpty() || parts.fragment.startsWith(u'#'));
    }
}

TEST(LinkParts, LargeAndBrokenTextsStayExact)
{
    const QString longLink = u"https://x.org/a?"_s + QStringList(4000, u"utm_id=1&k=v"_s).join(u'&');
    const QString manyParts = u"?"_s + QString(64 * 1024, u'&');
    const QList<QString> texts{
        longLink,
        manyParts,
        u"?&&&"_s,
        u"#?"_s,
        u"/a?"_s + QChar(0xD800) + u"=1&si="_s + QChar(0xDC00),
        QString(64 * 1024, u'='),
    };
    for (const QString &text : texts) {
        const LinkParts parts = vavi::linkParts(text);
        EXPECT_EQ(joined(parts), text);
    }
    EXPECT_EQ(vavi::linkParts(longLink).trackingCount, 4000);
    EXPECT_EQ(vavi::linkParts(manyParts).pieces.size(), 64 * 1024 + 1);
    EXPECT_EQ(vavi::linkParts(u"#?"_s).fragment, u"#?"_s);
}

} // namespace
