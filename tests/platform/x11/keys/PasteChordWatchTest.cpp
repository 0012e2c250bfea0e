#include "platform/x11/keys/PasteChordWatch.h"
#include "platform/x11/keys/X11PasteChords.h"

#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/BareXServer.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

TEST(PasteChordWatch, NoServerTellsNothing)
{
    PasteChordWatch watch([] { ADD_FAILURE(); }, QByteArrayLiteral(":4093"));
    EXPECT_FALSE(watch.isWatching());
    EXPECT_FALSE(watch.serverSendsRawKeys());
}

// The server goes away while the watch is on: no paste is told, nothing crashes, and the watch
// still ends.
TEST(PasteChordWatchBareServerX11, ADeadServerEndsQuietly)
{
    auto server = std::make_unique<BareXServer>();
    ASSERT_FALSE(server->display().isEmpty());
    int pastes = 0;
    auto watch = std::make_unique<PasteChordWatch>([&] { ++pastes; }, server->display().toLatin1());
    ASSERT_TRUE(watch->isWatching());

    server.reset();
    QTest::qWait(300);
    EXPECT_FALSE(watch->serverSendsRawKeys());
    watch.reset();
    EXPECT_EQ(pastes, 0);
}

// Presses `chord` with xdotool and waits a moment for the watch to hear it.
int pastesAfter(int &count, const QString &chord)
{
    const int before = count;
    EXPECT_TRUE(xdotool({u"key"_s, chord}));
    QTest::qWait(150);
    return count - before;
}

struct Chord {
    const char *keys;
    int pastes;
};

TEST(PasteChordWatchX11, HearsCtrlVWithShiftOrAltButNotWithSuper)
{
    int count = 0;
    PasteChordWatch watch([&] { ++count; });
    ASSERT_TRUE(watch.isWatching());
    EXPECT_TRUE(watch.serverSendsRawKeys());
    const Chord chords[] = {
        {"ctrl+v", 1},      {"ctrl+shift+v", 1}, {"ctrl+alt+v", 1}, {"ctrl+super+v", 0},
        {"v", 0},           {"shift+v", 0},      {"ctrl+c", 0},     {"super+v", 0},
        {"ctrl+Control_R+v", 1},
    };
    for (const Chord &chord : chords)
        EXPECT_EQ(pastesAfter(count, QString::fromLatin1(chord.keys)), chord.pastes) << chord.keys;
}

// Switches the server's keyboard to a layout for one test, and back to US English after it.
struct Layout {
    explicit Layout(const QString &name) { ok = QProcess::execute(u"setxkbmap"_s, {name}) == 0; }
    ~Layout() { QProcess::execute(u"setxkbmap"_s, {u"us"_s}); }
    Layout(const Layout &) = delete;
    Layout &operator=(const Layout &) = delete;
    bool ok = false;
};

TEST(PasteChordWatchX11, HearsTheKeyInVsPlaceOnAnotherLayout)
{
    const Layout russian(u"ru"_s);
    ASSERT_TRUE(russian.ok);
    int count = 0;
    PasteChordWatch watch([&] { ++count; });
    QTest::qWait(100);
    // Cyrillic_em sits on the V key of a Russian layout.
    EXPECT_EQ(pastesAfter(count, u"ctrl+Cyrillic_em"_s), 1);
    EXPECT_EQ(pastesAfter(count, u"ctrl+Cyrillic_a"_s), 0);
}

TEST(PasteChordWatchX11, SelectsNothingOnceItEnds)
{
    X11PasteChords chords;
    int count = 0;
    PasteChords::Watch watch = chords.watch([&] { ++count; });
    EXPECT_EQ(pastesAfter(count, u"ctrl+v"_s), 1);
    watch.reset();
    EXPECT_EQ(pastesAfter(count, u"ctrl+v"_s), 0);

    // A watch may end itself when it hears the chord.
    PasteChords::Watch once;
    once = chords.watch([&] {
        ++count;
        once.reset();
    });
    EXPECT_EQ(pastesAfter(count, u"ctrl+v"_s), 1);
    EXPECT_EQ(pastesAfter(count, u"ctrl+v"_s), 0);
}

} // namespace
