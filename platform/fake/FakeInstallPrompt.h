#pragma once

#include "kit/system/InstallPrompt.h"

#include <QList>

namespace platform {

// Answers the move question as a test scripted it and records what was asked and shown.
class FakeInstallPrompt final : public kit::InstallPrompt {
public:
    struct Failure {
        QString message;
        QString informative;
    };

    explicit FakeInstallPrompt(Reply reply = {}) : m_reply(reply) {}

    Reply askToMove(const Question &question) override
    {
        m_questions.append(question);
        return m_reply;
    }
    void showFailure(const QString &message, const QString &informative) override
    {
        m_failures.append(Failure{message, informative});
    }

    void setReply(Reply reply) { m_reply = reply; }
    const QList<Question> &questions() const { return m_questions; }
    const QList<Failure> &failures() const { return m_failures; }

private:
    Reply m_reply;
    QList<Question> m_questions;
    QList<Failure> m_failures;
};

} // namespace platform
