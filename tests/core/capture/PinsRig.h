#pragma once

#include "core/capture/VaviPinsBridge.h"
#include "core/capture/VaviPaster.h"
#include "kit/documents/common/SharedDocuments.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <memory>

// The shared pins in a fresh folder, as the application opens them: a real "clipboard-pins"
// document, its pictures in "Pinned Images", a notification centre standing in for the bus,
// and a second document object standing in for the sibling program.
namespace pinstest {

using namespace vavi;

struct SharedPins {
    explicit SharedPins(std::shared_ptr<platform::FakeClock> sharedClock = std::make_shared<platform::FakeClock>())
        : clock(std::move(sharedClock))
    {
        const QString base = testenv::freshFolder(QStringLiteral("pins"));
        folder = kit::SharedFolder{.base = base, .namespaceName = QStringLiteral("test")};
        defaults = std::make_unique<kit::UserDefaults>(kit::UserDefaults::atPath(base + QStringLiteral("/own.conf")));
        bridge = VaviPinsBridge::make(folder, center, clock, *defaults);
    }

    QString documentPath() const
    {
        return kit::SharedDocuments::documentPath(folder.path(), QString(kit::ClipboardPins::name));
    }
    QString picturesFolder() const { return kit::PinPictures(folder).folder(); }
    // The sibling program's view of the same document.
    std::unique_ptr<VaviPinsBridge::Document> otherProgram()
    {
        return std::make_unique<VaviPinsBridge::Document>(folder, QString(kit::ClipboardPins::name),
                                                          kit::ClipboardPins{}, center, *clock);
    }
    // Replaces the document file with any JSON value, as a careless program might write it.
    void writeRaw(qint64 revision, const QJsonValue &value) const
    {
        ASSERT_TRUE(kit::SharedDocuments::writeEnvelope(documentPath(), revision, value));
    }
    // Lets announcements reach every document object, as the bus would.
    void deliver() { center.deliverPending(); }

    std::shared_ptr<platform::FakeClock> clock;
    kit::SharedFolder folder;
    platform::FakeNotificationCenter center;
    std::unique_ptr<kit::UserDefaults> defaults;
    std::shared_ptr<VaviPinsBridge> bridge;
};

// The rig's engine built again over the shared pins, with the rig's clock, pasteboard,
// scheduler and store.
inline void attach(enginetest::Rig &rig, std::shared_ptr<VaviPinsSource> pins,
                   std::shared_ptr<VaviPaster> paster = nullptr)
{
    VaviEngine::Seams seams;
    seams.paster = std::move(paster);
    seams.pasteboard = rig.pasteboard;
    seams.clock = rig.clock;
    seams.scheduler = rig.scheduler.get();
    seams.store = rig.store;
    seams.pinsBridge = std::move(pins);
    seams.frontApp = [&rig] { return rig.front; };
    seams.appName = [&rig](const QString &id) -> std::optional<QString> {
        return rig.names.contains(id) ? std::optional<QString>(rig.names.value(id)) : std::nullopt;
    };
    rig.engine.reset();
    rig.engine = std::make_unique<VaviEngine>(std::move(seams));
}

} // namespace pinstest
