#pragma once

#include "kit/foundation/EnumNames.h"

#include <QObject>
#include <QString>

namespace kit {

// How a read through the GitHub command-line tool went. Only `failed` carries a text: the one
// line the tool gave for a failure that is neither about signing in nor about the network.
class GitHubAccountState {
    Q_GADGET
    Q_PROPERTY(QString kind READ kindName)
    Q_PROPERTY(QString message READ message)
public:
    enum class Kind { failed, unknown, noCLI, signedOut, offline, ready };

    GitHubAccountState() = default;
    // Any kind but `failed`, which needs its text.
    static GitHubAccountState of(Kind kind) { return GitHubAccountState(kind, {}); }
    static GitHubAccountState failed(QString message) { return GitHubAccountState(Kind::failed, std::move(message)); }

    // The state of a call that gave no usable answer, from its exit status, its standard error
    // and whether it ran out of time: signed out, offline or failed, never anything else.
    static GitHubAccountState failure(int status, const QString &errors, bool timedOut);

    Kind kind() const { return m_kind; }
    QString kindName() const;
    // Empty unless the kind is `failed`.
    const QString &message() const { return m_message; }

    // Two states are equal by kind, and two failures also by their texts.
    friend bool operator==(const GitHubAccountState &a, const GitHubAccountState &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::failed || a.m_message == b.m_message);
    }

private:
    GitHubAccountState(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}

    Kind m_kind = Kind::unknown;
    QString m_message;
};

template <>
struct EnumNames<GitHubAccountState::Kind> {
    static constexpr std::array<std::string_view, 6> names{"failed", "unknown", "noCLI", "signedOut", "offline", "ready"};
};

} // namespace kit
