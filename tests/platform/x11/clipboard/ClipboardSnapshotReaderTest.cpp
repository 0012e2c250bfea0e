#include "platform/x11/clipboard/ClipboardSnapshotReader.h"

#include "core/capture/VaviDetector.h"
#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace Qt::StringLiterals;
namespace reader = platform::ClipboardSnapshotReader;

namespace {

// An owner offering targets with their data; records what it was asked for.
struct ScriptedOwner {
    QList<std::pair<QByteArray, QByteArray>> offers;
    QList<QByteArray> refusing; // offered, but no answer comes
    QList<QByteArray> asked;

    std::optional<vavi::PasteboardSnapshot> read(qsizetype maxImageBytes = reader::defaultMaxImageBytes)
    {
        QList<QByteArray> targets{"TARGETS"};
        for (const auto &offer : std::as_const(offers))
            targets.append(offer.first);
        targets.append(refusing);
        return reader::read(
            targets,
            [this](const QByteArray &target, qsizetype maxBytes) -> std::optional<reader::Fetched> {
                asked.append(target);
                for (const auto &[name, data] : std::as_const(offers)) {
                    if (name == target)
                        return reader::Fetched{data.left(maxBytes), data.size() <= maxBytes};
                }
                return std::nullopt;
            },
            maxImageBytes);
    }
};

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

TEST(ClipboardSnapshotReader, NothingOfferedIsNoSnapshot)
{
    ScriptedOwner owner;
    EXPECT_EQ(owner.read(), std::nullopt);
    EXPECT_TRUE(owner.asked.isEmpty());
}

TEST(ClipboardSnapshotReader, ABrowserLinkGivesTextAndTitleButNoURL)
{
    ScriptedOwner owner{.offers = {{"text/x-moz-url", utf16(u"https://example.org/\nExample page"_s)},
                                   {"UTF8_STRING", "https://example.org/"},
                                   {"text/html", "<a href=\"https://example.org/\">Example page</a>"}}};
    const auto snapshot = owner.read();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->types, (QStringList{u"public.url"_s, u"public.utf8-plain-text"_s, u"public.html"_s}));
    EXPECT_EQ(snapshot->string, u"https://example.org/"_s);
    EXPECT_EQ(snapshot->urlTitle, u"Example page"_s);
    EXPECT_EQ(snapshot->url, std::nullopt);
    EXPECT_EQ(snapshot->html, QByteArray("<a href=\"https://example.org/\">Example page</a>"));
}

TEST(ClipboardSnapshotReader, AURLWithoutTextIsTheURL)
{
    ScriptedOwner withTitle{.offers = {{"text/x-moz-url", "\xff\xfe" + utf16(u"https://example.org/a\nA"_s)}}};
    EXPECT_EQ(withTitle.read()->url, u"https://example.org/a"_s);
    EXPECT_EQ(withTitle.read()->urlTitle, u"A"_s);

    ScriptedOwner utf8{.offers = {{"text/x-moz-url", "https://example.org/b"}}};
    EXPECT_EQ(utf8.read()->url, u"https://example.org/b"_s);
    EXPECT_EQ(utf8.read()->urlTitle, std::nullopt);

    ScriptedOwner listed{.offers = {{"text/uri-list", "# a comment\r\nhttps://example.org/c\r\n"}}};
    const auto snapshot = listed.read();
    EXPECT_EQ(snapshot->url, u"https://example.org/c"_s);
    EXPECT_TRUE(snapshot->fileURLs.isEmpty());
    EXPECT_EQ(snapshot->types, QStringList{u"public.url"_s}) << "web addresses are no files";
}

TEST(ClipboardSnapshotReader, FilesAreReadAndNoImageForThem)
{
    ScriptedOwner owner{.offers = {{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n"},
                                   {"image/png", "png bytes"}}};
    const auto snapshot = owner.read();
    EXPECT_EQ(snapshot->fileURLs,
              (QList<QUrl>{QUrl::fromLocalFile(u"/tmp/a b.txt"_s), QUrl::fromLocalFile(u"/tmp/c"_s)}));
    EXPECT_EQ(snapshot->image, std::nullopt);
    EXPECT_FALSE(owner.asked.contains("image/png"));

    ScriptedOwner gnome{.offers = {{"x-special/gnome-copied-files", "copy\nfile:///tmp/d"}}};
    EXPECT_EQ(gnome.read()->fileURLs, QList<QUrl>{QUrl::fromLocalFile(u"/tmp/d"_s)});

    ScriptedOwner broken{.offers = {{"text/uri-list", "file:///tmp/e\r\nnot a url at all\r\n"}}};
    EXPECT_TRUE(broken.read()->fileURLs.isEmpty()) << "a list with a line that is no URL gives no files";
}

TEST(ClipboardSnapshotReader, ImagesArePreferredInOrderAndReadOnlyWithoutText)
{
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(8, 6), "png");
    const QByteArray tiff = imagefixture::encoded(imagefixture::flatPicture(8, 6), "tiff");
    ASSERT_FALSE(tiff.isEmpty()) << "Qt's TIFF reader and writer (qt6-image-formats-plugins) are installed";

    ScriptedOwner both{.offers = {{"image/tiff", tiff}, {"image/png", png}}};
    EXPECT_EQ(both.read()->image, (vavi::PasteboardSnapshot::Image{u"public.png"_s, png}));
    EXPECT_FALSE(both.asked.contains("image/tiff"));

    ScriptedOwner tiffOnly{.offers = {{"image/tiff", tiff}}};
    EXPECT_EQ(tiffOnly.read()->image, (vavi::PasteboardSnapshot::Image{u"public.tiff"_s, tiff}));

    ScriptedOwner gif{.offers = {{"image/gif", "GIF89a"}}};
    EXPECT_EQ(gif.read()->image, std::nullopt);

    ScriptedOwner withText{.offers = {{"image/png", png}, {"UTF8_STRING", "  "}}};
    EXPECT_EQ(withText.read()->image, std::nullopt) << "a blank text still stops the image read";

    ScriptedOwner tooLarge{.offers = {{"image/png", png}}};
    EXPECT_EQ(tooLarge.read(png.size() - 1)->image, std::nullopt);
    EXPECT_TRUE(tooLarge.read(png.size())->image.has_value());
}

// An owner offers one picture in several types; one that cannot be decoded here (a TIFF where
// Qt has no TIFF reader, bytes that are no image) or that is too large gives way to the next.
TEST(ClipboardSnapshotReader, AnImageTypeThatCannotBeReadGivesWayToTheNextOffered)
{
    const QByteArray jpeg = imagefixture::encoded(imagefixture::flatPicture(8, 6), "jpeg");
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(8, 6), "png");
    ScriptedOwner unreadableTiff{.offers = {{"image/tiff", QByteArray("II*\0\x40\0\0\0", 8)}, {"image/jpeg", jpeg}}};
    EXPECT_EQ(unreadableTiff.read()->image, (vavi::PasteboardSnapshot::Image{u"public.jpeg"_s, jpeg}));
    EXPECT_TRUE(unreadableTiff.asked.contains("image/tiff")) << "the preferred type was tried first";

    ScriptedOwner noneReadable{.offers = {{"image/png", "not a png"}, {"image/jpeg", "not a jpeg"}}};
    EXPECT_EQ(noneReadable.read()->image, std::nullopt);

    ScriptedOwner largePng{.offers = {{"image/png", png + QByteArray(4096, '\0')}, {"image/jpeg", jpeg}}};
    EXPECT_EQ(largePng.read(jpeg.size())->image, (vavi::PasteboardSnapshot::Image{u"public.jpeg"_s, jpeg}));

    const auto detected = vavi::VaviDetector::detect(*unreadableTiff.read(), jpeg.size(), std::nullopt,
                                                     std::nullopt, std::nullopt, kit::Date{0}, QUuid());
    ASSERT_TRUE(detected);
    EXPECT_EQ(detected->item.kind, vavi::VaviKind::image);
    EXPECT_TRUE(detected->thumbnail);
}

TEST(ClipboardSnapshotReader, EveryTargetIsReadWithinItsCap)
{
    const QByteArray huge(100 * 1024 * 1024, 'x');
    ScriptedOwner owner{.offers = {{"UTF8_STRING", huge}, {"text/rtf", huge}, {"text/html", "<p>ok</p>"}}};
    const auto snapshot = owner.read();
    ASSERT_TRUE(snapshot->string);
    EXPECT_EQ(snapshot->string->size(), vavi::VaviDetector::maxTextLength + 1) << "still too long for detection";
    EXPECT_EQ(snapshot->rtf, std::nullopt);
    EXPECT_EQ(snapshot->html, QByteArray("<p>ok</p>"));

    const auto detected = vavi::VaviDetector::detect(*snapshot, 1000, std::nullopt, std::nullopt, std::nullopt,
                                                     kit::Date{0}, QUuid());
    EXPECT_EQ(detected, std::nullopt);
}

TEST(ClipboardSnapshotReader, BadBytesAndSilentOwnersLeaveFieldsOut)
{
    ScriptedOwner owner{.offers = {{"UTF8_STRING", "ab\xff\xfe" "cd"}, {"text/html", "\xc3\x28 bad"}},
                        .refusing = {"org.nspasteboard.source", "text/rtf"}};
    const auto snapshot = owner.read();
    EXPECT_EQ(snapshot->string, u"ab\uFFFD\uFFFDcd"_s);
    EXPECT_EQ(snapshot->html, QByteArray("\xc3\x28 bad")) << "HTML is kept as bytes";
    EXPECT_EQ(snapshot->sourceID, std::nullopt);
    EXPECT_EQ(snapshot->rtf, std::nullopt);
    EXPECT_EQ(snapshot->types,
              (QStringList{u"public.utf8-plain-text"_s, u"public.html"_s, u"org.nspasteboard.source"_s, u"public.rtf"_s}));
}

TEST(ClipboardSnapshotReader, TheSourceAndTheMarkersAreKept)
{
    ScriptedOwner owner{.offers = {{"UTF8_STRING", "secret"},
                                   {"x-kde-passwordManagerHint", "secret"},
                                   {"org.nspasteboard.source", "org.keepassxc.KeePassXC"}}};
    const auto snapshot = owner.read();
    EXPECT_EQ(snapshot->sourceID, u"org.keepassxc.KeePassXC"_s);
    EXPECT_TRUE(snapshot->types.contains(u"org.nspasteboard.ConcealedType"_s));
}

} // namespace
