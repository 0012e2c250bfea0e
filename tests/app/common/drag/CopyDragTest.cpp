/*
 * Checks which formats a dragged copy offers and when a drag begins. The parameterised suite
 * builds the mime data for one item at a time and compares it with a table; the last test puts in
 * a starter that records drags instead of running them, then goes through prepare, start and
 * cancel.
 */
#include "app/common/drag/CopyDrag.h"

#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// No text (nullopt) is kept apart from an empty one. Each item gets a fresh id, so nothing stored
// can match it.
vavi::VaviItem itemOf(vavi::VaviKind kind, std::optional<QString> text)
{
    vavi::VaviItem item;
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.text = std::move(text);
    return item;
}

struct DragCase {
    const char *name;
    vavi::VaviItem item;
    // The picture's bytes once read; none stands for a read that failed, and the image then goes
    // out as its text.
    std::optional<QByteArray> imageBytes;
    // Every format offered, with its bytes.
    QList<std::pair<QString, QByteArray>> offered;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// bytes.
void PrintTo(const DragCase &c, std::ostream *out)
{
    *out << c.name;
}

QByteArray utf16(const QString &text)
{
    // Two bytes per code unit in the machine's byte order, with no byte order mark or terminator.
    // The web link's 43 units give 86 bytes.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

vavi::VaviItem files()
{
    // The space in the first name shows the percent-encoding in the offered URL.
    vavi::VaviItem item = itemOf(vavi::VaviKind::file, u"a.txt"_s);
    item.filePaths = QStringList{u"/tmp/a b.txt"_s, u"/tmp/c.txt"_s, u"/tmp/d.txt"_s};
    return item;
}

vavi::VaviItem image()
{
    vavi::VaviItem item = itemOf(vavi::VaviKind::image, u"Image"_s);
    item.image = vavi::VaviImageInfo{.type = u"public.png"_s, .width = 2, .height = 2};
    return item;
}

vavi::VaviItem rich()
{
    vavi::VaviItem item = itemOf(vavi::VaviKind::richText, u"bold"_s);
    item.rtf = kit::PackedBytes(QByteArray("{\\rtf1 \\b bold}"));
    return item;
}

const QList<std::pair<QString, QByteArray>> textOf(const QByteArray &bytes)
{
    return {{u"text/plain"_s, bytes}, {u"text/plain;charset=utf-8"_s, bytes}};
}

class PanelDragData : public testing::TestWithParam<DragCase> {};

TEST_P(PanelDragData, OffersTheCopyUnderTheClipboardsTargets)
{
    const std::unique_ptr<QMimeData> data = app::CopyDrag::mimeData(GetParam().item, GetParam().imageBytes);
    QStringList formats = data->formats();
    formats.sort();
    QStringList expected;
    // Bytes are compared per format, then the sorted lists as a whole, so an extra format fails
    // too while the order does not matter.
    for (const auto &[format, bytes] : GetParam().offered) {
        expected.append(format);
        EXPECT_EQ(data->data(format), bytes) << format.toStdString();
    }
    expected.sort();
    EXPECT_EQ(formats, expected);
}

// A web link adds a URI list ending in CRLF and a UTF-16 pair of address and title, here both the
// URL. Another scheme, or an address without a host, stays text only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelDragData,
    testing::Values(
        DragCase{"text", itemOf(vavi::VaviKind::text, u"hello <b>"_s), std::nullopt, textOf("hello <b>")},
        DragCase{"noText", itemOf(vavi::VaviKind::text, std::nullopt), std::nullopt, textOf("")},
        DragCase{"code", itemOf(vavi::VaviKind::code, u"int x;"_s), std::nullopt, textOf("int x;")},
        DragCase{"firstOfThreeFiles", files(), std::nullopt, {{u"text/uri-list"_s, "file:///tmp/a%20b.txt\r\n"}}},
        DragCase{"image", image(), QByteArray("\x89PNG"), {{u"image/png"_s, "\x89PNG"}}},
        DragCase{"unreadImage", image(), std::nullopt, textOf("Image")},
        DragCase{"richText", rich(), std::nullopt,
                 textOf("bold") + QList<std::pair<QString, QByteArray>>{{u"text/rtf"_s, "{\\rtf1 \\b bold}"}}},
        DragCase{"webLink", itemOf(vavi::VaviKind::link, u"https://example.com/a"_s), std::nullopt,
                 textOf("https://example.com/a") +
                     QList<std::pair<QString, QByteArray>>{
                         {u"text/uri-list"_s, "https://example.com/a\r\n"},
                         {u"text/x-moz-url"_s, utf16(u"https://example.com/a\nhttps://example.com/a"_s)}}},
        DragCase{"otherScheme", itemOf(vavi::VaviKind::link, u"javascript:alert(1)"_s), std::nullopt,
                 textOf("javascript:alert(1)")},
        DragCase{"notAURL", itemOf(vavi::VaviKind::link, u"http://"_s), std::nullopt, textOf("http://")}), testenv::caseName);

TEST(CopyDrag, AnImageDragWaitsForItsBytesAndAFailedReadDragsText)
{
    paneltest::PanelRig panel;
    app::CopyDrag drag(panel.engine());
    QList<QStringList> started;
    drag.setStarter([&](std::unique_ptr<QMimeData> data, QObject *) { started.append(data->formats()); });

    // No stored picture for this id: the read answers none, and the drag carries the text.
    const vavi::VaviItem picture = image();
    QObject source;
    drag.prepare(picture);
    // Starting before the read has answered must not lose the drag; it begins later, from the
    // event loop.
    drag.start(picture, &source);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 10000));
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started.at(0).contains(u"text/plain"_s));

    // A released press starts nothing later.
    drag.prepare(picture);
    drag.cancel();
    // Leaves time for a late read to start a drag, which would raise the count.
    QTest::qWait(30);
    EXPECT_EQ(started.size(), 1);

    // Text starts at once, without a press seen before.
    drag.start(itemOf(vavi::VaviKind::text, u"now"_s), &source);
    // Nothing turns the event loop in between, so the drag must have begun before start()
    // returned.
    EXPECT_EQ(started.size(), 2);
}

} // namespace
