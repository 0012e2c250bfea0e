#pragma once

#include "kit/files/FileError.h"

#include <QString>

#include <expected>
#include <optional>

namespace kit {

// The folder the maker's programs share documents in, "<base>/Pellmar/Shared[/<namespace>]".
// The namespace keeps a test build's documents apart from the user's and prefixes the object
// of every change notification. Built once in `main` and handed to every shared document and
// to the pin pictures; nothing in the process changes it afterwards.
struct SharedFolder {
    // The user's data folder in the application; a scratch folder in tests.
    QString base;
    std::optional<QString> namespaceName;

    // Under the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
    static SharedFolder standard(std::optional<QString> namespaceName = std::nullopt);

    // Only the path: asking for it creates nothing.
    QString path() const;
    // Creates the folder (and those above it) with mode 0700 when missing.
    [[nodiscard]] std::expected<void, FileError> ensureExists() const;

    // The object of a document's change notification: the name, or "<namespace>/<name>".
    QString documentKey(const QString &name) const;

    friend bool operator==(const SharedFolder &, const SharedFolder &) = default;
};

} // namespace kit
