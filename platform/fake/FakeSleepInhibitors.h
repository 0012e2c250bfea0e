#pragma once

#include "kit/widgets/focus/SleepInhibitors.h"

#include <QList>
#include <QString>

#include <memory>

namespace platform {

// Inhibitors a test answers by hand, recording every grant and give-back in order as
// "inhibit display Name", "release display Name" (or "refused system Name").
class FakeSleepInhibitors final : public kit::SleepInhibitors {
public:
    // Whether the next requests are granted.
    bool grants = true;

    const QList<QString> &calls() const { return *m_calls; }
    void clearCalls() { m_calls->clear(); }
    int held() const { return *m_held; }

    std::unique_ptr<Inhibition> inhibit(kit::KeepAwakeMode mode, const QString &name) override
    {
        const QString what = (mode == kit::KeepAwakeMode::system ? QStringLiteral("system ") : QStringLiteral("display ")) + name;
        if (!grants) {
            m_calls->append(QStringLiteral("refused ") + what);
            return nullptr;
        }
        m_calls->append(QStringLiteral("inhibit ") + what);
        return std::make_unique<Grant>(m_calls, m_held, what);
    }

private:
    // Shared with the grants, so a grant that outlives the fake still records safely.
    class Grant final : public Inhibition {
    public:
        Grant(std::shared_ptr<QList<QString>> calls, std::shared_ptr<int> held, QString what)
            : m_calls(std::move(calls)), m_held(std::move(held)), m_what(std::move(what))
        {
            ++*m_held;
        }
        ~Grant() override
        {
            --*m_held;
            m_calls->append(QStringLiteral("release ") + m_what);
        }

    private:
        std::shared_ptr<QList<QString>> m_calls;
        std::shared_ptr<int> m_held;
        QString m_what;
    };

    std::shared_ptr<QList<QString>> m_calls = std::make_shared<QList<QString>>();
    std::shared_ptr<int> m_held = std::make_shared<int>(0);
};

} // namespace platform
