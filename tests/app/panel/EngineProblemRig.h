#pragma once

#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/panel/VaviPanelModel.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/core/capture/EngineRig.h"

#include <functional>
#include <memory>

// A panel model over an engine whose history ends up empty with a problem the user must see,
// one case for each way the engine has one: the keyring is locked, a save failed, the history
// was moved aside. The windows' models are tested over these through the engine's own
// announcements. The keyring's problem clears when the next attempt opens the history, a failed
// save's when a later save works; a history moved aside stays said.
namespace problemtest {

using namespace enginetest;

struct ProblemCase {
    const char *name;
    // Brings the engine of a fresh rig (not yet opened) to its problem, with no copy held.
    std::function<void(Rig &)> cause;
    // What the engine then says.
    std::function<QString()> problem;
    // Makes the problem go away, where the engine can; empty where it cannot.
    std::function<void(Rig &)> clear;
};

inline const QList<ProblemCase> &problemCases()
{
    static const QList<ProblemCase> cases{
        {"LockedKeyring",
         [](Rig &rig) {
             // An earlier, empty history whose key the locked keyring keeps.
             VaviStore earlier(rig.store->folder(), rig.keys);
             ASSERT_TRUE(earlier.saveNow(VaviLibrary{}).has_value());
             rig.keys->loadFailure = VaviStoreError::keychain(-25293);
             rig.open();
         },
         [] { return VaviEngine::keychainProblem(); },
         [](Rig &rig) {
             rig.keys->loadFailure.reset();
             rig.engine->capture().capturePending();
             rig.settle();
         }},
        {"FailedSave",
         [](Rig &rig) {
             // No key is stored yet, and the keyring refuses to keep one: sealing fails.
             rig.keys->deleteKey();
             rig.keys->saveFailure = VaviStoreError::keychain(-61);
             rig.open();
             rig.copyAndTick(textCopy(QStringLiteral("not kept on disk")));
             rig.scheduler->advance(0.5);
             rig.settle();
             ASSERT_TRUE(Rig::waitFor([&] { return rig.engine->problem().has_value(); }));
             rig.engine->edits().forget(rig.engine->history().constFirst().id);
             rig.settle();
         },
         [] { return VaviEngine::saveProblem(VaviStoreError::keychain(-61).description()); },
         [](Rig &rig) {
             // The keyring keeps the key now; a copy made and forgotten saves the empty history.
             rig.keys->saveFailure.reset();
             rig.copyAndTick(textCopy(QStringLiteral("kept on disk")));
             rig.engine->edits().forget(rig.engine->history().constFirst().id);
             rig.scheduler->advance(0.5);
             rig.settle();
             Rig::waitFor([&] { return !rig.engine->problem().has_value(); });
         }},
        {"MovedAside",
         [](Rig &rig) {
             ASSERT_TRUE(testenv::writeFile(rig.store->historyURL(), "\x01 damaged"));
             rig.open();
         },
         [] { return VaviEngine::unreadableHistoryProblem(); },
         {}},
    };
    return cases;
}

// The rig of one case with the panel model made over it once the problem is there.
struct ProblemRig {
    explicit ProblemRig(const ProblemCase &problemCase) : rig(WithStore::yes)
    {
        problemCase.cause(rig);
        model = std::make_unique<VaviPanelModel>(
            *rig.engine, [clock = rig.clock] { return clock->now(); }, &schedule,
            Calendar{.timeZone = QTimeZone::utc(), .firstDayOfWeek = Qt::Monday});
    }
    // Clears the problem of a case that has a way to, and runs the refreshes that announces;
    // false when the engine still has a problem.
    bool clearProblem(const ProblemCase &problemCase)
    {
        problemCase.clear(rig);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return !rig.engine->problem().has_value();
    }

    Rig rig;
    platform::ManualScheduler schedule;
    std::unique_ptr<VaviPanelModel> model;
};

} // namespace problemtest
