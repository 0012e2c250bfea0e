/*
 * Checks how a list of clipboard pins is read from JSON, changed in memory and saved again. The
 * document tests open a file in the shared folder through PinsDocument, change it with update(),
 * and then look at the saved file, a second document, the revision or the posted notifications.
 * The other tests work directly on ClipboardPins and PinRecord values. Where a test supplies its
 * own file, it writes that file before a document opens it, and each document gets the fixture's
 * clock and notification centre.
 */
#include "kit/documents/pins/ClipboardPins.h"
#include "kit/documents/pins/PinIDs.h"
#include "kit/documents/pins/PinPictures.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedDocuments.h"
#include "platform/fake/FakeNotificationCenter.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::ClipboardPins;
using kit::PinRecord;
using PinsDocument = kit::SharedDocument<ClipboardPins>;

// Each call makes a random id, so two pins with the same text differ in id and can match by
// content alone.
PinRecord textPin(const QString &text, double date = 0)
{
    return PinRecord::makeText(text, QUuid::createUuid(), std::nullopt, std::nullopt, kit::Date{date});
}

// A failed read shows up as version -1, which a successful read cannot give because anything below
// 1 reads as 1.
ClipboardPins decoded(const QByteArray &json)
{
    return ClipboardPins::fromJson(QJsonDocument::fromJson(json).object()).value_or(ClipboardPins{.version = -1});
}

// Reads the "value" part of the saved envelope straight from disk, so a test sees what was stored
// and not what a document holds in memory. A file that cannot be opened gives an empty object.
QJsonObject fileValue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"value"_s).toObject();
}

class ClipboardPinsDocumentTest : public SharedFolderTest {
protected:
    QString pinsPath() const { return sharedFolder() + u"/clipboard-pins.json"_s; }
    platform::FakeNotificationCenter m_center;
};

} // namespace

TEST_F(ClipboardPinsDocumentTest, AForeignFileKeepsEveryMemberAndItsDerivedIds)
{
    writeAll(pinsPath(), testenv::fixture(u"pins/foreign-document.json"_s));
    PinsDocument first(folder(), QString(ClipboardPins::name), ClipboardPins{}, m_center, m_clock);
    const ClipboardPins read = first.value();
    ASSERT_EQ(read.pins.size(), 7);
    EXPECT_EQ(read.version, 1);

    const PinRecord &plain = read.pins[0];
    EXPECT_EQ(kit::uuidText(plain.id), u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
    // Members the record has no field for are collected in unknown, which is how they survive the
    // save further down.
    EXPECT_EQ(plain.unknown.keys(), (QStringList{u"nothing"_s, u"serial"_s, u"tags"_s}));

    const PinRecord &link = read.pins[1];
    EXPECT_EQ(link.kind, u"link"_s);
    // Reading keeps the spaces around the address, whereas PinRecord::makeLink trims them.
    // Trimming here would also change the derived id, since the text is part of its key.
    EXPECT_EQ(link.text, u"  https://example.com/a  "_s);
    EXPECT_EQ(link.date, kit::Date::fromUnixSeconds(1704164645));
    // The key joins its fields with NUL characters and ends with the date in seconds since
    // 2001-01-01 UTC: 1704164645 - 978307200 = 725857445. The literal is split before the digits
    // because "\0725" would be read as the octal escape \072 followed by a 5.
    EXPECT_EQ(link.derivedIDKey(), u"link\0  https://example.com/a  \0\0\0" u"725857445.0"_s);
    EXPECT_EQ(link.id, kit::PinIDs::stableID(link.derivedIDKey()));

    EXPECT_EQ(read.pins[2].kind, u"sticker"_s);
    EXPECT_EQ(read.pins[2].date, PinRecord::distantPast);
    EXPECT_EQ(read.pins[3].kind, u"image"_s);
    // Width and height are read independently, so a missing width does not discard the height.
    EXPECT_EQ(read.pins[3].width, std::nullopt);
    EXPECT_EQ(read.pins[3].height, 480.0);
    EXPECT_EQ(read.pins[3].date, read.pins[1].date);
    EXPECT_EQ(read.pins[4].kind, u"files"_s);
    EXPECT_EQ(read.pins[4].paths, QStringList());
    EXPECT_EQ(read.pins[5].kind, QString());
    EXPECT_EQ(read.pins[5].appID, std::nullopt);
    EXPECT_TRUE(read.pins[5].unknown.isEmpty());
    // An id that is not a UUID is replaced, so it can never name a file.
    EXPECT_EQ(kit::PinPictures(folder()).imageURL(read.pins[6]),
              sharedFolder() + u"/Pinned Images/"_s + kit::uuidText(read.pins[6].id) + u".png"_s);

    // The new pin goes to the front, so in the saved file each pin from the fixture sits one place
    // later: index 0 becomes 1 and the image at 3 becomes 4.
    first.update([](ClipboardPins &pins) { pins.insert(textPin(u"new"_s)); });
    const QJsonObject before = QJsonDocument::fromJson(testenv::fixture(u"pins/foreign-document.json"_s))
                                   .object()
                                   .value(u"value"_s)
                                   .toObject();
    const QJsonObject after = fileValue(pinsPath());
    EXPECT_EQ(after.value(u"owner"_s), before.value(u"owner"_s));
    EXPECT_EQ(after.value(u"version"_s), QJsonValue(1));
    const QJsonObject beforePin = before.value(u"pins"_s).toArray().at(0).toObject();
    const QJsonObject afterPin = after.value(u"pins"_s).toArray().at(1).toObject();
    for (const QString &key : {u"tags"_s, u"serial"_s, u"nothing"_s})
        EXPECT_EQ(afterPin.value(key), beforePin.value(key)) << qPrintable(key);
    // A width that was absent is left out on saving, not written as null.
    EXPECT_FALSE(after.value(u"pins"_s).toArray().at(4).toObject().contains(u"width"_s));
    // The numbers are checked in the raw bytes because a double cannot hold them: 9007199254740993
    // is 2^53 + 1 and would come back as 9007199254740992.
    const QByteArray bytes = readAll(pinsPath());
    EXPECT_TRUE(bytes.contains("\"build\":9223372036854775807"));
    EXPECT_TRUE(bytes.contains("\"serial\":9007199254740993"));

    PinsDocument second(folder(), QString(ClipboardPins::name), ClipboardPins{}, m_center, m_clock);
    ASSERT_EQ(second.value().pins.size(), 8);
    // Leaving out the new pin must give the seven pins first read, ids included. An id derived on
    // the first read therefore has to stay the same once the pin has been saved and read again.
    EXPECT_EQ(second.value().pins.mid(1), read.pins);
}

TEST_F(ClipboardPinsDocumentTest, AHugeDocumentStillReads)
{
    // 50 MiB of text in a member ClipboardPins has no field for, so the size check below also
    // shows that unknown members are not cut short.
    const QByteArray blob(50 * 1024 * 1024, 'x');
    // The first raw literal ends with the opening quote of the blob string, and the second begins
    // with its closing quote.
    writeAll(pinsPath(), R"({"revision":2,"value":{"blob":")" + blob + R"(","pins":[{"kind":"text","text":"a"}]}})");
    PinsDocument document(folder(), QString(ClipboardPins::name), ClipboardPins{}, m_center, m_clock);
    EXPECT_EQ(document.revision(), 2);
    ASSERT_EQ(document.value().pins.size(), 1);
    EXPECT_EQ(document.value().unknown.value(u"blob"_s).toString().size(), blob.size());
}

TEST(ClipboardPins, VersionReadsAsAtLeastOne)
{
    // A version that is missing, below 1, a string or a fraction reads as 1, while a whole number
    // such as 5 is kept even though it is higher than 1.
    const std::pair<const char *, qint64> cases[] = {
        {R"({"pins":[]})", 1}, {R"({"version":0})", 1}, {R"({"version":-4})", 1},
        {R"({"version":5})", 5}, {R"({"version":"5"})", 1}, {R"({"version":2.5})", 1},
    };
    for (const auto &[json, version] : cases)
        EXPECT_EQ(decoded(json).version, version) << json;
    // A value that is not an object fails to read. Inside an object, a member of the wrong type
    // falls back to its default instead, as the next check shows with "pins".
    EXPECT_FALSE(kit::json::Codec<ClipboardPins>::read(QJsonValue(3)).has_value());
    EXPECT_EQ(decoded(R"({"pins":{"a":1},"x":3})").toJson(), QJsonDocument::fromJson(R"({"version":1,"pins":[],"x":3})").object());
}

// This text is the last part of the key that ids are derived from, so a different spelling of the
// same number would give a stored pin another id.
TEST(ClipboardPins, DateKeyTextIsTheShortestDecimal)
{
    // Whole numbers keep a ".0", and very small or large ones use an exponent of at least two
    // digits: 1e-5 gives "1e-05" and 1e16 gives "1e+16".
    const std::pair<double, const char *> cases[] = {
        {-63114076800.0, "-63114076800.0"}, {726000000.0, "726000000.0"}, {726000000.5, "726000000.5"},
        {0.0, "0.0"}, {0.1, "0.1"}, {-1.5, "-1.5"}, {1e-5, "1e-05"}, {1e16, "1e+16"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(kit::dateKeyText(seconds), QLatin1StringView(text)) << text;
}

TEST(ClipboardPins, InsertRemovesDuplicatesByIdOrContent)
{
    platform::FakeClock clock;
    const PinRecord text = textPin(u"same"_s);
    const PinRecord link = PinRecord::makeLink(u"https://a.example/"_s, clock);
    const PinRecord linkAsText = textPin(u"https://a.example/"_s);
    const PinRecord image = PinRecord::makeImage(u"public.png"_s, 1, 1, clock);
    const PinRecord otherImage = PinRecord::makeImage(u"public.png"_s, 1, 1, clock);
    const PinRecord files = PinRecord::makeFiles({QUrl::fromLocalFile(u"/a"_s), QUrl::fromLocalFile(u"/b"_s)}, clock);
    const PinRecord reversed = PinRecord::makeFiles({QUrl::fromLocalFile(u"/b"_s), QUrl::fromLocalFile(u"/a"_s)}, clock);
    PinRecord sameId = textPin(u"other"_s);
    // Same id as the first text pin but other text, so only the id can make the two match.
    sameId.id = text.id;
    struct Case {
        const char *label;
        PinRecord existing;
        PinRecord inserted;
        bool replaces;
    };
    // Text matches when it is canonically equivalent, so "é" as one code point equals "e" plus
    // U+0301. Kind counts too, as does the order of file paths. Two images of equal type and size
    // stay separate because nothing in the record shows that their pictures are the same.
    const Case cases[] = {
        {"same text, other id", text, textPin(u"same"_s), true},
        {"composed and decomposed text", textPin(u"caf\u00e9"_s), textPin(u"cafe\u0301"_s), true},
        {"link with the text of a text pin", linkAsText, link, false},
        {"two images", image, otherImage, false},
        {"same id, other content", text, sameId, true},
        {"files in another order", files, reversed, false},
        {"same files", files, PinRecord::makeFiles({QUrl::fromLocalFile(u"/a"_s), QUrl::fromLocalFile(u"/b"_s)}, clock), true},
    };
    for (const Case &c : cases) {
        // The existing pin sits between two others, so a replacement has to leave its place and go
        // to the front. Three pins then remain, against four when nothing matched.
        ClipboardPins pins{.pins = {textPin(u"first"_s), c.existing, textPin(u"last"_s)}};
        // The returned list holds pins pushed out by the limit. A replaced duplicate is not
        // reported there.
        EXPECT_TRUE(pins.insert(c.inserted).isEmpty()) << c.label;
        EXPECT_EQ(pins.pins.front(), c.inserted) << c.label;
        EXPECT_EQ(pins.pins.size(), c.replaces ? 3 : 4) << c.label;
        EXPECT_EQ(pins.pins.back().text, u"last"_s) << c.label;
    }
}

TEST(ClipboardPins, LinkPinsKeepTheAddressAsGiven)
{
    platform::FakeClock clock;
    // Only the outer white space goes. The case of scheme and host, percent escapes and non-ASCII
    // letters stay as given, although QUrl would lower-case the first two.
    const std::pair<QString, QString> cases[] = {
        {u"https://Example.COM/Path"_s, u"https://Example.COM/Path"_s},
        {u"https://example.com/%7euser"_s, u"https://example.com/%7euser"_s},
        {u"https://bücher.example/straße"_s, u"https://bücher.example/straße"_s},
        {u"HTTP://WWW.Example.org/?q=A%20B"_s, u"HTTP://WWW.Example.org/?q=A%20B"_s},
        {u" \n https://a.example/x \t"_s, u"https://a.example/x"_s},
    };
    for (const auto &[given, kept] : cases) {
        ASSERT_TRUE(kit::PinIDs::linkURL(given).has_value()) << given.toStdString();
        EXPECT_EQ(PinRecord::makeLink(given, clock).text, kept) << given.toStdString();
    }
}

TEST(ClipboardPins, TheThirtyFirstPinPushesTheOldestOut)
{
    ClipboardPins pins;
    // Fills the list to its limit of 30. Each insert goes to the front, so the pin with text "0"
    // ends up at the back.
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(pins.insert(textPin(QString::number(i))).isEmpty());
    const PinRecord oldest = pins.pins.back();
    EXPECT_EQ(pins.insert(textPin(u"new"_s)), QList<PinRecord>{oldest});
    EXPECT_EQ(pins.pins.size(), 30);
    // The text "5" is still in the full list, so its old pin is removed before the limit is
    // applied. Applying the limit first would push out the pin "1" for no reason.
    EXPECT_TRUE(pins.insert(textPin(u"5"_s)).isEmpty());
    EXPECT_EQ(pins.pins.size(), 30);
}

TEST(ClipboardPins, RemoveAndTake)
{
    ClipboardPins pins{.version = 4, .pins = {textPin(u"a"_s), textPin(u"b"_s)}, .unknown = {{u"x"_s, 1}}};
    EXPECT_EQ(pins.removePin(QUuid::createUuid()), std::nullopt);
    const PinRecord b = pins.pins[1];
    EXPECT_EQ(pins.removePin(b.id), b);
    EXPECT_EQ(pins.takePins().size(), 1);
    // takePins empties the list and hands the pins over, but version and unknown members stay, so
    // a document cleared this way still keeps what other programs stored in it.
    EXPECT_EQ(pins, (ClipboardPins{.version = 4, .pins = {}, .unknown = {{u"x"_s, 1}}}));
}

TEST_F(ClipboardPinsDocumentTest, RemovingAnAbsentPinWritesNothing)
{
    PinsDocument document(folder(), QString(ClipboardPins::name), ClipboardPins{}, m_center, m_clock);
    document.update([](ClipboardPins &pins) { pins.insert(textPin(u"a"_s)); });
    // Forgets the notification of the first save, so that anything found below comes from the
    // second update.
    m_center.clearPosted();
    document.update([](ClipboardPins &pins) { pins.removePin(QUuid::createUuid()); });
    // An update that leaves the value equal is not saved: the revision stays at 1 and no one is
    // notified.
    EXPECT_EQ(document.revision(), 1);
    EXPECT_TRUE(m_center.posted().isEmpty());
}

TEST(ClipboardPins, NonFiniteSizesCannotBeWritten)
{
    platform::FakeClock clock;
    ClipboardPins pins;
    // JSON has no infinity and Qt would write it as null, so encodeEnvelope gives nothing instead
    // of storing a changed value.
    pins.insert(PinRecord::makeImage(u"public.png"_s, std::numeric_limits<double>::infinity(), 1, clock));
    EXPECT_EQ(kit::SharedDocuments::encodeEnvelope(1, pins.toJson()), std::nullopt);
}
