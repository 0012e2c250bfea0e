/*
 * Drives the SMC reader against an in-memory controller that answers from a hash of keys and
 * counts the calls it gets. A test takes the reader and a plain pointer to the fake from one
 * helper, asks the reader for values, then checks both the answers and how many exchanges they
 * cost. The counts show what the reader remembers: key information, absent keys and oversized keys
 * are not asked for again.
 */
#include "kit/widgets/sensors/SMCReader.h"

#include <QHash>

#include <gtest/gtest.h>

using kit::SmcBlock;
using kit::SMCReader;
using namespace Qt::StringLiterals;

namespace {

// A controller with a few keys, speaking the parameter block and counting its exchanges.
class FakeController final : public kit::SmcExchange {
public:
    struct Key {
        QByteArray bytes;
        std::uint32_t type = 0;
        std::uint32_t size = 0;
    };
    // Keyed by the four characters packed into one number, first character highest, so TC0P is
    // 0x54433050.
    QHash<std::uint32_t, Key> keys;
    int exchanges = 0;
    // Holds a copy of the requests in call order, so a test can look at the raw bytes the reader
    // sent.
    QList<SmcBlock> inputs;

    std::optional<SmcBlock> call(const SmcBlock &input) override
    {
        ++exchanges;
        inputs.append(input);
        const std::uint32_t code = read32(input, 0);
        const auto key = keys.constFind(code);
        SmcBlock output{};
        if (key == keys.cend()) {
            output[40] = 0x84; // the controller's "key not found"
            return output;
        }
        // Command 9 answers with the key's size and type, command 5 with its bytes. Another
        // command gets nullopt, which stands for a failed exchange rather than a controller error.
        if (input[42] == 9) {
            write32(output, 28, key->size);
            write32(output, 32, key->type);
        } else if (input[42] == 5) {
            const std::uint32_t size = read32(input, 28);
            // Three bounds apply: the size the request asked for, the 32 bytes the block has for
            // data, and the bytes stored. Whatever is not copied stays zero.
            for (std::uint32_t i = 0; i < size && i < 32 && i < static_cast<std::uint32_t>(key->bytes.size()); ++i)
                output[48 + i] = static_cast<std::uint8_t>(key->bytes[i]);
        } else {
            return std::nullopt;
        }
        return output;
    }

    static std::uint32_t read32(const SmcBlock &block, std::size_t offset)
    {
        // The top byte is widened before the shift because a byte promotes to signed int, where
        // 0x80 << 24 would not fit.
        return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16
            | static_cast<std::uint32_t>(block[offset + 3]) << 24;
    }
    static void write32(SmcBlock &block, std::size_t offset, std::uint32_t value)
    {
        for (std::size_t i = 0; i < 4; ++i)
            block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};

struct Opened {
    FakeController *controller;
    std::unique_ptr<SMCReader> reader;
};

// The raw pointer is taken before the move hands the controller to the reader, so it must not be
// used once the reader has let the controller go.
Opened opened()
{
    auto controller = std::make_unique<FakeController>();
    FakeController *fake = controller.get();
    fake->keys.insert(0x54433050u /* TC0P */, {QByteArray::fromHex("3a80"), 0x73703738u /* sp78 */, 2});
    fake->keys.insert(0x46304163u /* F0Ac */, {QByteArray::fromHex("00a0f244"), 0x666c7420u /* flt  */, 4});
    fake->keys.insert(0x42494721u /* BIG! */, {QByteArray(33, 'x'), 0x75693820u, 33});
    return {fake, SMCReader::open(std::move(controller))};
}

} // namespace

TEST(SMCReaderTest, ReadsValuesThroughTheBlock)
{
    auto [controller, reader] = opened();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->keyInfo(u"TC0P"), (SMCReader::KeyInfo{2, u"sp78"_s}));
    // The bytes 3a80 are 14976 as a big-endian number, and sp78 has 8 fraction bits: 14976 / 256 =
    // 58.5. The flt bytes 00a0f244 are little-endian instead, giving 0x44f2a000, which is 1941.0.
    EXPECT_EQ(reader->value(u"TC0P"), 58.5);
    EXPECT_EQ(reader->value(u"F0Ac"), 1941.0);
    // The key's code lies in the block last character first, the command at 42, the size at 28.
    const SmcBlock &last = controller->inputs.last();
    // This refers into the list of inputs, so it has to be read before the next call appends to
    // that list.
    EXPECT_EQ(last[0], 'c');
    EXPECT_EQ(last[3], 'F');
    EXPECT_EQ(last[42], SMCReader::readBytesCommand);
    EXPECT_EQ(last[28], 4);
    // Key information is asked once per key: two values, two reads, three key-info calls in all.
    const int before = controller->exchanges;
    EXPECT_EQ(reader->value(u"TC0P"), 58.5);
    EXPECT_EQ(controller->exchanges, before + 1);
}

TEST(SMCReaderTest, MissingAndInvalidKeysCostNothingTwice)
{
    auto [controller, reader] = opened();
    // Three characters, five characters, and four with a control character are refused before the
    // controller is asked.
    for (const QString &bad : QStringList{u"TC0"_s, u"TC0PP"_s, u"TC\x7fP"_s}) {
        EXPECT_EQ(reader->read(bad), std::nullopt);
    }
    EXPECT_EQ(controller->exchanges, 0);

    EXPECT_EQ(reader->value(u"Tp09"), std::nullopt);
    EXPECT_EQ(controller->exchanges, 1);
    // The first miss cost one key-info call. The reader remembers it, so the count stays at 1.
    EXPECT_EQ(reader->value(u"Tp09"), std::nullopt);
    EXPECT_EQ(controller->exchanges, 1);

    // A size above 32 is no key: no read command follows.
    EXPECT_EQ(reader->read(u"BIG!"), std::nullopt);
    EXPECT_EQ(reader->read(u"BIG!"), std::nullopt);
    EXPECT_EQ(controller->exchanges, 2);
}

TEST(SMCReaderTest, ClosedReadersAndMissingConnections)
{
    EXPECT_EQ(SMCReader::open(nullptr), nullptr);
    auto [controller, reader] = opened();
    EXPECT_EQ(reader->value(u"TC0P"), 58.5);
    reader->close();
    EXPECT_EQ(reader->value(u"TC0P"), std::nullopt);
    EXPECT_EQ(reader->keyInfo(u"TC0P"), std::nullopt);
}
