/*
 * Checks how typed text becomes a search: how phrases such as "this week" are cut out of it, what
 * is listed and how it is counted. splitTimeWord finds one phrase in a text, and setQuery applies
 * it again until none is left, turning each phrase into the token and keeping the rest as the
 * query. Token, query, app filter and kind filter then narrow the results together. The number of
 * searches is checked too, so that long or repeated input does not set off needless ones.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/support/CaseName.h"
#include "tests/core/models/PanelRig.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

// One row: a text and its expected split. Without a word no split is expected, and the remainder
// is then not looked at.
struct Split {
    const char *name;
    QString text;
    std::optional<VaviTimeWord> word;
    QString remainder;
};

class Splits : public testing::TestWithParam<Split> {};

TEST_P(Splits, TakeTheFirstPhraseThatStartsAWordAndIsFollowedByASpace)
{
    const Split &split = GetParam();
    const std::optional<PanelSearchSession::TimeWordSplit> found = PanelSearchSession::splitTimeWord(split.text);
    // Stops the test when only one side has a word, so the expected word is not dereferenced while
    // empty.
    ASSERT_EQ(found.has_value(), split.word.has_value());
    if (found) {
        EXPECT_EQ(found->word, *split.word);
        EXPECT_EQ(found->remainder, split.remainder);
    }
}

// A phrase needs a space after it, so "yesterday" alone stays text. Upper and lower case are equal
// for finding it, but the rest keeps its own. In the remainder leading spaces go and double spaces
// shrink to one: "foo yesterday  bar" gives "foo bar" and "today x  " gives "x ". Phrases are
// tried in a fixed order, not by place, so "today yesterday " yields yesterday first.
INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, Splits,
    testing::Values(Split{"alone", u"yesterday"_s, std::nullopt, {}},
                    Split{"followedBySpace", u"this week "_s, VaviTimeWord::thisWeek, u""_s},
                    Split{"keepsTheCaseOfTheRest", u"Yesterday Notes"_s, VaviTimeWord::yesterday, u"Notes"_s},
                    Split{"inTheMiddle", u"foo yesterday bar"_s, VaviTimeWord::yesterday, u"foo bar"_s},
                    Split{"twoSpacesAfter", u"foo yesterday  bar"_s, VaviTimeWord::yesterday, u"foo bar"_s},
                    Split{"leadingSpace", u" yesterday x"_s, VaviTimeWord::yesterday, u"x"_s},
                    Split{"trailingSpacesStay", u"today x  "_s, VaviTimeWord::today, u"x "_s},
                    Split{"insideAWord", u"notyesterday x"_s, std::nullopt, {}},
                    // The first occurrence decides; a later whole one is not looked at.
                    Split{"firstOccurrenceOnly", u"notyesterday yesterday x"_s, std::nullopt, {}},
                    Split{"longerPhraseFirst", u"today yesterday "_s, VaviTimeWord::yesterday, u"today "_s},
                    Split{"thisMonthBeforeThisWeek", u"this week this month x"_s, VaviTimeWord::thisMonth,
                          u"this week x"_s},
                    Split{"onlyASpaceCounts", u"today\tx"_s, std::nullopt, {}},
                    Split{"onlySpaces", u"     "_s, std::nullopt, {}},
                    Split{"empty", u""_s, std::nullopt, {}},
                    // "İ" lower-cases to two UTF-16 units but stays one character: the phrase
                    // is found one unit further on in the lower-cased copy, and taken out at
                    // the right place of the text as typed.
                    Split{"lowerCaseLongerInUnits", u"İ yesterday x"_s, VaviTimeWord::yesterday, u"İ x"_s},
                    Split{"emojiBefore", u"👩‍👩‍👧 LAST WEEK x"_s, VaviTimeWord::lastWeek, u"👩‍👩‍👧 x"_s},
                    Split{"unpairedSurrogate", u"\xD800 today x"_s, VaviTimeWord::today, u"\xD800 x"_s}), testenv::caseName);

TEST(VaviPanelModel, TypingATimeWordAndAWordOneCharacterAtATimeGivesTheTokenAndTheWord)
{
    PanelRig panel;
    panel.copied(u"invoice of yesterday"_s, 86400);
    panel.copied(u"invoice of today"_s);
    VaviPanelModel &model = panel.make();
    const QString typed = u"yesterday invoice"_s;
    QStringList queries;
    // Feeds each character on top of what the model kept of the earlier ones, as the field does.
    // Setting the growing text itself would bring "yesterday" back with every keystroke.
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        // The field shows the query; what is typed next is appended to it.
        model.search().setQuery(model.search().query() + typed.at(length - 1));
        queries.append(model.search().query());
    }
    EXPECT_EQ(model.search().timeWord(), VaviTimeWord::yesterday);
    EXPECT_EQ(model.search().query(), u"invoice"_s);
    EXPECT_EQ(model.search().timeWordToken(), u"yesterday invoice"_s);
    // Nine characters spell the phrase, which is still plain query text at that point. The tenth,
    // the space, turns it into the token and empties the query.
    EXPECT_EQ(queries[8], u"yesterday"_s);
    EXPECT_EQ(queries[9], QString());
    EXPECT_EQ(panel.resultTexts(), (QStringList{u"invoice of yesterday"_s}));
    // Seventeen keystrokes, one of which also set the token.
    EXPECT_EQ(panel.searchCount(), 18);
}

TEST(VaviPanelModel, ASecondPhraseInTheSameTextReplacesTheToken)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    QList<std::optional<VaviTimeWord>> tokens;
    // Records the token at each signal, because the first one is replaced within the same setQuery
    // call and could not be seen afterwards.
    QObject::connect(&model.search(), &PanelSearchSession::timeWordChanged,
                     [&] { tokens.append(model.search().timeWord()); });
    model.search().setQuery(u"today yesterday "_s);
    // Yesterday is taken first and leaves "today ", which is a phrase with its space again. It
    // replaces the token, so the phrase taken last wins, not the one typed last.
    EXPECT_EQ(tokens, (QList<std::optional<VaviTimeWord>>{VaviTimeWord::yesterday, VaviTimeWord::today}));
    EXPECT_EQ(model.search().timeWord(), VaviTimeWord::today);
    EXPECT_EQ(model.search().query(), QString());
    EXPECT_EQ(model.search().timeWordToken(), u"today"_s);
}

TEST(VaviPanelModel, TimeWordTokenJoinsTheNonEmptyPartsByOneSpace)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    struct Case {
        std::optional<VaviTimeWord> word;
        QString query;
        QString token;
    };
    const Case cases[] = {
        {std::nullopt, QString(), QString()},
        {std::nullopt, u"invoice"_s, u"invoice"_s},
        {VaviTimeWord::lastWeek, QString(), u"last week"_s},
        {VaviTimeWord::thisMonth, u"invoice"_s, u"this month invoice"_s},
    };
    for (const Case &c : cases) {
        // Both parts are set in each round, so nothing from the round before remains in the joined
        // text.
        model.search().setTimeWord(c.word);
        model.search().setQuery(c.query);
        EXPECT_EQ(model.search().timeWordToken(), c.token);
    }
}

// Subtracting i makes the copies with higher numbers newer, so "today 4" leads. An hour before
// 18:40 is still today, and 86400 s before it falls on yesterday. The numbers run on across the
// header: five of today and four of yesterday use up 1 to 9, and the tenth row gets none.
TEST(VaviPanelModel, RowsGroupCopiesByDayAndNumberTheFirstNine)
{
    PanelRig panel;
    // Five copies of yesterday and five of today (the clock stands at 18:40 UTC).
    for (int i = 0; i < 5; ++i)
        panel.copied(u"yesterday %1"_s.arg(i), 86400 - i);
    for (int i = 0; i < 5; ++i)
        panel.copied(u"today %1"_s.arg(i), 3600 - i);
    panel.make();
    EXPECT_EQ(panel.rowTexts(),
              (QStringList{u"[Today]"_s, u"today 4 #1"_s, u"today 3 #2"_s, u"today 2 #3"_s, u"today 1 #4"_s,
                           u"today 0 #5"_s, u"[Yesterday]"_s, u"yesterday 4 #6"_s, u"yesterday 3 #7"_s,
                           u"yesterday 2 #8"_s, u"yesterday 1 #9"_s, u"yesterday 0"_s}));
}

// Headers need each group to be in one piece. With no query the pinned copy leads and both headers
// appear, but a search orders by match, and there the unpinned "report" comes before the pinned
// copy.
TEST(VaviPanelModel, APinnedCopyListedAfterAnUnpinnedOneDropsEveryHeader)
{
    PanelRig panel;
    const VaviItem pinned = panel.copied(u"quarterly report draft"_s, 60);
    panel.copied(u"report"_s);
    panel.engine().boards().togglePin(pinned);
    VaviPanelModel &model = panel.make();
    EXPECT_EQ(panel.rowTexts(), (QStringList{u"[Pinned]"_s, u"quarterly report draft #1"_s, u"[Today]"_s,
                                             u"report #2"_s}));
    // The whole title wins over a word inside one.
    model.search().setQuery(u"report"_s);
    EXPECT_EQ(panel.rowTexts(), (QStringList{u"report #1"_s, u"quarterly report draft #2"_s}));
}

TEST(VaviPanelModel, HasCopiesTellsAnEmptyHistoryFromASearchThatFindsNothing)
{
    PanelRig panel;
    panel.copied(u"something"_s);
    VaviPanelModel &model = panel.make();
    model.search().setQuery(u"zebra"_s);
    EXPECT_TRUE(model.search().results().isEmpty());
    EXPECT_FALSE(model.search().selectedID());
    // The empty results come from the search alone, so the history must still count as having
    // copies.
    EXPECT_TRUE(model.hasCopies());
}

// Whatever is typed or pasted into the field is kept as the query and searched, without
// losing the history or the model's footing.
struct OddQuery {
    const char *name;
    QString text;
};

class OddQueries : public testing::TestWithParam<OddQuery> {};

TEST_P(OddQueries, AreSearchedAndKept)
{
    const OddQuery &odd = GetParam();
    PanelRig panel;
    panel.copied(u"kept copy"_s);
    VaviPanelModel &model = panel.make();
    model.search().setQuery(odd.text);
    // Fails only if a copy is selected that has no place in the results; having no selection is
    // fine.
    EXPECT_FALSE(model.search().selected().has_value() && !model.search().selectedIndex().has_value());
    // Clearing the query must bring back the copy and its selection, which shows that the odd text
    // left nothing behind.
    model.search().setQuery(QString());
    EXPECT_EQ(panel.resultTexts(), (QStringList{u"kept copy"_s}));
    EXPECT_EQ(panel.selectedText(), u"kept copy"_s);
}

QString repeated(const QString &piece, qsizetype times)
{
    QString text;
    text.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        text += piece;
    return text;
}

INSTANTIATE_TEST_SUITE_P(VaviPanelModel, OddQueries,
                         testing::Values(OddQuery{"oneMegabyte", repeated(u"invoice "_s, 128 * 1024)},
                                         OddQuery{"onlySpaces", repeated(u" "_s, 1000)},
                                         OddQuery{"unpairedSurrogates", u"\xDC00 \xD800x\xD800"_s}), testenv::caseName);

// A thousand phrases are taken out, but the token changes just twice, from none to yesterday and
// from yesterday to today. Taking a phrase that equals the current token must not search again, or
// the count would grow with the length of the text.
TEST(VaviPanelModel, HundredsOfTimeWordPhrasesEndWithTheLastToken)
{
    PanelRig panel;
    VaviPanelModel &model = panel.make();
    const QString text = repeated(u"yesterday today "_s, 500) + u"x"_s;
    model.search().setQuery(text);
    // Longer phrases are taken first: every "yesterday", then every "today".
    EXPECT_EQ(model.search().timeWord(), VaviTimeWord::today);
    EXPECT_EQ(model.search().query(), u"x"_s);
    // A search for each change of the token, and one for the final query.
    EXPECT_EQ(panel.searchCount(), 3);
}

// The counts per kind follow the query and the app filter but ignore the kind filter. With images
// chosen the list is empty throughout, while the counts still show what the other kinds would
// give.
TEST(VaviPanelModel, MatchesInAllCountsTheSearchByKindWhateverTheKindFilter)
{
    PanelRig panel;
    panel.copied(u"https://example.com/invoice"_s, 120, u"org.example.Browser"_s);
    panel.copied(u"invoice total"_s, 60, u"com.example.mail"_s);
    panel.copied(u"another invoice"_s, 0, u"com.example.mail"_s);
    panel.copied(u"#5E5CE6"_s);
    VaviPanelModel &model = panel.make();
    model.search().setFilter(VaviFilter::images);
    EXPECT_EQ(model.search().matchesInAll(),
              (QHash<VaviKind, qint64>{{VaviKind::text, 2}, {VaviKind::link, 1}, {VaviKind::color, 1}}));
    model.search().setQuery(u"invoice"_s);
    // The colour copy does not contain "invoice" and drops out; the link and both texts do contain
    // it.
    EXPECT_EQ(model.search().matchesInAll(), (QHash<VaviKind, qint64>{{VaviKind::text, 2}, {VaviKind::link, 1}}));
    model.search().setAppFilter(u"com.example.mail"_s);
    // The link came from another app, so the app filter leaves the two texts.
    EXPECT_EQ(model.search().matchesInAll(), (QHash<VaviKind, qint64>{{VaviKind::text, 2}}));
    EXPECT_TRUE(model.search().results().isEmpty());
}

} // namespace
