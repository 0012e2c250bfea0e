/*
 * Checks that QML can read the system objects through their module. Each test fills a file tree,
 * creates the C++ objects over it and binds a small view to them, then reads the results back from
 * the view's properties, so types, property names and change signals are covered together.
 * Readings may arrive later through the event loop, which is why the tests wait for a signal
 * before they look. Objects and engine are declared before the view and so outlive it.
 */
#include "kit/widgets/system/qml/SystemQmlModule.h"
#include "kit/widgets/system/qml/AppCategoriesQml.h"
#include "kit/widgets/system/qml/MacAboutQml.h"
#include "kit/widgets/system/qml/TimeMachineQml.h"
#include "kit/widgets/system/qml/TopAppsQml.h"

#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the event loop until the spy holds a signal, or for 20 seconds at most. A signal recorded
// before the call ends the wait at once. A timeout is not reported here; the checks after the call
// have to notice it.
void waitForSignal(QSignalSpy &spy)
{
    const QDeadlineTimer deadline(20000);
    while (spy.count() < 1 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A view over the given objects, its properties read back by the test.
std::unique_ptr<QObject> systemView(QQmlEngine &engine, const QByteArray &body, const QVariantMap &objects)
{
    // The module has to be installed before setData(), which already resolves the import.
    kit::SystemQmlModule::install(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Pellmar.System\nQtObject {\n" + body + "}\n",
                      QUrl(u"qrc:/Pellmar/System/SystemWidgetsProbe.qml"_s));
    // Required properties must have their values at creation, so the objects go in here and cannot
    // be set afterwards.
    std::unique_ptr<QObject> view(component.createWithInitialProperties(objects));
    // An ASSERT would need a function that returns void. The caller gets a null view instead and
    // has to check for it.
    EXPECT_TRUE(view) << component.errorString().toStdString();
    return view;
}

TEST(SystemWidgetsQml, ViewsReadAboutBackupsAndCategories)
{
    stats_test::FixtureTree tree;
    tree.write(u"sys/class/dmi/id/product_name"_s, "XPS 13 9310\n");
    tree.write(u"sys/class/dmi/id/sys_vendor"_s, "Dell Inc.\n");
    tree.write(u"sys/class/dmi/id/chassis_type"_s, "9\n");
    kit::MacAboutQml about(tree.root(), nullptr);
    kit::TimeMachineQml backups;
    // The function returns category names as an application declares them; "Development" comes out
    // as developerTools below. nullopt means that the application is not known.
    kit::AppCategoriesQml categories([](const QString &id) -> std::optional<QStringList> {
        if (id == u"org.example.Editor")
            return QStringList{u"Development"_s};
        return std::nullopt;
    });

    QQmlEngine engine;
    // The view chains its bindings: editor asks for the category and editorTitle feeds that result
    // back in. A break in either call shows up as a wrong string.
    const std::unique_ptr<QObject> view = systemView(engine,
                                                     "  required property MacAbout about\n"
                                                     "  required property TimeMachine backups\n"
                                                     "  required property AppCategories categories\n"
                                                     "  readonly property var facts: about.about\n"
                                                     "  readonly property bool backupsShown: backups.available\n"
                                                     "  readonly property string backupsText: backups.unavailableText\n"
                                                     "  readonly property string editor: categories.categoryOf(\"org.example.Editor\")\n"
                                                     "  readonly property string editorTitle: categories.shortTitle(editor)\n"
                                                     "  readonly property string unknownTitle: categories.title(\"nonsense\")\n"
                                                     "  readonly property int count: categories.all.length\n",
                                                     {{u"about"_s, QVariant::fromValue(&about)},
                                                      {u"backups"_s, QVariant::fromValue(&backups)},
                                                      {u"categories"_s, QVariant::fromValue(&categories)}});
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->property("backupsShown").toBool());
    EXPECT_EQ(view->property("backupsText").toString(), u"Not available on this computer"_s);
    EXPECT_EQ(view->property("editor").toString(), u"developerTools"_s);
    EXPECT_EQ(view->property("editorTitle").toString(), u"Developer"_s);
    EXPECT_EQ(view->property("unknownTitle").toString(), u"Other"_s);
    EXPECT_EQ(view->property("count").toInt(), 10);

    // The reading may be finished by now, and then its signal is gone. The spy is set up before
    // the check for null, so a signal sent in between is still recorded, and the wait is skipped
    // if there is nothing to wait for.
    QSignalSpy read(&about, &kit::MacAboutQml::aboutChanged);
    if (about.about().isNull())
        waitForSignal(read);
    // Read through the view, not from the object, so this also shows that the binding followed
    // aboutChanged.
    const QVariantMap facts = view->property("facts").toMap();
    EXPECT_EQ(facts.value(u"model"_s).toString(), u"Dell Inc. XPS 13 9310"_s);
    EXPECT_EQ(facts.value(u"symbol"_s).toString(), u"laptopcomputer"_s);
    EXPECT_EQ(facts.value(u"system"_s).toString(), u"Linux"_s);
    // The tree holds nothing about a processor, so the entry is left out and not filled with an
    // empty text.
    EXPECT_FALSE(facts.value(u"chip"_s).isValid());

    // Without the tool nothing is read.
    QSignalSpy backupReadings(&backups, &kit::TimeMachineQml::readingChanged);
    backups.refresh();
    // Gives a queued signal the chance to arrive before the count is taken as zero.
    QCoreApplication::processEvents();
    EXPECT_EQ(backupReadings.count(), 0);
}

TEST(SystemWidgetsQml, TopApplicationsRankTheLastSample)
{
    stats_test::FixtureTree tree;
    tree.write(u"sys/devices/system/cpu/online"_s, "0\n");
    // Writes a process with the same ticks and start time each time, so memory alone sets them
    // apart. The status has no shared or swapped memory, which then adds nothing.
    const auto process = [&tree](int pid, const QString &exe, const QByteArray &rssKB) {
        const QString dir = u"proc/"_s + QString::number(pid) + u'/';
        tree.write(dir + u"stat"_s, QByteArray::number(pid) + " (p) S 1 0 0 0 -1 0 0 0 0 0 5 5 0 0 20 0 1 0 77 1 1 0\n");
        tree.write(dir + u"status"_s, "Uid:\t" + QByteArray::number(::getuid()) + "\nRssAnon:\t" + rssKB + " kB\n");
        QFile::link(exe, tree.root() + u'/' + dir + u"exe"_s);
    };
    process(10, u"/usr/bin/editor"_s, "2048");
    // Neither this program nor the next is listed, so both end up in the System group with 1024 +
    // 1 kB, behind the editor's 2048 kB.
    process(11, u"/usr/bin/worker"_s, "1024");
    process(12, u"/usr/bin/tiny"_s, "1");
    kit::TopAppsQml top(tree.root());
    // The path makes the editor an application and the entry for pid 10 gives it its name.
    top.setApplications({u"/usr/bin/editor"_s}, {{10, u"Editor"_s}});
    top.setSort(u"memory"_s);
    top.setLimit(2);

    QQmlEngine engine;
    const std::unique_ptr<QObject> view = systemView(engine,
                                                     "  required property TopApps top\n"
                                                     "  readonly property var rows: top.rows\n"
                                                     "  readonly property int count: top.processCount\n",
                                                     {{u"top"_s, QVariant::fromValue(&top)}});
    ASSERT_TRUE(view);
    // Set up after the setters, so that a signal from one of them is not taken for the new sample.
    QSignalSpy sampled(&top, &kit::TopAppsQml::rowsChanged);
    top.refresh();
    waitForSignal(sampled);
    // The count covers processes, not rows: three processes make two rows here.
    EXPECT_EQ(view->property("count").toInt(), 3);
    const QVariantList rows = view->property("rows").toList();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap first = rows[0].toMap(), second = rows[1].toMap();
    EXPECT_EQ(first.value(u"name"_s).toString(), u"Editor"_s);
    EXPECT_EQ(first.value(u"memoryText"_s).toString(), u"2 MB"_s);
    // A single sample has nothing to compare with, so the share is zero although the process has
    // used ticks.
    EXPECT_EQ(first.value(u"cpuText"_s).toString(), u"0%"_s);
    // The bar is measured against 64 MB and not against the largest row: by its own 2 MB the
    // editor would fill it, with this floor it gets 0.03125.
    EXPECT_DOUBLE_EQ(first.value(u"fraction"_s).toDouble(), 2.0 / 64);
    EXPECT_EQ(second.value(u"name"_s).toString(), u"System"_s);
    EXPECT_EQ(second.value(u"processes"_s).toInt(), 2);
}

} // namespace
