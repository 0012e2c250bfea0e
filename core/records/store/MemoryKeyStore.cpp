/*
 * Guards an optional key with a mutex that only `key` and `setKey` lock; the store operations go
 * through those two.
 */
#include "core/records/store/MemoryKeyStore.h"

namespace vavi {

MemoryKeyStore::MemoryKeyStore(std::optional<QByteArray> key) : m_key(std::move(key)) {}

std::optional<QByteArray> MemoryKeyStore::key() const
{
    std::lock_guard guard(m_mutex);
    return m_key;
}

void MemoryKeyStore::setKey(std::optional<QByteArray> key)
{
    std::lock_guard guard(m_mutex);
    m_key = std::move(key);
}

std::expected<std::optional<QByteArray>, VaviStoreError> MemoryKeyStore::load()
{
    // No key is a successful result holding an empty optional, not an error.
    return key();
}

std::expected<void, VaviStoreError> MemoryKeyStore::save(const QByteArray &key)
{
    setKey(key);
    return {};
}

std::expected<void, VaviStoreError> MemoryKeyStore::deleteKey()
{
    setKey(std::nullopt);
    return {};
}

} // namespace vavi
