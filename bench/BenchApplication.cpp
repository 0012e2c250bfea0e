#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <vector>

namespace benchapp {

namespace {

std::vector<std::shared_ptr<void>> &kept()
{
    static std::vector<std::shared_ptr<void>> things;
    return things;
}

// Releases what the benchmarks kept, newest first: a fixture kept later may use one kept
// before it (an engine uses the program's scheduler), never the other way round.
void releaseKept()
{
    std::vector<std::shared_ptr<void>> &things = kept();
    while (!things.empty())
        things.pop_back();
}

int runInside()
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    releaseKept();
    // What the fixtures deleted later (deleteLater) goes while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace

void keepErased(std::shared_ptr<void> made)
{
    kept().push_back(std::move(made));
}

int run(int argc, char **argv, Kind kind)
{
    if (kind == Kind::core) {
        QCoreApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        return runInside();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    return runInside();
}

} // namespace benchapp
