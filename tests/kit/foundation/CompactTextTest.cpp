#include "kit/foundation/CompactText.h"
#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"

#include <gtest/gtest.h>

using kit::CompactText;
using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char *name;
    QString text;
};

// Texts of every width UTF-8 has, and every character JSON must escape.
const Case cases[] = {
    {"empty", QString()},
    {"ascii", u"The quick brown fox jumps over the lazy dog."_s},
    {"accents", u"Café crème, naïve façade, Ærøskøbing"_s},
    {"cjk", u"クリップボードの履歴 — 剪贴板"_s},
    {"emoji", u"ship it 🚀🇫🇷 👩‍👩‍👧"_s},
    {"escapes", u"quote \" backslash \\ tab\t line\nfeed\r bell \x07 nul-free"_s},
};

template <typename Text>
struct Holder {
    std::optional<Text> text;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &holder)
    {
        f.optional(QLatin1StringView("text"), holder.text);
    }
};

} // namespace

TEST(CompactText, GivesBackEveryTextWithItsLength)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CompactText text(c.text);
        EXPECT_EQ(text.toString(), c.text);
        EXPECT_EQ(text.utf16Size(), c.text.size());
        EXPECT_EQ(text.utf8(), c.text.toUtf8());
        EXPECT_EQ(text.isEmpty(), c.text.isEmpty());
        EXPECT_EQ(text, CompactText(QString(c.text.constData(), c.text.size())));
    }
    EXPECT_NE(CompactText(u"a"_s), CompactText(u"b"_s));
    // A lone surrogate cannot be written in UTF-8; it reads back as U+FFFD, as on disk, and a
    // pair stays whole.
    const QString broken = u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + u"🚀"_s;
    EXPECT_EQ(CompactText(broken).toString(), u"a\uFFFDb\uFFFD🚀"_s);
    const kit::json::Result<QByteArray> onDisk = kit::json::encodeDocument(Holder<QString>{broken});
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(kit::json::decodeOnDemand<Holder<QString>>(*onDisk)->text, CompactText(broken).toString());
}

// The start of a long text comes back in whole characters, never half of one.
TEST(CompactText, LeadingCutsOnlyBetweenCharacters)
{
    const CompactText text(u"aé€🚀b"_s); // 1, 2, 3, 4 and 1 bytes
    const std::pair<qsizetype, QString> cuts[] = {
        {0, QString()}, {1, u"a"_s}, {2, u"a"_s}, {3, u"aé"_s}, {5, u"aé"_s},
        {6, u"aé€"_s}, {9, u"aé€"_s}, {10, u"aé€🚀"_s}, {11, u"aé€🚀b"_s}, {100, u"aé€🚀b"_s},
    };
    for (const auto &[bytes, expected] : cuts) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(text.leading(bytes), expected);
    }
}

// A compact text is stored exactly as a QString is, so documents written before and after read
// the same, through every writer and reader of records.
TEST(CompactText, TravelsAsTheSameJsonStringAsAQString)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const kit::json::Result<QByteArray> asString = kit::json::encodeDocument(Holder<QString>{c.text});
        const kit::json::Result<QByteArray> streamed = kit::json::encodeDocument(Holder<CompactText>{CompactText(c.text)});
        ASSERT_TRUE(asString.has_value() && streamed.has_value());
        EXPECT_EQ(*streamed, *asString);

        const kit::json::Result<Holder<CompactText>> onDemand = kit::json::decodeOnDemand<Holder<CompactText>>(*streamed);
        ASSERT_TRUE(onDemand.has_value());
        EXPECT_EQ(onDemand->text, CompactText(c.text));

        const QJsonValue value = kit::json::Codec<CompactText>::write(CompactText(c.text));
        EXPECT_EQ(value.toString(), c.text);
        EXPECT_EQ(kit::json::Codec<CompactText>::read(value), CompactText(c.text));
    }
    // Escapes other writers use read back as the characters they stand for.
    const kit::json::Result<Holder<CompactText>> escaped =
        kit::json::decodeOnDemand<Holder<CompactText>>(R"({"text":"caf\u00e9 \ud83d\ude80 \/"})");
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(escaped->text, CompactText(u"café 🚀 /"_s));
    EXPECT_FALSE(kit::json::Codec<CompactText>::read(QJsonValue(42)).has_value());
}
