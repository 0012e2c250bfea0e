#pragma once

#include "core/records/MemoryKeyStore.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// A one-way latch: threads wait until another opens it.
class Latch {
public:
    void open()
    {
        {
            std::lock_guard guard(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A memory key store that counts its calls, can fail a load or a save, and runs a hook inside a call so a
// test can hold the store's key lock or its writer at a chosen point.
class ScriptedKeyStore : public MemoryKeyStore {
public:
    using MemoryKeyStore::MemoryKeyStore;

    std::atomic<int> loads{0};
    std::atomic<int> saves{0};
    std::atomic<int> deletes{0};
    std::optional<VaviStoreError> loadFailure;
    std::optional<VaviStoreError> saveFailure;
    std::function<void()> duringLoad;
    std::function<void()> duringDelete;

    std::expected<std::optional<QByteArray>, VaviStoreError> load() override
    {
        ++loads;
        if (duringLoad)
            duringLoad();
        if (loadFailure)
            return std::unexpected(*loadFailure);
        return MemoryKeyStore::load();
    }
    std::expected<void, VaviStoreError> save(const QByteArray &key) override
    {
        ++saves;
        if (saveFailure)
            return std::unexpected(*saveFailure);
        return MemoryKeyStore::save(key);
    }
    std::expected<void, VaviStoreError> deleteKey() override
    {
        ++deletes;
        if (duringDelete)
            duringDelete();
        return MemoryKeyStore::deleteKey();
    }
};
