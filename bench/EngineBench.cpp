#include "bench/EngineBench.h"

#include "bench/BenchApplication.h"

#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace enginebench {

kit::Scheduler &timerScheduler()
{
    // Plain objects without Qt state of their own (each timer belongs to its work's context), so
    // they may outlive the application object and every engine a benchmark kept.
    static platform::SystemClock clock;
    static kit::TimerScheduler scheduler(clock);
    return scheduler;
}

void copyText(platform::FakePasteboard &pasteboard, const QString &text)
{
    vavi::PasteboardSnapshot snapshot;
    snapshot.types = {u"public.utf8-plain-text"_s};
    snapshot.string = text;
    // Set without the announcement, so the benchmark decides when the tick runs.
    pasteboard.setContent(snapshot);
    pasteboard.setChangeCount(pasteboard.changeCount() + 1);
}

double nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool spinUntil(const std::function<bool()> &done, double seconds)
{
    // The wait sleeps until the next event instead of asking for events over and over, so that
    // a benchmark's CPU time counts the work it measures and not the waiting: polled, a 20 s
    // wait on an idle loop cost 20 s of CPU. A short timer wakes it for a condition another
    // thread changes without sending this one an event.
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(2);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int runBenchmarks(int argc, char **argv)
{
    return benchapp::run(argc, argv, benchapp::Kind::core);
}

std::unique_ptr<vavi::VaviEngine> makeEngine(std::shared_ptr<vavi::VaviStore> store,
                                             std::shared_ptr<platform::FakePasteboard> pasteboard,
                                             std::shared_ptr<kit::Clock> clock,
                                             std::shared_ptr<vavi::VaviPinsSource> pins)
{
    vavi::VaviEngine::Seams seams;
    seams.pasteboard = std::move(pasteboard);
    seams.store = std::move(store);
    seams.clock = std::move(clock);
    seams.pinsBridge = std::move(pins);
    seams.scheduler = &timerScheduler();
    seams.frontApp = [] { return std::optional<vavi::VaviTargetApp>(); };
    seams.appName = [](const QString &) { return std::optional<QString>(); };
    auto engine = std::make_unique<vavi::VaviEngine>(std::move(seams));
    engine->updateSettings([](vavi::VaviSettings &settings) {
        settings.retention = vavi::VaviRetention::unlimited;
        settings.maxItems = 10000;
    });
    engine->setSavesInBackground(true);
    engine->capture().setDetectsLargeCopiesInBackground(true);
    return engine;
}

int runBenchmarksOnVirtualDisplay(const char *program, const char *inside, const std::vector<QByteArray> &wrappers,
                                  int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(inside)) {
        // The benchmark runner asks for the offscreen platform; the windows are X11 windows.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return benchapp::run(argc, argv, benchapp::Kind::gui);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty()) {
        std::fprintf(stderr, "%s: skipped, it needs xvfb-run and dbus-run-session (scripts/install-deps)\n", program);
        return 0;
    }
    ::setenv(inside, "1", 1);
    // -noreset: an X server resets when its last client leaves and refuses clients meanwhile,
    // which a window manager started beside an early client could meet.
    std::vector<char *> command{const_cast<char *>("xvfb-run"), const_cast<char *>("-a"), const_cast<char *>("-s"),
                                const_cast<char *>("-screen 0 1280x800x24 -noreset"), const_cast<char *>("dbus-run-session"),
                                const_cast<char *>("--")};
    for (const QByteArray &wrapper : wrappers)
        command.push_back(const_cast<char *>(wrapper.constData()));
    for (int index = 0; index < argc; ++index)
        command.push_back(argv[index]);
    command.push_back(nullptr);
    ::execvp(command.front(), command.data());
    std::fprintf(stderr, "%s: xvfb-run: %s\n", program, std::strerror(errno));
    return 1;
}

} // namespace enginebench
