#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/capture/VaviPinsSource.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/records/VaviLibrary.h"
#include "core/records/store/VaviStore.h"
#include "kit/concurrency/Scheduler.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"

#include <QString>

#include <memory>
#include <vector>

// An engine over a real sealed store in a scratch folder, the fake pasteboard and the real
// timer scheduler, opened on a history written beforehand; for the engine's benchmarks.
namespace enginebench {

// A text copy from another application, seen as new by the next tick.
void copyText(platform::FakePasteboard &pasteboard, const QString &text);

// The event loop's scheduler on the system's clock, one for the whole program so that it outlives
// every engine and window a benchmark makes.
kit::Scheduler &timerScheduler();

// Milliseconds on one monotonic clock for the whole program.
double nowMs();

// Runs the event loop until `done` or `seconds` pass; false on the time running out.
bool spinUntil(const std::function<bool()> &done, double seconds = 120);

// Runs the benchmarks inside an application object, as the engine needs one; what must go while
// it still exists is kept through benchapp::keep.
int runBenchmarks(int argc, char **argv);

// Runs the benchmarks of a program whose windows are X11 windows on a display of their own: the
// program starts again inside a virtual display (Xvfb, 1280 × 800) and a session bus, through
// `wrappers` (scripts such as with-keyring and with-openbox, by their paths), with the
// environment variable `inside` set, and that second run measures; so it never touches the
// desktop it was started from. Without the tools it says so and measures nothing.
int runBenchmarksOnVirtualDisplay(const char *program, const char *inside, const std::vector<QByteArray> &wrappers,
                                  int argc, char **argv);

// The engine of a running application, with limits that keep every copy of `library`.
std::unique_ptr<vavi::VaviEngine> makeEngine(std::shared_ptr<vavi::VaviStore> store,
                                             std::shared_ptr<platform::FakePasteboard> pasteboard,
                                             std::shared_ptr<kit::Clock> clock,
                                             std::shared_ptr<vavi::VaviPinsSource> pins = nullptr);

} // namespace enginebench
