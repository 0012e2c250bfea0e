/*
 * Binds a small QML view to the battery status and checks that the view's own demand starts the
 * monitor. Readings come from a local status value, and an announced power event makes the monitor
 * read it again and update the bindings.
 */
#include "kit/widgets/monitors/qml/MacBatteryQml.h"

#include "kit/widgets/monitors/MacBatteryMonitor.h"
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "platform/fake/FakePowerSources.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;

TEST(MacBatteryQml, AViewBindsToTheStatusAndHoldsItsDemand)
{
    platform::FakePowerSourceEvents events;
    platform::FakePowerSaverMode saver;
    kit::MacBatteryStatus supplies = kit::MacBatteryStatus::make(true, 80, false, true, false, {}, {}, false, false, 65);
    // The reader captures the status by reference, so a later change to it shows up in the next
    // reading. It must therefore outlive the monitor.
    kit::MacBatteryMonitor monitor(events, saver, [&supplies] { return supplies; });
    kit::MacBatteryQml battery(monitor);

    QQmlEngine engine;
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n"
                      "    required property MacBattery battery\n"
                      "    readonly property string state: battery.status.stateText\n"
                      "    readonly property string time: battery.status.timeText\n"
                      "    readonly property int watts: battery.status.adapterWatts\n"
                      "    Component.onCompleted: battery.demand(\"probe\", true)\n"
                      "}\n",
                      QUrl(u"qrc:/Pellmar/System/BatteryProbe.qml"_s));
    const std::unique_ptr<QObject> view(component.createWithInitialProperties({{u"battery"_s, QVariant::fromValue(&battery)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // The completion handler has already run inside createWithInitialProperties(), so the demand
    // is in place here.
    EXPECT_TRUE(monitor.isRunning());
    monitor.waitForReading();
    EXPECT_EQ(view->property("state").toString(), u"Not charging"_s);
    // External power without charging at 80% is shown as holding at that level.
    EXPECT_EQ(view->property("time").toString(), u"Holding at 80%"_s);
    EXPECT_EQ(view->property("watts").toInt(), 65);

    // The change alone reaches nobody; the announcement below triggers the reading. The previous
    // reading has been waited for, so it cannot overlap with this write.
    supplies.isCharging = true;
    events.announce();
    monitor.waitForReading();
    EXPECT_EQ(view->property("state").toString(), u"Charging"_s);
}
