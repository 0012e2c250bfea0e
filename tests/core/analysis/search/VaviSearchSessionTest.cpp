#include "core/analysis/search/VaviSearchSession.h"

#include "core/analysis/search/SearchQuery.h"
#include "core/analysis/search/VaviSearch.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestIds.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

const QTimeZone zone("Europe/Berlin");
const Calendar calendar = Calendar::forLocale(QLocale(QLocale::German, QLocale::Germany), zone);
// Thursday 14 May 2026, 12:00 in Berlin.
const kit::Date now = kit::Date::fromDateTime(QDateTime(QDate(2026, 5, 14), QTime(12, 0), zone));

// Words the copies are made of: plain ones sharing beginnings, and ones whose folding or whose
// characters make "begins with" a subtle question (a vowel sign joined to its consonant, Hangul
// jamo that compose, full width, sharp s, accents, an emoji with its skin tone).
const QStringList words{u"invoice"_s, u"invoices"_s, u"inventory"_s, u"in"_s,     u"vice"_s,  u"voice"_s,
                        u"report"_s,  u"repo"_s,     u"Straße"_s,    u"strasse"_s, u"ÉTÉ"_s,   u"ete"_s,
                        u"कि"_s,      u"किताब"_s,    u"xक"_s,        u"가"_s,      u"각"_s,    u"ｆｕｌｌ"_s,
                        u"naïve"_s,   u"👍🏽"_s,       u"i"_s,         u"x"_s};
const QStringList apps{u"org.gnome.Nautilus"_s, u"org.mozilla.firefox"_s, u"org.gnome.TextEditor"_s};

using testenv::idOf;

QList<VaviItem> corpus(QRandomGenerator &random, int size)
{
    const std::array kinds{VaviKind::text, VaviKind::link, VaviKind::code, VaviKind::file};
    QList<VaviItem> items;
    for (int n = 1; n <= size; ++n) {
        QStringList picked;
        for (int i = 0, count = 1 + random.bounded(4); i < count; ++i)
            picked.append(words.at(random.bounded(words.size())));
        const VaviKind kind = kinds.at(static_cast<std::size_t>(random.bounded(int(kinds.size()))));
        const QString &app = apps.at(random.bounded(apps.size()));
        VaviItem item = VaviItem::make({.id = idOf(n), .kind = kind,
                                        .text = picked.join(random.bounded(3) == 0 ? u"-"_s : u" "_s),
                                        .filePaths = kind == VaviKind::file
                                            ? std::optional(QStringList{u"/home/ana/"_s + picked.first()})
                                            : std::nullopt,
                                        .appID = app, .appName = app.section(u'.', -1),
                                        .date = now.adding(-3600.0 * 7 * n)});
        if (random.bounded(5) == 0)
            item.customTitle = words.at(random.bounded(words.size()));
        items.append(item);
    }
    return items;
}

// What one search gives: the ids in order.
template <typename Items>
QList<QUuid> idsOf(const Items &items)
{
    QList<QUuid> ids;
    for (const VaviItem &item : items)
        ids.append(item.id);
    return ids;
}

// A panel typing into a session, checked against the plain search after every step.
struct Typing {
    VaviItems items;
    kit::UuidMap<VaviSearchEntry> entries;
    VaviSearchSession session;
    QString query;
    VaviFilter filter = VaviFilter::all;
    std::optional<QString> app;
    QSet<QUuid> pinned;

    explicit Typing(const QList<VaviItem> &copies) : items(copies)
    {
        // One copy is left without an entry: the session builds it, as the plain search does.
        for (qsizetype i = 1; i < items.size(); ++i)
            entries.emplace(items.at(i).id, VaviSearch::entry(items.at(i)));
        session.setHistory(items, entries);
    }

    // The plain search over the same entries and over entries that do not know their title
    // begins their body, which read every field whole; the session must find what both find.
    void check(const std::string &step)
    {
        kit::UuidMap<VaviSearchEntry> readWhole = entries;
        for (auto &[id, entry] : readWhole)
            entry.titleBeginsBody = false;
        const QList<QUuid> plain =
            idsOf(VaviSearch::search(items, readWhole, pinned, query, filter, app, now, calendar));
        EXPECT_EQ(idsOf(VaviSearch::search(items, entries, pinned, query, filter, app, now, calendar)), plain)
            << step << " query \"" << query.toStdString() << "\"";
        EXPECT_EQ(idsOf(session.search(pinned, query, filter, app, now, calendar)), plain)
            << step << " query \"" << query.toStdString() << "\"";
    }
};

struct TypedCase {
    const char *name;
    // Texts set one after another, as the keystrokes leave the field.
    QStringList steps;
};

class VaviSearchSessionTypingTest : public testing::TestWithParam<TypedCase> {};

TEST_P(VaviSearchSessionTypingTest, FindsWhatThePlainSearchFindsAfterEveryKeystroke)
{
    QRandomGenerator random(11);
    Typing typing(corpus(random, 300));
    for (const QString &step : GetParam().steps) {
        typing.query = step;
        typing.check(GetParam().name);
    }
}

QStringList typed(const QString &text, const QString &before = {})
{
    QStringList steps;
    for (qsizetype length = 1; length <= text.size(); ++length)
        steps.append(before + text.first(length));
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Keystrokes, VaviSearchSessionTypingTest,
    testing::Values(
        TypedCase{"typingAWord", typed(u"invoice"_s)},
        TypedCase{"typingOnAfterNothingMatched", typed(u"invoicesz"_s) + QStringList{u"invoices"_s}},
        TypedCase{"backspacing", QStringList{u"invoice"_s, u"invoic"_s, u"invo"_s, u"in"_s, u""_s, u"i"_s}},
        TypedCase{"aSecondWord", typed(u"report"_s, u"inv "_s) + QStringList{u"inv rep"_s, u"in rep"_s}},
        TypedCase{"replacingTheLastCharacter", QStringList{u"inve"_s, u"invo"_s, u"invoi"_s, u"invoe"_s}},
        TypedCase{"aTimeWordThenWords", typed(u"yesterday invoice"_s) + typed(u"invoice"_s, u"this week "_s)},
        TypedCase{"repeatedAndReorderedWords", QStringList{u"in"_s, u"in in"_s, u"in inv"_s, u"inv in"_s, u"voice in"_s}},
        TypedCase{"foldedCharacters", typed(u"strasse"_s) + typed(u"STRAẞE"_s) + typed(u"étés"_s) + typed(u"ｆｕｌ"_s)},
        // "क" alone does not begin the character "कि": the search compares whole characters.
        TypedCase{"joinedCharacters", typed(u"xकि"_s) + typed(u"किताब"_s) + QStringList{u"x\u0915"_s, u"x\u0915\u093F"_s}},
        // Jamo typed one by one compose into the syllable the copies hold.
        TypedCase{"composingJamo", QStringList{u"\u1100"_s, u"\u1100\u1161"_s, u"\u1100\u1161\u11A8"_s}},
        TypedCase{"halfACharacter", QStringList{u"\xD83D"_s, u"👍"_s, u"👍🏽"_s, u"👍🏽 \xD83C"_s}},
        TypedCase{"spacesAndTabs", QStringList{u" "_s, u" i"_s, u" in\t"_s, u" in\tv"_s, u"\t"_s}}), testenv::caseName);

TEST(VaviSearchSessionTest, FollowsFiltersApplicationsPinsAndDatesBetweenKeystrokes)
{
    QRandomGenerator random(5);
    Typing typing(corpus(random, 300));
    const auto type = [&](const QString &text) {
        for (const QString &step : typed(text, typing.query)) {
            typing.query = step;
            typing.check("typing");
        }
    };
    type(u"in"_s);
    typing.filter = VaviFilter::code;
    typing.check("kind filter");
    type(u"v"_s);
    typing.app = apps.at(1);
    typing.check("application filter");
    type(u"o"_s);
    typing.filter = VaviFilter::pinned;
    typing.pinned = {idOf(3), idOf(40), idOf(41)};
    typing.check("pinned filter");
    type(u"i"_s);
    typing.pinned.insert(idOf(42));
    typing.check("a copy pinned");
    typing.filter = VaviFilter::all;
    typing.app.reset();
    typing.query = u"today "_s + typing.query;
    typing.check("a time word");
    type(u"c"_s);
}

// Pieces typed and taken back at random, now and then switching between all copies and
// `other`, the plain search checked after every step.
void typeAtRandom(Typing &typing, QRandomGenerator &random, const QStringList &pieces, int steps, VaviFilter other,
                  const std::string &label)
{
    for (int step = 0; step < steps; ++step) {
        const int move = random.bounded(10);
        if (move < 6 || typing.query.isEmpty())
            typing.query += pieces.at(random.bounded(pieces.size()));
        else if (move < 9)
            typing.query.chop(1);
        else
            typing.filter = random.bounded(2) == 0 ? VaviFilter::all : other;
        typing.check(label + " step " + std::to_string(step));
    }
}

TEST(VaviSearchSessionTest, RandomTypingAgreesWithThePlainSearch)
{
    const QStringList pieces{u"i"_s, u"n"_s, u"v"_s, u"o"_s, u"e"_s, u"s"_s, u"r"_s, u"p"_s, u" "_s,
                             u"\u0915"_s, u"\u093F"_s, u"\u1100"_s, u"\u1161"_s, u"\u11A8"_s, u"ß"_s,
                             u"\u0301"_s, u"yesterday "_s};
    for (const quint32 seed : {1u, 2u, 3u}) {
        QRandomGenerator random(seed);
        Typing typing(corpus(random, 200));
        typeAtRandom(typing, random, pieces, 400, VaviFilter::text, "seed " + std::to_string(seed));
    }
}

// Typing on a word the copies hold only as a subsequence goes on from where its letters were
// found: the gaps between them add up over the keys, and a letter typed on that joins the last
// character ("क" becoming "कि") is a new character, looked for afresh.
TEST(VaviSearchSessionTest, TypingOnAWordFoundOnlyAsASubsequenceAgreesWithThePlainSearch)
{
    const QStringList texts{u"x y z w"_s,   u"x-y--z"_s,     u"xy zw"_s,      u"a x y zz w"_s, u"x \u0915"_s,
                            u"x \u0915\u093F"_s, u"x-\u0915\u093F-w"_s, u"x y"_s, u"xwyz"_s, u"x12345678y z"_s};
    QList<VaviItem> copies;
    for (qsizetype n = 0; n < texts.size(); ++n) {
        copies.append(VaviItem::make({.id = idOf(static_cast<int>(n) + 1), .kind = VaviKind::text, .text = texts.at(n),
                                      .date = now.adding(-60.0 * static_cast<double>(n))}));
    }
    Typing typing(copies);
    // The second word begins with the first one inside its last character: only the first
    // word lets the search narrow.
    const QStringList joined{u"x\u0915"_s, u"x\u0915 x\u0915\u093F"_s};
    for (const QString &step : typed(u"xyzw"_s) + typed(u"x\u0915\u093Fw"_s) + joined) {
        typing.query = step;
        typing.check("subsequence");
    }
}

// Bodies that go on after their title: texts of several lines, whose title is the first line,
// and first lines longer than a title, which is cut inside a word, so that words and their
// letters run on from the title into the rest of the body. Each entry scores as it does when
// its body is read whole, and the session finds what the plain search finds.
TEST(VaviSearchSessionTest, BodiesThatGoOnAfterTheirTitleScoreAsIfReadWhole)
{
    QRandomGenerator random(31);
    QList<VaviItem> copies;
    for (int n = 1; n <= 200; ++n) {
        // Every third copy is one long line, the others a few short ones.
        const bool oneLine = n % 3 == 0;
        QString text;
        for (int i = 0, count = oneLine ? 40 + random.bounded(30) : 2 + random.bounded(6); i < count; ++i) {
            if (i > 0)
                text += !oneLine && random.bounded(3) == 0 ? u"\n"_s : random.bounded(2) == 0 ? u"-"_s : u" "_s;
            text += words.at(random.bounded(words.size()));
        }
        copies.append(VaviItem::make({.id = idOf(n), .kind = VaviKind::text, .text = text,
                                      .date = now.adding(-60.0 * n)}));
    }
    // The places where the title ends matter most: a word that ends one character after it,
    // one that ends with it, letters that run on past it, and a word the title holds only
    // with gaps while the body holds it whole further on.
    const QString z = u"z"_s.repeated(150);
    for (const QString &text : QStringList{z + u"zzz invoice"_s, z + u"zz invoice tail"_s, z + u"zzzz i-n-v-o-i-c-e"_s,
                                u"i-n-v-o-i-c-e\ninvoice"_s, u"report\ninvoice"_s})
        copies.append(VaviItem::make({.id = idOf(static_cast<int>(copies.size()) + 1), .kind = VaviKind::text,
                                      .text = text, .date = now}));
    Typing typing(copies);
    qsizetype going = 0;
    for (const auto &[id, entry] : typing.entries)
        going += entry.titleBeginsBody && entry.body.size() > entry.title.size() ? 1 : 0;
    ASSERT_GT(going, 100);

    const QStringList pieces{u"i"_s, u"n"_s, u"v"_s, u"o"_s, u"e"_s, u"r"_s, u"p"_s, u"t"_s, u" "_s,
                             u"-"_s, u"\u0915"_s, u"\u093F"_s, u"ß"_s, u"👍"_s};
    QStringList steps = typed(u"invoice"_s) + typed(u"repo invoice"_s);
    for (int step = 0; step < 300; ++step) {
        if (random.bounded(10) < 7 || steps.constLast().isEmpty())
            steps.append(steps.constLast() + pieces.at(random.bounded(pieces.size())));
        else
            steps.append(steps.constLast().chopped(1));
    }
    for (qsizetype step = 0; step < steps.size(); ++step) {
        typing.query = steps.at(step);
        const SearchQuery query(typing.query);
        for (const auto &[id, entry] : typing.entries) {
            VaviSearchEntry readWhole = entry;
            readWhole.titleBeginsBody = false;
            ASSERT_EQ(query.score(entry), query.score(readWhole))
                << "query \"" << typing.query.toStdString() << "\" body \"" << entry.body.toString().toStdString() << "\"";
        }
        typing.check("step " + std::to_string(step));
    }
}

// A history of many scoring blocks, so the hits of blocks scored on other threads are put
// back in order: words typed, changed and dropped, and filters switched, at random.
TEST(VaviSearchSessionTest, ALongHistoryScoredInBlocksAgreesWithThePlainSearch)
{
    const QStringList pieces{u"i"_s, u"n"_s, u"v"_s, u"o"_s, u"e"_s, u"r"_s, u" "_s, u"ß"_s, u"\u0915"_s};
    QRandomGenerator random(21);
    Typing typing(corpus(random, static_cast<int>(VaviSearchSession::blockSize) * 9 + 17));
    typeAtRandom(typing, random, pieces, 120, VaviFilter::code, "long history");
}

// The results are the history's own copies, found where the history holds them, whether a
// text ranks them or none lists them all.
TEST(VaviSearchSessionTest, ResultsAreTheHistorysOwnCopies)
{
    QRandomGenerator random(5);
    Typing typing(corpus(random, 40));
    QSet<const VaviItem *> held;
    for (const VaviItem &item : std::as_const(typing.items))
        held.insert(&item);
    for (const QString &query : {QString(), u"in"_s, u"rep"_s}) {
        const VaviResults found = typing.session.search({}, query, VaviFilter::all, std::nullopt, now, calendar);
        ASSERT_FALSE(found.isEmpty()) << query.toStdString();
        for (const VaviItem &item : found)
            EXPECT_TRUE(held.contains(&item)) << query.toStdString();
    }
}

// A word typed on that finds the same copies in the same order is answered with the very
// results of the keystroke before, which a holder can tell without comparing them; anything
// else finds new ones.
TEST(VaviSearchSessionTest, TypingOnThatFindsTheSameHandsBackTheSameResults)
{
    QList<VaviItem> copies;
    for (const QString &text : {u"history panel"_s, u"history notes"_s, u"old history"_s})
        copies.append(VaviItem::make({.id = idOf(copies.size() + 1), .kind = VaviKind::text, .text = text,
                                      .date = now}));
    Typing typing(copies);
    const auto typed = [&](const QString &query) {
        typing.query = query;
        typing.check(query.toStdString());
        return typing.session.search({}, query, VaviFilter::all, std::nullopt, now, calendar);
    };
    VaviResults before = typed(u"hist"_s);
    ASSERT_EQ(before.size(), 3);
    for (const QString &query : {u"histo"_s, u"history"_s}) {
        const VaviResults found = typed(query);
        EXPECT_TRUE(found.isSharedWith(before)) << query.toStdString();
        before = found;
    }
    const VaviResults narrowed = typed(u"historyp"_s);
    EXPECT_EQ(narrowed.size(), 1);
    EXPECT_FALSE(narrowed.isSharedWith(before));
    // The one copy left scores otherwise as the whole text, and still comes alone.
    EXPECT_TRUE(typed(u"history panel"_s).isSharedWith(narrowed));

    typing.session.forget();
    typing.session.setHistory(typing.items, typing.entries);
    EXPECT_FALSE(typed(u"history panel"_s).isSharedWith(narrowed));
}

TEST(VaviSearchSessionTest, ANewHistoryIsSearchedAfresh)
{
    QRandomGenerator random(9);
    Typing typing(corpus(random, 50));
    // Entries looked up ahead of the first search are those it would have looked up.
    typing.session.prepare();
    typing.query = u"invo"_s;
    typing.check("first history");
    typing.items.removeAt(3);
    typing.items.prepend(VaviItem::make({.id = idOf(900), .kind = VaviKind::text, .text = u"invoice 900"_s,
                                         .date = now}));
    typing.entries.emplace(idOf(900), VaviSearch::entry(typing.items.first()));
    EXPECT_TRUE(typing.session.holdsHistory());
    typing.session.forget();
    EXPECT_FALSE(typing.session.holdsHistory());
    // Without a history there is nothing to look up, and what the first one looked up is gone.
    typing.session.prepare();
    typing.session.setHistory(typing.items, typing.entries);
    typing.session.prepare();
    typing.query = u"invoi"_s;
    typing.check("second history");
    EXPECT_EQ(typing.session.search({}, u"900"_s, VaviFilter::all, std::nullopt, now, calendar).size(), 1);
}

} // namespace
