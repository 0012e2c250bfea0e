#include "kit/widgets/sky/qml/SkyQmlModule.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A view reads the values through the module's singleton.
std::unique_ptr<QObject> viewReading(QQmlEngine &engine, const QByteArray &bindings)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Pellmar.Sky\nQtObject {\n" + bindings + "}\n",
                      QUrl(u"qrc:/Pellmar/Sky/Probe.qml"_s));
    std::unique_ptr<QObject> view(component.create());
    EXPECT_TRUE(view) << component.errorString().toStdString();
    return view;
}

} // namespace

TEST(SkyValuesQmlTest, ViewsReadTheDayAndSkyValues)
{
    QQmlEngine engine;
    kit::SkyQmlModule::install(engine);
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
    EXPECT_TRUE(view->property("nothing").toMap().isEmpty());
}
