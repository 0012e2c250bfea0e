#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace kit {

// Why a watched folder could not be read. Only `failed` carries a sentence, the detail a view
// may show under the title.
class RepositoryProblem {
public:
    enum class Kind { failed, noGit, missing, noAccess, notRepository, timedOut };

    static RepositoryProblem of(Kind kind) { return RepositoryProblem(kind, {}); }
    static RepositoryProblem failed(QString sentence) { return RepositoryProblem(Kind::failed, std::move(sentence)); }

    Kind kind() const { return m_kind; }
    // Empty unless the kind is `failed`.
    const QString &sentence() const { return m_sentence; }
    QString title() const;

    friend bool operator==(const RepositoryProblem &a, const RepositoryProblem &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::failed || a.m_sentence == b.m_sentence);
    }

private:
    RepositoryProblem(Kind kind, QString sentence) : m_kind(kind), m_sentence(std::move(sentence)) {}

    Kind m_kind;
    QString m_sentence;
};

template <>
struct EnumNames<RepositoryProblem::Kind> {
    static constexpr std::array<std::string_view, 6> names{"failed",   "noGit",         "missing",
                                                           "noAccess", "notRepository", "timedOut"};
    static constexpr std::array<std::string_view, 6> titles{"Can\u2019t read", "Git isn\u2019t installed", "Not found",
                                                            "No access",       "Not a repository",        "Too slow to read"};
};

} // namespace kit
