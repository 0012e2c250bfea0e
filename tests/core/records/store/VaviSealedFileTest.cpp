#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviSealedFile.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using storetest::randomBytes;

namespace {

// Any part of a sealed file's plaintext reads back as it was sealed, wherever it begins and ends
// against the cipher's blocks; a part outside the plaintext is nothing. The file read is the one
// opened, also after another file took its name.
TEST(VaviSealedFile, ReadsAnyPartOfThePlaintextOfTheFileItKeeps)
{
    const VaviKey key = *VaviKey::fromBytes(randomBytes(VaviKey::length, 1));
    const QByteArray plaintext = randomBytes(1'000, 2);
    const QByteArray sealed = *VaviSealedBox::seal(plaintext, u"history", key);
    const QString path = testenv::freshFolder(u"sealed-file"_s) + u"/History.sealed"_s;
    ASSERT_TRUE(testenv::writeFile(path, sealed));
    kit::FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    const VaviSealedFile file(std::move(fd), VaviSealedBox::nonceOf(sealed), plaintext.size(), key);

    ASSERT_TRUE(testenv::writeFile(path + u".new"_s, *VaviSealedBox::seal(randomBytes(1'000, 3), u"history", key)));
    ASSERT_EQ(::rename(QFile::encodeName(path + u".new"_s).constData(), QFile::encodeName(path).constData()), 0);

    struct Part {
        qsizetype at;
        qsizetype length;
        bool readable;
    };
    const Part parts[] = {
        {0, 1'000, true}, {0, 0, true},     {1, 15, true},      {15, 2, true},      {16, 16, true},
        {17, 100, true},  {999, 1, true},   {1'000, 0, true},   {1'000, 1, false},  {990, 11, false},
        {-1, 2, false},   {5, -1, false},
    };
    for (const Part &part : parts) {
        SCOPED_TRACE(testing::Message() << part.at << " + " << part.length);
        const std::optional<QByteArray> read = file.read(part.at, part.length);
        ASSERT_EQ(read.has_value(), part.readable);
        if (read) {
            EXPECT_EQ(*read, plaintext.mid(part.at, part.length));
        }
    }
}

} // namespace
