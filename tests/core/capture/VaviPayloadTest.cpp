/*
 * Checks what a copied item becomes when it is put back on the pasteboard. copyOf builds an item,
 * VaviPayload::make turns it and any picture bytes into a payload of the chosen form, and the
 * first table compares that payload as a whole. The second table starts from ready payloads and
 * compares the types that written() lists for them. Two plain tests cover emptiness and the fields
 * of a written snapshot.
 */
#include "core/capture/VaviPayload.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// Fills only the extra fields that the kind calls for. Picture bytes are no part of the item: they
// go to make as a separate argument. The paths of a file copy are fixed here, so a file case has
// to pass the same paths, joined by a newline, as its text.
VaviItem copyOf(VaviKind kind, std::optional<QString> text, bool sensitive = false)
{
    VaviItem::Content content{.kind = kind, .text = std::move(text), .isSensitive = sensitive};
    if (kind == VaviKind::richText) {
        content.rtf = QByteArray("{\\rtf1 words}");
        content.html = QByteArray("<b>words</b>");
    }
    // Two paths, one with a space: a payload that kept just the first, or split at spaces, would
    // fail the file case.
    if (kind == VaviKind::file)
        content.filePaths = QStringList{u"/tmp/a b.txt"_s, u"/tmp/c"_s};
    if (kind == VaviKind::image)
        content.image = VaviImageInfo{.type = u"public.png"_s, .width = 2, .height = 2, .byteCount = 3, .digest = {}};
    return VaviItem::make(std::move(content));
}

struct PayloadCase {
    const char *name;
    VaviItem item;
    // Empty for kinds without a picture, and also for a picture whose bytes cannot be had, which
    // must give an empty payload.
    std::optional<QByteArray> imageData;
    VaviPayload::Form form;
    // Compared as a whole, so a member that a case leaves out is expected to stay at its default.
    VaviPayload expected;
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const PayloadCase &c, std::ostream *os)
{
    *os << c.name;
}

class VaviPayloadMake : public testing::TestWithParam<PayloadCase> {};

TEST_P(VaviPayloadMake, BuildsThePayloadOfACopy)
{
    const PayloadCase &c = GetParam();
    const VaviPayload payload = VaviPayload::make(c.item, c.imageData, c.form);
    EXPECT_EQ(payload, c.expected);
}

const QByteArray pixels("PNG");
const auto asCopied = VaviPayload::Form::asCopied;
const auto plainText = VaviPayload::Form::plainText;

// Plain text drops rtf, html and url and keeps the text, but a picture has no text to fall back
// on, so it is offered unchanged in both forms. Sensitive copies are concealed just when there is
// something to conceal: "123456" gives a text with the mark, while a sensitive picture without
// bytes, or a text copy without text, must equal a payload built from nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VaviPayloadMake,
    testing::Values(
        PayloadCase{"text", copyOf(VaviKind::text, u"words"_s), {}, asCopied, {.text = u"words"_s}},
        PayloadCase{"color", copyOf(VaviKind::color, u"#ff8800"_s), {}, asCopied, {.text = u"#ff8800"_s}},
        PayloadCase{"code", copyOf(VaviKind::code, u"int a;"_s), {}, asCopied, {.text = u"int a;"_s}},
        PayloadCase{"rich",
                    copyOf(VaviKind::richText, u"words"_s),
                    {},
                    asCopied,
                    {.text = u"words"_s, .rtf = QByteArray("{\\rtf1 words}"), .html = QByteArray("<b>words</b>")}},
        PayloadCase{"richAsPlain", copyOf(VaviKind::richText, u"words"_s), {}, plainText, {.text = u"words"_s}},
        PayloadCase{"link",
                    copyOf(VaviKind::link, u"https://example.org/a"_s),
                    {},
                    asCopied,
                    {.text = u"https://example.org/a"_s, .url = u"https://example.org/a"_s}},
        PayloadCase{"linkAsPlain",
                    copyOf(VaviKind::link, u"https://example.org/a"_s),
                    {},
                    plainText,
                    {.text = u"https://example.org/a"_s}},
        PayloadCase{"file",
                    copyOf(VaviKind::file, u"/tmp/a b.txt\n/tmp/c"_s),
                    {},
                    asCopied,
                    {.text = u"/tmp/a b.txt\n/tmp/c"_s,
                     .fileURLs = {QUrl::fromLocalFile(u"/tmp/a b.txt"_s), QUrl::fromLocalFile(u"/tmp/c"_s)}}},
        PayloadCase{"image", copyOf(VaviKind::image, std::nullopt), pixels, asCopied,
                    {.image = VaviImagePayload{u"public.png"_s, pixels}}},
        PayloadCase{"imageAsPlainStaysImage", copyOf(VaviKind::image, std::nullopt), pixels, plainText,
                    {.image = VaviImagePayload{u"public.png"_s, pixels}}},
        PayloadCase{"imageWithoutBytesIsEmpty", copyOf(VaviKind::image, std::nullopt), std::nullopt, asCopied, {}},
        PayloadCase{"sensitiveTextIsConcealed", copyOf(VaviKind::text, u"123456"_s, true), {}, asCopied,
                    {.text = u"123456"_s, .concealed = true}},
        PayloadCase{"sensitiveImageWithoutBytesIsNotConcealed", copyOf(VaviKind::image, std::nullopt, true),
                    std::nullopt, asCopied, {}},
        PayloadCase{"sensitiveTextWithoutTextIsNotConcealed", copyOf(VaviKind::text, std::nullopt, true), {},
                    plainText, {}}), testenv::caseName);

// isEmpty asks whether a form is present, not whether it holds characters or bytes, so a default
// QString still counts. The concealed mark describes the forms and is not one itself.
TEST(VaviPayload, EmptinessIgnoresConcealment)
{
    EXPECT_TRUE(VaviPayload{}.isEmpty());
    EXPECT_TRUE(VaviPayload{.concealed = true}.isEmpty());
    EXPECT_FALSE(VaviPayload{.text = QString()}.isEmpty()) << "an empty text is still a text";
    EXPECT_FALSE(VaviPayload{.rtf = QByteArray()}.isEmpty());
    EXPECT_FALSE(VaviPayload{.html = QByteArray()}.isEmpty());
    EXPECT_FALSE(VaviPayload{.url = u"x"_s}.isEmpty());
    EXPECT_FALSE(VaviPayload{.fileURLs = {QUrl(u"file:///a"_s)}}.isEmpty());
    EXPECT_FALSE(VaviPayload{.image = VaviImagePayload{}}.isEmpty());
    // Spelled out because other programs look for exactly this name; a changed constant would
    // still compile.
    EXPECT_EQ(VaviPayload::concealedType, "org.nspasteboard.ConcealedType"_L1);
}

} // namespace

namespace {

struct WrittenCase {
    const char *name;
    VaviPayload payload;
    std::optional<QString> sourceID;
    QStringList types;
};

// Names the case in test output, instead of dumping its bytes.
void PrintTo(const WrittenCase &c, std::ostream *os)
{
    *os << c.name;
}

class VaviPayloadWritten : public testing::TestWithParam<WrittenCase> {};

TEST_P(VaviPayloadWritten, ListsTheTypesInTheOrderOfTheWrite)
{
    EXPECT_EQ(GetParam().payload.written(GetParam().sourceID).types, GetParam().types);
}

const QUrl fileA = QUrl::fromLocalFile(u"/tmp/a"_s);

// The order is url, picture, text, rtf, html, then the own marker, then the concealed mark or the
// source. The own marker is written even for an empty payload. File URLs take the place of the
// url: with both set, the list starts with public.file-url and has no public.url. A url with a
// space in its host does not parse, so its type is left out and the text carries the address
// alone.
INSTANTIATE_TEST_SUITE_P(
    Writes, VaviPayloadWritten,
    testing::Values(
        WrittenCase{"emptyWithSource", {}, u"app.orlanthe.vavi"_s,
                    {u"app.orlanthe.vavi.own"_s, u"org.nspasteboard.source"_s}},
        WrittenCase{"emptyWithoutSource", {}, std::nullopt, {u"app.orlanthe.vavi.own"_s}},
        WrittenCase{"concealedAfterTheMarker", {.text = u"123456"_s, .concealed = true}, std::nullopt,
                    {u"public.utf8-plain-text"_s, u"app.orlanthe.vavi.own"_s, u"org.nspasteboard.ConcealedType"_s}},
        WrittenCase{"filesNotTheURL", {.text = u"/tmp/a"_s, .url = u"https://example.org/"_s, .fileURLs = {fileA}},
                    std::nullopt, {u"public.file-url"_s, u"public.utf8-plain-text"_s, u"app.orlanthe.vavi.own"_s}},
        WrittenCase{"unparsableURLKeepsTheText", {.text = u"https://exa mple.org/"_s, .url = u"https://exa mple.org/"_s},
                    u"app.orlanthe.vavi"_s,
                    {u"public.utf8-plain-text"_s, u"app.orlanthe.vavi.own"_s, u"org.nspasteboard.source"_s}},
        WrittenCase{"everyForm",
                    {.text = u"t"_s, .rtf = QByteArray("r"), .html = QByteArray("h"), .url = u"https://example.org/"_s,
                     .image = VaviImagePayload{u"public.png"_s, "p"}},
                    std::nullopt,
                    {u"public.url"_s, u"public.png"_s, u"public.utf8-plain-text"_s, u"public.rtf"_s, u"public.html"_s,
                     u"app.orlanthe.vavi.own"_s}}), testenv::caseName);

// Although the link is written with both a url and a text, the snapshot shows what a reader would
// take from it, which is the text alone.
TEST(VaviPayload, AWriteReadsBackAsItsForms)
{
    const VaviPayload link{.text = u"https://example.org/"_s, .url = u"https://example.org/"_s};
    const PasteboardSnapshot snapshot = link.written(u"app.orlanthe.vavi"_s);
    EXPECT_EQ(snapshot.string, u"https://example.org/"_s);
    EXPECT_EQ(snapshot.url, std::nullopt) << "as read: no URL beside a text";
    EXPECT_EQ(snapshot.sourceID, u"app.orlanthe.vavi"_s);

    const VaviPayload image{.image = VaviImagePayload{u"public.png"_s, "p"}};
    // The outer parentheses keep the comma between the braces from splitting the macro's argument.
    EXPECT_EQ(image.written(std::nullopt).image, (PasteboardSnapshot::Image{u"public.png"_s, "p"}));
}

} // namespace
