/*
 * Checks how copies are turned into shared pin records and back, and how the bridge keeps the pin
 * document and the picture files in step. The conversions run as two tables, one for each
 * direction. The other tests work on a SharedPins rig, where a second program can change the same
 * document: the bridge's own changes show at once, those of the other program only after
 * deliver(). Picture bytes live in files named by the pin's id, so tests that drop a picture pin
 * look at the list and at the folder.
 */
#include "tests/support/CaseName.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/core/capture/PinsRig.h"
#include "tests/support/TestIds.h"

#include "kit/foundation/UuidText.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace pinstest;

namespace {

using testenv::idOf;

// The date lies well before the 730000000 that the record test sets on the clock, so that test can
// tell the time of pinning from the time of copying.
VaviItem copyOf(int n, VaviKind kind, std::optional<QString> text)
{
    return VaviItem::make({.id = idOf(n),
                           .kind = kind,
                           .text = std::move(text),
                           .appID = u"org.example.Notes"_s,
                           .appName = u"Notes"_s,
                           .date = kit::Date{700000000}});
}

// The text is the paths joined by newlines, and without paths there is no text either. The join
// has to come before the move on the second line, after which the contents of paths can no longer
// be relied on.
VaviItem fileCopy(int n, std::optional<QStringList> paths)
{
    VaviItem item = copyOf(n, VaviKind::file, paths ? std::optional(paths->join(u'\n')) : std::nullopt);
    item.filePaths = std::move(paths);
    return item;
}

// Carries the facts of a picture but not its bytes, which a test hands to pin. The facts need not
// fit those bytes: byteCount stays 10 while a test pins the 7 bytes of "picture", and that pin is
// expected to succeed.
VaviItem imageCopy(int n, std::optional<VaviImageInfo> info = VaviImageInfo{
                              .type = u"public.png"_s, .width = 40, .height = 30, .byteCount = 10, .digest = u"d"_s})
{
    VaviItem item = copyOf(n, VaviKind::image, std::nullopt);
    item.image = std::move(info);
    return item;
}

QStringList textsOf(const QList<kit::PinRecord> &pins)
{
    QStringList texts;
    // Files and pictures have no text in their records, so their kind stands in for it and the
    // order of a mixed list can still be compared.
    for (const kit::PinRecord &pin : pins)
        texts.append(pin.text.value_or(pin.kind));
    return texts;
}

class VaviPinsBridgeTest : public ::testing::Test {
protected:
    // Builds the path by hand from the id and the extension, so a change in how the bridge names
    // its files shows up here. The default extension goes with the public.png type of imageCopy.
    QString picturePath(const QUuid &id, const QString &extension = u"png"_s) const
    {
        return m_pins.picturesFolder() + u'/' + kit::uuidText(id) + u'.' + extension;
    }

    // Must stay above m_bridge: members are initialised in the order of declaration, and the
    // reference is bound to the bridge that this rig holds.
    SharedPins m_pins;
    VaviPinsBridge &m_bridge = *m_pins.bridge;
};

// Which copies make which records.
struct RecordCase {
    const char *name;
    VaviItem item;
    // Compared with the kind written in the record, which is coarser than VaviKind.
    std::optional<QString> kind; // none: the copy cannot be a pin
};

// Needs the rig as well as a parameter, because record() is called on a live bridge and takes its
// date from the rig's clock.
class VaviPinsBridgeRecordTest : public VaviPinsBridgeTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(VaviPinsBridgeRecordTest, ACopyBecomesTheRecordOfItsKindOrNone)
{
    // Set before record() is called, since the date is read from the clock during that call.
    m_pins.clock->setNow(kit::Date{730000000});
    const std::optional<kit::PinRecord> record = m_bridge.record(GetParam().item);
    // Past this check both optionals are set or both are empty, so the early return below also
    // guards the reading of the expected kind.
    ASSERT_EQ(record.has_value(), GetParam().kind.has_value());
    if (!record)
        return;
    EXPECT_EQ(record->kind, *GetParam().kind);
    EXPECT_EQ(record->id, GetParam().item.id);
    EXPECT_EQ(record->appID, u"org.example.Notes"_s);
    EXPECT_EQ(record->appName, u"Notes"_s);
    // Dated when pinned, by the injected clock, not when copied.
    EXPECT_EQ(record->date, kit::Date{730000000});
}

// The text is 19 characters long, far below the limit, so the flag is the one thing that can keep
// this copy from becoming a record.
VaviItem sensitive()
{
    VaviItem item = copyOf(9, VaviKind::text, u"4111 1111 1111 1111"_s);
    item.isSensitive = true;
    return item;
}

// Text, rich text, colour and code all become "text" records. The limit is inclusive: 200000
// characters still make a record, 200001 do not. A link must hold a real address, a file copy
// needs paths and a picture needs its facts, or there is no record.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VaviPinsBridgeRecordTest,
    ::testing::Values(RecordCase{"text", copyOf(1, VaviKind::text, u"hello"_s), u"text"_s},
                      RecordCase{"richText", copyOf(1, VaviKind::richText, u"bold"_s), u"text"_s},
                      RecordCase{"colour", copyOf(1, VaviKind::color, u"#ff0000"_s), u"text"_s},
                      RecordCase{"code", copyOf(1, VaviKind::code, u"int x;"_s), u"text"_s},
                      RecordCase{"textAtTheLimit", copyOf(1, VaviKind::text, QString(200000, u'a')), u"text"_s},
                      RecordCase{"textOverTheLimit", copyOf(1, VaviKind::text, QString(200001, u'a')), std::nullopt},
                      RecordCase{"textWithoutText", copyOf(1, VaviKind::text, std::nullopt), std::nullopt},
                      RecordCase{"link", copyOf(1, VaviKind::link, u"https://example.com/a"_s), u"link"_s},
                      RecordCase{"linkThatIsNoAddress", copyOf(1, VaviKind::link, u"not an address"_s), std::nullopt},
                      RecordCase{"files", fileCopy(1, QStringList{u"/tmp/a.txt"_s}), u"files"_s},
                      RecordCase{"noFiles", fileCopy(1, std::nullopt), std::nullopt},
                      RecordCase{"image", imageCopy(1), u"image"_s},
                      RecordCase{"imageWithoutFacts", imageCopy(1, std::nullopt), std::nullopt},
                      RecordCase{"sensitive", sensitive(), std::nullopt}), testenv::caseName);

// Which records make which copies.
struct ItemCase {
    const char *name;
    kit::PinRecord record;
    std::optional<VaviKind> kind;
    // Looked at just for records that give a copy; the test returns before it for the others.
    std::optional<QString> text;
};

// The app and the date differ from those in copyOf, so the values checked on the copy can only
// have come from the record. The id is fixed at 7, which the test expects back.
kit::PinRecord recordOf(const QString &kind, std::optional<QString> text = std::nullopt,
                        std::optional<QStringList> paths = std::nullopt)
{
    return kit::PinRecord{.id = idOf(7),
                          .kind = kind,
                          .text = std::move(text),
                          .paths = std::move(paths),
                          .appID = u"org.example.Other"_s,
                          .appName = u"Other"_s,
                          .date = kit::Date{710000000}};
}

// Needs no rig, since itemFor is static and works from the record alone.
class VaviPinsBridgeItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(VaviPinsBridgeItemTest, ARecordBecomesACopyWithItsIdentity)
{
    const std::optional<VaviItem> item = VaviPinsBridge::itemFor(GetParam().record);
    ASSERT_EQ(item.has_value(), GetParam().kind.has_value());
    if (!item)
        return;
    EXPECT_EQ(item->kind, *GetParam().kind);
    EXPECT_EQ(item->text, GetParam().text);
    EXPECT_EQ(item->id, idOf(7));
    EXPECT_EQ(item->appID, u"org.example.Other"_s);
    EXPECT_EQ(item->appName, u"Other"_s);
    EXPECT_EQ(item->date, kit::Date{710000000});
    // The record made here brings no count, so the copy starts as if it had been made once.
    EXPECT_EQ(item->timesCopied, 1);
    EXPECT_FALSE(item->isSensitive);
    // The stored fingerprint has to match one worked out afresh from the finished content, so it
    // must be taken after all the content is in place.
    EXPECT_EQ(item->fingerprint, item->contentFingerprint());
}

// A "text" record is classified anew by its content: "#ff0000" comes back as a colour and a web
// address as a link, while blank text gives no copy. A "link" record is taken at its word, even if
// its text is no address. Paths are joined by newlines as they stand, so "/b/../c" is not
// shortened. An empty path list or an unknown kind gives no copy.
INSTANTIATE_TEST_SUITE_P(
    Kinds, VaviPinsBridgeItemTest,
    ::testing::Values(ItemCase{"text", recordOf(u"text"_s, u"hello"_s), VaviKind::text, u"hello"_s},
                      ItemCase{"colourText", recordOf(u"text"_s, u"#ff0000"_s), VaviKind::color, u"#ff0000"_s},
                      ItemCase{"addressText", recordOf(u"text"_s, u"https://example.com"_s), VaviKind::link,
                               u"https://example.com"_s},
                      ItemCase{"blankText", recordOf(u"text"_s, u" \n\t "_s), std::nullopt, std::nullopt},
                      ItemCase{"textWithoutText", recordOf(u"text"_s), std::nullopt, std::nullopt},
                      ItemCase{"link", recordOf(u"link"_s, u"not parsed again"_s), VaviKind::link,
                               u"not parsed again"_s},
                      ItemCase{"files", recordOf(u"files"_s, std::nullopt, QStringList{u"/a"_s, u"/b/../c"_s}),
                               VaviKind::file, u"/a\n/b/../c"_s},
                      ItemCase{"noPaths", recordOf(u"files"_s, std::nullopt, QStringList{}), std::nullopt,
                               std::nullopt},
                      ItemCase{"image", recordOf(u"image"_s), VaviKind::image, std::nullopt},
                      ItemCase{"unknownKind", recordOf(u"video"_s, u"x"_s), std::nullopt, std::nullopt}), testenv::caseName);

// With no digest in the record, the id's text takes its place, so pictures with different ids
// still get different digests.
TEST(VaviPinsBridgeItemFactsTest, APictureRecordWithoutFactsIsAPngOfNoSizeNamedByItsId)
{
    const std::optional<VaviItem> item = VaviPinsBridge::itemFor(recordOf(u"image"_s));
    // Guards both optionals before the next statement dereferences them.
    ASSERT_TRUE(item && item->image);
    EXPECT_EQ(*item->image, (VaviImageInfo{.type = u"public.png"_s, .width = 0, .height = 0, .byteCount = 0,
                                           .digest = u"00000007-0000-0000-0000-000000000000"_s}));
}

TEST_F(VaviPinsBridgeTest, PinningAndUnpinningEachKindChangesTheDocumentAndThePictures)
{
    const QByteArray png = imagefixture::encoded(imagefixture::flatPicture(40, 30), "PNG");
    EXPECT_TRUE(m_bridge.pin(copyOf(1, VaviKind::text, u"hello"_s), std::nullopt));
    EXPECT_TRUE(m_bridge.pin(copyOf(2, VaviKind::link, u"https://example.com/a"_s), std::nullopt));
    EXPECT_TRUE(m_bridge.pin(fileCopy(3, QStringList{u"/tmp/a.txt"_s}), std::nullopt));
    EXPECT_TRUE(m_bridge.pin(imageCopy(4), png));
    // The newest pin comes first: 1 to 4 were pinned in that order and are listed from 4 down to
    // 1.
    EXPECT_EQ(textsOf(m_bridge.pins()), (QStringList{u"image"_s, u"files"_s, u"https://example.com/a"_s, u"hello"_s}));
    EXPECT_EQ(m_bridge.pinnedIDs(), (QSet<QUuid>{idOf(1), idOf(2), idOf(3), idOf(4)}));
    // Readable and writable by the owner alone, as a pinned picture may be private.
    EXPECT_EQ(testenv::fileMode(picturePath(idOf(4))), 0600);
    EXPECT_EQ(m_bridge.pinImageData(idOf(4)), png);
    EXPECT_EQ(m_bridge.pinImageData(idOf(1)), std::nullopt);

    m_bridge.unpin(idOf(4));
    m_bridge.unpin(idOf(1));
    // No pin has this id; the call must leave the others as they are.
    m_bridge.unpin(idOf(99));
    EXPECT_EQ(m_bridge.pinnedIDs(), (QSet<QUuid>{idOf(2), idOf(3)}));
    EXPECT_FALSE(QFileInfo::exists(picturePath(idOf(4))));
    EXPECT_EQ(m_bridge.pinImageData(idOf(4)), std::nullopt);
}

TEST_F(VaviPinsBridgeTest, APictureIsPinnedUpToSixteenMillionBytes)
{
    // One byte over the limit, so that the chop below lands exactly on it and the same buffer
    // serves both sides of the boundary.
    QByteArray bytes(VaviPinsBridge::maxImageBytes + 1, 'x');
    EXPECT_FALSE(m_bridge.pin(imageCopy(1), bytes));
    EXPECT_FALSE(m_bridge.pin(imageCopy(2), std::nullopt));
    EXPECT_TRUE(m_bridge.pinnedIDs().isEmpty());
    // A refused pin must leave nothing behind, not even a document without pins, so the size and
    // the presence of bytes have to be checked before anything is written.
    EXPECT_FALSE(QFileInfo::exists(m_pins.documentPath()));
    EXPECT_FALSE(QFileInfo::exists(picturePath(idOf(1))));

    bytes.chop(1);
    EXPECT_TRUE(m_bridge.pin(imageCopy(1), bytes));
    EXPECT_EQ(QFileInfo(picturePath(idOf(1))).size(), VaviPinsBridge::maxImageBytes);
}

TEST_F(VaviPinsBridgeTest, TheThirtyFirstPinDropsTheOldestAndItsPicture)
{
    ASSERT_TRUE(m_bridge.pin(imageCopy(1), QByteArray("picture")));
    // Each text is different because pinning an equal text replaces the earlier pin. The picture
    // and these 29 texts make exactly 30, the most that are kept, so the picture is still there
    // after the loop and number 31 pushes it out.
    for (int n = 2; n <= 30; ++n)
        ASSERT_TRUE(m_bridge.pin(copyOf(n, VaviKind::text, u"text %1"_s.arg(n)), std::nullopt));
    EXPECT_TRUE(QFileInfo::exists(picturePath(idOf(1))));

    ASSERT_TRUE(m_bridge.pin(copyOf(31, VaviKind::text, u"text 31"_s), std::nullopt));
    EXPECT_EQ(m_bridge.pins().size(), 30);
    EXPECT_FALSE(m_bridge.pinnedIDs().contains(idOf(1)));
    EXPECT_FALSE(QFileInfo::exists(picturePath(idOf(1))));
}

TEST_F(VaviPinsBridgeTest, PinningAPictureAgainKeepsItsFile)
{
    ASSERT_TRUE(m_bridge.pin(imageCopy(1), QByteArray("first")));
    for (int n = 2; n <= 30; ++n)
        ASSERT_TRUE(m_bridge.pin(copyOf(n, VaviKind::text, u"text %1"_s.arg(n)), std::nullopt));
    // Full, with the picture last: pinning it again puts it first and must not lose its file.
    ASSERT_TRUE(m_bridge.pin(imageCopy(1), QByteArray("second")));
    EXPECT_EQ(m_bridge.pins().size(), 30);
    // The new bytes replace the old ones under the same id. Were the pin counted as a
    // thirty-first, the last entry, which is this same id, would be dropped and its file removed.
    EXPECT_EQ(m_bridge.pinImageData(idOf(1)), QByteArray("second"));
}

// Equal text counts as the same pin even under another id, so id 50 gives way to id 1 instead of
// both being listed.
TEST_F(VaviPinsBridgeTest, TheSameTextPinnedByTheOtherProgramLeavesOnlyTheNewPin)
{
    auto other = m_pins.otherProgram();
    ASSERT_TRUE(other->update([](kit::ClipboardPins &pins) {
        pins.insert(kit::PinRecord::makeText(u"shared"_s, idOf(50), std::nullopt, std::nullopt, kit::Date{1}));
    }));
    // The bridge learns of the other program's write here; without this call the new pin would not
    // yet show.
    m_pins.deliver();
    ASSERT_EQ(m_bridge.pinnedIDs(), QSet<QUuid>{idOf(50)});
    ASSERT_TRUE(m_bridge.pin(copyOf(1, VaviKind::text, u"shared"_s), std::nullopt));
    EXPECT_EQ(m_bridge.pinnedIDs(), QSet<QUuid>{idOf(1)});
}

TEST_F(VaviPinsBridgeTest, TheHookRunsAfterOwnChangesAndAfterTheOtherProgramsOnce)
{
    int changes = 0;
    // The counter is captured by reference and ends with the test body, before the fixture does,
    // so the hook must not run once the body has returned.
    m_bridge.setOnChange([&] { ++changes; });
    ASSERT_TRUE(m_bridge.pin(copyOf(1, VaviKind::text, u"mine"_s), std::nullopt));
    EXPECT_EQ(changes, 1);
    m_pins.deliver(); // the own announcement changes nothing here
    EXPECT_EQ(changes, 1);

    auto other = m_pins.otherProgram();
    ASSERT_TRUE(other->update([](kit::ClipboardPins &pins) { pins.removePin(idOf(1)); }));
    // The other program has already removed the pin, but its announcement is still waiting, so the
    // hook has not run again.
    EXPECT_EQ(changes, 1);
    m_pins.deliver();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(m_bridge.pinnedIDs().isEmpty());
}

TEST_F(VaviPinsBridgeTest, RemovingAllTakesEveryPinAndPicture)
{
    ASSERT_TRUE(m_bridge.pin(imageCopy(1), QByteArray("a")));
    ASSERT_TRUE(m_bridge.pin(imageCopy(2), QByteArray("b")));
    ASSERT_TRUE(m_bridge.pin(copyOf(3, VaviKind::text, u"c"_s), std::nullopt));
    m_bridge.removeAll();
    EXPECT_TRUE(m_bridge.pins().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(picturePath(idOf(1))));
    EXPECT_FALSE(QFileInfo::exists(picturePath(idOf(2))));
}

// A pin can outlive its picture file: the pin stays in the list, its data reads as none, and
// unpinning still works.
TEST_F(VaviPinsBridgeTest, AMissingPictureReadsAsNothing)
{
    ASSERT_TRUE(m_bridge.pin(imageCopy(1), QByteArray("a")));
    ASSERT_TRUE(QFile::remove(picturePath(idOf(1))));
    EXPECT_EQ(m_bridge.pinImageData(idOf(1)), std::nullopt);
    m_bridge.unpin(idOf(1)); // a missing file is passed over
    EXPECT_TRUE(m_bridge.pins().isEmpty());
}

TEST_F(VaviPinsBridgeTest, ADocumentOfWrongTypesGivesDefinedPinsAndTouchesNoFileOutsideThePictures)
{
    // Lies outside the pictures folder. The records below name it through "../../keep", once as a
    // picture type and once as a path, and its bytes are compared at the end.
    const QString outside = m_pins.folder.path() + u"/keep.png"_s;
    ASSERT_TRUE(testenv::writeFile(outside, "precious"));
    QJsonArray pins;
    // The entries go wrong in different ways: an id that is no UUID with a number as text, a plain
    // string where a list of paths belongs, an id used twice, a type that holds a path, and lastly
    // a value that is no object.
    pins.append(QJsonObject{{u"id"_s, u"not-a-uuid"_s}, {u"kind"_s, u"text"_s}, {u"text"_s, 5}});
    pins.append(QJsonObject{{u"id"_s, kit::uuidText(idOf(2))}, {u"kind"_s, u"files"_s}, {u"paths"_s, u"/etc"_s}});
    pins.append(QJsonObject{{u"id"_s, kit::uuidText(idOf(2))}, {u"kind"_s, u"text"_s}, {u"text"_s, u"dup"_s}});
    pins.append(QJsonObject{{u"id"_s, kit::uuidText(idOf(3))},
                            {u"kind"_s, u"image"_s},
                            {u"imageType"_s, u"../../keep"_s},
                            {u"width"_s, u"wide"_s}});
    // Well formed, but pointing at a file. Unpinning a files record must drop the record and leave
    // the file it names alone.
    pins.append(QJsonObject{{u"id"_s, kit::uuidText(idOf(4))},
                            {u"kind"_s, u"files"_s},
                            {u"paths"_s, QJsonArray{u"../../keep.png"_s}}});
    pins.append(u"not an object"_s);
    m_pins.writeRaw(5, QJsonObject{{u"version"_s, 1}, {u"pins"_s, pins}});
    // The raw write goes around the bridge, so the change is announced by hand under the key of
    // the pins document, and deliver() then brings it to the bridge.
    m_pins.center.post(QString(kit::SharedDocuments::changedNotification),
                       m_pins.folder.documentKey(QString(kit::ClipboardPins::name)));
    m_pins.deliver();

    for (const kit::PinRecord &record : m_bridge.pins()) {
        const std::optional<VaviItem> item = m_bridge.item(record);
        // How many records survive, and which of them convert, is left open; the one demand is
        // that a copy keeps its record's id.
        if (item) {
            EXPECT_EQ(item->id, record.id);
        }
    }
    EXPECT_EQ(m_bridge.pinImageData(idOf(3)), std::nullopt);
    // Removal is the step that deletes files, so it is run on the odd records before the outside
    // file is read again.
    m_bridge.unpin(idOf(4));
    m_bridge.removeAll();
    EXPECT_TRUE(m_bridge.pins().isEmpty());
    EXPECT_EQ(testenv::readFile(outside), QByteArray("precious"));
}

} // namespace
