#include "kit/foundation/PackedBytes.h"
#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <atomic>
#include <memory>

using kit::PackedBytes;

namespace {

QByteArray rtfLike(qsizetype size)
{
    QByteArray bytes = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}";
    while (bytes.size() < size)
        bytes += "\\f0\\fs24 The quick brown fox jumps over the lazy dog.\\par\n";
    bytes.truncate(size);
    return bytes;
}

QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

struct Case {
    const char *name;
    QByteArray bytes;
    bool shrinks;
};

} // namespace

// Every kind of input comes back byte for byte with its own length; only forms long and
// repetitive enough take less memory, and bytes that would not shrink are kept as they are.
TEST(PackedBytes, GivesBackEveryInputWholeAndShrinksOnlyWhatPacks)
{
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"short", rtfLike(255), false},
        {"shortest packed", rtfLike(256), true},
        {"rich form", rtfLike(40'000), true},
        {"incompressible", noise(4'096), false},
        {"zeros", QByteArray(1 << 20, '\0'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PackedBytes packed(c.bytes);
        EXPECT_EQ(packed.bytes(), c.bytes);
        EXPECT_EQ(packed.size(), c.bytes.size());
        EXPECT_EQ(packed.packedSize() < c.bytes.size(), c.shrinks);
        EXPECT_EQ(PackedBytes(QByteArrayView(c.bytes)).bytes(), c.bytes);
    }
}

TEST(PackedBytes, ComparesTheBytesItHolds)
{
    const QByteArray form = rtfLike(10'000);
    const PackedBytes packed(form);
    const PackedBytes copy = packed;
    EXPECT_EQ(packed, copy);
    EXPECT_EQ(packed, PackedBytes(QByteArray(form.constData(), form.size())));
    QByteArray changed = form;
    changed[5'000] = 'X';
    EXPECT_NE(packed, PackedBytes(changed));
    EXPECT_NE(packed, PackedBytes(form.left(9'999)));
    EXPECT_EQ(kit::unpacked(std::optional<PackedBytes>(packed)), form);
    EXPECT_EQ(kit::unpacked(std::nullopt), std::nullopt);
}

namespace {

struct Holder {
    std::optional<PackedBytes> form;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &holder)
    {
        f.optional(QLatin1StringView("form"), holder.form);
    }
};

} // namespace

// The JSON forms carry the bytes themselves as Base64, so a stored document reads the same
// whether its reader packs them or not, through every reader and writer of records.
TEST(PackedBytes, TravelsAsTheBase64OfItsBytesThroughEveryJsonPath)
{
    const QByteArray form = rtfLike(3'000);
    const QByteArray base64 = form.toBase64();

    const kit::json::Result<QByteArray> streamed = kit::json::encodeDocument(Holder{PackedBytes(form)});
    ASSERT_TRUE(streamed.has_value());
    EXPECT_EQ(*streamed, "{\"form\":\"" + base64 + "\"}");

    const kit::json::Result<Holder> onDemand = kit::json::decodeOnDemand<Holder>(*streamed);
    ASSERT_TRUE(onDemand.has_value());
    EXPECT_EQ(onDemand->form, PackedBytes(form));

    const QJsonValue value = kit::json::Codec<PackedBytes>::write(PackedBytes(form));
    EXPECT_EQ(value.toString().toLatin1(), base64);
    EXPECT_EQ(kit::json::Codec<PackedBytes>::read(value), PackedBytes(form));
    EXPECT_FALSE(kit::json::Codec<PackedBytes>::read(QJsonValue(QStringLiteral("not base64!"))).has_value());
}

namespace {

struct Shelf {
    QList<PackedBytes> forms;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &shelf)
    {
        f.required(QLatin1StringView("forms"), shelf.forms);
    }
};

} // namespace

// A document's forms are read one after another through the same memory: each comes back whole
// and alone, whatever came before it (longer, shorter, packed, kept as it is, or past the length
// that gets a buffer of its own), and a form that is not Base64 fails the document.
TEST(PackedBytes, ReadsEveryFormOfADocumentWholeWhateverCameBefore)
{
    const QList<QByteArray> forms = {rtfLike(40'000), rtfLike(300),     noise(5'000), QByteArray(),
                                     rtfLike(6'000'000), rtfLike(1'000), noise(100),   rtfLike(256)};
    Shelf shelf;
    for (const QByteArray &form : forms)
        shelf.forms.append(PackedBytes(form));
    const kit::json::Result<QByteArray> document = kit::json::encodeDocument(shelf);
    ASSERT_TRUE(document.has_value());

    const kit::json::Result<Shelf> read = kit::json::decodeOnDemand<Shelf>(*document);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->forms.size(), forms.size());
    for (qsizetype i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read->forms.at(i).bytes(), forms.at(i));
        EXPECT_EQ(read->forms.at(i), shelf.forms.at(i));
    }

    EXPECT_FALSE(kit::json::decodeOnDemand<Shelf>(QByteArray("{\"forms\":[\"QUJD\",\"not base64!\"]}")).has_value());
    EXPECT_FALSE(kit::json::decodeOnDemand<Shelf>(QByteArray("{\"forms\":[\"QUJD\",\"QUJ\"]}")).has_value());
}

namespace {

// A document that can be read again, as the file a history was loaded from is, and that can
// stop being readable.
class KeptDocument final : public kit::ReadableDocument {
public:
    explicit KeptDocument(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    std::optional<QByteArray> read(qsizetype at, qsizetype length) const override
    {
        if (!readable || at < 0 || length < 0 || at + length > m_bytes.size())
            return std::nullopt;
        return m_bytes.mid(at, length);
    }

    std::atomic<bool> readable{true};

private:
    QByteArray m_bytes;
};

// The bytes a decoder reads from, with the room behind them the parser needs.
QByteArray paddedCopy(const QByteArray &document)
{
    QByteArray padded;
    padded.reserve(document.size() + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));
    padded.append(document);
    return padded;
}

kit::json::PaddedBytes paddedView(const QByteArray &padded)
{
    return {padded.constData(), static_cast<std::size_t>(padded.size()), static_cast<std::size_t>(padded.capacity())};
}

} // namespace

// Long forms read from a document that stays readable are left there, at their place, and come
// back whole from it, with the length their padding gives; written again they are the very text
// they were. Short forms, and one whose text has an escape, are decoded as ever (and written
// without it). A form whose document can no longer be read comes back empty, and a document
// holding it is not written.
TEST(PackedBytes, LeavesLongFormsInADocumentThatStaysReadable)
{
    struct Form {
        const char *name;
        QByteArray bytes;
        bool left;
    };
    const Form forms[] = {
        {"long", rtfLike(40'000), true},
        {"short", rtfLike(300), false},
        {"empty", QByteArray(), false},
        {"shortest left, no padding", noise(768), true},
        {"two padding characters", noise(1'000), true},
        {"one padding character", noise(1'001), true},
        {"escaped", noise(3'000), false},
    };
    Shelf shelf;
    for (const Form &form : forms)
        shelf.forms.append(PackedBytes(form.bytes));
    const QByteArray written = kit::json::encodeDocument(shelf).value();
    QByteArray document = written;
    // JSON may spell "/" as "\/": such a text is not the bytes' Base64 as it lies.
    const QByteArray escaped = forms[6].bytes.toBase64();
    ASSERT_TRUE(escaped.contains('/'));
    document.replace(escaped, QByteArray(escaped).replace("/", "\\/"));

    const auto kept = std::make_shared<KeptDocument>(document);
    const QByteArray padded = paddedCopy(document);
    kit::json::Result<Shelf> read = [&] {
        const kit::json::LeaveBytesInDocument leave(kept, padded);
        return kit::json::decodeOnDemand<Shelf>(paddedView(padded));
    }();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->forms.size(), std::size(forms));
    for (qsizetype i = 0; i < read->forms.size(); ++i) {
        const Form &form = forms[i];
        SCOPED_TRACE(form.name);
        const PackedBytes &back = read->forms.at(i);
        EXPECT_EQ(back.isInDocument(), form.left);
        EXPECT_EQ(back.size(), form.bytes.size());
        EXPECT_EQ(back.bytes(), form.bytes);
        EXPECT_EQ(back, shelf.forms.at(i));
        EXPECT_EQ(PackedBytes(back), back);
    }
    EXPECT_EQ(kit::json::encodeDocument(*read), written);

    // Without the guard nothing is left in the document.
    const kit::json::Result<Shelf> decoded = kit::json::decodeOnDemand<Shelf>(paddedView(padded));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FALSE(decoded->forms.first().isInDocument());

    kept->readable = false;
    EXPECT_EQ(read->forms.first().bytes(), QByteArray());
    EXPECT_FALSE(kit::json::encodeDocument(*read).has_value());
}
