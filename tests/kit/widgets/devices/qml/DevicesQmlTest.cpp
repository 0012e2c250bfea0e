/*
 * Loads a small QML object that binds to both device lists through their QML wrappers and reads
 * the results back as properties. Data runs from a monitor's demonstration list through its
 * wrapper into the bindings, while the view's demand runs the other way, back to the monitor. Each
 * layer uses the one declared before it, so the declaration order also gives the right order of
 * destruction.
 */
#include "kit/widgets/devices/qml/AccessoryBatteriesQml.h"
#include "kit/widgets/devices/qml/ConnectedDevicesQml.h"

#include "kit/widgets/devices/AccessoryBatteryMonitor.h"
#include "kit/widgets/devices/ConnectedDevicesMonitor.h"
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "tests/kit/widgets/devices/AccessoryTestBed.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;
using kit::ConnectedDevice;

TEST(DevicesQml, ViewsBindToBothListsAndHoldTheirWish)
{
    AccessoryTestBed bed;
    kit::ConnectedDevicesMonitor connectedMonitor(bed.sources, bed.activity, bed.scheduler);
    kit::AccessoryBatteryMonitor batteryMonitor(bed.sources, bed.activity);
    // The left bud is the weaker one and not charging, so it decides the summary: 15 percent is
    // within the low range. The right bud's 60 percent would give another tone.
    connectedMonitor.setDemo(std::vector<ConnectedDevice>{
        {u"AA:BB:CC:DD:EE:01"_s, u"Buds"_s, kit::ConnectedDeviceKind::airpodsPro,
         {{ConnectedDevice::Part::left, {15, false}}, {ConnectedDevice::Part::right, {60, true}}}}});
    batteryMonitor.setDemo(std::vector<kit::AccessoryBattery>{
        {u"Mouse"_s, u"Mouse"_s, kit::AccessoryBatteryKind::magicMouse, {{kit::AccessoryBatteryRole::main, 30, false}}}});
    kit::ConnectedDevicesQml connected(connectedMonitor);
    kit::AccessoryBatteriesQml batteries(batteryMonitor);

    QQmlEngine engine;
    // Has to come before setData, which compiles the text and resolves its import and property
    // types.
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n"
                      "    required property ConnectedDevices connected\n"
                      "    required property AccessoryBatteries batteries\n"
                      "    readonly property string budsTone: connected.devices[0].summary.tone\n"
                      "    readonly property string leftLabel: connected.devices[0].levels[0].shortLabel\n"
                      "    readonly property string rightSymbol: connected.devices[0].levels[1].symbol\n"
                      "    readonly property string mouseTitle: batteries.devices[0].title\n"
                      "    readonly property int mousePercent: batteries.devices[0].primary.percent\n"
                      "    Component.onCompleted: { connected.demand(\"probe\", true); batteries.demand(\"probe\", true) }\n"
                      "}\n",
                      QUrl(u"qrc:/Pellmar/System/DevicesProbe.qml"_s));
    // Required properties must have their values at creation, or no object is made. Being declared
    // last, the view is destroyed before the engine and wrappers it is bound to.
    const std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{u"connected"_s, QVariant::fromValue(&connected)}, {u"batteries"_s, QVariant::fromValue(&batteries)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("budsTone").toString(), u"low"_s);
    EXPECT_EQ(view->property("leftLabel").toString(), u"L"_s);
    // Levels come in part order, so index 0 is the left bud and index 1 the right one.
    EXPECT_EQ(view->property("rightSymbol").toString(), u"airpodpro.right"_s);
    EXPECT_EQ(view->property("mouseTitle").toString(), u"Mouse"_s);
    EXPECT_EQ(view->property("mousePercent").toInt(), 30);
    // This monitor counts as running even while it shows a demonstration list, unlike the one
    // checked next.
    EXPECT_TRUE(batteryMonitor.isRunning());
    // A demonstration list holds off the watching the view asked for.
    EXPECT_FALSE(connectedMonitor.isWatching());
}
