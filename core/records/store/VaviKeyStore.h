#pragma once

#include "core/records/store/VaviStoreError.h"

#include <QByteArray>

#include <expected>
#include <optional>

namespace vavi {

// Where the history key is kept, outside the history folder. The store calls these under its
// key lock, so an implementation needs no lock of its own for the store's sake.
class VaviKeyStore {
public:
    virtual ~VaviKeyStore() = default;

    // The stored key bytes, or nothing when nothing is stored.
    virtual std::expected<std::optional<QByteArray>, VaviStoreError> load() = 0;
    virtual std::expected<void, VaviStoreError> save(const QByteArray &key) = 0;
    // Removes the stored key; removing a key that is not there succeeds.
    virtual std::expected<void, VaviStoreError> deleteKey() = 0;
};

} // namespace vavi
