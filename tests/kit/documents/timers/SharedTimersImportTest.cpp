/*
 * Checks how older timers from two applications are turned into shared timers and brought into the
 * shared document. The tests go from the inside out: a single run text, then whole lists from both
 * sources, then opening documents over defaults written to disk. Opening is what triggers an
 * import, and the document's imported list is what stops it from happening again. The fixture's
 * clock supplies every "now", so expected dates can be compared exactly. Defaults are written
 * under fixed domain names and must be removed after each test.
 */
#include "kit/documents/timers/OpenSharedTimers.h"
#include "kit/documents/timers/SharedTimersImport.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedTimer;
using kit::SharedTimers;
using kit::SharedTimersImport;
using Phase = SharedTimer::Phase;
using App = SharedTimers::App;

// Pads n with zeros to twelve decimal digits, so 12 ends in 000000000012. Decimal digits are also
// valid hexadecimal ones, so the text always parses as an id for the small numbers used here.
QUuid widgetID(int n)
{
    return QUuid::fromString(u"3D000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// Builds one widget entry. The run is stored as JSON text inside the options, not as a nested
// object, so an object given here is serialised first.
QJsonObject timerWidget(int n, const QJsonValue &run, const QString &kind = u"timer"_s)
{
    QJsonObject options{{u"title"_s, u"Tea"_s}};
    // An undefined run leaves the key out altogether, while a string goes in untouched. That is
    // how a test can plant text that is not valid JSON.
    if (!run.isUndefined())
        options.insert(u"run"_s, run.isString() ? run.toString() : QString::fromUtf8(QJsonDocument(run.toObject()).toJson()));
    return QJsonObject{{u"id"_s, kit::uuidText(widgetID(n))}, {u"kind"_s, kind}, {u"options"_s, options}};
}

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson();
}

// Adds defaults files to the shared folder fixture: tests write an application's older data with
// writeData, open a document, and compare the raw bytes of the stored file.
class SharedTimersImportTest : public SharedDocumentFolderTest {
protected:
    // These domains are the same in each test here, so data left behind would be imported by a
    // later one.
    void TearDown() override
    {
        for (const QString &domain : {u"app.orlanthe.ostrel"_s, u"app.orlanthe.corvel"_s, u"test.corvel"_s})
            QFile::remove(kit::UserDefaults(domain).filePath());
    }
    // The bytes are synced before returning, because tests go on to read the file itself or open
    // the domain through another UserDefaults object.
    static void writeData(const QString &domain, const QString &key, const QByteArray &bytes)
    {
        kit::UserDefaults defaults(domain);
        defaults.setData(key, bytes);
        defaults.sync();
    }
    // Returns bytes, not a parsed value, so that two openings can be compared for an unchanged
    // file.
    QByteArray storedFile() const { return readAll(sharedFolder() + u"/timers.json"_s); }

    Date now() const { return m_clock.now(); }
};

} // namespace

TEST_F(SharedTimersImportTest, OstrelRunsBecomeTimers)
{
    // An empty phase means that no timer may come out, and the numbers of that row are then not
    // looked at. endFromNow counts seconds from now and is negative for an end in the past.
    struct Case {
        const char *what;
        QJsonObject run;
        std::optional<Phase> phase;
        double initialDuration;
        double duration;
        std::optional<double> endFromNow;
        std::optional<double> pausedRemaining;
    };
    const double soon = now().adding(120).secondsSinceReference;
    const double past = now().adding(-10).secondsSinceReference;
    // The length is duration plus extra: 300 + 60 = 360. An extra of -400 leaves 300 instead of
    // -100, and a pausedLeft of 500 raises 300 to 500, so the remaining time never exceeds the
    // length in these rows. A duration that is text or 1e300 falls back to 1500, but a duration of
    // 0 gives no timer. The last row adds 9e18 twice; 1.8e19 is beyond a signed 64-bit integer, so
    // the sum has to be made in floating point.
    const Case cases[] = {
        {"running with extra", {{u"duration"_s, 300}, {u"extra"_s, 60}, {u"endsAt"_s, soon}}, Phase::running, 300, 360, 120, {}},
        {"ended", {{u"duration"_s, 300}, {u"extra"_s, 60}, {u"endsAt"_s, past}}, Phase::finished, 300, 360, -10, {}},
        {"taken off", {{u"duration"_s, 300}, {u"extra"_s, -400}, {u"endsAt"_s, soon}}, Phase::running, 300, 300, 120, {}},
        {"paused past its length", {{u"duration"_s, 300}, {u"pausedLeft"_s, 500}}, Phase::paused, 300, 500, {}, 500},
        {"default length", {{u"pausedLeft"_s, 60}, {u"duration"_s, u"x"_s}}, Phase::paused, 1500, 1500, {}, 60},
        {"no length", {{u"duration"_s, 0}, {u"pausedLeft"_s, 60}}, {}, 0, 0, {}, {}},
        {"fractional length", {{u"duration"_s, 1e300}, {u"pausedLeft"_s, 60}}, Phase::paused, 1500, 1500, {}, 60},
        {"nothing held", {{u"pausedLeft"_s, 0}, {u"finished"_s, false}}, {}, 0, 0, {}, {}},
        {"huge extra", {{u"duration"_s, 9000000000000000000.0}, {u"extra"_s, 9000000000000000000.0}, {u"pausedLeft"_s, 1}},
         Phase::paused, 9e18, 1.8e19, {}, 1},
    };
    for (const Case &c : cases) {
        const std::optional<SharedTimer> made =
            SharedTimersImport::timerFromOstrelRun(QString::fromUtf8(QJsonDocument(c.run).toJson()), widgetID(1), now());
        EXPECT_EQ(made.has_value(), c.phase.has_value()) << c.what;
        // A disagreement is already reported above; going on would read an empty optional.
        if (!made || !c.phase)
            continue;
        EXPECT_EQ(made->phase, *c.phase) << c.what;
        EXPECT_EQ(made->initialDuration, c.initialDuration) << c.what;
        EXPECT_EQ(made->duration, c.duration) << c.what;
        EXPECT_EQ(made->endDate, c.endFromNow ? std::optional<Date>(now().adding(*c.endFromNow)) : std::nullopt) << c.what;
        EXPECT_EQ(made->pausedRemaining, c.pausedRemaining) << c.what;
        EXPECT_EQ(made->id, widgetID(1));
        EXPECT_EQ(made->ownerWidget, widgetID(1));
        // A run does not say when it began, so the start is worked out from the end: ending at now
        // + 120 with a length of 360 gives now - 240. A paused run has no end and takes now.
        EXPECT_EQ(made->createdAt, made->endDate ? made->endDate->adding(-made->duration) : now()) << c.what;
        EXPECT_EQ(made->finishedAt, *c.phase == Phase::finished ? made->endDate : std::nullopt) << c.what;
        EXPECT_TRUE(made->isValid()) << c.what;
    }

    // A finished flag without an end date still gives a timer, with all three dates in the distant
    // past, so here the start is not the end minus the length.
    const std::optional<SharedTimer> flagged = SharedTimersImport::timerFromOstrelRun(u"{\"finished\":true}"_s, widgetID(2), now());
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->phase, Phase::finished);
    EXPECT_EQ(flagged->endDate, kit::distantPast);
    EXPECT_EQ(flagged->finishedAt, kit::distantPast);
    EXPECT_EQ(flagged->createdAt, kit::distantPast);
    // Valid JSON that is no object is refused just like broken text. The third entry is 1048576
    // opening braces, which must end in a refusal and not in endless nesting.
    for (const QString &bad : {u"[]"_s, u"not json"_s, QString(1 << 20, u'{'), u"5"_s})
        EXPECT_EQ(SharedTimersImport::timerFromOstrelRun(bad, widgetID(1), now()), std::nullopt) << bad.left(10).toStdString();
}

TEST_F(SharedTimersImportTest, ConvertsBothSourcesAndMergesThem)
{
    // Started 4200 seconds ago with a length of 600, so it ended exactly 3600 seconds ago, the
    // last moment at which it is still taken over.
    SharedTimer corvelEnded = *SharedTimer::make(u"Pasta"_s, 600, now().adding(-600 - 3600), std::nullopt, widgetID(20));
    // One second older: it ended 3601 seconds ago and is dropped.
    SharedTimer corvelTooOld = *SharedTimer::make(std::nullopt, 600, now().adding(-600 - 3601), std::nullopt, widgetID(21));
    SharedTimer corvelPaused = *SharedTimer::make(std::nullopt, 600, kit::Date{0}, std::nullopt, widgetID(22));
    corvelPaused.pause(kit::Date{0});
    SharedTimer corvelInvalid = corvelPaused;
    corvelInvalid.id = widgetID(23);
    // A paused timer without its remaining time is invalid, so this one must be left out without
    // costing the others their place.
    corvelInvalid.pausedRemaining.reset();
    const QByteArray corvel = json({corvelEnded.toJson(), corvelTooOld.toJson(), corvelPaused.toJson(), corvelInvalid.toJson(), 5});

    const QJsonObject run{{u"duration"_s, 300}, {u"pausedLeft"_s, 100}};
    QJsonObject noKind = timerWidget(12, run);
    noKind.remove(u"kind"_s);
    QJsonObject noID = timerWidget(13, run);
    noID.remove(u"id"_s);
    // Only the first entry yields a timer. The second repeats its id, "Timer" differs from "timer"
    // by case, and the others lack a kind, an id or a run, hold a broken run, or have no options
    // at all.
    const QByteArray widgets = json({timerWidget(10, run), timerWidget(10, QJsonObject{{u"pausedLeft"_s, 9}}),
                                     timerWidget(11, run, u"Timer"_s), noKind, noID, timerWidget(14, QJsonValue(QJsonValue::Undefined)),
                                     timerWidget(15, u"{broken"_s), QJsonObject{{u"id"_s, kit::uuidText(widgetID(16))}, {u"kind"_s, u"timer"_s}}});

    const QList<SharedTimer> both = SharedTimersImport::convertLegacy(widgets, corvel, now());
    QList<QUuid> ids;
    for (const SharedTimer &timer : both)
        ids.append(timer.id);
    // Oldest first: the paused Corvel timer made in 2001, the ended one, then the widget's.
    EXPECT_EQ(ids, (QList<QUuid>{widgetID(22), widgetID(20), widgetID(10)}));
    // 100 and not 9: of two widgets with the same id, the first one counts.
    EXPECT_EQ(both.back().pausedRemaining, 100);

    // A source of the wrong shape counts as empty and does not spoil the other: without the
    // widgets the two Corvel timers remain, and without Corvel's list the one widget timer
    // remains.
    EXPECT_EQ(SharedTimersImport::convertLegacy(QByteArray("{}"), corvel, now()).size(), 2);
    EXPECT_EQ(SharedTimersImport::convertLegacy(widgets, QByteArray("nope"), now()).size(), 1);
    EXPECT_TRUE(SharedTimersImport::convertLegacy(std::nullopt, std::nullopt, now()).isEmpty());
}

TEST_F(SharedTimersImportTest, EachApplicationImportsItsOwnDefaultsOnce)
{
    const QJsonObject run{{u"duration"_s, 300}, {u"pausedLeft"_s, 100}};
    writeData(u"app.orlanthe.ostrel"_s, u"widgets"_s, json({timerWidget(1, run)}));
    writeData(u"app.orlanthe.ostrel"_s, u"timer.timers"_s, json({}));
    SharedTimer corvelTimer = *SharedTimer::make(std::nullopt, 60, now(), std::nullopt, widgetID(2));
    writeData(u"app.orlanthe.corvel"_s, u"timer.timers"_s, json({corvelTimer.toJson()}));
    // Corvel's domain also holds a widget with a timer. It must stay out, because Corvel's import
    // reads its timer list and not its widgets; a third timer below would show the mistake.
    writeData(u"app.orlanthe.corvel"_s, u"widgets"_s, json({timerWidget(3, run)}));
    // Kept to show at the end that importing leaves the older defaults byte for byte as they were.
    const QByteArray corvelFile = readAll(kit::UserDefaults(u"app.orlanthe.corvel"_s).filePath());

    const kit::UserDefaults ostrelDefaults(u"app.orlanthe.ostrel"_s);
    const kit::UserDefaults corvelDefaults(u"app.orlanthe.corvel"_s);
    {
        const auto document = kit::openSharedTimers(folder(), m_center, m_clock, App::ostrel, ostrelDefaults);
        ASSERT_EQ(document->value().timers.size(), 1);
        EXPECT_EQ(document->value().timers.front().id, widgetID(1));
        EXPECT_EQ(document->revision(), 1);
    }
    const QByteArray afterFirst = storedFile();
    {
        // Ostrel is already in the imported list, so the second opening writes nothing: same
        // revision, same bytes.
        const auto document = kit::openSharedTimers(folder(), m_center, m_clock, App::ostrel, ostrelDefaults);
        EXPECT_EQ(document->revision(), 1);
        EXPECT_EQ(storedFile(), afterFirst);
    }
    {
        const auto document = kit::openSharedTimers(folder(), m_center, m_clock, App::corvel, corvelDefaults);
        // The other application still has its own import to do, and that is one more write.
        EXPECT_EQ(document->revision(), 2);
        ASSERT_EQ(document->value().timers.size(), 2);
        EXPECT_EQ(document->value().timers[1], corvelTimer);
        EXPECT_EQ(document->value().imported, (QStringList{u"app.orlanthe.ostrel"_s, u"app.orlanthe.corvel"_s}));
    }
    // One notice for each of the two writes; the opening in between posted none.
    EXPECT_EQ(m_center.posted().size(), 2);
    EXPECT_EQ(readAll(kit::UserDefaults(u"app.orlanthe.corvel"_s).filePath()), corvelFile);

    // A given source replaces the defaults and is asked only before the import.
    int asked = 0;
    const auto source = [&] {
        ++asked;
        return QList<SharedTimer>{};
    };
    const auto fresh = kit::SharedFolder{.base = testenv::freshFolder(u"fresh"_s), .namespaceName = std::nullopt};
    // The first opening gets an empty list and still records the application as imported. Without
    // that record, the second opening would ask the source again.
    for (int opening = 0; opening < 2; ++opening) {
        const auto document = kit::openSharedTimers(fresh, m_center, m_clock, App::corvel, corvelDefaults, source);
        EXPECT_TRUE(document->value().timers.isEmpty());
        EXPECT_EQ(document->value().imported, QStringList{u"app.orlanthe.corvel"_s});
    }
    EXPECT_EQ(asked, 1);
}

TEST_F(SharedTimersImportTest, ATestNamespaceReadsOnlyTheDomainsItNames)
{
    SharedTimer corvelTimer = *SharedTimer::make(std::nullopt, 60, now(), std::nullopt, widgetID(2));
    writeData(u"test.corvel"_s, u"timer.timers"_s, json({corvelTimer.toJson()}));
    auto own = kit::UserDefaults::atPath(testenv::freshFolder(u"own"_s) + u"/own.conf"_s);
    own.setValue(u"legacyCorvelDomain"_s, u"test.corvel"_s);
    // A domain that contains path parts is refused, so a setting cannot lead the import to a file
    // elsewhere. The result is no defaults at all, not a fallback to the usual domain.
    own.setValue(u"legacyOstrelDomain"_s, u"../app.orlanthe.ostrel"_s);
    own.sync();
    const std::optional<kit::UserDefaults> corvel = SharedTimersImport::legacyDefaults(App::corvel, own, folder(u"tag"_s));
    ASSERT_TRUE(corvel);
    EXPECT_EQ(SharedTimersImport::legacyTimers(App::corvel, *corvel, now()), QList<SharedTimer>{corvelTimer});
    EXPECT_FALSE(SharedTimersImport::legacyDefaults(App::ostrel, own, folder(u"tag"_s)).has_value());
    // Without the tag, the given defaults are returned themselves, and the refused domain setting
    // in them plays no part.
    EXPECT_EQ(SharedTimersImport::legacyDefaults(App::ostrel, own, folder())->filePath(), own.filePath());
}

TEST_F(SharedTimersImportTest, StoredBadTimersAreDroppedAndNothingBadIsWritten)
{
    // Three stored timers, of which one cannot be read. It is dropped alone and the rest of the
    // document still opens.
    writeAll(sharedFolder() + u"/timers.json"_s, R"({"revision":4,"value":{"version":1,"imported":[],"timers":[
        {"id":"7E000000-0000-4000-8000-000000000001","duration":1e300,"phase":5,"pausedRemaining":10},
        {"id":"7E000000-0000-4000-8000-000000000002","duration":60,"phase":"running"},
        {"id":"7E000000-0000-4000-8000-000000000003","duration":60,"phase":"finished","endDate":100}]}})");
    const auto document = kit::openSharedTimers(folder(), m_center, m_clock, App::corvel, kit::UserDefaults(u"test.none"_s));
    ASSERT_EQ(document->value().timers.size(), 2);
    // Taken after opening, so it includes whatever the opening itself changed.
    const SharedTimers before = document->value();

    // A finished timer given no room to run again is left as it was, and stays readable.
    ASSERT_TRUE(document->update([&](SharedTimers &value) {
        // With a maximum of 0 there is no time to add, so the callback returns false and
        // modifyTimer passes that on.
        EXPECT_FALSE(value.modifyTimer(value.timers[1].id, [&](SharedTimer &timer) { return timer.addTime(600, 0, now()); }));
        EXPECT_EQ(value.startFreeTimer(0, std::nullopt, std::nullopt, now(), 3600, widgetID(9)), std::nullopt);
    }));
    EXPECT_EQ(document->value(), before);
    // The file is parsed again because the value in memory alone would not reveal a bad write.
    const QJsonObject stored = QJsonDocument::fromJson(storedFile()).object().value(u"value"_s).toObject();
    EXPECT_EQ(SharedTimers::fromJson(stored).value(), before);
}
