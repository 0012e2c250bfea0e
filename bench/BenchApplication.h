#pragma once

#include <memory>
#include <utility>

// The one application object of a benchmark program. Every program runs its benchmarks through
// `run`, which makes the application object, runs what the command line names and then releases,
// while the application object still exists, everything a benchmark kept for the program's
// life through `keep`. Fixtures that hold windows, QML engines or timers are kept that way:
// left to static destruction, they would outlive the application object they belong to, and Qt
// would tear down its GUI objects (input devices, screens) in the exit handlers, where it crashes.
namespace benchapp {

enum class Kind {
    core, // a QCoreApplication: engines, stores and timers, no drawing
    gui,  // a QGuiApplication on the platform QT_QPA_PLATFORM names, else offscreen
};

// Runs the program's benchmarks inside one application object of `kind`; the program's exit
// status (0 when the benchmarks ran, whatever they measured).
int run(int argc, char **argv, Kind kind);

// Takes `made` for the rest of the program; it is released, the last kept first, after the
// benchmarks and before the application object goes. The reference stays valid until then.
void keepErased(std::shared_ptr<void> made);

template <typename T>
T &keep(std::unique_ptr<T> made)
{
    T &kept = *made;
    keepErased(std::shared_ptr<T>(std::move(made)));
    return kept;
}

} // namespace benchapp
