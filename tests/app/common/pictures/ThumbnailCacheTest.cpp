/*
 * Checks how the thumbnail cache answers requests: a miss is read from the source, decoded and
 * delivered later through the event loop, while a picture already held is answered at once. Each
 * test fills the fake source, asks through the fixture's helper, which returns a record the
 * callback fills in, and then waits on that record. The source counts its reads, and those counts
 * show whether pictures are shared, kept, dropped or tried again.
 */
#include "app/common/pictures/ThumbnailCache.h"

#include "tests/app/common/pictures/FakeThumbnailSource.h"

#include "tests/support/TestIds.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QUuid idOf(int n) { return testenv::randomShapedIdOf(n); }

class ThumbnailCacheTest : public ::testing::Test {
protected:
    // `arrived` separates an answer without a picture from no answer yet; both leave `image`
    // empty.
    struct Answer {
        bool arrived = false;
        std::optional<QImage> image;
    };

    // Asks for `id`; the answer lands in the returned record.
    std::shared_ptr<Answer> ask(const QUuid &id, QObject *context = nullptr)
    {
        // The callback holds its own share of the record, so it can write there whenever it runs,
        // even if the test has let go of its own.
        auto answer = std::make_shared<Answer>();
        thumbnails.request(id, context ? context : &owner, [answer](std::optional<QImage> image) {
            answer->arrived = true;
            answer->image = std::move(image);
        });
        return answer;
    }

    static bool waitFor(const std::shared_ptr<Answer> &answer)
    {
        // Runs the event loop for up to five seconds, which lets the answers come in; an answer
        // already there returns at once.
        return QTest::qWaitFor([&] { return answer->arrived; }, 5000);
    }

    QObject owner;
    // The cache is built on the source, so the source is declared first and destroyed after it.
    FakeThumbnailSource source;
    app::ThumbnailCache thumbnails{source};
};

TEST_F(ThumbnailCacheTest, AMissIsReadDecodedAndKept)
{
    source.stored.insert(idOf(1), encodedPicture(QSize(32, 24), Qt::red));
    EXPECT_FALSE(thumbnails.peek(idOf(1)));
    const auto first = ask(idOf(1));
    EXPECT_FALSE(first->arrived); // never decoded on the caller's turn
    ASSERT_TRUE(waitFor(first));
    ASSERT_TRUE(first->image);
    EXPECT_EQ(first->image->size(), QSize(32, 24));
    EXPECT_EQ(first->image->pixelColor(3, 3), QColor(Qt::red));

    // Known now: a peek finds it and a request answers at once, reading nothing.
    EXPECT_TRUE(thumbnails.peek(idOf(1)));
    // No wait here: `arrived` is checked right after the call, which proves the answer came during
    // the request itself.
    const auto again = ask(idOf(1));
    EXPECT_TRUE(again->arrived);
    EXPECT_EQ(source.reads(), 1);
}

TEST_F(ThumbnailCacheTest, RowsOfOneCopyShareOneRead)
{
    source.stored.insert(idOf(2), encodedPicture(QSize(8, 8), Qt::blue));
    // Both requests are made before the event loop runs, so the second finds the first still under
    // way and must join it.
    const auto a = ask(idOf(2));
    const auto b = ask(idOf(2));
    ASSERT_TRUE(waitFor(a));
    ASSERT_TRUE(waitFor(b));
    EXPECT_TRUE(a->image && b->image);
    EXPECT_EQ(source.readsOf.value(idOf(2)), 1);
}

// Three requests for one id meet nothing stored, then bytes that are no picture, then a real
// picture. The three reads at the end show that neither failure was remembered.
TEST_F(ThumbnailCacheTest, AFailureKeepsNothingAndTheNextRequestTriesAgain)
{
    const auto missing = ask(idOf(3));
    ASSERT_TRUE(waitFor(missing));
    EXPECT_FALSE(missing->image);
    EXPECT_FALSE(thumbnails.peek(idOf(3)));

    source.stored.insert(idOf(3), QByteArray("not a picture"));
    const auto garbage = ask(idOf(3));
    ASSERT_TRUE(waitFor(garbage));
    EXPECT_FALSE(garbage->image);
    EXPECT_FALSE(thumbnails.peek(idOf(3)));

    source.stored.insert(idOf(3), encodedPicture(QSize(4, 4), Qt::green));
    const auto found = ask(idOf(3));
    ASSERT_TRUE(waitFor(found));
    EXPECT_TRUE(found->image);
    EXPECT_EQ(source.readsOf.value(idOf(3)), 3);
}

TEST_F(ThumbnailCacheTest, OnlyTheLatestFourHundredStayDecoded)
{
    const QByteArray bytes = encodedPicture(QSize(6, 6), Qt::yellow);
    // The bound is inclusive, so one picture more than the capacity is stored, under ids from 100
    // up.
    for (int n = 0; n <= app::ThumbnailCache::capacity; ++n)
        source.stored.insert(idOf(100 + n), bytes);
    // Decoded in the order asked, so the first is the least recently used.
    std::vector<std::shared_ptr<Answer>> answers;
    for (int n = 0; n <= app::ThumbnailCache::capacity; ++n)
        answers.push_back(ask(idOf(100 + n)));
    ASSERT_TRUE(waitFor(answers.back()));
    // Only the last answer was waited for; this relies on answers coming in the order asked.
    ASSERT_TRUE(answers.front()->arrived);
    const std::optional<QImage> first = answers.front()->image;
    // The first of 401 was dropped; asked again it is decoded again, and equal.
    EXPECT_FALSE(thumbnails.peek(idOf(100)));
    const auto again = ask(idOf(100));
    ASSERT_TRUE(waitFor(again));
    ASSERT_TRUE(again->image && first);
    EXPECT_EQ(*again->image, *first);
    EXPECT_EQ(source.readsOf.value(idOf(100)), 2);
}

TEST_F(ThumbnailCacheTest, AGoneAskerGetsNoAnswer)
{
    source.stored.insert(idOf(4), encodedPicture(QSize(4, 4), Qt::red));
    auto row = std::make_unique<QObject>();
    const auto gone = ask(idOf(4), row.get());
    const auto staying = ask(idOf(4));
    // Destroyed before the event loop has run, so the answer is still outstanding. `staying` asks
    // for the same picture, and its arrival marks the moment by which `gone` would have been
    // answered too.
    row.reset();
    ASSERT_TRUE(waitFor(staying));
    EXPECT_FALSE(gone->arrived);
    // Losing one asker does not cancel the read or discard its result.
    EXPECT_TRUE(thumbnails.peek(idOf(4)));
}

} // namespace
