/*
 * Checks how a store gets its sealing key: from its cache, from the key store, or newly made and
 * saved. A scripted key store holds the stored bytes, injects failures and counts loads and saves,
 * so each test compares the key handed out with what was stored and how often it was asked for.
 * The last test sends eight threads through the same path at once.
 */
#include "core/records/store/VaviStore.h"
#include "platform/fake/ScriptedKeyStore.h"
#include "tests/support/Latch.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;
using platform::ScriptedKeyStore;
using testenv::Latch;

namespace {

struct Fixture {
    // Declared before the store because members are initialised in declaration order and the store
    // is built from this pointer. Sharing it lets a test change failures and read counters while
    // the store is in use.
    std::shared_ptr<ScriptedKeyStore> keys;
    VaviStore store;

    explicit Fixture(std::optional<QByteArray> stored = std::nullopt)
        : keys(std::make_shared<ScriptedKeyStore>(std::move(stored))), store(testenv::freshFolder(u"key"_s), keys)
    {
    }
};

// The key `existingKey` finds; an error fails the test.
std::optional<VaviKey> existing(VaviStore &store)
{
    const auto key = store.existingKey();
    EXPECT_TRUE(key.has_value());
    // An error also comes back as nullopt, so only the check above tells it from a key store that
    // holds no key.
    return key ? *key : std::nullopt;
}

TEST(VaviStoreKey, FirstCallMakesAndSavesAKeyLaterCallsUseTheCache)
{
    Fixture f;
    const auto first = f.store.key();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(f.keys->key(), first->toBytes());
    EXPECT_EQ(f.keys->key()->size(), 32);
    EXPECT_EQ(f.store.key(), *first);
    // Counted before the second store is made, since that one shares these counters.
    EXPECT_EQ(f.keys->loads, 1);
    EXPECT_EQ(f.keys->saves, 1);

    // A second store over the same key store finds the saved key.
    VaviStore again(f.store.folder(), f.keys);
    EXPECT_EQ(existing(again), *first);
}

TEST(VaviStoreKey, AStoredValueOfAnotherLengthIsNoKey)
{
    const QByteArray shortValue(16, 'k');
    Fixture readOnly(shortValue);
    EXPECT_EQ(existing(readOnly.store), std::nullopt);
    EXPECT_EQ(readOnly.keys->key(), shortValue);
    EXPECT_EQ(readOnly.keys->saves, 0);

    // Unlike existingKey, key() replaces the 16 bytes with a new key.
    Fixture making(shortValue);
    const auto key = making.store.key();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(making.keys->key(), key->toBytes());
}

TEST(VaviStoreKey, ExistingKeyWithNothingStoredMakesNothing)
{
    Fixture f;
    EXPECT_EQ(existing(f.store), std::nullopt);
    EXPECT_EQ(f.keys->saves, 0);
    EXPECT_FALSE(f.keys->key().has_value());
}

TEST(VaviStoreKey, FailuresPassThroughAndAreNotCached)
{
    Fixture f;
    f.keys->saveFailure = VaviStoreError::keychain(-25293);
    EXPECT_EQ(f.store.key(), std::unexpected(VaviStoreError::keychain(-25293)));
    // Sealing needs the key too, so this is the second failed save counted below.
    EXPECT_EQ(f.store.seal("x", u"history"), std::unexpected(VaviStoreError::keychain(-25293)));
    EXPECT_EQ(f.keys->saves, 2) << "a failed new key is dropped, the next call makes another";

    f.keys->saveFailure.reset();
    const auto key = f.store.key();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(f.keys->key(), key->toBytes());

    // A load failure is not cached either: the next call asks the key store again.
    Fixture g(QByteArray(32, 'a'));
    g.keys->loadFailure = VaviStoreError::keychain(-25308);
    EXPECT_EQ(g.store.existingKey(), std::unexpected(VaviStoreError::keychain(-25308)));
    g.keys->loadFailure.reset();
    EXPECT_EQ(existing(g.store), VaviKey::fromBytes(QByteArray(32, 'a')));
    EXPECT_EQ(g.keys->loads, 2);
}

TEST(VaviStoreKey, ConcurrentCallersOnAnEmptyStoreShareOneKey)
{
    Fixture f;
    Latch start;
    // Every caller that reaches the key store stays there a while, so the others pile up.
    f.keys->duringLoad = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    // Sized up front so each thread writes only its own slot without a lock; the preset error
    // keeps an unwritten slot from passing as a key.
    std::vector<std::expected<VaviKey, VaviStoreError>> keys(8, std::unexpected(VaviStoreError::cannotOpen()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        threads.emplace_back([&, i] {
            start.wait();
            keys[i] = f.store.key();
        });
    }
    start.open();
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_TRUE(keys[0].has_value());
    for (const auto &key : keys)
        EXPECT_EQ(key, keys[0]);
    EXPECT_EQ(f.keys->saves, 1);
    // One load for eight callers means the other seven got the first caller's result.
    EXPECT_EQ(f.keys->loads, 1);
}

} // namespace
