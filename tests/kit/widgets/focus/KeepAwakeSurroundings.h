#pragma once

#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/focus/KeepAwakeShare.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockChanges.h"
#include "platform/fake/FakeFamilyApp.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <memory>

// One process's keep-awake share in the tests: a shared folder of its own, notifications
// delivered by hand, a manual scheduler on a clock that stands still, and a boot time the test
// sets. `otherDocument` is another application's view of the same file.
struct KeepAwakeSurroundings {
    KeepAwakeSurroundings() : scheduler(clock) {}

    std::unique_ptr<kit::SharedDocument<kit::SharedKeepAwake>> openDocument()
    {
        return std::make_unique<kit::SharedDocument<kit::SharedKeepAwake>>(
            folder, QString(kit::SharedKeepAwake::documentName), kit::SharedKeepAwake{}, center, clock);
    }
    std::unique_ptr<kit::KeepAwakeShare> makeShare()
    {
        return std::make_unique<kit::KeepAwakeShare>(
            *document, clock, [this] { return boot; }, family, scheduler, clockChanges, activity);
    }
    QString filePath() const { return folder.base + QStringLiteral("/Pellmar/Shared/keepawake.json"); }

    kit::SharedFolder folder{.base = testenv::freshFolder(QStringLiteral("keepawake")), .namespaceName = std::nullopt};
    platform::FakeClock clock;
    platform::ManualScheduler scheduler;
    platform::FakeNotificationCenter center;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeClockChanges clockChanges;
    platform::FakeFamilyApp family;
    std::optional<kit::Date> boot = kit::Date{725990000};
    std::unique_ptr<kit::SharedDocument<kit::SharedKeepAwake>> document = openDocument();
};
