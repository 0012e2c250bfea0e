#pragma once

#include <QString>
#include <QtGlobal>

namespace vavi {

// What can go wrong with the sealed history store: the key could not be read or kept, a sealed
// file cannot be opened, or its bytes are not in the sealed form.
struct VaviStoreError {
    enum class Kind { keychain, cannotOpen, badFormat };

    Kind kind = Kind::cannotOpen;
    // The keyring status of a `keychain` error; 0 for the other kinds.
    qint32 status = 0;

    static VaviStoreError keychain(qint32 status) { return {Kind::keychain, status}; }
    static VaviStoreError cannotOpen() { return {Kind::cannotOpen, 0}; }
    static VaviStoreError badFormat() { return {Kind::badFormat, 0}; }

    friend bool operator==(const VaviStoreError &, const VaviStoreError &) = default;

    // The error as the platform names errors: its domain and its code (0, 1 or 2 by kind).
    static QString domain();
    int code() const { return static_cast<int>(kind); }
    // The generic sentence built from the domain and the code; it carries no content.
    QString description() const;
};

} // namespace vavi
