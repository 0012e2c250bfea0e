/*
 * Tests the stored document that holds all stopwatches: reading it from JSON, changing one by its
 * id, choosing which one a widget shows, and taking over stopwatches from widget records. Reading
 * is lenient, so a bad field or entry costs only itself. A widget's own stopwatch has the widget's
 * id, which is why widgets and stopwatches here draw their ids from the same watchID. The names of
 * finished imports are kept in the document, so that an import under the same name adds nothing
 * twice.
 */
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/timers/SharedStopwatches.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::OstrelWidgetRecord;
using kit::SharedStopwatch;
using kit::SharedStopwatches;

// Writes n in decimal into the last group, filled up to 12 digits, so watchID(9) ends in
// 000000000009.
QUuid watchID(int n)
{
    return QUuid::fromString(u"5A000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

SharedStopwatch watch(int n, std::optional<double> startedAt, double banked)
{
    return SharedStopwatch{.id = watchID(n),
                           .startedAt = startedAt ? std::optional<Date>(Date{*startedAt}) : std::nullopt,
                           .banked = banked,
                           .laps = {},
                           .ownerWidget = std::nullopt};
}

// The version -1 marks a document that fromJson refused, so it cannot pass for an empty one.
SharedStopwatches read(const char *json)
{
    return SharedStopwatches::fromJson(QJsonDocument::fromJson(json).object()).value_or(SharedStopwatches{.version = -1});
}

// The run is JSON held as text inside an option, not a nested object. With nullopt the key is left
// out altogether.
OstrelWidgetRecord widget(int n, const QString &kind, std::optional<QString> run)
{
    OstrelWidgetRecord record{.id = watchID(n), .kind = kind, .options = {{u"title"_s, u"x"_s}}};
    if (run)
        record.options.insert(u"run"_s, *run);
    return record;
}

} // namespace

TEST(SharedStopwatches, ReadsEachFieldOnItsOwn)
{
    EXPECT_EQ(read("{}"), SharedStopwatches{});
    // One entry that is no string empties the whole list; the good "a" is not kept.
    EXPECT_TRUE(read(R"({"imported":["a",1]})").imported.isEmpty());

    struct Case {
        const char *stopwatch;
        std::optional<double> startedAt;
        double banked;
        std::vector<double> laps;
    };
    // A field that does not fit falls back to its default: "soon" is no start, and -5 or "12"
    // banks 0. Marks that are negative or fall behind the last one kept are dropped, while equal
    // ones stay: [1,3,2,5] leaves 1, 3, 5 and [2,2,1] leaves 2, 2. A mark that is no number costs
    // the whole list, as does a list that is no array.
    const Case cases[] = {
        {R"({"id":"5A000000-0000-4000-8000-000000000001"})", std::nullopt, 0, {}},
        {R"({"id":"5a000000-0000-4000-8000-000000000001","startedAt":"soon","banked":-5})", std::nullopt, 0, {}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","startedAt":12,"banked":"12"})", 12, 0, {}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","banked":7.5,"laps":[1,3,2,5]})", std::nullopt, 7.5, {1, 3, 5}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","laps":[-1,2]})", std::nullopt, 0, {2}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","laps":[2,2,1]})", std::nullopt, 0, {2, 2}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","laps":[1,"x"]})", std::nullopt, 0, {}},
        {R"({"id":"5A000000-0000-4000-8000-000000000001","laps":{"0":1}})", std::nullopt, 0, {}},
    };
    for (const Case &c : cases) {
        const QByteArray json = "{\"stopwatches\":[" + QByteArray(c.stopwatch) + "]}";
        const SharedStopwatches document = read(json.constData());
        ASSERT_EQ(document.stopwatches.size(), 1) << c.stopwatch;
        const SharedStopwatch &stopwatch = document.stopwatches.front();
        EXPECT_EQ(stopwatch.id, watchID(1));
        EXPECT_EQ(stopwatch.startedAt.has_value(), c.startedAt.has_value()) << c.stopwatch;
        if (c.startedAt && stopwatch.startedAt) {
            EXPECT_EQ(stopwatch.startedAt->secondsSinceReference, *c.startedAt);
        }
        EXPECT_EQ(stopwatch.banked, c.banked) << c.stopwatch;
        EXPECT_EQ(stopwatch.laps, c.laps) << c.stopwatch;
    }

    // A reset stopwatch stays, and writes back its defaults but no start.
    const SharedStopwatches onlyID = read(R"({"stopwatches":[{"id":"5A000000-0000-4000-8000-000000000001"}]})");
    // QJsonObject gives its keys in sorted order, so the expected lists are alphabetical.
    EXPECT_EQ(onlyID.stopwatches.front().toJson().keys(), (QStringList{u"banked"_s, u"id"_s, u"laps"_s}));
    EXPECT_EQ(onlyID.toJson().keys(), (QStringList{u"imported"_s, u"stopwatches"_s, u"version"_s}));

    // No id, a bad id and a repeated id are dropped; the neighbours stay.
    const SharedStopwatches mixed = read(R"({"version":3,"stopwatches":[
        {"banked":1}, {"id":"nope","banked":1}, {"id":"5A000000-0000-4000-8000-000000000002","banked":2},
        5, {"id":"5A000000-0000-4000-8000-000000000002","banked":3}, {"id":"5A000000-0000-4000-8000-000000000003"}]})");
    EXPECT_EQ(mixed.version, 3);
    ASSERT_EQ(mixed.stopwatches.size(), 2);
    // Of the two entries with id 2 the first is kept, so 2 is banked and not 3.
    EXPECT_EQ(mixed.stopwatches[0].banked, 2);
    EXPECT_EQ(mixed.stopwatches[1].id, watchID(3));
}

TEST(SharedStopwatches, ModifyAddsOnStartAndRemovesOnReset)
{
    SharedStopwatches document{.version = 1, .stopwatches = {watch(1, std::nullopt, 4), watch(2, 10, 0)}, .imported = {}};
    const SharedStopwatches before = document;

    // An unknown id is answered with a new, reset stopwatch under that id, which is not stored by
    // asking.
    EXPECT_EQ(document.stopwatch(watchID(9)), watch(9, std::nullopt, 0));
    // The function is handed that new stopwatch and leaves it reset, so there is nothing worth
    // adding.
    document.modifyStopwatch(watchID(9), [](SharedStopwatch &) {});
    EXPECT_EQ(document, before);

    document.modifyStopwatch(watchID(9), [](SharedStopwatch &stopwatch) { stopwatch.toggle(Date{20}); });
    // Now the function has started it, so it is added at the end of the list.
    ASSERT_EQ(document.stopwatches.size(), 3);
    EXPECT_EQ(document.stopwatches.back(), watch(9, 20, 0));

    document.modifyStopwatch(watchID(1), [](SharedStopwatch &stopwatch) { stopwatch.reset(); });
    // A stopwatch that is reset after the change leaves the list, and stopwatch 2 moves to the
    // front.
    ASSERT_EQ(document.stopwatches.size(), 2);
    EXPECT_EQ(document.stopwatches.front().id, watchID(2));

    document.modifyStopwatch(watchID(2), [](SharedStopwatch &stopwatch) { stopwatch.toggle(Date{15}); });
    // Started at 10 and paused at 15 it has 5 banked, so it stays although it no longer runs.
    EXPECT_EQ(document.stopwatches.front(), watch(2, std::nullopt, 5));
}

TEST(SharedStopwatches, ShownStopwatchPrefersTheOwnThenTheLatestRunning)
{
    struct Case {
        const char *what;
        QList<SharedStopwatch> stored;
        int shown;
    };
    // The question is always asked for widget 1. Its own stopwatch wins if it has time on it, even
    // while others run. If it is reset or not stored, the running one with the latest start is
    // shown, so 30 beats 20 and 10. With none running, it is the last stored one that is not
    // reset: stopwatch 4 has nothing banked, so 3 is shown. Failing that, the widget gets a
    // stopwatch under its own id.
    const Case cases[] = {
        {"own paused with time, others running", {watch(2, 50, 0), watch(1, std::nullopt, 3)}, 1},
        {"own reset: the running other started last", {watch(1, std::nullopt, 0), watch(2, 10, 0), watch(3, 30, 0), watch(4, 20, 0)}, 3},
        {"a tie: the one stored first", {watch(2, std::nullopt, 9), watch(3, 30, 0), watch(4, 30, 0)}, 3},
        {"only paused others: the last stored", {watch(2, std::nullopt, 9), watch(3, std::nullopt, 1), watch(4, std::nullopt, 0)}, 3},
        {"no others", {watch(4, std::nullopt, 0)}, 1},
    };
    for (const Case &c : cases) {
        const SharedStopwatches document{.version = 1, .stopwatches = c.stored, .imported = {}};
        EXPECT_EQ(document.shownStopwatch(watchID(1)).id, watchID(c.shown)) << c.what;
    }
}

TEST(SharedStopwatches, ImportsEachStopwatchWidgetOnce)
{
    // Only widgets 2, 3 and the first 9 bring a stopwatch. Widget 1 fails on the capital letter in
    // its kind, 4 to 8 hold neither a start nor any time, and the second 9 repeats an id. Widget
    // 10 already owns a stopwatch, and the text of 11 is over a million opening brackets, which is
    // not valid JSON.
    const QList<OstrelWidgetRecord> widgets = {
        widget(1, u"Stopwatch"_s, u"{\"banked\":5}"_s),
        widget(2, u"stopwatch"_s, u"{\"startedAt\":3600}"_s),
        widget(3, u"stopwatch"_s, u"{\"banked\":75.5,\"laps\":[30,60],\"other\":true}"_s),
        widget(4, u"stopwatch"_s, u"{\"banked\":-3}"_s),
        widget(5, u"stopwatch"_s, u"{}"_s),
        widget(6, u"stopwatch"_s, u"{\"banked\":\"5\"}"_s),
        widget(7, u"stopwatch"_s, u"not json"_s),
        widget(8, u"stopwatch"_s, std::nullopt),
        widget(9, u"stopwatch"_s, u"{\"banked\":1,\"laps\":[5,3],\"startedAt\":null}"_s),
        widget(9, u"stopwatch"_s, u"{\"banked\":2}"_s),
        widget(10, u"stopwatch"_s, u"{\"banked\":4}"_s),
        widget(11, u"stopwatch"_s, QString(1 << 20, u'[')),
    };
    SharedStopwatch owned = watch(20, std::nullopt, 1);
    // Ownership goes by this field and not by the id: stopwatch 20 belongs to widget 10, so that
    // widget is not imported again.
    owned.ownerWidget = watchID(10);
    SharedStopwatches document{.version = 1, .stopwatches = {owned}, .imported = {u"earlier"_s}};
    document.importOstrelWidgets(widgets, u"ostrel"_s);

    ASSERT_EQ(document.stopwatches.size(), 4);
    // The stopwatch stored before stays at index 0, and the imported ones follow in the order of
    // their widgets.
    EXPECT_EQ(document.stopwatches[1].startedAt, Date{3600});
    EXPECT_EQ(document.stopwatches[1].ownerWidget, watchID(2));
    EXPECT_EQ(document.stopwatches[2].banked, 75.5);
    EXPECT_EQ(document.stopwatches[2].laps, (std::vector<double>{30, 60}));
    EXPECT_EQ(document.stopwatches[3].id, watchID(9));
    // The import takes the marks as they are, so the 3 after the 5 is still here; it is reading
    // the document that filters them.
    EXPECT_EQ(document.stopwatches[3].laps, (std::vector<double>{5, 3}));
    EXPECT_EQ(document.imported, (QStringList{u"earlier"_s, u"ostrel"_s}));

    // Written and read back, the falling mark is gone; a second run adds nothing.
    EXPECT_EQ(SharedStopwatches::fromJson(document.toJson())->stopwatches[3].laps, std::vector<double>{5});
    const SharedStopwatches once = document;
    document.importOstrelWidgets(widgets, u"ostrel"_s);
    EXPECT_EQ(document, once);
    // An import without any widgets is recorded all the same, which makes three names.
    document.importOstrelWidgets({}, u"other"_s);
    EXPECT_EQ(document.imported.size(), 3);
}

TEST(SharedStopwatches, HundredThousandMarksReadAndWriteBack)
{
    QJsonArray marks;
    // Each seventh mark, at 3, 10, 17 and so on, is 0 and falls behind the one before it, so
    // reading has to drop it. The others rise with i.
    for (int i = 0; i < 100000; ++i)
        marks.append(i % 7 == 3 ? 0.0 : double(i));
    const QJsonObject object{{u"stopwatches"_s, QJsonArray{QJsonObject{{u"id"_s, kit::uuidText(watchID(1))}, {u"laps"_s, marks}}}}};
    const SharedStopwatches document = SharedStopwatches::fromJson(object).value();
    const std::vector<double> &laps = document.stopwatches.front().laps;
    EXPECT_TRUE(std::is_sorted(laps.begin(), laps.end()));
    // The marks were put in order by the first reading, so writing and reading them once more must
    // change nothing.
    EXPECT_EQ(SharedStopwatches::fromJson(document.toJson()).value(), document);
    EXPECT_EQ(static_cast<std::size_t>(document.stopwatches.front().numberedLaps().size()), laps.size());
}
