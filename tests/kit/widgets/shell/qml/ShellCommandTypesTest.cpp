/*
 * Loads a QML snippet that holds a runner and a terminal launcher in typed properties, and calls
 * both with commands written as plain objects. A command is started, watched until it prints, then
 * stopped, while a binding in the snippet follows its running state. The module has to be
 * installed and the context properties set before the snippet loads, because its import and
 * property types depend on them.
 */
#include "kit/widgets/shell/qml/ShellCommandsQmlModule.h"

#include "kit/foundation/UuidText.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/shell/ShellCommandRunner.h"
#include "kit/widgets/shell/ShellCommandTerminal.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Views reach the runner and the launcher the host made, typed, and call them with a command
// in its stored form.
TEST(ShellCommandTypes, RunnerAndTerminalAreTypesOfTheModule)
{
    // Qt wants the graphics API chosen before the first QQuickWindow is made. The software
    // renderer also works without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    kit::ShellCommandRunner runner{scheduler, clock, activity, [] { return 0.0; }};
    runner.setReadsStartupFiles(false);
    kit::ShellCommandTerminal terminal{scheduler, clock, u"/no/such/terminal"_s};
    // Stays empty until the runner reports an end, which makes has_value() the condition to wait
    // on below.
    std::optional<kit::ShellCommandResult> finished;
    runner.setOnFinish([&finished](const QUuid &, const kit::ShellCommandResult &result) { finished = result; });
    // Declared after the runner and the launcher, so the engine is destroyed before the objects
    // its context refers to.
    QQmlEngine engine;
    QQuickWindow window;
    kit::ShellCommandsQmlModule::install(engine);
    engine.rootContext()->setContextProperty(u"shellRunner"_s, &runner);
    engine.rootContext()->setContextProperty(u"shellTerminal"_s, &terminal);
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.ShellCommands\n"_s};

    const QString id = kit::uuidText(QUuid::createUuid());
    // "echo hi" gives a line to wait for, and "sleep 100" outlasts both 10 s waits, so the command
    // is still running when stop is called. refused() passes a number where the id must be text.
    QQuickItem *root = snippets.load(uR"(Item {
        property ShellCommandRunner runner: shellRunner
        property ShellCommandTerminal launcher: shellTerminal
        property string id: "%1"
        property bool running: runner.running[id] !== undefined
        function start() { return runner.run({ id: id, command: "echo hi; sleep 100" }) }
        function refused() { return runner.run({ id: 3 }) }
        function opened() { return launcher.open({ id: id, command: "ls" }) }
    })"_s.arg(id));
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->property("running").toBool());
    // Functions declared in QML return a QVariant, so the answer is fetched as one and then read
    // as a bool.
    const auto call = [root](const char *function) {
        QVariant answer;
        EXPECT_TRUE(QMetaObject::invokeMethod(root, function, Q_RETURN_ARG(QVariant, answer))) << function;
        return answer.toBool();
    };
    EXPECT_TRUE(call("start"));
    EXPECT_TRUE(root->property("running").toBool());
    EXPECT_FALSE(call("refused"));
    EXPECT_FALSE(call("opened")) << "no terminal here";

    // Waiting for the output first makes sure the shell is really running before it is stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return runner.lastLine(id) == QVariant(u"hi"_s); }, 10000));
    runner.stop(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    // A requested stop is reported as its own outcome. The id then leaves the running map, which
    // updates the binding, and the last line is dropped, so lastLine gives an invalid variant.
    EXPECT_EQ(finished->outcome, kit::ShellCommandResult::Outcome::stopped);
    EXPECT_FALSE(root->property("running").toBool());
    EXPECT_FALSE(runner.lastLine(id).isValid());
    snippets.clear();
}

} // namespace
