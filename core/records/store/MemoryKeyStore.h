#pragma once

#include "core/records/store/VaviKeyStore.h"

#include <mutex>

namespace vavi {

// A key store that keeps the key in memory only; for tests and tools, never the application.
class MemoryKeyStore : public VaviKeyStore {
public:
    explicit MemoryKeyStore(std::optional<QByteArray> key = std::nullopt);

    std::optional<QByteArray> key() const;
    void setKey(std::optional<QByteArray> key);

    std::expected<std::optional<QByteArray>, VaviStoreError> load() override;
    std::expected<void, VaviStoreError> save(const QByteArray &key) override;
    std::expected<void, VaviStoreError> deleteKey() override;

private:
    // Tests read the key from their own thread while the store's writer uses it.
    mutable std::mutex m_mutex;
    std::optional<QByteArray> m_key;
};

} // namespace vavi
