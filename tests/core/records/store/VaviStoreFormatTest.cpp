#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviStore.h"
#include "tests/core/records/FullItem.h"
#include "tests/core/records/OtherAesGcm.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;
using storetest::AesGcmAction;
using storetest::otherAesGcm;

namespace {

const QByteArray fixtureKey(32, '\x5a');

// The library in tests/data/records/history-fixture.sealed: every field of an entry, an entry with
// only its required fields, text that needs escapes, and a pinboard.
VaviLibrary fixtureLibrary()
{
    const VaviItem full = recordstest::fullItem(u"Hello \"world\"\n\t/ é 漢字 😀"_s, {u"/a"_s, u"/b c"_s});
    const VaviItem plain = VaviItem::make({.id = QUuid::fromString(u"00000001-0000-4000-8000-000000000000"_s),
                                           .kind = VaviKind::text,
                                           .text = QString(3000, u'x'),
                                           .date = kit::Date{1}});
    const Pinboard board{QUuid::fromString(u"00000002-0000-4000-8000-000000000000"_s), u"Work"_s, u"blue"_s,
                         u"star"_s, {full.id, plain.id}};
    return VaviLibrary{.version = 1, .items = {full, plain}, .pinboards = {board}};
}

// Entries with rich forms, most of them long enough to be left in the file they are loaded from.
VaviLibrary richLibrary(qsizetype count)
{
    VaviLibrary library = storetest::textLibrary(count);
    for (qsizetype i = 0; i < library.items.size(); ++i) {
        VaviItem &item = library.items[i];
        const QByteArray markup = "<p>" + QByteArray::number(i) + "</p>";
        item.kind = VaviKind::richText;
        item.html = kit::PackedBytes(markup.repeated(static_cast<int>(i == 0 ? 10 : 100 + 7 * i)));
        if (i % 3 == 0)
            item.rtf = kit::PackedBytes("{\\rtf1 " + markup.repeated(static_cast<int>(i)) + "}");
    }
    return library;
}

// How many descriptors of this process hold a history file that is no longer in its folder.
int replacedHistoriesHeld()
{
    int held = 0;
    for (const QFileInfo &fd : QDir(u"/proc/self/fd"_s).entryInfoList(QDir::Files | QDir::System)) {
        const QString target = fd.symLinkTarget();
        held += target.endsWith(u"History.sealed (deleted)"_s) ? 1 : 0;
    }
    return held;
}

// A history written before saves were streamed (tests/data/records/history-fixture.sealed)
// opens unchanged, and a history written now opens with another AES-GCM to the very JSON of the
// library: the stored form did not change.
TEST(VaviStoreFormat, HistoriesOfEarlierVersionsOpenAndNewOnesAreTheSameForm)
{
    const QString folder = testenv::freshFolder(u"format"_s);
    ASSERT_TRUE(testenv::writeFile(folder + u"/History.sealed"_s, testenv::fixture(u"records/history-fixture.sealed"_s)));
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(fixtureKey));
    EXPECT_EQ(store.load(), fixtureLibrary());

    ASSERT_TRUE(store.saveNow(fixtureLibrary()).has_value());
    const QByteArray written = testenv::readFile(store.historyURL());
    EXPECT_EQ(otherAesGcm(AesGcmAction::open, fixtureKey, u"history"_s, written), fixtureLibrary().encode().value());
}

// A history several times the size of the chunks a save streams in is written whole, in the
// one sealed form, and reads back the same; the next save reuses the writer's buffer.
TEST(VaviStoreFormat, AHistoryOfManyChunksRoundTrips)
{
    const QString folder = testenv::freshFolder(u"chunks"_s);
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(fixtureKey));
    VaviLibrary library = storetest::textLibrary(60, 200000); // about 12 MB of JSON
    library.items.append(fixtureLibrary().items);
    library.pinboards = fixtureLibrary().pinboards;
    const QByteArray json = library.encode().value();
    for (int save = 0; save < 2; ++save) {
        ASSERT_TRUE(store.saveNow(library).has_value());
        const QByteArray written = testenv::readFile(store.historyURL());
        EXPECT_EQ(written.size(), json.size() + 29);
        EXPECT_EQ(store.load(), library);
    }
    EXPECT_EQ(otherAesGcm(AesGcmAction::open, fixtureKey, u"history"_s, testenv::readFile(store.historyURL())), json);
}

// A save that fails in the middle of its stream leaves the history before it in place and no
// temporary behind.
TEST(VaviStoreFormat, ASaveThatFailsMidStreamKeepsTheOldHistory)
{
    const QString folder = testenv::freshFolder(u"mid-stream"_s);
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(fixtureKey));
    ASSERT_TRUE(store.saveNow(fixtureLibrary()).has_value());
    VaviLibrary broken = storetest::textLibrary(60, 200000);
    // The number JSON cannot spell comes after several chunks have gone to the disk.
    broken.items.last().date = kit::Date{std::numeric_limits<double>::infinity()};
    EXPECT_EQ(store.saveNow(broken), std::unexpected(VaviSaveError(VaviStoreError::badFormat())));
    EXPECT_EQ(store.load(), fixtureLibrary());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"History.sealed"_s});
}

// A history's long rich forms are read back from the file the history was loaded from, and a
// save copies them from there as they lie: the entries loaded compare equal to the ones saved
// after saves replaced that file and after it was removed, and every save writes the very JSON
// of the library. Enough entries to be read by several threads at once.
TEST(VaviStoreFormat, LongRichFormsAreReadFromTheHistoryTheyWereLoadedFrom)
{
    const QString folder = testenv::freshFolder(u"rich-forms"_s);
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(fixtureKey));
    const VaviLibrary library = richLibrary(300);
    const QByteArray json = library.encode().value();
    ASSERT_TRUE(store.saveNow(library).has_value());

    const std::expected<VaviLibrary, VaviStoreError> loaded = store.load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->items.at(299).html->isInDocument());
    EXPECT_FALSE(loaded->items.at(0).html->isInDocument());
    EXPECT_EQ(*loaded, library);

    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(store.saveNow(*loaded).has_value());
        EXPECT_EQ(otherAesGcm(AesGcmAction::open, fixtureKey, u"history"_s, testenv::readFile(store.historyURL())), json);
        EXPECT_EQ(*loaded, library);
        EXPECT_EQ(store.load(), library);
        if (save == 0) {
            const std::expected<VaviLibrary, VaviStoreError> before = store.load();
            ASSERT_TRUE(QFile::remove(store.historyURL()));
            EXPECT_EQ(before, library);
        }
    }
}

// A save moves the long forms it copied to the file it wrote, so the process no longer holds the
// file it replaced: closing that at the end would free its blocks on the way out. Copies of the
// entries, made before the save, read the new file too, and so does a save after that.
TEST(VaviStoreFormat, ASaveLetsGoOfTheHistoryItReplaced)
{
    const QString folder = testenv::freshFolder(u"replaced-history"_s);
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(fixtureKey));
    const VaviLibrary library = richLibrary(60);
    ASSERT_TRUE(store.saveNow(library).has_value());
    const std::expected<VaviLibrary, VaviStoreError> loaded = store.load();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(loaded->items.last().html->isInDocument());
    const VaviLibrary copy = *loaded;
    const int before = replacedHistoriesHeld();

    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        ASSERT_TRUE(store.saveNow(save == 0 ? *loaded : copy).has_value());
        EXPECT_EQ(replacedHistoriesHeld(), before);
        EXPECT_EQ(*loaded, library);
        EXPECT_EQ(copy, library);
    }
    EXPECT_EQ(store.load(), library);
    // What was written last is still read from, under its name; the values move to whichever
    // file holds them, never lose their place.
    ASSERT_TRUE(QFile::remove(store.historyURL()));
    EXPECT_EQ(copy, library);
}

} // namespace
