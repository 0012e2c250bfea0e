/*
 * Tests the encrypted box that the store keeps its data in: one format byte, a 12-byte nonce, the
 * ciphertext and a 16-byte tag, sealed with AES-256-GCM under a key and a context string. The same
 * box is reached by several routes, sealed whole or through a Stream, opened into a new buffer or
 * in place, and the tests hold these to one layout and one set of errors. A separate AES-GCM
 * implementation run through python3 confirms the format from outside. Failures come back as typed
 * errors: badFormat for what shape and length reveal, cannotOpen for what fails authentication.
 */
#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviStore.h"
#include "tests/core/records/OtherAesGcm.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace vavi;
using storetest::randomBytes;
using storetest::AesGcmAction;
using storetest::otherAesGcm;

namespace {

const QUuid entry = QUuid::fromString(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s);
const QUuid otherEntry = QUuid::fromString(u"00000000-0000-4000-8000-0000000000AB"_s);

// Each seed stands for one key, so a test gets a second key by passing another number. The result
// is dereferenced unchecked, which relies on fromBytes accepting exactly VaviKey::length bytes.
VaviKey fixedKey(quint32 seed)
{
    return *VaviKey::fromBytes(randomBytes(VaviKey::length, seed));
}

TEST(VaviSealedBox, LayoutIsFormatByteNonceCiphertextTagWithFreshNonces)
{
    const VaviKey key = fixedKey(1);
    for (const qsizetype length : {qsizetype(1), qsizetype(100), qsizetype(70000)}) {
        const QByteArray plaintext = randomBytes(length, 7);
        const auto first = VaviSealedBox::seal(plaintext, u"history", key);
        const auto second = VaviSealedBox::seal(plaintext, u"history", key);
        ASSERT_TRUE(first && second);
        // 29 is 1 + 12 + 16: format byte, nonce and tag. GCM does not pad, so the ciphertext is as
        // long as the plaintext.
        EXPECT_EQ(first->size(), length + 29);
        EXPECT_EQ(first->at(0), '\x01');
        // GCM loses its guarantees when a nonce repeats under one key, so sealing the same
        // plaintext twice must not give the same box.
        EXPECT_NE(first->mid(1, 12), second->mid(1, 12)) << "every seal draws a new nonce";
        // From offset 13 on come ciphertext and tag. Even for the one-byte plaintext that is 17
        // bytes, too many to agree by chance.
        EXPECT_NE(first->mid(13), second->mid(13));
        EXPECT_EQ(VaviSealedBox::open(*first, u"history", key), plaintext);
        EXPECT_EQ(VaviSealedBox::open(*second, u"history", key), plaintext);
    }
}

TEST(VaviSealedBox, OpenRejectsEachKindOfBadInputWithItsError)
{
    const VaviKey key = fixedKey(1);
    // The context names the purpose and the entry. It is checked on opening but not stored, so a
    // box cannot be read as another entry's image or as a thumbnail.
    const QString image = u"image "_s + kit::uuidText(entry);
    const QByteArray sealedImage = *VaviSealedBox::seal("picture bytes", image, key);
    // What sealing an empty plaintext would give: a box without ciphertext.
    const QByteArray emptySeal = VaviSealedBox::seal("x", u"history", key)->remove(13, 1);
    // Sealing one byte gives 30 bytes, and removing the one at offset 13, the ciphertext, leaves
    // header and tag.
    ASSERT_EQ(emptySeal.size(), 29);

    struct Case {
        const char *name;
        QByteArray input;
        QString context;
        VaviKey key;
        VaviStoreError expected;
    };
    // The smallest box has 30 bytes. '\x01' with 28 more is one short and is a bad format; with 29
    // more it passes that check and fails at the tag. A wrong key and a wrong context give the
    // same error, because authentication cannot tell which of them was wrong.
    const Case cases[] = {
        {"empty input", {}, image, key, VaviStoreError::badFormat()},
        {"format byte 0x02", '\x02' + sealedImage.mid(1), image, key, VaviStoreError::badFormat()},
        {"sealed empty plaintext (29 bytes)", emptySeal, u"history"_s, key, VaviStoreError::badFormat()},
        {"one byte short of a box", '\x01' + randomBytes(28, 3), image, key, VaviStoreError::badFormat()},
        {"30 random bytes", '\x01' + randomBytes(29, 4), image, key, VaviStoreError::cannotOpen()},
        {"400 random bytes", '\x01' + randomBytes(399, 5), image, key, VaviStoreError::cannotOpen()},
        {"another key", sealedImage, image, fixedKey(2), VaviStoreError::cannotOpen()},
        {"another entry's context", sealedImage, u"image "_s + kit::uuidText(otherEntry), key,
         VaviStoreError::cannotOpen()},
        {"the thumbnail context", sealedImage, u"thumbnail "_s + kit::uuidText(entry), key,
         VaviStoreError::cannotOpen()},
        {"the history context", sealedImage, u"history"_s, key, VaviStoreError::cannotOpen()},
    };
    for (const Case &c : cases) {
        const auto opened = VaviSealedBox::open(c.input, c.context, c.key);
        // Has to stop the test: error() may not be read from a result that holds a value.
        ASSERT_FALSE(opened.has_value()) << c.name;
        EXPECT_EQ(opened.error(), c.expected) << c.name;
    }
    // The counterpart to the table: the same box opens with its own key and context, so the
    // refusals above come from what each case changed.
    EXPECT_EQ(VaviSealedBox::open(sealedImage, image, key), QByteArray("picture bytes"));
}

// 29 bytes that no one can open again are refused at the start, not written.
TEST(VaviSealedBox, AnEmptyPlaintextIsRefused)
{
    const auto sealed = VaviSealedBox::seal(QByteArray(), u"history", fixedKey(1));
    ASSERT_FALSE(sealed.has_value());
    EXPECT_EQ(sealed.error(), VaviStoreError::badFormat());
}

TEST(VaviSealedBox, AnySingleChangedByteFailsToOpen)
{
    const VaviKey key = fixedKey(1);
    const QByteArray sealed = *VaviSealedBox::seal(randomBytes(40, 9), u"history", key);
    // Starts at 1 because a changed format byte is a bad format, not a failed opening. The box has
    // 40 + 29 = 69 bytes, so the loop goes through nonce, ciphertext and tag.
    for (qsizetype i = 1; i < sealed.size(); ++i) {
        QByteArray changed = sealed;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        const auto opened = VaviSealedBox::open(changed, u"history", key);
        ASSERT_FALSE(opened.has_value()) << "byte " << i;
        EXPECT_EQ(opened.error(), VaviStoreError::cannotOpen()) << "byte " << i;
    }
}

TEST(VaviSealedBox, ArbitraryBytesGiveATypedError)
{
    const VaviKey key = fixedKey(1);
    QRandomGenerator random(77);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 79, on both sides of the 30-byte minimum.
        QByteArray input = randomBytes(random.bounded(80), random.generate());
        // Without this about one input in 256 would start with the right format byte, and the
        // authentication path would hardly be reached.
        if (!input.isEmpty() && random.bounded(2) == 0)
            input[0] = '\x01';
        const auto opened = VaviSealedBox::open(input, u"history", key);
        ASSERT_FALSE(opened.has_value());
        // Works out the expected error from the input alone: 29 bytes starting with 0x01 are a bad
        // format, 30 such bytes cannot be opened.
        const bool badFormat = input.isEmpty() || input[0] != '\x01' || input.size() < 30;
        EXPECT_EQ(opened.error(), badFormat ? VaviStoreError::badFormat() : VaviStoreError::cannotOpen());
    }
}

// The sealed form is plain AES-256-GCM: an independent implementation opens what the store seals
// and the store opens what it seals.
TEST(VaviSealedBox, InteroperatesWithAnotherAesGcm)
{
    // A missing python3 fails the test instead of skipping it, so the check cannot drop out
    // unnoticed.
    ASSERT_FALSE(QStandardPaths::findExecutable(u"python3"_s).isEmpty())
        << "python3 (with python3-cryptography) is needed";
    const QString folder = testenv::freshFolder(u"interop"_s);
    const QByteArray rawKey = randomBytes(32, 11);
    const QString context = u"thumbnail "_s + kit::uuidText(entry);
    const QByteArray plaintext = randomBytes(5000, 12);

    // The store gets the raw key through its key store, and the other implementation gets the same
    // 32 bytes directly.
    VaviStore store(folder + u"/store"_s, std::make_shared<MemoryKeyStore>(rawKey));
    const auto sealedHere = store.seal(plaintext, context);
    ASSERT_TRUE(sealedHere.has_value());
    EXPECT_EQ(otherAesGcm(AesGcmAction::open, rawKey, context, *sealedHere), plaintext);

    const std::optional<QByteArray> sealedThere = otherAesGcm(AesGcmAction::seal, rawKey, context, plaintext);
    ASSERT_TRUE(sealedThere.has_value());
    EXPECT_EQ(sealedThere->size(), plaintext.size() + 29);
    EXPECT_EQ(store.open(*sealedThere, context), plaintext);
    // The static open takes the key itself and has to agree with the store that fetched it.
    EXPECT_EQ(VaviStore::open(*sealedThere, context, *VaviKey::fromBytes(rawKey)), plaintext);
}

// A plaintext sealed in pieces, as a save streams the history, is the same box as one sealed
// whole: the one-shot open, the open in place and another AES-GCM all read it, whatever the
// pieces and however the length falls against them.
TEST(VaviSealedBox, SealingInPiecesGivesTheOneBox)
{
    const QByteArray rawKey = randomBytes(32, 21);
    const VaviKey key = *VaviKey::fromBytes(rawKey);
    constexpr qsizetype piece = 4096;
    // The lengths fall just below, on and just above one piece, and at 12295, which goes through
    // as 4096, 4096, 4096 and 7 bytes.
    for (const qsizetype length : {qsizetype(1), piece - 1, piece, piece + 1, 3 * piece + 7}) {
        const QByteArray plaintext = randomBytes(length, static_cast<quint32>(length));
        auto stream = VaviSealedBox::Stream::begin(u"history", key);
        ASSERT_TRUE(stream.has_value());
        // The header, format byte and nonce, is ready before any plaintext is, so a writer can put
        // it out first.
        QByteArray sealed = stream->header().toByteArray();
        for (qsizetype done = 0; done < length; done += piece) {
            QByteArray chunk = plaintext.mid(done, piece);
            ASSERT_TRUE(stream->update(chunk.constData(), chunk.data(), chunk.size()).has_value()); // in place
            sealed += chunk;
        }
        // The tag covers all the ciphertext, so it exists only after the last update and goes at
        // the end.
        const auto tag = stream->finish();
        ASSERT_TRUE(tag.has_value());
        sealed.append(tag->data(), tag->size());

        ASSERT_EQ(sealed.size(), length + VaviSealedBox::overhead) << length;
        EXPECT_EQ(VaviSealedBox::open(sealed, u"history", key), plaintext) << length;
        EXPECT_EQ(otherAesGcm(AesGcmAction::open, rawKey, u"history"_s, sealed), plaintext) << length;
        // A copy, since opening in place overwrites the ciphertext with the plaintext. The result
        // is a view into this array and must not outlive it.
        QByteArray inPlace = sealed;
        const auto opened = VaviSealedBox::openInPlace(inPlace, u"history", key);
        ASSERT_TRUE(opened.has_value()) << length;
        EXPECT_EQ(opened->toByteArray(), plaintext) << length;
        EXPECT_EQ(opened->data(), inPlace.constData() + VaviSealedBox::headerLength) << "no second buffer";
    }

    // Nothing sealed: refused like the one-shot seal of nothing, for a box nobody could open.
    auto empty = VaviSealedBox::Stream::begin(u"history", key);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->finish(), std::unexpected(VaviStoreError::badFormat()));
}

// A reader may follow the decryption in place: it is shown ever longer beginnings of the
// plaintext, each already final, the last of them the whole; the box opens as without it.
TEST(VaviSealedBox, OpeningInPlaceShowsThePlaintextAsItIsDecrypted)
{
    const VaviKey key = fixedKey(5);
    // The second length is 5 bytes over 3 MiB, long enough to be shown in several steps.
    for (const qsizetype length : {qsizetype(1), qsizetype(3 << 20) + 5}) {
        const QByteArray plaintext = randomBytes(length, 9);
        QByteArray sealed = *VaviSealedBox::seal(plaintext, u"history", key);
        std::vector<qsizetype> shown;
        const auto opened = VaviSealedBox::openInPlace(sealed, u"history", key, [&](QByteArrayView done) {
            // constData is used because data() could detach the array and move it away from the
            // buffer being decrypted.
            EXPECT_EQ(done.data(), sealed.constData() + VaviSealedBox::headerLength);
            EXPECT_TRUE(done == QByteArrayView(plaintext).first(done.size())) << done.size();
            shown.push_back(done.size());
        });
        ASSERT_TRUE(opened.has_value()) << length;
        EXPECT_EQ(opened->toByteArray(), plaintext);
        // Guards the call to back() below, which needs at least one element.
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        EXPECT_EQ(shown.back(), length);
        // length >> 20 counts whole MiB: 3 for the long box, so at least four calls are expected,
        // and 0 for the single byte, where one call is enough.
        EXPECT_GT(shown.size(), static_cast<std::size_t>(length >> 20)) << "shown piece by piece";
    }
}

// Opening in place fails as `open` does, and a box that does not authenticate gives no bytes.
TEST(VaviSealedBox, OpeningInPlaceChecksTheTagFirst)
{
    const VaviKey key = fixedKey(3);
    const QByteArray sealed = *VaviSealedBox::seal(randomBytes(300, 4), u"history", key);
    // One position in each part of the 329-byte box: 1 is in the nonce, 20 in the ciphertext and
    // the last byte in the tag.
    for (qsizetype at : {qsizetype(1), qsizetype(20), sealed.size() - 1}) {
        // Each attempt gets its own copy, because the call may write into the array it is given.
        QByteArray tampered = sealed;
        tampered[at] = static_cast<char>(tampered[at] ^ 0x01);
        EXPECT_EQ(VaviSealedBox::openInPlace(tampered, u"history", key), std::unexpected(VaviStoreError::cannotOpen()));
    }
    // The format byte is still right, so it is the length, one below the minimum, that gets this
    // refused.
    QByteArray truncated = sealed.first(29);
    EXPECT_EQ(VaviSealedBox::openInPlace(truncated, u"history", key), std::unexpected(VaviStoreError::badFormat()));
    QByteArray otherContext = sealed;
    EXPECT_EQ(VaviSealedBox::openInPlace(otherContext, u"image", key), std::unexpected(VaviStoreError::cannotOpen()));
}

} // namespace
