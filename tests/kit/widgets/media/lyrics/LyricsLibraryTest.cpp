/*
 * Runs the lyrics library against a scripted HTTP server and checks which requests it sends, how
 * it reads the replies and what it keeps. A lookup searches by the given title, may search again
 * with a cleaned title, and may end with an exact lookup by duration. Two kinds of time are at
 * work: socket traffic needs the real Qt event loop, which the waits keep running, while the
 * request deadline follows the manual scheduler and passes only when a test advances it.
 * Successful answers, including the finding that there are no lyrics, are remembered, and errors
 * are not.
 */
#include "kit/widgets/media/lyrics/LyricsLibrary.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/kit/widgets/dev/health/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using kit::PellmarLyrics::Content;
using kit::PellmarLyrics::Error;
using kit::PellmarLyrics::Library;
using kit::PellmarLyrics::Track;
using testenv::ScriptedHttpServer;
using Kind = Error::Kind;

// The length is taken from the body's bytes, so the client can tell when the reply is complete.
// Used by the json scripts and directly on a socket that a test has held back.
void answerJson(QTcpSocket &socket, const QByteArray &body, int status = 200)
{
    ScriptedHttpServer::answer(socket, status,
                               {"Content-Type: application/json", "Content-Length: " + QByteArray::number(body.size())});
    socket.write(body);
}

// The body is captured by value because the script runs only when a request arrives, long after
// the caller's temporary is gone.
ScriptedHttpServer::Script json(const QByteArray &body, int status = 200)
{
    return [body, status](const ScriptedHttpServer::Request &, QTcpSocket &socket) { answerJson(socket, body, status); };
}

ScriptedHttpServer::Script status(int code)
{
    return [code](const ScriptedHttpServer::Request &, QTcpSocket &socket) { ScriptedHttpServer::answer(socket, code); };
}

// One record that reads as a single synced line, "la" at 1 second.
const QByteArray syncedBody = R"([{"trackName":"Song","duration":200,"syncedLyrics":"[00:01.00]la"}])";

// Gives each test its own clock, scheduler and server. Libraries are locals of the test bodies, so
// they are destroyed before the scheduler they were given.
class LyricsLibrary : public ::testing::Test {
protected:
    std::unique_ptr<Library> make(const QString &base)
    {
        return std::make_unique<Library>(scheduler, u"Pellmar 1.2 (https://orlanthe.app)"_s, QUrl(base));
    }
    QString base() const { return QString::fromLatin1(server.url("/api/")); }

    // Asks and waits for the answer.
    Library::Answer ask(Library &library, const Track &track)
    {
        // The optional tells "not answered yet" apart from an answer that holds an error.
        std::optional<Library::Answer> got;
        // Lives only as long as this call. Should the wait run out, the context is gone on return,
        // and a late answer cannot write to the dead local.
        QObject context;
        library.lyrics(track, &context, [&](const Library::Answer &answer) { got = answer; });
        // Waits up to 15 real seconds with the event loop running. It has to be EXPECT, since a
        // gtest ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 15000));
        return got.value_or(std::unexpected(Error::of(Kind::transport)));
    }

    // Must stay declared before the scheduler, which is built from it.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    ScriptedHttpServer server;
};

} // namespace

TEST_F(LyricsLibrary, SearchesCleansThenLooksUpExactly)
{
    struct Case {
        const char *name;
        Track track;
        // Keyed by path without the query, so one search script answers both the first and the
        // cleaned search.
        QList<std::pair<QByteArray, ScriptedHttpServer::Script>> scripts;
        // The requests expected, in order and with their queries still encoded.
        QList<QByteArray> paths;
        Library::Answer answer;
    };
    // In the second case the raw title finds nothing, so the bracketed parts are dropped and the
    // rest is split at the dash into artist and title. That search is empty too, and the exact
    // lookup for 200 seconds accepts a record of 201. Without a duration there is no exact lookup.
    // A 404 means no lyrics, whereas a 500 from the search is an error; a 500 from the exact
    // lookup only leaves the result at none. Plus signs must go out as %2B, because a bare one in
    // a query is often read as a blank.
    const Case cases[] = {
        {"first search", Track::make(u"Song"_s, u"Band"_s, 200.0), {{"/api/search", json(syncedBody)}},
         {"/api/search?track_name=Song&artist_name=Band"}, Content::synced({{1, u"la"_s}})},
        {"cleaned, then exact",
         Track::make(u"Artist - Song (Live) [Remastered]"_s, {}, 200.0),
         {{"/api/search", json("[]")}, {"/api/get", json(R"({"duration":201,"plainLyrics":"words"})")}},
         {"/api/search?track_name=Artist%20-%20Song%20%28Live%29%20%5BRemastered%5D",
          "/api/search?track_name=Song&artist_name=Artist", "/api/get?track_name=Song&artist_name=Artist&duration=200"},
         Content::plain(u"words"_s)},
        {"nothing to clean, no duration: one search", Track::make(u"Song"_s, u"Band"_s, {}), {{"/api/search", status(404)}},
         {"/api/search?track_name=Song&artist_name=Band"}, Content::none()},
        {"plus signs escaped", Track::make(u"C++ & more"_s, {}, {}), {{"/api/search", json("[]")}},
         {"/api/search?track_name=C%2B%2B%20%26%20more"}, Content::none()},
        {"search fails", Track::make(u"Song"_s, u"Band"_s, 200.0), {{"/api/search", status(500)}},
         {"/api/search?track_name=Song&artist_name=Band"}, std::unexpected(Error::failure(500))},
        {"exact lookup fails", Track::make(u"Song"_s, u"Band"_s, 200.0),
         {{"/api/search", json("[]")}, {"/api/get", status(500)}},
         {"/api/search?track_name=Song&artist_name=Band", "/api/get?track_name=Song&artist_name=Band&duration=200"},
         Content::none()},
        {"records of wrong types", Track::make(u"Song"_s, {}, {}), {{"/api/search", json(R"([{"syncedLyrics":5}])")}},
         {"/api/search?track_name=Song"}, Content::none()},
    };
    for (const Case &c : cases) {
        // A server for each case, so that scripts and recorded paths of the case before do not
        // carry over.
        ScriptedHttpServer fresh;
        for (const auto &[path, script] : c.scripts)
            fresh.on(path, script);
        auto library = std::make_unique<Library>(scheduler, u"Pellmar 1.2 (https://orlanthe.app)"_s,
                                                 QUrl(QString::fromLatin1(fresh.url("/api/"))));
        EXPECT_EQ(ask(*library, c.track), c.answer) << c.name;
        EXPECT_EQ(fresh.paths(), c.paths) << c.name;
        // The library is new as well, so the count is 1 after any successful answer, even one
        // without lyrics, and 0 after an error.
        EXPECT_EQ(library->count(), c.answer ? 1 : 0) << c.name;
        EXPECT_EQ(library->lookupsInFlight(), 0) << c.name;
        ASSERT_FALSE(fresh.requests().isEmpty());
        EXPECT_EQ(fresh.requests().first().headers.value("user-agent"), "Pellmar 1.2 (https://orlanthe.app)");
    }
}

TEST_F(LyricsLibrary, BrokenAnswersFailWithoutBeingKept)
{
    struct Case {
        const char *name;
        ScriptedHttpServer::Script script;
        Kind kind;
    };
    const Case cases[] = {
        {"connection closed", [](const ScriptedHttpServer::Request &, QTcpSocket &socket) { socket.close(); },
         Kind::transport},
        {"3 MiB body", json(QByteArray(3 * 1024 * 1024, ' ')), Kind::tooLarge},
        {"redirect to another host",
         [](const ScriptedHttpServer::Request &, QTcpSocket &socket) {
             // The reserved .invalid domain never resolves, so the test cannot reach a real host.
             ScriptedHttpServer::answer(socket, 302, {"Location: https://elsewhere.invalid/api/search"});
         },
         Kind::refused},
        {"redirect to plain http",
         [this](const ScriptedHttpServer::Request &, QTcpSocket &socket) {
             // The target is the very server the library was pointed at. Plain http is accepted
             // there as the base address, but not as the target of a redirect.
             ScriptedHttpServer::answer(socket, 302, {"Location: " + server.url("/other")});
         },
         Kind::refused},
    };
    for (const Case &c : cases) {
        // Takes the place of the script from the round before on the same path.
        server.on("/api/search", c.script);
        auto library = make(base());
        const Library::Answer answer = ask(*library, Track::make(u"Song"_s, u"Band"_s, 200.0));
        // Has to stop the test here, since reading error() from an answer that holds a value is
        // undefined.
        ASSERT_FALSE(answer.has_value()) << c.name;
        EXPECT_EQ(answer.error().kind, c.kind) << c.name;
        EXPECT_EQ(library->count(), 0) << c.name;
        EXPECT_EQ(library->lookupsInFlight(), 0) << c.name;
    }
}

TEST_F(LyricsLibrary, ASilentServerTimesOutAndForeignPlainHttpIsRefused)
{
    // Headers, then a body that would come 25 s later: the whole request's deadline ends it.
    server.on("/api/search", [](const ScriptedHttpServer::Request &, QTcpSocket &socket) {
        // Promises 100 bytes, sends none of them and leaves the connection open.
        ScriptedHttpServer::answer(socket, 200, {"Content-Length: 100"});
    });
    auto library = make(base());
    std::optional<Library::Answer> got;
    library->lyrics(Track::make(u"Song"_s, {}, {}), library.get(), [&](const Library::Answer &answer) { got = answer; });
    // The request must have reached the server before the clock moves, so that the deadline
    // strikes while the reply is being awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    // The deadline is 20 seconds: nothing may happen at 19.9, and the last 0.1 ends the request.
    // The answer is checked without another wait, so it has to arrive within advance().
    scheduler.advance(19.9);
    EXPECT_FALSE(got.has_value());
    scheduler.advance(0.1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::unexpected(Error::of(Kind::timeout)));

    // Refused in turn: plain http to another machine, a scheme other than http even on the local
    // machine, and https with a user name in the address.
    for (const QString &refused : {u"http://example.com/api/"_s, u"ftp://127.0.0.1/api/"_s, u"https://user@example.com/api/"_s}) {
        // Counted anew each round, because the request that timed out above is already in the
        // list.
        const qsizetype before = server.requests().size();
        auto elsewhere = make(refused);
        EXPECT_EQ(ask(*elsewhere, Track::make(u"Song"_s, {}, {})), std::unexpected(Error::of(Kind::refused)))
            << refused.toStdString();
        EXPECT_EQ(server.requests().size(), before);
    }
}

TEST_F(LyricsLibrary, CallersShareOneLookupAndALeaverCancelsNothing)
{
    // Keeping the sockets unanswered holds the lookup open, so that all three callers join it. The
    // script refers to this local list, so no request may arrive after the test body ends.
    QList<QTcpSocket *> held;
    server.on("/api/search", [&](const ScriptedHttpServer::Request &, QTcpSocket &socket) { held.append(&socket); });
    auto library = make(base());
    const Track track = Track::make(u"Song"_s, u"Band"_s, 200.0);
    std::optional<Library::Answer> first;
    std::optional<Library::Answer> second;
    int leaverAnswers = 0;
    {
        // Starts the lookup and is destroyed at the end of this block, while the request is still
        // open. Its callback must then never run, but the lookup goes on for the other two.
        QObject leaver;
        library->lyrics(track, &leaver, [&](const Library::Answer &) { ++leaverAnswers; });
        library->lyrics(track, library.get(), [&](const Library::Answer &answer) { first = answer; });
        library->lyrics(track, library.get(), [&](const Library::Answer &answer) { second = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() == 1; }, 10000));
    }
    EXPECT_EQ(library->lookupsInFlight(), 1);
    answerJson(*held.first(), syncedBody);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first && second; }, 10000));
    EXPECT_EQ(*first, Content::synced({{1, u"la"_s}}));
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(leaverAnswers, 0);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(library->count(), 1);

    // The next call is answered from memory, after the call returns.
    std::optional<Library::Answer> cached;
    library->lyrics(track, library.get(), [&](const Library::Answer &answer) { cached = answer; });
    EXPECT_FALSE(cached.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cached.has_value(); }, 10000));
    EXPECT_EQ(*cached, *first);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(LyricsLibrary, KeepsSixtyFourAnswersFirstInFirstOut)
{
    auto library = make(base());
    // These tracks differ only in title, which is enough to give each its own cache key.
    const auto track = [](int n) { return Track::make(u"Song %1"_s.arg(n), {}, {}); };
    for (int n = 0; n < Library::limit; ++n)
        library->store(track(n).cacheKey(), Content::plain(QString::number(n)));
    // Reading or storing the first again keeps its place.
    EXPECT_EQ(library->cached(track(0)), Content::plain(u"0"_s));
    // Replaces the value under a key already present, which neither adds an entry nor makes it
    // newer.
    library->store(track(0).cacheKey(), Content::instrumental());
    EXPECT_EQ(library->cached(track(0)), Content::instrumental());
    // The 65th key pushes out track 0, although that was just read and rewritten; eviction by last
    // use would have dropped track 1 instead. The number 64 has to follow Library::limit: with a
    // larger limit this key would already be stored.
    library->store(track(64).cacheKey(), Content::none());
    EXPECT_EQ(library->count(), Library::limit);
    EXPECT_FALSE(library->cached(track(0)).has_value());
    EXPECT_TRUE(library->cached(track(1)).has_value());
    EXPECT_EQ(library->cached(track(64)), Content::none());
    library->clear();
    EXPECT_EQ(library->count(), 0);
}
