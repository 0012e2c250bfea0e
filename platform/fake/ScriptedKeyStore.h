#pragma once

#include "core/records/store/MemoryKeyStore.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace platform {

// A memory key store that counts its calls, can fail a load or a save, and runs a hook inside a call so a
// test can hold the store's key lock or its writer at a chosen point.
class ScriptedKeyStore : public vavi::MemoryKeyStore {
public:
    using vavi::MemoryKeyStore::MemoryKeyStore;

    std::atomic<int> loads{0};
    std::atomic<int> saves{0};
    std::atomic<int> deletes{0};
    std::optional<vavi::VaviStoreError> loadFailure;
    std::optional<vavi::VaviStoreError> saveFailure;
    std::function<void()> duringLoad;
    std::function<void()> duringDelete;

    std::expected<std::optional<QByteArray>, vavi::VaviStoreError> load() override
    {
        ++loads;
        if (duringLoad)
            duringLoad();
        if (loadFailure)
            return std::unexpected(*loadFailure);
        return vavi::MemoryKeyStore::load();
    }
    std::expected<void, vavi::VaviStoreError> save(const QByteArray &key) override
    {
        ++saves;
        if (saveFailure)
            return std::unexpected(*saveFailure);
        return vavi::MemoryKeyStore::save(key);
    }
    std::expected<void, vavi::VaviStoreError> deleteKey() override
    {
        ++deletes;
        if (duringDelete)
            duringDelete();
        return vavi::MemoryKeyStore::deleteKey();
    }
};

} // namespace platform
