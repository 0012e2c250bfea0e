#pragma once

#include "kit/widgets/focus/SleepInhibitors.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace platform {

// Inhibitors a test answers by hand, recording every grant and give-back in order as
// "inhibit display Name", "release display Name" (or "refused system Name"). Requests are
// answered at once, or, with `answersAtOnce` false, when the test calls `answerAll`.
class FakeSleepInhibitors final : public kit::SleepInhibitors {
public:
    // Whether the next requests are granted, when they are answered.
    bool grants = true;
    bool answersAtOnce = true;

    const QList<QString> &calls() const { return *m_calls; }
    void clearCalls() { m_calls->clear(); }
    int held() const { return *m_held; }
    qsizetype waiting() const { return m_waiting.size(); }

    void inhibit(kit::KeepAwakeMode mode, const QString &name, QObject *context, Answer answer) override
    {
        const QString what = (mode == kit::KeepAwakeMode::system ? QStringLiteral("system ") : QStringLiteral("display ")) + name;
        m_waiting.append(Request{what, context, std::move(answer)});
        if (answersAtOnce)
            answerAll();
    }

    // Answers every request waiting, in order; a grant whose asker is gone is given back.
    void answerAll()
    {
        const QList<Request> requests = std::exchange(m_waiting, {});
        for (const Request &request : requests) {
            std::unique_ptr<Inhibition> grant;
            if (grants) {
                m_calls->append(QStringLiteral("inhibit ") + request.what);
                grant = std::make_unique<Grant>(m_calls, m_held, request.what);
            } else {
                m_calls->append(QStringLiteral("refused ") + request.what);
            }
            if (request.context)
                request.answer(std::move(grant));
        }
    }

private:
    struct Request {
        QString what;
        QPointer<QObject> context;
        Answer answer;
    };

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
    QList<Request> m_waiting;
};

} // namespace platform
