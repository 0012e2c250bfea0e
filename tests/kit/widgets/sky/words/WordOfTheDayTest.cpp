/*
 * Checks the daily word from its choice to its meaning. A day of the calendar is turned into an
 * index into a fixed list, and the word there is the word of the day. Meanings come in two ways:
 * parse() takes apart the text of a dictionary entry, and meaning() looks a word up in a folder of
 * WordNet files. Both give the same optional structure, empty when no usable definition is found.
 * The later tests hand over huge, broken or missing input, where the answer has to be no meaning,
 * not a failure.
 */
#include "kit/widgets/sky/words/WordOfTheDay.h"

#include "kit/widgets/sky/words/WordNetDictionary.h"
#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <limits>

using kit::DictionaryMeaning;
using kit::WordOfTheDay;
using namespace Qt::StringLiterals;

namespace {

// The macro comes from the build and has to be a string literal, since QStringLiteral accepts
// nothing else.
QString fixture()
{
    return QStringLiteral(PELLMAR_TEST_DATA) + u"/wordnet"_s;
}

} // namespace

TEST(WordOfTheDayTest, ListAndStrideAreAsBuiltIn)
{
    const auto words = WordOfTheDay::words();
    ASSERT_EQ(words.size(), 401u);
    EXPECT_EQ(words.front(), "acorn"_L1);
    EXPECT_EQ(words.back(), "zigzag"_L1);
    // The list is not alphabetical at this point. Its order decides which day gets which word, so
    // sorting it or inserting a word would change the words of other days.
    EXPECT_EQ(words[269], "pilgrim"_L1);
    EXPECT_EQ(words[270], "lighthouse"_L1);
    EXPECT_EQ(words[271], "moonbeam"_L1);
    QSet<QString> seen;
    for (QLatin1StringView word : words) {
        EXPECT_TRUE(word.size() >= 3 && word.size() <= 13) << word.data();
        seen.insert(QString(word));
    }
    // A set keeps one copy of each word, so a count of 401 means there are no duplicates.
    EXPECT_EQ(seen.size(), 401);
    // 401 is prime, so steps of 152 around the list reach each index once before any comes back.
    EXPECT_EQ(WordOfTheDay::stride(), 152);
}

TEST(WordOfTheDayTest, DaysPickWordsByTheCalendarsOwnDays)
{
    const auto paris = skyCalendar("Europe/Paris");
    // The index is the number of days since 1 January 2001 times 152, modulo 401. The day before
    // that date gives -152, which has to wrap to 249 and not stay negative. 1 January 2026 is day
    // 9131, and 9131 * 152 leaves 51.
    const struct {
        int year, month, day;
        int index;
        const char *word;
    } rows[] = {
        {2001, 1, 1, 0, "acorn"},     {2001, 1, 2, 152, "gusto"},    {2000, 12, 31, 249, "opulent"},
        {2026, 1, 1, 51, "chortle"},  {2026, 12, 12, 361, "utopia"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.word);
        // Just after midnight, midday and just before the next midnight all belong to one local
        // day and must give one word.
        for (int hour : {0, 12, 23}) {
            const kit::Date moment = skyTime("Europe/Paris", row.year, row.month, row.day, hour, 30);
            EXPECT_EQ(WordOfTheDay::index(moment, *paris), row.index);
            EXPECT_EQ(WordOfTheDay::word(moment, *paris), QString::fromUtf8(row.word));
        }
    }
    // The day changes at the calendar's midnight, not at UTC's: 23:30 in Paris on 1 January 2001
    // is already the 1st there but 22:30 UTC, and 00:30 on the 2nd is still the 1st in UTC.
    EXPECT_EQ(WordOfTheDay::index(skyTime("Europe/Paris", 2001, 1, 2, 0, 30), *paris), 152);
    EXPECT_EQ(WordOfTheDay::index(skyTime("Europe/Paris", 2001, 1, 2, 0, 30), *skyCalendar("UTC")), 0);

    // A cycle of 401 days, across a change of daylight saving time, visits every word once.
    QSet<int> indexes;
    for (int day = 0; day < 401; ++day) {
        // Adding days to the date and then setting 9:00 local time keeps the hour steady; adding
        // 86400 seconds at a time would shift it by an hour at each clock change.
        const kit::Date moment = kit::Date::fromDateTime(
            QDateTime(QDate(2026, 1, 1).addDays(day), QTime(9, 0), QTimeZone("Europe/Paris")));
        const int index = WordOfTheDay::index(moment, *paris);
        indexes.insert(index);
        const kit::Date later = kit::Date::fromDateTime(
            QDateTime(QDate(2026, 1, 1).addDays(day + 401), QTime(9, 0), QTimeZone("Europe/Paris")));
        // 401 days add a multiple of 401 to the product, so the index repeats.
        EXPECT_EQ(WordOfTheDay::index(later, *paris), index);
    }
    EXPECT_EQ(indexes.size(), 401);
    // An invalid moment has no day; the index is a plain number and falls back to 0, the first
    // word.
    EXPECT_EQ(WordOfTheDay::index(kit::Date{std::numeric_limits<double>::quiet_NaN()}, *paris), 0);
}

TEST(WordOfTheDayTest, NeighboursWrapAroundTheList)
{
    const auto utc = skyCalendar("UTC");
    const kit::Date newYear = utcTime(2001, 1, 1, 8);
    EXPECT_TRUE(WordOfTheDay::words(newYear, 0, *utc).isEmpty());
    EXPECT_TRUE(WordOfTheDay::words(newYear, -3, *utc).isEmpty());
    // These are the next entries of the list, not the words of the next days: the day after has
    // index 152, gusto.
    EXPECT_EQ(WordOfTheDay::words(newYear, 3, *utc), (QStringList{u"acorn"_s, u"alcove"_s, u"almanac"_s}));
    const QStringList all = WordOfTheDay::words(utcTime(2026, 1, 1), 1000, *utc);
    // A request for more than the list holds stops after one full round, so no word is repeated.
    ASSERT_EQ(all.size(), 401);
    EXPECT_EQ(all.first(), u"chortle"_s);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 401);

    // The day whose index is the last: its neighbour is the list's first word.
    kit::Date last = newYear;
    // The search must succeed within one cycle. It stops at day 277, since 277 * 152 = 42104, one
    // less than 105 * 401.
    for (int day = 0; day < 401; ++day) {
        // Plain seconds will do here, because UTC has no clock changes.
        last = utcTime(2001, 1, 1).adding(day * 86400.0);
        if (WordOfTheDay::index(last, *utc) == 400)
            break;
    }
    EXPECT_EQ(WordOfTheDay::words(last, 2, *utc), (QStringList{u"zigzag"_s, u"acorn"_s}));
}

TEST(WordOfTheDayTest, ParsesDictionaryEntries)
{
    // A null pointer stands for a field that must be absent, which is not the same as an empty
    // text. The word comes last so that most rows can leave it out.
    const auto meaning = [](const char16_t *pronunciation, const char16_t *partOfSpeech, const char16_t *definition,
                            const char16_t *word = u"tessel") {
        return DictionaryMeaning{QStringView(word).toString(),
                                 pronunciation ? std::optional<QString>(QStringView(pronunciation).toString()) : std::nullopt,
                                 partOfSpeech ? std::optional<QString>(QStringView(partOfSpeech).toString()) : std::nullopt,
                                 QStringView(definition).toString()};
    };
    // The first row shows the whole path. The dots leave tes·sel so that it matches the word, the
    // text between the bars is the pronunciation, and noun is the part of speech. The sense number
    // 1 and the group (informal) are skipped, the definition ends at the colon, and its first
    // letter is made a capital.
    const struct {
        const char16_t *text;
        // The spaces around the bars count: two spaces between them read as an empty
        // pronunciation, which is left out, while a single space makes the whole entry fail.
        const char16_t *word;
        // No value means the entry is refused. A definition needs more than two characters once
        // its closing punctuation is gone: ab. gives nothing, may is enough.
        std::optional<DictionaryMeaning> expected;
    } rows[] = {
        {u"tes·sel | ˈtesəl | noun 1 (informal) a small made-up thing: an example. • a second sense. ORIGIN invented.",
         u"tessel", meaning(u"ˈtesəl", u"noun", u"A small made-up thing")},
        // Without bars the entry must begin with the word.
        {u"tessel noun a thing", u"tessel", meaning(nullptr, u"noun", u"A thing")},
        {u"Tessel\nnoun\na thing", u"tessel", meaning(nullptr, u"noun", u"A thing")},
        {u"a tessel noun a thing", u"tessel", std::nullopt},
        // Seven pieces before the bar are no head.
        {u"one two three four five six seven | x | noun a thing", u"tessel", std::nullopt},
        {u"tes·sel a b c d e | x | noun a thing", u"tessel", meaning(u"x", u"noun", u"A thing")},
        {u"tes·sel a b c d e f | x | noun a thing", u"tessel", std::nullopt},
        // Another headword, whatever follows; case does not count.
        {u"tas·sel | x | noun a thing", u"tessel", std::nullopt},
        {u"TES·SEL | x | noun a thing", u"Tessel", meaning(u"x", u"noun", u"A thing", u"Tessel")},
        // Labels go only before a part of speech.
        {u"tessel | x | informal noun a thing", u"tessel", meaning(u"x", u"noun", u"A thing")},
        {u"tessel | x | informal a thing", u"tessel", meaning(u"x", nullptr, u"Informal a thing")},
        {u"tessel | x | chiefly British verb do it", u"tessel", meaning(u"x", u"verb", u"Do it")},
        {u"tessel | x | plural noun things", u"tessel", meaning(u"x", u"plural noun", u"Things")},
        {u"tessel | x | auxiliary verb may", u"tessel", meaning(u"x", u"auxiliary verb", u"May")},
        // The head's part of speech counts when the body names none.
        {u"tessel noun | x | a thing", u"tessel", meaning(u"x", u"noun", u"A thing")},
        {u"tessel |  | noun a thing", u"tessel", meaning(nullptr, u"noun", u"A thing")},
        {u"tessel | | noun a thing", u"tessel", std::nullopt},
        {u"tessel | noun a thing", u"tessel", meaning(nullptr, u"noun", u"A thing")},
        // Groups, nested and in a row, with the comma after them.
        {u"tessel | x | noun (x (y) z) [w], text here", u"tessel", meaning(u"x", u"noun", u"Text here")},
        {u"tessel | x | noun (unclosed text", u"tessel", meaning(u"x", u"noun", u"(unclosed text")},
        {u"tessel | x | noun [a (b] c], text", u"tessel", meaning(u"x", u"noun", u"C], text")},
        // Closing punctuation goes; too little definition gives nothing.
        {u"tessel | x | noun cups, plates, etc.;", u"tessel", meaning(u"x", u"noun", u"Cups, plates, etc")},
        {u"tessel | x | noun ab.", u"tessel", std::nullopt},
        {u"tessel | x | noun a thing verb do it", u"tessel", meaning(u"x", u"noun", u"A thing")},
        {u"tessel | x | noun a thing 2 another", u"tessel", meaning(u"x", u"noun", u"A thing")},
        {u"tessel | x | noun a thing \u2022 another", u"tessel", meaning(u"x", u"noun", u"A thing")},
        // The repeated syllabified headword at the front of the body goes.
        {u"tessel | x | tes·sel noun a thing", u"tessel", meaning(u"x", u"noun", u"A thing")},
        // A part of speech run on to the headword is split off, so the headword no longer matches.
        {u"pro·noun | x | a word", u"pronoun", std::nullopt},
        {u"tes·selnoun | x | a word", u"tessel", meaning(u"x", u"noun", u"A word")},
        {u"tessel | x | noun über thing", u"tessel", meaning(u"x", u"noun", u"Über thing")},
        {u"tessel | x | noun a thing. USAGE a note.", u"tessel", meaning(u"x", u"noun", u"A thing")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringView(row.text).toString().toStdString());
        EXPECT_EQ(WordOfTheDay::parse(row.text, row.word), row.expected);
    }
}

TEST(WordOfTheDayTest, HugeOrStrangeEntriesGiveAnAnswer)
{
    const QString megabyte(1'000'000, u'x');
    const QString dots(1'000'000, QChar(0x00b7));
    // A long definition comes back whole; there is no limit that cuts it.
    EXPECT_EQ(WordOfTheDay::parse(QString(u"tessel | x | noun "_s + megabyte), u"tessel")->definition.size(), 1'000'000);
    EXPECT_FALSE(WordOfTheDay::parse(dots, u"tessel"));
    // Without the million dots and the attached noun only tes is left, which is not the word asked
    // for.
    EXPECT_FALSE(WordOfTheDay::parse(QString(u"tes"_s + dots + u"noun | x | a thing"_s), u"tessel"));
    // Brackets that never close stay in the text, so the length is 500,000 plus the 7 characters
    // of the last words. Code that called itself for each bracket could run out of stack here.
    EXPECT_EQ(WordOfTheDay::parse(QString(u"tessel | x | noun "_s + QString(500'000, u'(') + u"a thing"_s), u"tessel")
                  ->definition.size(),
              500'007);
    EXPECT_FALSE(WordOfTheDay::parse(u"", u""));
    // A headword alone has no definition, so there is nothing to return.
    EXPECT_FALSE(WordOfTheDay::parse(u"tessel", u"tessel"));
}

TEST(WordOfTheDayTest, MeaningCodingKeepsAbsentFieldsAbsent)
{
    const DictionaryMeaning full{u"tessel"_s, u"ˈtesəl"_s, u"noun"_s, u"A thing"_s};
    const DictionaryMeaning bare{u"tessel"_s, std::nullopt, std::nullopt, u"A thing"_s};
    EXPECT_EQ(DictionaryMeaning::fromJson(full.toJson()).value(), full);
    EXPECT_EQ(DictionaryMeaning::fromJson(bare.toJson()).value(), bare);
    // Absent fields are left out of the object instead of being written as null. QJsonObject
    // returns its keys sorted, so the order here is alphabetical.
    EXPECT_EQ(bare.toJson().keys(), (QStringList{u"definition"_s, u"word"_s}));
    QJsonObject extra = full.toJson();
    // A field the reader does not know is ignored, so data with more fields than these can still
    // be read.
    extra[u"other"_s] = 3;
    EXPECT_EQ(DictionaryMeaning::fromJson(extra).value(), full);
    // The word and its definition are required; without either one there is no meaning, not one
    // with an empty text.
    for (const QString &key : {u"word"_s, u"definition"_s}) {
        QJsonObject missing = full.toJson();
        missing.remove(key);
        EXPECT_FALSE(DictionaryMeaning::fromJson(missing)) << qPrintable(key);
    }
}

TEST(WordOfTheDayTest, LooksWordsUpInWordNet)
{
    // The case of the question does not matter for the lookup, but the meaning keeps the word as
    // it was asked: Water stays Water. Empty, blank and unknown words give no meaning, and neither
    // does the single letter a.
    const struct {
        const char16_t *word;
        const char16_t *partOfSpeech; // null for no meaning
        const char16_t *definition;
    } rows[] = {
        {u"water", u"noun", u"A clear liquid that falls as rain"},
        {u"Water", u"noun", u"A clear liquid that falls as rain"},
        {u"light", u"noun", u"The energy that lets the eye see"},
        {u"ice cream", u"noun", u"A frozen sweet made of cream"},
        {u"amble", u"verb", u"Walk slowly and easily"},
        {u"ardent", u"adjective", u"Full of eager feeling"},
        {u"briskly", u"adverb", u"In a quick and lively way, etc"},
        {u"ox", u"noun", u"A cow"},
        {u"acorn", nullptr, nullptr},
        {u"", nullptr, nullptr},
        {u"  ", nullptr, nullptr},
        {u"a", nullptr, nullptr},
        {u"zzzz", nullptr, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QStringView(row.word).toString().toStdString());
        const std::optional<DictionaryMeaning> meaning = WordOfTheDay::meaning(row.word, fixture());
        if (!row.partOfSpeech) {
            // Leaves the row here, since the checks below read the meaning and the expected texts,
            // which are null.
            EXPECT_FALSE(meaning);
            continue;
        }
        ASSERT_TRUE(meaning);
        EXPECT_EQ(meaning->word, QStringView(row.word).toString());
        EXPECT_FALSE(meaning->pronunciation);
        EXPECT_EQ(meaning->partOfSpeech, QStringView(row.partOfSpeech).toString());
        EXPECT_EQ(meaning->definition, QStringView(row.definition).toString());
    }
    EXPECT_TRUE(WordOfTheDay::isAvailable(fixture()));
    EXPECT_FALSE(WordOfTheDay::isAvailable(fixture() + u"/missing"_s));
}

TEST(WordOfTheDayTest, DamagedWordNetFilesGiveNoMeaning)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Opening for writing empties the file first, so each call replaces the whole content, and the
    // file is closed before the next lookup. Files not written again keep what the last step put
    // there. A failed ASSERT only leaves this lambda, not the test.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QFile data(fixture() + u"/data.noun"_s);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray nouns = data.readAll();
    QFile index(fixture() + u"/index.noun"_s);
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray indexLines = index.readAll();

    // Truncated data: the synset is cut off before its gloss.
    write(u"index.noun"_s, indexLines);
    write(u"data.noun"_s, nouns.left(nouns.indexOf("water 0 000")));
    EXPECT_FALSE(WordOfTheDay::meaning(u"water", folder.path()));
    // An offset past the end of the data.
    write(u"data.noun"_s, nouns);
    QByteArray shifted = indexLines;
    // Raises the fifth-lowest digit of the eight-digit offset, which adds 10,000, as from 00000549
    // to 00010549. The line keeps its length, so the rest of the index stays where it was.
    shifted.replace("water n 1 1 @ 1 0 0000", "water n 1 1 @ 1 0 0001");
    write(u"index.noun"_s, shifted);
    EXPECT_FALSE(WordOfTheDay::meaning(u"water", folder.path()));
    // Lines of a megabyte and more, and an index without line feeds.
    write(u"index.noun"_s, QByteArray(1'100'000, 'a') + '\n' + indexLines + QByteArray(1'000'000, 'z') + '\n');
    EXPECT_FALSE(WordOfTheDay::meaning(u"zzz", folder.path()));
    (void)WordOfTheDay::meaning(u"water", folder.path());
    // The bytes share their first letter with the word, but no line ever ends, so there is no
    // entry to find.
    write(u"index.noun"_s, QByteArray(3'000'000, 'w'));
    EXPECT_FALSE(WordOfTheDay::meaning(u"water", folder.path()));
    // Index fields that are not numbers.
    write(u"index.noun"_s, "water n 1 x @ 1 0 00000549\n");
    EXPECT_FALSE(WordOfTheDay::meaning(u"water", folder.path()));
    // The number after the count of meanings tells how many pointer symbols follow. This one is
    // too large for 32 bits and far more than the line holds, so it must be neither trusted nor
    // looped over.
    write(u"index.noun"_s, "water n 1 9999999999 @\n");
    EXPECT_FALSE(WordOfTheDay::meaning(u"water", folder.path()));
}

TEST(WordOfTheDayTest, SystemWordNetWhenInstalled)
{
    // Only a machine with WordNet in the system folder can run the rest; elsewhere the test counts
    // as skipped, not as failed.
    if (!QFile::exists(QString(kit::WordNetDictionary::systemFolder) + u"/index.noun"_s))
        GTEST_SKIP() << "WordNet is not installed";
    EXPECT_TRUE(WordOfTheDay::isAvailable(QString(kit::WordNetDictionary::systemFolder)));
    // The results are dropped because they depend on the installed dictionary; what counts is that
    // lookups in the full-size files come to an end.
    for (QLatin1StringView word : WordOfTheDay::words().first(20))
        (void)WordOfTheDay::meaning(QString(word), QString(kit::WordNetDictionary::systemFolder));
}
