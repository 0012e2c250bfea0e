/*
 * Checks the sensor source as a QML view sees it, from a fake hwmon tree through the live backend
 * and reader to bindings in a small component. Readings and reports arrive after the request, so
 * the test runs the event loop until the source signals a change. The view is checked once before
 * the first refresh, when there is no reading yet, and again after it.
 */
#include "kit/widgets/sensors/qml/MacSensorsSourceQml.h"

#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "kit/widgets/sensors/MacSensorsLiveBackend.h"
#include "kit/widgets/sensors/MacSensorsReader.h"
#include "platform/fake/FakeClock.h"
#include "tests/kit/widgets/sensors/HwmonFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The spy is attached before the request is made, so a change signalled during the call itself is
// counted too. The loop ends at the first change or after 20 seconds. The count must then be
// exactly 1: 0 means the wait ran out, and 2 means one request was announced twice.
void waitForChange(kit::MacSensorsSourceQml &source, const std::function<void()> &ask)
{
    QSignalSpy changes(&source, &kit::MacSensorsSourceQml::changed);
    ask();
    const QDeadlineTimer deadline(20000);
    while (changes.count() < 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(changes.count(), 1);
}

} // namespace

TEST(MacSensorsSourceQmlTest, AViewAsksForAReading)
{
    HwmonFixture system;
    system.addApplesmc(0);
    platform::FakeClock clock;
    kit::MacSensorsReader reader(kit::MacChip::of(kit::MacChip::Kind::intel),
                                 std::make_unique<kit::MacSensorsLiveBackend>(system.root()));
    kit::MacSensorsSourceQml source(reader, clock);

    QQmlEngine engine;
    // The module has to be installed before the component's text is set, since that text imports
    // it.
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n"
                      "    required property MacSensors sensors\n"
                      "    readonly property bool shown: sensors.reading !== undefined\n"
                      "    readonly property var cpu: shown ? sensors.reading.cpu : undefined\n"
                      "    readonly property int fans: shown ? sensors.reading.fans.length : 0\n"
                      "    readonly property string level: sensors.level(\"cpu\", 99.9)\n"
                      "    readonly property real gauge: sensors.gaugeFraction(\"battery\", 30)\n"
                      "}\n",
                      QUrl(u"qrc:/Pellmar/System/SensorsProbe.qml"_s));
    // The sensors property is required, so it must be given at creation; setting it afterwards
    // would be too late and the component would not be created.
    const std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{u"sensors"_s, QVariant::fromValue(&source)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // Nothing has been refreshed yet, so the reading is undefined. The level and gauge functions
    // work from their arguments and already answer.
    EXPECT_FALSE(view->property("shown").toBool());
    EXPECT_EQ(view->property("level").toString(), u"warm"_s);
    EXPECT_EQ(view->property("gauge").toDouble(), 0.5);

    waitForChange(source, [&] { source.refresh(); });
    EXPECT_EQ(view->property("cpu").toDouble(), 55.25);
    EXPECT_EQ(view->property("fans").toInt(), 2);
    // The Intel fixture gives no soc value, and the map then yields an invalid QVariant instead of
    // a zero that could pass for a temperature.
    EXPECT_EQ(source.reading().toMap().value(u"soc"_s), QVariant());
    EXPECT_EQ(source.reading().toMap().value(u"fans"_s).toList().first().toMap().value(u"rpm"_s).toDouble(), 2160);

    waitForChange(source, [&] { source.refreshReport(); });
    EXPECT_EQ(source.report().value(0), u"chip intel"_s);
    // An unknown kind of sensor is normal however high the value, here 200.
    EXPECT_EQ(kit::MacSensorsSourceQml::level(u"nothing"_s, 200), u"normal"_s);
}
