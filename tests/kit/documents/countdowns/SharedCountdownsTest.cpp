/*
 * Checks the shared list of countdowns from JSON to disk: lenient reading, replacing and removing
 * by id, the limit of fifty, display order, and import from widget records. Small builders give
 * countdowns predictable ids and titles, so tests can name entries by number. The last test puts
 * the list inside a stored document and watches its revision, notifications and file bytes to see
 * whether a change was really written.
 */
#include "kit/documents/countdowns/SharedCountdowns.h"
#include "kit/documents/common/SharedDocument.h"

#include "tests/kit/documents/common/BerlinDays.h"
#include "tests/kit/documents/common/SharedDocumentTestSupport.h"


#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedCountdown;
using kit::SharedCountdowns;

// The same number gives the same id, so a test can look an entry up again without keeping it: 7
// becomes an id ending in 000000000007.
QUuid countdownID(int n)
{
    return QUuid::fromString(u"00000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// The title is the number itself, which lets the order of a list be checked through its titles.
SharedCountdown onDay(int n, const QString &day, bool yearly = false)
{
    return SharedCountdown{.id = countdownID(n), .title = QString::number(n), .day = day, .repeatsYearly = yearly};
}

QStringList titles(const QList<SharedCountdown> &countdowns)
{
    QStringList result;
    for (const SharedCountdown &countdown : countdowns)
        result.append(countdown.title);
    return result;
}

// Appends straight to the list with ids from 1 to count, so entry n sits at index n - 1 and upsert
// plays no part in the setup.
SharedCountdowns fullDocument(qsizetype count)
{
    SharedCountdowns document;
    for (int i = 1; i <= count; ++i)
        document.countdowns.append(onDay(i, u"2025-01-01"_s));
    return document;
}

using SharedCountdownsTest = SharedDocumentFolderTest;

} // namespace

TEST_F(SharedCountdownsTest, ReadsTheStoredListLeniently)
{
    // The fallback version of -1 makes a failed read show up in the next check, since a default
    // document could pass for a real one.
    const SharedCountdowns read = SharedCountdowns::fromJson(fixtureDocumentValue(u"documents/countdowns.json"_s)).value_or(SharedCountdowns{.version = -1});
    EXPECT_EQ(read.version, 1);
    EXPECT_EQ(read.imported, QStringList{u"ostrel"_s});
    ASSERT_EQ(titles(read.countdowns), (QStringList{u"Holidays"_s, u"Countdown"_s, u"Countdown"_s}));
    EXPECT_EQ(read.countdowns[0], (SharedCountdown{.id = QUuid::fromString(u"11111111-1111-4111-8111-111111111111"_s),
                                                   .title = u"Holidays"_s,
                                                   .day = u"2024-12-24"_s,
                                                   .repeatsYearly = true,
                                                   .from = u"2024-01-01"_s,
                                                   .ownerWidget = QUuid::fromString(u"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA"_s),
                                                   .created = kit::Date{726000000.5}}));
    // Day text is kept as stored even when no such date exists; reading does not drop or correct
    // the entry.
    EXPECT_EQ(read.countdowns[1].day, u"2024-02-30"_s);
    // Fields that could not be used take their defaults here, and the entry itself survives.
    const SharedCountdown &flawed = read.countdowns[2];
    EXPECT_EQ(flawed.day, u"2024-1-5"_s);
    EXPECT_FALSE(flawed.repeatsYearly);
    EXPECT_EQ(flawed.from, std::nullopt);
    EXPECT_EQ(flawed.ownerWidget, std::nullopt);
    EXPECT_EQ(flawed.created, kit::distantPast);
    // Optional keys are written only when present.
    EXPECT_EQ(read.countdowns[1].toJson().keys(), (QStringList{u"created"_s, u"day"_s, u"id"_s, u"repeatsYearly"_s, u"title"_s}));
    // The five keys above plus from and ownerWidget.
    EXPECT_EQ(read.countdowns[0].toJson().keys().size(), 7);

    EXPECT_EQ(SharedCountdowns::fromJson({}), SharedCountdowns{});
    // One element that is not a string empties the whole list; the valid "a" is not kept on its
    // own.
    EXPECT_TRUE(SharedCountdowns::fromJson(QJsonObject{{u"imported"_s, QJsonArray{u"a"_s, 1}}})->imported.isEmpty());
}

TEST_F(SharedCountdownsTest, UpsertReplacesInPlaceAndStopsAtFifty)
{
    SharedCountdowns document = fullDocument(49);
    document.upsert(onDay(50, u"2025-02-02"_s));
    ASSERT_EQ(document.countdowns.size(), 50);
    EXPECT_EQ(document.countdowns.back().title, u"50"_s);
    // The list is full, so a new id is ignored without an error.
    document.upsert(onDay(51, u"2025-02-02"_s));
    EXPECT_EQ(document.countdowns.size(), 50);
    // Id 7 is already present, so this replaces index 6 even though the list is full, and the size
    // stays at 50.
    SharedCountdown changed = onDay(7, u"2026-07-07"_s);
    document.upsert(changed);
    EXPECT_EQ(document.countdowns[6], changed);
    EXPECT_EQ(document.countdown(countdownID(7)), changed);
    document.remove(countdownID(7));
    EXPECT_EQ(document.countdown(countdownID(7)), std::nullopt);
    EXPECT_EQ(document.countdowns.size(), 49);
}

// Countdowns for today or later come nearest first, then past ones with the most recent first.
// Ties keep their stored order: 0 and the yearly 365 both fall today, and 21 and 22 are both two
// days ahead. Entry 99 has no readable day and is left out, so eight entries give seven titles.
TEST_F(SharedCountdownsTest, OrderedPutsWhatIsAheadFirstThenThePast)
{
    const kit::Date now = berlinTime(QDate(2025, 3, 28), QTime(23, 30));
    const SharedCountdowns document{.countdowns = {
                                        onDay(3, u"2025-03-31"_s),
                                        onDay(-1, u"2025-03-27"_s),
                                        onDay(0, u"2025-03-28"_s),
                                        onDay(-5, u"2025-03-23"_s),
                                        onDay(21, u"2025-03-30"_s),
                                        onDay(22, u"2025-03-30"_s),
                                        onDay(99, u"2025-13-01"_s),
                                        onDay(365, u"2020-03-28"_s, true),
                                    }};
    EXPECT_EQ(titles(document.ordered(now, berlinZone())),
              (QStringList{u"0"_s, u"365"_s, u"21"_s, u"22"_s, u"3"_s, u"-1"_s, u"-5"_s}));
}

// An imported countdown takes the widget's id both as its own id and as its owner. Day texts are
// copied unchecked, so 2024-1-5 and 2024-02-31 arrive as written, and created stays at the distant
// past.
TEST_F(SharedCountdownsTest, ImportMakesEachCountdownWidgetOnce)
{
    const QList<kit::OstrelWidgetRecord> widgets = kit::OstrelWidgetRecord::records(testenv::fixture(u"documents/widgets.json"_s));
    SharedCountdowns document;
    document.importOstrelWidgets(widgets, u"ostrel"_s);
    const QUuid first = QUuid::fromString(u"C0000000-0000-4000-8000-0000000000C1"_s);
    ASSERT_EQ(document.countdowns.size(), 2);
    EXPECT_EQ(document.countdowns[0], (SharedCountdown{.id = first,
                                                       .title = u"Trip"_s,
                                                       .day = u"2024-1-5"_s,
                                                       .repeatsYearly = true,
                                                       .from = u"2024-02-31"_s,
                                                       .ownerWidget = first,
                                                       .created = kit::distantPast}));
    EXPECT_EQ(document.countdowns[1].title, u"Countdown"_s);
    EXPECT_FALSE(document.countdowns[1].repeatsYearly);
    EXPECT_EQ(document.countdowns[1].from, std::nullopt);
    EXPECT_EQ(document.imported, QStringList{u"ostrel"_s});

    // A renamed countdown is still known by its owner; a deleted one comes back.
    SharedCountdowns again = document;
    // With a new id, the first entry can be matched only through ownerWidget. The list goes from
    // two to one by the removal and back to two by the import, so the source name in imported does
    // not block another run or get listed twice.
    again.countdowns[0].id = QUuid::createUuid();
    again.countdowns.removeLast();
    again.importOstrelWidgets(widgets, u"ostrel"_s);
    EXPECT_EQ(again.countdowns.size(), 2);
    EXPECT_EQ(again.imported, QStringList{u"ostrel"_s});

    // At fifty entries nothing is added or pushed out, but the source is still recorded as
    // imported.
    SharedCountdowns full = fullDocument(50);
    full.importOstrelWidgets(widgets, u"ostrel"_s);
    EXPECT_EQ(full.countdowns, fullDocument(50).countdowns);
    EXPECT_EQ(full.imported, QStringList{u"ostrel"_s});
}

TEST_F(SharedCountdownsTest, ImportingTwiceWritesOnceAndBadDatesWriteNothing)
{
    const QList<kit::OstrelWidgetRecord> widgets = kit::OstrelWidgetRecord::records(testenv::fixture(u"documents/widgets.json"_s));
    kit::SharedDocument<SharedCountdowns> document(folder(), QString(SharedCountdowns::name), SharedCountdowns{}, m_center, m_clock);
    // Both updates succeed, but the second import leaves the value unchanged, so the revision
    // stays at 1 and one notification is posted.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(document.update([&](SharedCountdowns &value) { value.importOstrelWidgets(widgets, u"ostrel"_s); }));
    EXPECT_EQ(document.revision(), 1);
    EXPECT_EQ(m_center.posted().size(), 1);

    const QString path = sharedFolder() + u"/countdowns.json"_s;
    // These bytes come from the successful import; each failed update below must leave them
    // exactly as they are.
    const QByteArray before = readAll(path);
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        // The clock supplies the countdown's creation time and also serves the document, so the
        // bad moment reaches both.
        m_clock.setNow(kit::Date{bad});
        const SharedCountdown made = SharedCountdown::make(u"x"_s, kit::Date{bad}, kit::Date{bad}, false, QTimeZone::utc(), m_clock);
        // A moment with no calendar day gets an all-zero key instead of failing in make; the
        // refusal comes later, from update.
        EXPECT_EQ(made.day, u"0000-00-00"_s);
        EXPECT_FALSE(document.update([&](SharedCountdowns &value) { value.upsert(made); }).has_value());
        EXPECT_EQ(readAll(path), before);
    }
}
