#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "core/records/store/VaviStore.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePinsSource.h"
#include "platform/fake/ManualScheduler.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/support/TestEnvironment.h"

#include <QHash>
#include <QTest>

#include <memory>

// An engine over fakes: a scripted pasteboard, a clock and scheduler moved by hand, a front
// application and application names the test sets, and, when asked, a sealed store in a fresh
// folder with a scripted key store and settings in a private defaults file.
namespace enginetest {

using namespace vavi;

enum class WithStore { no, yes };
enum class WithPins { no, yes };

inline const QByteArray keyBytes(32, '\x42');

inline PasteboardSnapshot textCopy(const QString &text, std::optional<QString> sourceID = std::nullopt)
{
    PasteboardSnapshot snapshot;
    snapshot.types = {QStringLiteral("public.utf8-plain-text")};
    snapshot.string = text;
    snapshot.sourceID = std::move(sourceID);
    return snapshot;
}

inline PasteboardSnapshot withTypes(PasteboardSnapshot snapshot, const QStringList &extra)
{
    snapshot.types += extra;
    return snapshot;
}

struct Rig {
    explicit Rig(WithStore withStore = WithStore::no, WithPins withPins = WithPins::no,
                 std::shared_ptr<platform::ScriptedKeyStore> sharedKeys = nullptr,
                 QString sharedFolder = QString())
    {
        folder = sharedFolder.isEmpty() ? testenv::freshFolder(QStringLiteral("engine")) : sharedFolder;
        keys = sharedKeys ? sharedKeys : std::make_shared<platform::ScriptedKeyStore>(keyBytes);
        VaviEngine::Seams seams;
        seams.pasteboard = pasteboard;
        seams.clock = clock;
        seams.scheduler = scheduler.get();
        seams.frontApp = [this] { return front; };
        seams.appName = [this](const QString &id) -> std::optional<QString> {
            const auto found = names.constFind(id);
            return found == names.constEnd() ? std::nullopt : std::optional<QString>(*found);
        };
        if (withStore == WithStore::yes) {
            store = std::make_shared<VaviStore>(folder + QStringLiteral("/Pellmar Clipboard"), keys);
            seams.store = store;
            seams.settingsStore = std::make_shared<VaviSettingsStore>(
                kit::UserDefaults::atPath(folder + QStringLiteral("/defaults.conf")));
        }
        if (withPins == WithPins::yes) {
            pinsSource = std::make_shared<platform::FakePinsSource>();
            seams.pinsBridge = pinsSource;
        }
        engine = std::make_unique<VaviEngine>(std::move(seams));
    }

    // Another application's copy, seen by the next tick.
    void copy(const PasteboardSnapshot &snapshot) { pasteboard->copy(snapshot); }
    void copyAndTick(const PasteboardSnapshot &snapshot)
    {
        copy(snapshot);
        engine->capture().checkPasteboard();
    }
    // Opens the history and waits for the store's answer.
    bool open()
    {
        engine->openHistory();
        return settle();
    }
    // Waits until the store has answered everything handed to it.
    bool settle()
    {
        if (VaviStoreFacade *facade = engine->storeFacade())
            facade->flush();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return true;
    }
    template <typename Condition>
    static bool waitFor(Condition condition)
    {
        return QTest::qWaitFor(condition, 10000);
    }
    QStringList historyTexts() const
    {
        QStringList texts;
        for (const VaviItem &item : engine->history())
            texts.append(item.plainText());
        return texts;
    }

    QString folder;
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::ManualScheduler> scheduler = std::make_shared<platform::ManualScheduler>(*clock);
    std::shared_ptr<platform::ScriptedKeyStore> keys;
    std::shared_ptr<VaviStore> store;
    std::shared_ptr<platform::FakePinsSource> pinsSource;
    std::optional<VaviTargetApp> front;
    QHash<QString, QString> names;
    std::unique_ptr<VaviEngine> engine;
};

} // namespace enginetest
