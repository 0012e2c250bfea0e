/*
 * Checks that QML code can read the sky values through the Sky singleton, as a view would. Each
 * test installs the module into a fresh engine, creates a small object whose properties are bound
 * to calls on Sky, and reads the results back as variants, maps and lists. Most values are ready
 * once the object exists; the meaning of a word comes later, so that test has to wait for a
 * signal. The second test also asks the engine for the image providers the views draw from.
 */
#include "kit/widgets/sky/qml/SkyQmlModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A view reads the values through the module's singleton.
std::unique_ptr<QObject> viewReading(QQmlEngine &engine, const QByteArray &bindings)
{
    QQmlComponent component(&engine);
    // The text is compiled from memory; the URL only gives it a name and a base for relative
    // paths.
    component.setData("import QtQml\nimport Pellmar.Sky\nQtObject {\n" + bindings + "}\n",
                      QUrl(u"qrc:/Pellmar/Sky/Probe.qml"_s));
    std::unique_ptr<QObject> view(component.create());
    // An ASSERT cannot be used in a function that returns a value, so a failed component is
    // reported here and goes back as null. The callers stop on that null.
    EXPECT_TRUE(view) << component.errorString().toStdString();
    return view;
}

} // namespace

TEST(SkyValuesQmlTest, ViewsReadTheDayAndSkyValues)
{
    // Declared before the view, so that it is destroyed after it: the view's objects need their
    // engine.
    QQmlEngine engine;
    kit::SkyQmlModule::install(engine);
    // Months count from 0 in Date.UTC but from 1 in a contact. The moment is therefore 14 February
    // 2026, a Saturday, at 11:07 UTC or 12:07 in Paris, and the birthday on 2/15 is tomorrow.
    const auto view = viewReading(engine, R"(
        readonly property date moment: new Date(Date.UTC(2026, 1, 14, 11, 7))
        property var dots: Sky.yearDots(moment, "Europe/Paris", "de_DE")
        property var clock: Sky.flipClock(moment, "Europe/Paris", "en_US")
        property var sun: Sky.sunDay(moment, "Europe/Paris", 48.8566, 2.3522)
        property var moon: Sky.moonPhase(moment, "Australia/Sydney", "en_AU")
        property var weekend: Sky.weekend(moment, [], "Europe/Paris", "de_DE")
        property var birthdays: Sky.upcomingBirthdays([{id: "1", name: "north star", month: 2, day: 15, year: 1990}],
                                                      moment, 5, "Europe/Paris", "de_DE")
        property var nothing: Sky.sunDay(new Date(NaN), "Europe/Paris", 48.8566, 2.3522)
    )");
    ASSERT_TRUE(view);
    const QVariantMap dots = view->property("dots").toMap();
    EXPECT_EQ(dots.value(u"monthName"_s).toString(), u"Februar");
    EXPECT_EQ(dots.value(u"months"_s).toList().size(), 12);
    const QVariantMap clock = view->property("clock").toMap();
    EXPECT_EQ(clock.value(u"hours"_s).toString(), u"12");
    EXPECT_EQ(clock.value(u"minutes"_s).toString(), u"07");
    EXPECT_EQ(clock.value(u"period"_s).toString(), u"PM");
    EXPECT_EQ(view->property("sun").toMap().value(u"kind"_s).toString(), u"normal");
    EXPECT_TRUE(view->property("moon").toMap().value(u"isSouthernHemisphere"_s).toBool());
    EXPECT_EQ(view->property("weekend").toMap().value(u"phase"_s).toString(), u"weekend");
    const QVariantList birthdays = view->property("birthdays").toList();
    ASSERT_EQ(birthdays.size(), 1);
    EXPECT_EQ(birthdays[0].toMap().value(u"whenText"_s).toString(), u"Tomorrow");
    EXPECT_EQ(birthdays[0].toMap().value(u"initials"_s).toString(), u"NS");
    // An invalid JavaScript date gives an empty map, so a view that reads fields from it gets
    // undefined and no error.
    EXPECT_TRUE(view->property("nothing").toMap().isEmpty());
}

TEST(SkyValuesQmlTest, ViewsReadCitiesWordsAndTheKitsPictures)
{
    QQmlEngine engine;
    kit::SkyQmlModule::install(engine);
    // The raw string is interrupted so that the test data path, itself a string literal, is joined
    // in at compile time. The search ignores case, accents and outer spaces, while worldCity needs
    // the full id: Paris alone finds nothing.
    const auto view = viewReading(engine, R"(
        readonly property date moment: new Date(Date.UTC(2026, 0, 1, 11, 0))
        property var cities: Sky.worldCities()
        property var found: Sky.searchWorldCities(" PÁRIS ")
        property var paris: Sky.worldCity("Paris, France")
        property var nowhere: Sky.worldCity("Paris")
        property string word: Sky.wordOfTheDay(moment, "Europe/Paris", "en_US")
        property var words: Sky.wordsOfTheDay(moment, 2, "Europe/Paris", "en_US")
        property var meaning: WordMeaning { folder: ")" PELLMAR_TEST_DATA R"(/wordnet"; word: "water" }
    )");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->property("cities").toList().size(), 414);
    EXPECT_EQ(view->property("found").toList().value(0).toMap().value(u"id"_s).toString(), u"Paris, France");
    const QVariantMap paris = view->property("paris").toMap();
    EXPECT_EQ(paris.value(u"zone"_s).toString(), u"Europe/Paris");
    EXPECT_DOUBLE_EQ(paris.value(u"latitude"_s).toDouble(), 48.857);
    EXPECT_FALSE(paris.value(u"isSouthern"_s).toBool());
    EXPECT_FALSE(view->property("nowhere").isValid());
    EXPECT_EQ(view->property("word").toString(), u"chortle");
    EXPECT_EQ(view->property("words").toStringList(), (QStringList{u"chortle"_s, u"chorus"_s}));

    // The meaning arrives from the lookup's own thread.
    QObject *meaning = view->property("meaning").value<QObject *>();
    ASSERT_TRUE(meaning);
    // Starts listening before the value is checked, so a signal that comes during the wait is
    // counted.
    QSignalSpy arrived(meaning, SIGNAL(meaningChanged()));
    // If the meaning is already there, no further signal may come, and waiting for one would run
    // into the 30 seconds and fail.
    if (!meaning->property("meaning").isValid()) {
        ASSERT_TRUE(arrived.wait(30'000));
    }
    const QVariantMap found = meaning->property("meaning").toMap();
    EXPECT_EQ(found.value(u"partOfSpeech"_s).toString(), u"noun");
    EXPECT_EQ(found.value(u"definition"_s).toString(), u"A clear liquid that falls as rain");
    // WordNet has no pronunciations; the key is left out, not set to an empty text.
    EXPECT_FALSE(found.contains(u"pronunciation"_s));
    EXPECT_FALSE(meaning->property("looking").toBool());
    // The availability check was queued before the lookup, so it has come back by now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(meaning->property("available").toBool());

    // The engine hands out its providers by their base class, so a cast is needed to reach
    // requestImage. They stay the engine's own and are not deleted here.
    auto *dawn = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(u"pellmar-dawn"_s));
    auto *mark = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(u"pellmar-mark"_s));
    ASSERT_TRUE(dawn && mark);
    QSize size;
    EXPECT_EQ(dawn->requestImage(u"dawn"_s, &size, QSize(320, 320)).size(), QSize(320, 320));
    // No size is requested, so the id alone decides it. The two forms have different proportions,
    // 20 by 22 and 64 by 36, and one cannot be worked out from the other.
    EXPECT_EQ(mark->requestImage(u"height/22"_s, &size, QSize()).size(), QSize(20, 22));
    EXPECT_EQ(size, QSize(20, 22));
    EXPECT_EQ(mark->requestImage(u"width/64"_s, &size, QSize()).size(), QSize(64, 36));
    // A length of zero, one that is not a number, an unknown side and an id without a side each
    // give a null image.
    for (const QString &id : {u"height/0"_s, u"width/nan"_s, u"depth/3"_s, u"22"_s})
        EXPECT_TRUE(mark->requestImage(id, &size, QSize()).isNull()) << qPrintable(id);
}
