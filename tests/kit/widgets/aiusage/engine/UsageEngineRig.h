#pragma once

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/aiusage/counters/AIUsageTokenCounters.h"
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// A token counter the engine tests steer: it records what each count was given, can be held
// inside a count until the test lets it go, and watches one folder of the usage home.
class ScriptedTokenCounter final : public kit::AIUsageTokenCounter {
public:
    struct Script {
        std::mutex mutex;
        QList<std::optional<QSet<QString>>> counts;
        int resets = 0;
        std::atomic<bool> hold{false};
        std::atomic<bool> inside{false};
        qint64 tokens = 100;
    };

    ScriptedTokenCounter(kit::AIUsageTool tool, QString folder, std::shared_ptr<Script> script)
        : m_tool(tool), m_folder(std::move(folder)), m_script(std::move(script))
    {
    }

    kit::AIUsageTool tool() const override { return m_tool; }
    QStringList paths() const override { return {m_folder}; }
    double latency() const override { return 0.1; }
    bool matters(const QString &path) const override { return path.endsWith(QStringLiteral(".json")); }
    kit::AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, kit::Date) override
    {
        m_script->inside = true;
        while (m_script->hold)
            QThread::yieldCurrentThread();
        m_script->inside = false;
        const std::lock_guard lock(m_script->mutex);
        m_script->counts.append(changed);
        kit::AIUsageTokenUse use;
        use.week = m_script->tokens;
        return use;
    }
    void reset() override
    {
        const std::lock_guard lock(m_script->mutex);
        ++m_script->resets;
    }

private:
    kit::AIUsageTool m_tool;
    QString m_folder;
    std::shared_ptr<Script> m_script;
};

// An engine over a usage home of the test's own, with a clock and a scheduler the test moves,
// an activity the test pauses, and a Codex that answers what the test scripts.
struct UsageEngineRig {
    UsageHomeTree tree;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    bool codexFound = true;
    std::shared_ptr<std::atomic<int>> codexAsks = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::optional<kit::AIUsageReport>> codexAnswer =
        std::make_shared<std::optional<kit::AIUsageReport>>();
    std::shared_ptr<ScriptedTokenCounter::Script> script = std::make_shared<ScriptedTokenCounter::Script>();
    std::unique_ptr<kit::AIUsageEngine> engine;

    // With `scriptedCounters`, each tool's counter is a scripted one over its real store folder.
    void make(QList<kit::AIUsageTool> tools, bool scriptedCounters = false)
    {
        kit::AIUsageEngine::Configuration configuration{.tools = std::move(tools),
                                                        .clientName = QStringLiteral("pellmar-tests"),
                                                        .clientTitle = QStringLiteral("Pellmar Tests"),
                                                        .home = tree.places,
                                                        .makeCounter = {}};
        if (scriptedCounters) {
            configuration.makeCounter = [script = script](kit::AIUsageTool tool, const kit::AIUsageHome &home)
                -> std::unique_ptr<kit::AIUsageTokenCounter> {
                if (tool == kit::AIUsageTool::codex)
                    return nullptr;
                return std::make_unique<ScriptedTokenCounter>(tool, kit::AIUsageTokenCounters::storePath(tool, home),
                                                              script);
            };
        }
        kit::AIUsageCodexAsk ask{
            .find = [this]() -> std::optional<QString> {
                return codexFound ? std::optional(QStringLiteral("/opt/codex")) : std::nullopt;
            },
            .ask = [asks = codexAsks, answer = codexAnswer](const QString &, const QString &, const QString &) {
                ++*asks;
                return *answer;
            },
        };
        engine = std::make_unique<kit::AIUsageEngine>(std::move(configuration), activity, clock, scheduler, ask);
    }

    // Lets the kernel's file events and the engine's finished work arrive, without moving time.
    void settle()
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !engine->isBusy(); }, 20000));
        QCoreApplication::processEvents();
    }
    // Runs what is due now and lets its work finish.
    void runDue()
    {
        scheduler.runDue();
        settle();
    }
    void advance(double seconds)
    {
        settle();
        scheduler.advance(seconds);
        settle();
    }

    QString debugLine(int index) const { return engine->debugLines().value(index); }
};
