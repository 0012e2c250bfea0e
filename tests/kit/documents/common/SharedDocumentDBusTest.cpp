/*
 * Runs the shared_counter helper as separate processes, so that the file lock and the session bus
 * are used between real programs. The first test starts a listener before two writers and then
 * checks the final file; the second takes the bus away from a single writer.
 */
#include "kit/documents/common/SharedDocument.h"
#include "kit/documents/common/SharedDocuments.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

// Two processes each add 500 to a counter while a third listens on the session bus: the
// lock loses no increment, and the listener re-reads when told.
TEST(SharedDocumentDBus, TwoWritersLoseNoIncrementAndAThirdProcessHearsThem)
{
    // Without a bus the listener would wait in vain, so the test stops here with a clear cause.
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    const QString folder = testenv::freshFolder(u"counter"_s);
    const QString helper = testenv::helperPath(u"shared_counter"_s);

    QProcess listener;
    listener.start(helper, {u"listen"_s, folder, u"1000"_s});
    // The bus does not keep signals for those who subscribe later, so the writers start after the
    // listener has said that it is ready. Reading that line also leaves just the result for the
    // check at the end.
    ASSERT_TRUE(listener.waitForReadyRead(30000));
    ASSERT_EQ(listener.readLine().trimmed(), "ready");

    QProcess first;
    QProcess second;
    first.start(helper, {u"increment"_s, folder, u"500"_s});
    second.start(helper, {u"increment"_s, folder, u"500"_s});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_TRUE(listener.waitForFinished(60000));
    EXPECT_EQ(listener.exitCode(), 0);
    EXPECT_TRUE(listener.readAll().startsWith("seen 1000"));

    QFile file(folder + u"/Pellmar/Shared/counter.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each increment is one write, so revision and value agree; a lost increment would leave the
    // value below 1000.
    EXPECT_EQ(file.readAll(), R"({"revision":1000,"value":1000})");
}

// Without a session bus a document still reads and writes; it only hears nothing.
TEST(SharedDocumentDBus, WithoutASessionBusDocumentsStillWork)
{
    const QString folder = testenv::freshFolder(u"counter"_s);
    QProcess writer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment stays, and the address names a socket that does not exist, so
    // connecting fails.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/bus"_s);
    writer.setProcessEnvironment(environment);
    writer.start(testenv::helperPath(u"shared_counter"_s), {u"increment"_s, folder, u"3"_s});
    ASSERT_TRUE(writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0);
    QFile file(folder + u"/Pellmar/Shared/counter.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"revision":3,"value":3})");
}
