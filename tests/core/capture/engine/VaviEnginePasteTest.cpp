/*
 * Runs the paste and copy services against a fake typer, a fake app activator and a hand-driven
 * scheduler, then checks the outcome, the item's paste bookkeeping and what reached the
 * pasteboard. Pins and paster are attached to the rig before anything is copied. The parameterised
 * test crosses permission to type with pinning and with an outdated item value, while a separate
 * test covers copying without a paste.
 */
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviHistory.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/PinsRig.h"

#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakePasteTyper.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;

namespace {

// One row of the table: trusted is what the paster's permission callback answers, and outcome is
// what must be reported back for it.
struct PasteCase {
    const char *name;
    bool trusted;
    bool pinned;
    PasteOutcome outcome;
    // The window hands over a value it has held since before the copy changed.
    bool stale = false;
};

class VaviEnginePasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(VaviEnginePasteTest, OnlyATypedPasteCountsAndAPinKeepsItsPlace)
{
    Rig rig;
    pinstest::SharedPins pins(rig.clock);
    // Time in the paster moves only through this scheduler, so the 0.1 delay passes when the test
    // says so and not by real waiting.
    platform::ManualScheduler schedule;
    const bool trusted = GetParam().trusted;
    auto paster = std::make_shared<VaviPaster>(rig.pasteboard, std::make_shared<platform::FakePasteTyper>(),
                                               std::make_shared<platform::FakeAppActivator>(),
                                               [trusted] { return trusted; }, 0.1, u"app.orlanthe.vavi"_s,
                                               schedule);
    pinstest::attach(rig, pins.bridge, paster);
    rig.copyAndTick(textCopy(u"older"_s));
    rig.clock->advance(10);
    rig.copyAndTick(textCopy(u"newer"_s));
    // Index 1 is the older copy, since the newest sits at 0. Using it makes a change of date or
    // place visible.
    const VaviItem older = rig.engine->model().library.items.at(1);
    if (GetParam().pinned)
        rig.engine->boards().togglePin(older);
    // Read after the toggle, so the pinned cases compare with the date the item has as a pin.
    const kit::Date before = rig.engine->model().item(older.id)->date;
    rig.clock->advance(10);

    VaviItem given = older;
    // Only the local value changes; the engine's own item still says "older".
    if (GetParam().stale)
        given.text = u"held by the window"_s;
    QObject context;
    std::optional<PasteOutcome> outcome;
    rig.engine->pasting().paste(given, std::nullopt, VaviTargetApp{.pid = 42}, &context, [&](PasteOutcome o) { outcome = o; });
    schedule.advance(0.1); // the chord
    EXPECT_EQ(outcome, GetParam().outcome);
    const VaviItem after = *rig.engine->model().item(older.id);
    const bool pasted = GetParam().outcome == PasteOutcome::pasted;
    EXPECT_EQ(after.timesPasted, pasted ? 1 : 0);
    EXPECT_EQ(after.lastPasted, pasted ? std::optional(rig.clock->now()) : std::nullopt);
    // An unpinned item takes the current time whether it was pasted or merely copied, while a pin
    // keeps its earlier date.
    EXPECT_EQ(after.date, GetParam().pinned ? before : rig.clock->now());
    // The engine has to count its own write as seen, or the next poll would capture it as a new
    // copy.
    EXPECT_EQ(rig.engine->capture().lastCount(), rig.pasteboard->changeCount());
    // Holds for the stale cases too: the text comes from the item the engine keeps under that id,
    // not from the value handed in.
    EXPECT_EQ(rig.pasteboard->writes().constLast().payload.text, u"older"_s);
}

TEST(VaviEngineCopyTest, ACopyIsSignedWithThePastersSource)
{
    Rig rig;
    pinstest::SharedPins pins(rig.clock);
    platform::ManualScheduler schedule;
    auto paster = std::make_shared<VaviPaster>(rig.pasteboard, std::make_shared<platform::FakePasteTyper>(),
                                               std::make_shared<platform::FakeAppActivator>(), [] { return true; },
                                               0.1, u"app.orlanthe.vavi"_s, schedule);
    pinstest::attach(rig, pins.bridge, paster);
    rig.copyAndTick(textCopy(u"older"_s));
    rig.copyAndTick(textCopy(u"newer"_s));
    QObject context;
    std::optional<bool> copied;
    rig.engine->pasting().copy(rig.engine->model().library.items.at(1), VaviPayload::Form::asCopied, &context,
                     [&](bool written) { copied = written; });
    EXPECT_EQ(copied, true);
    // The written entry carries the source id given to the paster's constructor.
    EXPECT_EQ(rig.pasteboard->writes().constLast().sourceID, u"app.orlanthe.vavi"_s);
    EXPECT_EQ(rig.engine->capture().lastCount(), rig.pasteboard->changeCount());
}

// Rows that leave out the last field get stale = false. Outdated values are tried once with a
// typed paste and once with a pinned copy.
INSTANTIATE_TEST_SUITE_P(Outcomes, VaviEnginePasteTest,
                         ::testing::Values(PasteCase{"pasted", true, false, PasteOutcome::pasted},
                                           PasteCase{"pastedPin", true, true, PasteOutcome::pasted},
                                           PasteCase{"copied", false, false, PasteOutcome::copied},
                                           PasteCase{"copiedPin", false, true, PasteOutcome::copied},
                                           PasteCase{"pastedStale", true, false, PasteOutcome::pasted, true},
                                           PasteCase{"copiedStalePin", false, true, PasteOutcome::copied, true}), testenv::caseName);

} // namespace
