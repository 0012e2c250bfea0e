#include "core/records/store/MemoryKeyStore.h"
#include "core/records/store/VaviStore.h"
#include "tests/core/records/StoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// Reads the writer's lines until it announces the start of save number `count` (or later).
bool waitForSave(QProcess &writer, int count)
{
    while (writer.waitForReadyRead(30000) || writer.canReadLine()) {
        while (writer.canReadLine()) {
            const QByteArray line = writer.readLine().trimmed();
            if (line.startsWith("saving ") && line.mid(7).toInt() >= count)
                return true;
        }
    }
    return false;
}

// A writer killed at any moment leaves either the library before or the library after: with
// short texts a save is one piece and the kills land anywhere; with long ones a save streams
// through many chunks, and the kills are aimed at the start of a save of several megabytes, so
// they land in the middle of a stream.
TEST(VaviStoreCrash, AKilledWriterLeavesACompleteLibrary)
{
    const QString folder = testenv::freshFolder(u"crash"_s);
    const QByteArray key(32, '\x21');
    QRandomGenerator random(5150);
    struct Case {
        qsizetype textLength;
        int rounds;
        int longestWaitMs;
        bool aimAtAWrite;
    };
    for (const Case c : {Case{2000, 20, 120, false}, Case{100000, 10, 4, true}}) {
        int interrupted = 0;
        for (int round = 0; round < c.rounds; ++round) {
            const auto files = [&] {
                return QDir(folder).entryList({u".History.sealed.*"_s}, QDir::Files | QDir::Hidden).size();
            };
            const qsizetype filesBefore = files();
            QProcess writer;
            writer.start(testenv::helperPath(u"store_save_loop"_s),
                         {folder, QString::fromLatin1(key.toHex()), QString::number(c.textLength)});
            ASSERT_TRUE(writer.waitForStarted(10000));
            if (c.aimAtAWrite) {
                ASSERT_TRUE(waitForSave(writer, 8 + int(random.bounded(8)))) << "the writer stopped";
            } else {
                // Let it get well into writing before the kill.
                ASSERT_TRUE(waitForSave(writer, 2)) << "the writer saved nothing";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(random.bounded(0, c.longestWaitMs)));
            writer.kill();
            ASSERT_TRUE(writer.waitForFinished(10000));
            if (files() > filesBefore)
                ++interrupted; // a new temporary beside the history: the kill came mid-write

            VaviStore store(folder, std::make_shared<MemoryKeyStore>(key));
            const auto library = store.load();
            ASSERT_TRUE(library.has_value()) << "round " << round;
            ASSERT_FALSE(library->items.isEmpty()) << "round " << round;
            EXPECT_EQ(*library, storetest::textLibrary(static_cast<int>(library->items.size()), c.textLength))
                << "round " << round;
        }
        if (c.textLength > 2000) {
            EXPECT_GT(interrupted, 0) << "no kill landed in the middle of a streamed save";
        }
    }

    // What the killed writers left behind is removed by the next write once it is old enough.
    const QString planted = folder + u"/.History.sealed.Kill9x"_s;
    ASSERT_TRUE(storetest::writeFile(planted, "a library in the making"));
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ::utimensat(AT_FDCWD, QFile::encodeName(folder + u'/' + name).constData(), times, 0);
    VaviStore store(folder, std::make_shared<MemoryKeyStore>(key));
    const VaviLibrary last = storetest::textLibrary(1);
    ASSERT_TRUE(store.saveNow(last).has_value());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"History.sealed"_s});
    EXPECT_EQ(store.bytesUsed(), last.encode().value().size() + 29);
}

// At start, while no writer of the history can exist, what killed writers left is removed
// however young it is: a killed save of a large history must not keep its copy on disk for
// minutes. The history, its pictures and other files stay.
TEST(VaviStoreCrash, LeftoversOfKilledWritersAreRemovedAtStartWhateverTheirAge)
{
    const QString folder = testenv::freshFolder(u"crash-start"_s) + u"/Pellmar Clipboard"_s;
    const QByteArray key(32, '\x21');
    VaviStore earlier(folder, std::make_shared<MemoryKeyStore>(key));
    ASSERT_TRUE(earlier.saveNow(storetest::textLibrary(2)).has_value());
    ASSERT_TRUE(QDir().mkpath(earlier.imagesFolder()));
    const QStringList kept{folder + u"/History.sealed"_s, folder + u"/History (unreadable 1704307200).sealed"_s,
                           earlier.imagesFolder() + u"/0A2B.sealed"_s};
    const QStringList leftovers{folder + u"/.History.sealed.Kill9x"_s, folder + u"/.History.sealed.a1B2c3"_s,
                                earlier.imagesFolder() + u"/.0A2B.sealed.Zz0099"_s};
    for (const QString &path : kept.mid(1) + leftovers)
        ASSERT_TRUE(storetest::writeFile(path, "a library in the making"));

    VaviStore started(folder, std::make_shared<MemoryKeyStore>(key));
    EXPECT_EQ(started.removeLeftoverTemporaries(), leftovers.size());
    for (const QString &path : leftovers)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(started.load().value_or(VaviLibrary{}), storetest::textLibrary(2));
}

} // namespace
