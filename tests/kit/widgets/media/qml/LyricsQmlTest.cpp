/*
 * Drives the lyrics view against a local scripted HTTP server and checks which lookup's answer
 * ends up shown. Searches whose path holds "Late" have their socket kept in a list, so the test
 * decides when that answer comes; the others get one synced result at once. Later the handler is
 * swapped for one that answers 500, to reach the failed state. The waits go through qWaitFor,
 * which keeps the event loop running while requests and answers travel.
 */
#include "kit/widgets/media/qml/LyricsQml.h"

#include "kit/widgets/media/lyrics/LyricsLibrary.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/kit/widgets/dev/health/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

TEST(LyricsQml, ShowsTheLastTrackAskedFor)
{
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    testenv::ScriptedHttpServer server;
    QList<QTcpSocket *> held;
    server.on("/api/search", [&](const testenv::ScriptedHttpServer::Request &request, QTcpSocket &socket) {
        // Kept unanswered, so this lookup stays in flight until the test answers it after the next
        // track is shown.
        if (request.path.contains("Late"))
            return held.append(&socket);
        const QByteArray body = R"([{"syncedLyrics":"[00:01.00]one\n[00:03.00]two"}])";
        testenv::ScriptedHttpServer::answer(socket, 200, {"Content-Length: " + QByteArray::number(body.size())});
        socket.write(body);
    });
    kit::PellmarLyrics::Library library(scheduler, u"Pellmar 1 (https://orlanthe.app)"_s,
                                        QUrl(QString::fromLatin1(server.url("/api/"))));
    kit::LyricsQml lyrics(library);

    // An answer for a track no longer shown is dropped.
    lyrics.lookUp(u"Late"_s, {}, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 10000));
    lyrics.lookUp(u"Song"_s, u"Band"_s, 200);
    EXPECT_TRUE(lyrics.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 10000));
    // The held answer is a 404, so applying it to the shown track would disturb the kind, the
    // lines or the failed state checked below. Waiting for no lookups in flight makes sure it was
    // handled before those checks run.
    testenv::ScriptedHttpServer::answer(*held.first(), 404);
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.lookupsInFlight() == 0; }, 10000));

    EXPECT_EQ(lyrics.kind(), u"synced"_s);
    EXPECT_FALSE(lyrics.failed());
    ASSERT_EQ(lyrics.lines().size(), 2);
    EXPECT_EQ(lyrics.lines().at(1).toMap().value(u"text"_s), u"two"_s);
    // The lines start at 1 s and 3 s: 0.5 s lies before the first, which gives -1, and 3.5 s lies
    // past the second, which gives index 1.
    EXPECT_EQ(lyrics.currentLine(0.5), -1);
    EXPECT_EQ(lyrics.currentLine(3.5), 1);

    // A lookup that fails says so, and an empty title asks nothing.
    server.on("/api/search", [](const testenv::ScriptedHttpServer::Request &, QTcpSocket &socket) {
        testenv::ScriptedHttpServer::answer(socket, 500);
    });
    lyrics.lookUp(u"Other"_s, {}, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 10000));
    EXPECT_TRUE(lyrics.failed());
    EXPECT_EQ(lyrics.kind(), u""_s);
    // The same track asked for again after a failure is looked up again.
    const qsizetype failedAsks = server.requests().size();
    lyrics.lookUp(u"Other"_s, {}, 0);
    EXPECT_TRUE(lyrics.loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lyrics.loading(); }, 10000));
    EXPECT_GT(server.requests().size(), failedAsks);
    // Counted after the retry, so a single request sent for the blank title would show as a
    // difference.
    const qsizetype asked = server.requests().size();
    lyrics.lookUp(u"  "_s, {}, 0);
    EXPECT_FALSE(lyrics.loading());
    EXPECT_EQ(server.requests().size(), asked);
}
