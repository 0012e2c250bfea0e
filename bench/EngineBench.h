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

// Runs the benchmarks inside an application object, as the engine needs one; `beforeExit`
// releases what must go while the application object still exists.
int runBenchmarks(int argc, char **argv, const std::function<void()> &beforeExit = {});

// The engine of a running application, with limits that keep every copy of `library`.
std::unique_ptr<vavi::VaviEngine> makeEngine(std::shared_ptr<vavi::VaviStore> store,
                                             std::shared_ptr<platform::FakePasteboard> pasteboard,
                                             std::shared_ptr<kit::Clock> clock,
                                             std::shared_ptr<vavi::VaviPinsSource> pins = nullptr);

} // namespace enginebench
