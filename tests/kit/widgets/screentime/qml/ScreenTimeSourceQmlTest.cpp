/*
 * Checks the QML-facing source on top of the ScreenTime reader. One refresh leads to three change
 * signals, and the properties are then read from C++ or through a small QML object bound to the
 * source. Without a database the day values stay undefined in QML; with one they arrive as maps
 * and lists.
 */
#include "kit/widgets/screentime/qml/ScreenTimeSourceQml.h"

#include "kit/widgets/screentime/ScreenTime.h"
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "platform/fake/FakeClock.h"
#include "tests/kit/widgets/screentime/KnowledgeFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The source's three changes: the access state at once, then today and the recent days.
void refreshAndWait(kit::ScreenTimeSourceQml &source)
{
    // The first change comes during refresh itself, so the spy has to listen before the call.
    QSignalSpy changes(&source, &kit::ScreenTimeSourceQml::changed);
    source.refresh(3);
    const QDeadlineTimer deadline(20000);
    while (changes.count() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(changes.count(), 3);
}

} // namespace

TEST(ScreenTimeSourceQmlTest, WithoutADatabaseNothingIsAvailable)
{
    platform::FakeClock clock(berlinAt(2026, 3, 10, 12));
    kit::ScreenTime reader(testenv::home() + u"/Library/Application Support/Knowledge/knowledgeC.db"_s, clock,
                           std::nullopt, screenTimeZone());
    kit::ScreenTimeSourceQml source(reader);

    QQmlEngine engine;
    // Comes before the component is loaded, because the QML text imports the module.
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    // A required property must be set at creation, so the source is passed as an initial property
    // below. An invalid variant reaches QML as undefined, which keeps shown false.
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n"
                      "    required property ScreenTimeSource source\n"
                      "    readonly property string access: source.access\n"
                      "    readonly property bool shown: source.today !== undefined\n"
                      "}\n",
                      QUrl(u"qrc:/Pellmar/System/Probe.qml"_s));
    // The created object belongs to the caller. Declared after the source, it is destroyed before
    // the object its bindings point to.
    const std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{u"source"_s, QVariant::fromValue(&source)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();

    refreshAndWait(source);
    EXPECT_EQ(view->property("access").toString(), u"unavailable");
    EXPECT_FALSE(view->property("shown").toBool());
    EXPECT_FALSE(source.recentDays().isValid());
    source.openFullDiskAccessSettings(); // opens nothing here
}

TEST(ScreenTimeSourceQmlTest, DaysFromAGeneratedDatabase)
{
    const QString path = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(path);
    fixture.add("com.a", berlinAt(2026, 3, 10, 9), berlinAt(2026, 3, 10, 10));
    platform::FakeClock clock(berlinAt(2026, 3, 10, 12));
    kit::ScreenTime reader(path, clock, std::nullopt, screenTimeZone());
    kit::ScreenTimeSourceQml source(reader);
    refreshAndWait(source);
    EXPECT_EQ(source.access(), u"granted");
    EXPECT_EQ(source.today().toMap().value(u"totalSeconds"_s).toDouble(), 3600);
    // Index 9 is the hour from 09:00, which the one record fills.
    EXPECT_EQ(source.today().toMap().value(u"hourlySeconds"_s).toList().value(9).toDouble(), 3600);
    // Days without use count too: two of the three have no rows.
    EXPECT_EQ(source.recentDays().toList().size(), 3);
}
