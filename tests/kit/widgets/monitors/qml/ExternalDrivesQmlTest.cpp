/*
 * Drives a small QML view over the list of external drives, using a demonstration drive instead of
 * real hardware. The view reads the list through bindings and ejects by passing a drive's id back,
 * and a hand-moved scheduler then completes the ejection.
 */
#include "kit/widgets/monitors/qml/ExternalDrivesQml.h"

#include "kit/widgets/monitors/ExternalDrivesMonitor.h"
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "platform/fake/FakeVolumeService.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

using namespace Qt::StringLiterals;

TEST(ExternalDrivesQml, AViewListsAndEjectsByTheDrivesId)
{
    platform::FakeVolumeService service;
    platform::ManualScheduler scheduler;
    kit::ExternalDrivesMonitor monitor(service, scheduler);
    // The view is declared after this object and so is destroyed before it, which keeps its
    // bindings from outliving what they read.
    kit::ExternalDrivesQml drives(monitor);
    monitor.setDemo(std::vector{kit::ExternalDrive::make(u"/media/b"_s, u"Backup"_s, 1'000'000, 4'000'000)});

    QQmlEngine engine;
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    // The count guards matter once the drive is gone, since the bindings run again on an empty
    // list.
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n"
                      "    required property ExternalDrives drives\n"
                      "    readonly property int count: drives.drives.length\n"
                      "    readonly property string first: count > 0 ? drives.drives[0].name + ' ' + drives.drives[0].freeText : ''\n"
                      "    readonly property bool ejecting: count > 0 && drives.drives[0].ejecting\n"
                      "    function ejectFirst() { drives.eject(drives.drives[0].id) }\n"
                      "}\n",
                      QUrl(u"qrc:/Pellmar/System/DrivesProbe.qml"_s));
    const std::unique_ptr<QObject> view(component.createWithInitialProperties({{u"drives"_s, QVariant::fromValue(&drives)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("first").toString(), u"Backup 1 MB"_s);

    QMetaObject::invokeMethod(view.get(), "ejectFirst");
    EXPECT_TRUE(view->property("ejecting").toBool());
    // An id that is not in the list must be ignored without disturbing the ejection under way.
    drives.eject(u"/media/unknown"_s);
    // A demonstration ejection ends only when this much scheduler time has passed, so the test
    // moves the time by hand and does not wait.
    scheduler.advance(kit::ExternalDrivesMonitor::demoEjectSeconds);
    EXPECT_EQ(view->property("count").toInt(), 0);
}
