/*
 * Checks the way from the bridge's raw bytes to records in two steps. A line reader joins chunks
 * into whole lines, and the parsing functions turn a line into a player, or a batch of lines into
 * pictures plus the last state. The reader keeps state between calls, so the order of chunks
 * within a test matters; the parsing takes a name lookup as an argument and here gets a stub.
 */
#include "kit/widgets/media/NowPlayingLines.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::NowPlayingLineReader;
using kit::NowPlayingSource;
namespace Lines = kit::NowPlayingLines;

// Text that doesn't parse as a JSON object comes back as an empty one.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

std::optional<QString> names(const QString &appID)
{
    if (appID == u"org.gnome.Rhythmbox3"_s)
        return u"Rhythmbox"_s;
    return std::nullopt;
}

} // namespace

TEST(NowPlayingLineReader, JoinsChunksIntoLines)
{
    NowPlayingLineReader reader;
    EXPECT_TRUE(reader.take("{\"a\":").isEmpty());
    // The newline completes the held piece to {"a":1}, the blank line comes out as an empty
    // string, and the start of the next object waits for the next chunk.
    EXPECT_EQ(reader.take("1}\n\n{\"b\""), (QStringList{u"{\"a\":1}"_s, u""_s}));
    // A byte that isn't valid UTF-8 becomes the replacement character; the line itself is kept.
    EXPECT_EQ(reader.take(":2}\n\xff\n"), (QStringList{u"{\"b\":2}"_s, u"\ufffd"_s}));
    // A last line without its newline is never handed out.
    EXPECT_TRUE(reader.take("{\"c\":3}").isEmpty());
}

TEST(NowPlayingLineReader, DropsAnOverlongLineUpToItsNewline)
{
    // With a limit of 16 the second chunk brings the line to 20 bytes. From there it is dropped up
    // to its newline, "tail" included, and reading resumes with "next". A line of exactly 16 bytes
    // still passes.
    NowPlayingLineReader reader(16);
    EXPECT_TRUE(reader.take("0123456789").isEmpty());
    EXPECT_TRUE(reader.take("0123456789").isEmpty());
    EXPECT_TRUE(reader.take("0123456789").isEmpty());
    EXPECT_EQ(reader.take("tail\nnext\n"), QStringList{u"next"_s});
    EXPECT_EQ(reader.take("0123456789abcdef\n"), QStringList{u"0123456789abcdef"_s});

    NowPlayingLineReader real;
    // 40 MiB without a newline is over the default limit as well, and the reader works again after
    // the newline.
    const QByteArray huge(40 * 1024 * 1024, 'x');
    EXPECT_TRUE(real.take(huge).isEmpty());
    EXPECT_EQ(real.take("\n{}\n"), QStringList{u"{}"_s});
}

TEST(NowPlayingLines, PlayerRecordsTakeTheirDefaults)
{
    const auto bare = Lines::playerSource(object(R"({"key":"k","title":"T"})"), names);
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->origin, NowPlayingSource::Origin::player(u"k"_s));
    EXPECT_EQ(bare->rate, 1.0);
    EXPECT_EQ(bare->skipInterval, 15.0);
    EXPECT_FALSE(bare->isPlaying);
    EXPECT_TRUE(bare->commands.empty());
    EXPECT_FALSE(bare->appID || bare->appName || bare->artist || bare->duration || bare->elapsed || bare->stamp
                 || bare->artworkKey);

    const auto full = Lines::playerSource(
        object(R"({"key":"k","title":"T","parent":"org.gnome.Rhythmbox3","bundle":"other","artist":"A","playing":true,)"
               R"("duration":200.5,"elapsed":3,"stamp":86400.5,"rate":0.5,"commands":[0,1,2,4,5],"skip":30,"artworkKey":"ak"})"),
        names);
    ASSERT_TRUE(full.has_value());
    // The parent wins over the bundle when a record has both.
    EXPECT_EQ(full->appID, u"org.gnome.Rhythmbox3"_s);
    EXPECT_EQ(full->appName, u"Rhythmbox"_s);
    EXPECT_EQ(full->artist, u"A"_s);
    EXPECT_TRUE(full->isPlaying);
    EXPECT_EQ(full->duration, 200.5);
    // Stamps are seconds since 1970: 86400.5 is one day and half a second.
    EXPECT_EQ(full->stamp->toDateTime(), QDateTime::fromString(u"1970-01-02T00:00:00.500Z"_s, Qt::ISODateWithMs));
    EXPECT_EQ(full->commands, (std::set<int>{0, 1, 2, 4, 5}));
    EXPECT_TRUE(full->hasTrackCommands());
    EXPECT_EQ(full->skipInterval, 30.0);
    EXPECT_EQ(full->artworkKey, u"ak"_s);

    struct Row {
        const char *json;
        bool yields;
    };
    // A missing or mistyped key, or a missing title, yields no source, while an empty title does.
    // Other fields of the wrong type fall back to their defaults, and one fraction among the
    // commands empties the whole list.
    const Row rows[] = {
        {R"({"title":"T"})", false},
        {R"({"key":"k"})", false},
        {R"({"key":5,"title":"T"})", false},
        {R"({"key":"k","title":"","playing":"yes","rate":"fast","commands":[1,2.5],"app":7})", true},
    };
    for (const Row &row : rows) {
        const auto source = Lines::playerSource(object(row.json), names);
        EXPECT_EQ(source.has_value(), row.yields) << row.json;
        if (source) {
            EXPECT_FALSE(source->isPlaying);
            EXPECT_EQ(source->rate, 1.0);
            EXPECT_TRUE(source->commands.empty());
            EXPECT_FALSE(source->appName.has_value());
        }
    }
}

TEST(NowPlayingLines, BatchesKeepEveryArtworkAndTheLastState)
{
    const auto batch = Lines::read(
        {uR"({"players":[{"key":"a","title":"A"},{"key":"b"},{"key":"c","title":"C"}],"current":"zz"})"_s,
         uR"({"artworkKey":"k1","artwork":"AAAA"})"_s, uR"({"artworkKey":"k2"})"_s,
         uR"({"players":[{"key":"a","title":"A"},{"key":"b"}],"current":"zz"})"_s,
         uR"({"artworkKey":"k3","artwork":"BBBB"})"_s},
        names);
    // k2 came without picture data and isn't counted, while k1 and k3 are kept although states
    // came between them. Of the two player lists the later one stands, less b, which has no title.
    ASSERT_EQ(batch.artworks.size(), 2);
    EXPECT_EQ(batch.artworks[0].key, u"k1"_s);
    EXPECT_EQ(batch.artworks[1].key, u"k3"_s);
    ASSERT_TRUE(batch.players.has_value());
    EXPECT_FALSE(batch.system.has_value());
    ASSERT_EQ(batch.players->players.size(), 1);
    EXPECT_EQ(batch.players->current, u"zz"_s);

    // `players` is no array here, so the line is read as the system's item.
    const auto system = Lines::read({uR"({"title":"Radio","bundle":"org.gnome.Rhythmbox3","players":"x"})"_s}, names);
    ASSERT_TRUE(system.system.has_value() && system.system->has_value());
    EXPECT_EQ((*system.system)->origin, NowPlayingSource::Origin::system());
    EXPECT_EQ((*system.system)->appName, u"Rhythmbox"_s);

    const auto empty = Lines::read({u"{}"_s}, names);
    // The outer optional says that the system's state was reported and the inner one that nothing
    // is playing. Lines that hold no object report no state at all, as the last check shows.
    ASSERT_TRUE(empty.system.has_value());
    EXPECT_FALSE(empty.system->has_value());
    EXPECT_FALSE(Lines::read({u"[]"_s, u"nonsense"_s, u""_s}, names).hasState());
}
