/*
 * Tests a text search in three stages: folding an item into a search entry that carries a
 * signature, scoring one entry against a query, and filtering and ranking a whole list. The
 * ranking tests go through find(), which passes the fixture's items and entries to search::search
 * with a fixed now and calendar, so the results do not depend on the clock or the machine's
 * locale. Items are numbered, and an expected result is the list of those numbers in the order
 * found.
 */
#include "core/analysis/search/VaviSearch.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestIds.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace vavi;
namespace search = vavi::VaviSearch;
using vavi::VaviFilter;
using vavi::VaviSearchEntry;

namespace {

// Stays above calendar and at(), since now calls at() while the file's constants are being
// initialised, and these run from top to bottom.
const QTimeZone zone("Europe/Berlin");
const vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::German, QLocale::Germany), zone);

kit::Date at(int day, int hour, int minute = 0)
{
    return kit::Date::fromDateTime(QDateTime(QDate(2026, 5, day), QTime(hour, minute), zone));
}

// Thursday 14 May 2026, 12:00 in Berlin.
const kit::Date now = at(14, 12);

using testenv::idOf;

// Item n gets the id idOf(n), which numbersOf() turns back into n. The default date lies three
// hours before now.
VaviItem textItem(int n, const QString &text, kit::Date date = at(14, 9))
{
    return VaviItem::make({.id = idOf(n), .kind = VaviKind::text, .text = text, .date = date});
}

// Reads each number back from the first field of the id, so the ranking tests can compare short
// lists of integers and see order as well as membership.
QList<int> numbersOf(const QList<VaviItem> &items)
{
    QList<int> numbers;
    for (const VaviItem &item : items)
        numbers.append(static_cast<int>(item.id.data1));
    return numbers;
}

// Title and body are folded here but the application is stored as given, so a case has to write it
// already folded, as in "mail".
VaviSearchEntry entryOf(const QString &title, const QString &app, const QString &body)
{
    return VaviSearchEntry{.id = idOf(1), .title = FoldedText(title), .body = FoldedText(body), .app = app, .signature = {}};
}

kit::UuidMap<VaviSearchEntry> entriesOf(const QList<VaviItem> &items)
{
    kit::UuidMap<VaviSearchEntry> entries;
    for (const VaviItem &item : items)
        entries.emplace(item.id, search::entry(item));
    return entries;
}

TEST(VaviSearchTest, EntryFoldsTitleBodyAndApplication)
{
    VaviItem item = VaviItem::make({.id = idOf(7), .kind = VaviKind::link, .text = u"https://Example.com/Café"_s,
                                    .filePaths = QStringList{u"/home/ana/Résumé.pdf"_s, u"/srv/share/"_s, u"/"_s},
                                    .linkTitle = u"Le Café"_s, .appName = u"Ｆｉｒｅｆｏｘ"_s, .date = now});
    item.ocrText = u"MENU"_s;
    const VaviSearchEntry entry = search::entry(item);
    EXPECT_EQ(entry.id, item.id);
    EXPECT_EQ(entry.title.toString(), u"le cafe"_s);
    // The parts are joined by line breaks in a fixed order: text, link title, recognised text,
    // then file names. A path gives its last component even with a slash at its end, so
    // "/srv/share/" gives "share", while the bare root stays "/".
    EXPECT_EQ(entry.body.toString(), u"https://example.com/cafe\nle cafe\nmenu\nresume.pdf\nshare\n/"_s);
    EXPECT_EQ(entry.app, u"firefox"_s);
    EXPECT_EQ(entry.signature, search::signature(item));
    // The body's index is already measured when entry() returns.
    EXPECT_TRUE(entry.bodyIndex.isMeasured());
}

// The cap of 20,000 characters applies to each part and not to the body as a whole: 25,004 and
// 30,000 characters come out as 20,000 each. The file list is present but empty, which still adds
// its separator and explains the line break at the end.
TEST(VaviSearchTest, EntryBodyKeepsTheFirstCharactersOfLongTexts)
{
    VaviItem item = textItem(1, QString(25'000, u'a') + u"tail"_s);
    item.ocrText = QString(30'000, u'b');
    item.filePaths = QStringList{};
    const VaviSearchEntry entry = search::entry(item);
    EXPECT_EQ(entry.body.toString(), QString(20'000, u'a') + u'\n' + QString(20'000, u'b') + u'\n');
    EXPECT_EQ(entry.app, u""_s);
}

TEST(VaviSearchTest, SignatureJoinsWhatTheEntryDependsOn)
{
    VaviItem item = textItem(1, u"hello"_s);
    item.customTitle = u"Greeting"_s;
    item.appName = u"Editor"_s;
    item.ocrText = u"Hé"_s;
    // An octal escape takes at most three digits, so \0002 is a null character followed by the
    // digit 2, the length of "Hé". The two nulls in a row enclose the link title, which is not
    // set.
    EXPECT_EQ(search::signature(item), item.fingerprint + u"\0Greeting\0Editor\0\0002"_s);

    const QString before = search::signature(item);
    VaviItem sameLength = item;
    sameLength.ocrText = u"ho"_s;
    EXPECT_EQ(search::signature(sameLength), before); // recognised text enters by its length only
    EXPECT_TRUE(search::hasSignature(item, before));
    EXPECT_TRUE(search::hasSignature(sameLength, before));
    VaviItem plain = textItem(2, u"plain"_s);
    EXPECT_TRUE(search::hasSignature(plain, search::signature(plain)));
    // One character too many and one too few are both refused, so matching only a common prefix is
    // not enough.
    EXPECT_FALSE(search::hasSignature(plain, QString(search::signature(plain) + u'0')));
    EXPECT_FALSE(search::hasSignature(plain, search::signature(plain).chopped(1)));
    // Each change touches one field of a fresh copy, so a field dropped from the signature fails
    // on its own. The recognised text goes from two characters to six, because a new text of equal
    // length would go unnoticed.
    for (const auto &change : std::initializer_list<void (*)(VaviItem &)>{
             [](VaviItem &i) { i.fingerprint = VaviItem::digest("other"); },
             [](VaviItem &i) { i.customTitle.reset(); }, [](VaviItem &i) { i.appName = u"Mail"_s; },
             [](VaviItem &i) { i.linkTitle = u"Page"_s; }, [](VaviItem &i) { i.ocrText = u"longer"_s; }}) {
        VaviItem changed = item;
        change(changed);
        EXPECT_NE(search::signature(changed), before);
        EXPECT_FALSE(search::hasSignature(changed, before));
        EXPECT_TRUE(search::hasSignature(changed, search::signature(changed)));
    }
}

// An empty score means that some word of the query matched nowhere. That differs from 0, which a
// query without words gets.
struct ScoreCase {
    const char *name;
    VaviSearchEntry entry;
    QString query;
    std::optional<qint64> score;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoreCase.
void PrintTo(const ScoreCase &c, std::ostream *out)
{
    *out << c.name;
}

class VaviSearchScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(VaviSearchScoreTest, TakesTheBestFieldOfEveryWord)
{
    EXPECT_EQ(search::score(GetParam().entry, GetParam().query), GetParam().score);
}

// A field's match is weighted 3 for the title, 2 for the application and 1 for the body, and a
// word counts its best field. An equal field is worth 1000, a prefix 800 and a later word start
// 600, so "car red" against the title "red car" gives 3 * 600 + 3 * 800 = 4200. In TitleOffset25
// the match inside a title word gives 3 * 398 = 1194 and still beats the 600 of a word start in
// the body.
INSTANTIATE_TEST_SUITE_P(
    Entries, VaviSearchScoreTest,
    testing::Values(
        ScoreCase{"TitleEqual", entryOf(u"invoice"_s, u"invoice"_s, u"invoice"_s), u"invoice"_s, 3000},
        ScoreCase{"TitlePrefix", entryOf(u"invoices"_s, u""_s, u""_s), u"invoice"_s, 2400},
        ScoreCase{"AppEqual", entryOf(u"march"_s, u"mail"_s, u"mail"_s), u"mail"_s, 2000},
        ScoreCase{"BodyEqual", entryOf(u"march"_s, u"editor"_s, u"note"_s), u"note"_s, 1000},
        ScoreCase{"TitleOffset25", entryOf(u"abcdefghijklmnopqrstuvwxyword"_s, u""_s, u"the word"_s), u"word"_s, 1194},
        ScoreCase{"AppBeatsTitleInsideWord", entryOf(u"xmail"_s, u"mail"_s, u""_s), u"mail"_s, 2000},
        ScoreCase{"QueryIsFolded", entryOf(u"cafe"_s, u""_s, u""_s), u"  CAFÉ "_s, 3000},
        ScoreCase{"FullWidthQuery", entryOf(u"cafe"_s, u""_s, u""_s), u"ｃａｆｅ"_s, 3000},
        ScoreCase{"WordsAdd", entryOf(u"red car"_s, u""_s, u"a red car"_s), u"car red"_s, 1800 + 2400},
        ScoreCase{"RepeatedWordsCountEachTime", entryOf(u"cafe"_s, u""_s, u""_s), u"cafe cafe"_s, 6000},
        ScoreCase{"EveryWordMustMatch", entryOf(u"red car"_s, u""_s, u""_s), u"red bike"_s, std::nullopt},
        ScoreCase{"OneLetterMissing", entryOf(u"red car"_s, u""_s, u""_s), u"q"_s, std::nullopt},
        ScoreCase{"TwoLettersAsSubsequence", entryOf(u"red car"_s, u""_s, u""_s), u"rd"_s, 3 * 185},
        ScoreCase{"NoWords", entryOf(u"red car"_s, u""_s, u""_s), u"   "_s, 0},
        ScoreCase{"TabIsNoSeparator", entryOf(u"red car"_s, u""_s, u""_s), u"red\tcar"_s, std::nullopt}), testenv::caseName);

class VaviSearchRankTest : public testing::Test {
protected:
    // The items run from newest to oldest. With now on Thursday 14 May and German weeks starting
    // on Monday, items 1 to 5 fall in this week and item 6, dated Monday 4 May, in the last one.
    // Only 3 and 6 have an application ID.
    void SetUp() override
    {
        items = {textItem(1, u"Quarterly report draft"_s, at(14, 11)),
                 textItem(2, u"report"_s, at(14, 10)),
                 VaviItem::make({.id = idOf(3), .kind = VaviKind::link, .text = u"https://reports.example.com"_s,
                                 .appID = u"org.mozilla.firefox"_s, .appName = u"Firefox"_s, .date = at(13, 18)}),
                 textItem(4, u"Notes on the reporting line"_s, at(13, 9)),
                 textItem(5, u"report"_s, at(12, 9)),
                 VaviItem::make({.id = idOf(6), .kind = VaviKind::code, .text = u"int report = 0;"_s,
                                 .appID = u"org.gnome.TextEditor"_s, .date = at(4, 9)})};
        // Must follow the filling of items, from which the entries are made.
        entries = entriesOf(items);
    }

    QList<int> find(const QString &query, VaviFilter filter = VaviFilter::all,
                    const std::optional<QString> &app = std::nullopt, const QSet<QUuid> &pinned = {}) const
    {
        return numbersOf(search::search(items, entries, pinned, query, filter, app, now, calendar));
    }

    QList<VaviItem> items;
    kit::UuidMap<VaviSearchEntry> entries;
};

// A query of blanks, tabs included, counts as no text, so nothing is scored. The pinned set has no
// order of its own: 6 and 3 come back as 3 and 6, as they stand in items. The application filter
// takes the ID, not the displayed name.
TEST_F(VaviSearchRankTest, NoTextKeepsTheFilteredCopiesInTheirOrder)
{
    EXPECT_EQ(find(u""_s), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(find(u" \t  "_s), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(find(u"  "_s, VaviFilter::text), (QList<int>{1, 2, 4, 5}));
    EXPECT_EQ(find(u""_s, VaviFilter::pinned, std::nullopt, {idOf(6), idOf(3)}), (QList<int>{3, 6}));
    EXPECT_EQ(find(u""_s, VaviFilter::all, u"org.mozilla.firefox"_s), (QList<int>{3}));
    // A copy without an application never passes an application filter.
    EXPECT_EQ(find(u""_s, VaviFilter::text, u""_s), (QList<int>{}));
}

// By the scores above, an equal title earns 3000, a prefix 2400 and a word start 1800.
TEST_F(VaviSearchRankTest, RanksByScoreAndKeepsTheGivenOrderOnTies)
{
    // Equal titles (2, 5) tie and stay in the given order; a title that begins with the word
    // (3) follows; word starts inside titles (1, 4, 6) tie and keep the given order.
    EXPECT_EQ(find(u"report"_s), (QList<int>{2, 5, 3, 1, 4, 6}));
    EXPECT_EQ(find(u"REPORT draft"_s), (QList<int>{1}));
    EXPECT_EQ(find(u"report"_s, VaviFilter::code), (QList<int>{6}));
}

TEST_F(VaviSearchRankTest, TimeWordsNarrowTheDates)
{
    EXPECT_EQ(find(u"today"_s), (QList<int>{1, 2}));
    EXPECT_EQ(find(u"report yesterday"_s), (QList<int>{3, 4}));
    EXPECT_EQ(find(u"this week"_s), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(find(u"last week report"_s), (QList<int>{6}));
    // A copy dated at the end of the range is out; one at its start is in.
    items[1].date = at(14, 0);
    // Index 1 is item 2 and index 3 is item 4. The entries are not rebuilt, as the date is read
    // from the item itself.
    items[3].date = at(14, 0);
    EXPECT_EQ(find(u"yesterday"_s), (QList<int>{3}));
    EXPECT_EQ(find(u"today"_s), (QList<int>{1, 2, 4}));
}

// The query "rprt" matches only as letters in order with gaps, so it also covers the loosest kind
// of match. The last search has an entry for item 2 alone and must still rank all six as the full
// map does.
TEST_F(VaviSearchRankTest, CopiesWithoutAnEntryAreSearchedToo)
{
    const QList<int> withEntries = find(u"rprt"_s);
    entries.clear();
    EXPECT_EQ(find(u"rprt"_s), withEntries);
    entries.emplace(idOf(2), search::entry(items[1]));
    EXPECT_EQ(find(u"report"_s), (QList<int>{2, 5, 3, 1, 4, 6}));
}

TEST_F(VaviSearchRankTest, BadQueriesEndAndFindWhatTheyMatch)
{
    // The fixed seed makes the noise the same on every run.
    QRandomGenerator random(7);
    QString noise;
    noise.reserve(1 << 20);
    while (noise.size() < (1 << 20))
        noise += QChar(u'a' + random.bounded(26)) + QString(random.bounded(4) == 0 ? u" "_s : u""_s);
    EXPECT_EQ(find(noise), (QList<int>{}));
    EXPECT_EQ(find(QString(1 << 20, u' ')), (QList<int>{1, 2, 3, 4, 5, 6}));
    // A single word of about a million letters.
    EXPECT_EQ(find(QString(1 << 20, u'r')), (QList<int>{}));
    QString reports;
    for (int i = 0; i < 100'000; ++i)
        reports += u"report "_s;
    // Repeating the word multiplies every item's score by the same 100,000, so the ranking stays.
    // An equal title reaches 300,000,000.
    EXPECT_EQ(find(reports), (QList<int>{2, 5, 3, 1, 4, 6}));
    // The literal keeps its length past the null character. If the query were cut there, "re"
    // would match the titles that begin with "report".
    EXPECT_EQ(find(u"re\0port"_s), (QList<int>{}));
    EXPECT_EQ(find(QString(1000, u'\0')), (QList<int>{}));
}

} // namespace
