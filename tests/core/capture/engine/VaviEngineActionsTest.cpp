/*
 * Drives the engine's actions through an ActionRig: keeping a made text, loading pictures and
 * thumbnails, and writing a copy back to the pasteboard. The loading and copying calls answer
 * later through a callback tied to a context object, so the tests go through a helper that waits
 * and returns the answer as an optional. Pictures come from two places, the engine's own sealed
 * files and pins made by a second program on the same shared pins. Most expectations then read the
 * history, the recorded pasteboard writes or the returned bytes.
 */
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PasteService.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/ActionRig.h"
#include "tests/core/capture/ImageFixtures.h"

#include "core/capture/VaviDetector.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace actiontest;

namespace {

// Fixed, so that the tests can ask the engine for the pin siblingPicture makes without having the
// id handed back.
const QUuid theirID = QUuid::fromString(u"{AAAAAAAA-0000-4000-8000-0000000000BB}"_s);

QByteArray picture(int width, int height)
{
    return imagefixture::encoded(imagefixture::flatPicture(width, height), "PNG");
}

// The sibling's picture pin: its file in "Pinned Images", no sealed file of this program.
void siblingPicture(ActionRig &a, const QByteArray &bytes)
{
    // The record is given 1000 and 500 whatever size the bytes have; only the thumbnail test
    // passes a picture of that size.
    const kit::PinRecord record =
        kit::PinRecord::makeImage(u"public.png"_s, 1000, 500, theirID, std::nullopt, std::nullopt, kit::Date{1});
    // The file is written before the record is inserted, so the pin never points at a picture that
    // is not there yet. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(kit::PinPictures::writeImage(bytes, *a.pins.bridge->pictures().imageURL(record)));
    auto sibling = a.pins.otherProgram();
    ASSERT_TRUE(sibling->update([&](kit::ClipboardPins &pins) { pins.insert(record); }));
    // Delivered before returning, so that callers can use the pin at once.
    a.pins.deliver();
}

// Waits for an answer that comes from another thread.
template <typename Value>
std::optional<Value> awaited(ActionRig &a, const std::function<void(QObject *, std::function<void(Value)>)> &ask)
{
    // The callback writes to a local variable. Should the wait run out, context is destroyed on
    // return, and a late answer tied to it has nowhere to go.
    QObject context;
    std::optional<Value> answer;
    ask(&context, [&](Value value) { answer = std::move(value); });
    a.rig.settle();
    // The result of the wait is not checked here: without an answer the caller gets nullopt, which
    // its own expectation then reports.
    Rig::waitFor([&] { return answer.has_value(); });
    return answer;
}

struct AddCase {
    const char *name;
    QString text;
    // No kind means that the text must be refused.
    std::optional<VaviKind> kind;
};

class VaviEngineAddTextTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(VaviEngineAddTextTest, ATextIsKeptAsACopyOfItsKindOrNotAtAll)
{
    ActionRig a;
    a.engine().capture().pause(std::nullopt); // a made text is kept even while paused
    const std::optional<VaviItem> added = a.engine().edits().addText(GetParam().text, u"org.app"_s, u"App"_s);
    // An ASSERT, because the lines below dereference both optionals on the strength of this match.
    ASSERT_EQ(added.has_value(), GetParam().kind.has_value());
    if (!added) {
        EXPECT_TRUE(a.engine().history().isEmpty());
        return;
    }
    EXPECT_EQ(added->kind, *GetParam().kind);
    // Holds for the secretLooking row as well: a text added this way is kept as plain text and not
    // marked sensitive.
    EXPECT_FALSE(added->isSensitive);
    EXPECT_EQ(added->appName, u"App"_s);
    // Compares the whole value, so what addText returns must be the copy as it stands in the
    // history.
    EXPECT_EQ(a.engine().history().constFirst(), *added);
}

INSTANTIATE_TEST_SUITE_P(Texts, VaviEngineAddTextTest,
                         ::testing::Values(AddCase{"plain", u"joined text"_s, VaviKind::text},
                                           AddCase{"address", u"https://example.com"_s, VaviKind::link},
                                           AddCase{"colour", u"#336699"_s, VaviKind::color},
                                           AddCase{"secretLooking", u"4111 1111 1111 1111"_s, VaviKind::text},
                                           AddCase{"blank", u" \n\t\n"_s, std::nullopt},
                                           AddCase{"empty", u""_s, std::nullopt}), testenv::caseName);

TEST(VaviEngineActionsTest, AddingAKnownTextMergesIntoItsCopy)
{
    ActionRig a;
    // The second argument is the copy's age in seconds, so "other" is on top before the add. The
    // merge keeps the earlier id, raises the count from 1 to 2 and moves the copy to the front.
    const VaviItem earlier = a.copied(u"again"_s, 100);
    a.copied(u"other"_s, 50);
    const std::optional<VaviItem> added = a.engine().edits().addText(u"again"_s, std::nullopt, std::nullopt);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->id, earlier.id);
    EXPECT_EQ(added->timesCopied, 2);
    EXPECT_EQ(a.historyTexts(), (QStringList{u"again"_s, u"other"_s}));
}

TEST(VaviEngineActionsTest, AVeryLongTextGivesADefinedAnswer)
{
    ActionRig a;
    const std::optional<VaviItem> added = a.engine().edits().addText(QString(10 * 1024 * 1024, u'a'), std::nullopt, std::nullopt);
    // Refusing 10,485,760 characters and keeping a shortened text are both accepted; a kept text
    // may have at most maxTextLength UTF-16 units.
    if (added) {
        EXPECT_LE(added->text->utf16Size(), VaviDetector::maxTextLength);
    }
}

TEST(VaviEngineActionsTest, APictureIsReadFromItsSealedFileElseFromItsPin)
{
    ActionRig a;
    const QByteArray own = picture(40, 30);
    PasteboardSnapshot snapshot;
    snapshot.types = {u"public.png"_s};
    snapshot.image = PasteboardSnapshot::Image{u"public.png"_s, own};
    a.rig.copyAndTick(snapshot);
    a.rig.settle();
    const QUuid ownID = a.engine().history().constFirst().id;
    // A different size from the engine's own picture, so the two byte arrays differ and a mix-up
    // of the sources would show.
    const QByteArray theirs = picture(60, 20);
    siblingPicture(a, theirs);

    const auto load = [&](const QUuid &id) {
        return awaited<VaviEngine::Bytes>(
            a, [&](QObject *context, auto answer) { a.engine().pasting().loadImageData(id, context, std::move(answer)); });
    };
    EXPECT_EQ(load(ownID), std::optional<VaviEngine::Bytes>(own));
    EXPECT_EQ(load(theirID), std::optional<VaviEngine::Bytes>(theirs));
    // Two layers of optional: the outer one says an answer came, the inner one that it holds
    // bytes. An unknown id must still be answered, with empty bytes, rather than leave the caller
    // waiting.
    EXPECT_EQ(load(QUuid::createUuid()), std::optional<VaviEngine::Bytes>(VaviEngine::Bytes{}));
}

TEST(VaviEngineActionsTest, APinsThumbnailIsMadeFromItsPictureAtMost320PixelsWide)
{
    ActionRig a;
    siblingPicture(a, picture(1000, 500));
    const std::optional<VaviEngine::Bytes> thumb = awaited<VaviEngine::Bytes>(
        a, [&](QObject *context, auto answer) { a.engine().pasting().thumbnail(theirID, context, std::move(answer)); });
    // Checks both layers, first that an answer came and then that it holds bytes, before the
    // double dereference below.
    ASSERT_TRUE(thumb && *thumb);
    QBuffer buffer;
    buffer.setData(**thumb);
    QImageReader reader(&buffer, "PNG");
    // 1000 x 500 scaled to a width of 320 is a factor of 0.32, which gives a height of 160.
    EXPECT_EQ(reader.size(), QSize(320, 160));
}

// Gives nullopt when no answer came, so comparing with true or false fails in that case too.
std::optional<bool> copyOf(ActionRig &a, const VaviItem &item, VaviPayload::Form form = VaviPayload::Form::asCopied)
{
    return awaited<bool>(a, [&](QObject *context, auto answer) { a.engine().pasting().copy(item, form, context, std::move(answer)); });
}

TEST(VaviEngineActionsTest, CopyingATextWritesItMovesItToTheTopAndIsNotTakenAgain)
{
    ActionRig a;
    const VaviItem older = a.copied(u"older"_s, 100);
    a.copied(u"newer"_s, 50);
    // Moves the present away from the dates of both copies, so that the new date on the top copy
    // can be told from an old one.
    a.rig.clock->advance(5);
    EXPECT_EQ(copyOf(a, older), true);
    ASSERT_EQ(a.rig.pasteboard->writes().size(), 1);
    EXPECT_EQ(a.rig.pasteboard->writes().constFirst().payload.text, u"older"_s);
    EXPECT_FALSE(a.rig.pasteboard->writes().constFirst().payload.concealed);
    // The engine has already noted the change count of its own write. That is why the check of the
    // pasteboard further down finds nothing new.
    EXPECT_EQ(a.engine().capture().lastCount(), a.rig.pasteboard->changeCount());
    const VaviItem top = a.engine().history().constFirst();
    EXPECT_EQ(top.id, older.id);
    EXPECT_EQ(top.date, a.rig.clock->now());
    // Writing a copy to the pasteboard counts neither as a paste nor as another copy; only its
    // date and place change.
    EXPECT_EQ(top.timesPasted, 0);
    EXPECT_EQ(top.timesCopied, 1);
    EXPECT_EQ(top.lastPasted, std::nullopt);

    a.engine().capture().checkPasteboard();
    EXPECT_EQ(a.historyTexts(), (QStringList{u"older"_s, u"newer"_s}));
    EXPECT_EQ(a.engine().lastSkip(), std::nullopt);
}

TEST(VaviEngineActionsTest, CopyingWritesWhatTheCopyHoldsOrNothing)
{
    ActionRig a;
    // The three values outlive their entries: each is copied, then forgotten, so the engine has
    // only what the caller passes in. Marking the secret as sensitive and turning the drawing into
    // a picture change just these local values.
    VaviItem secret = a.copied(u"hunter2"_s);
    a.engine().edits().forget(secret.id);
    secret.isSensitive = true;
    const VaviItem stale = a.copied(u"forgotten"_s);
    a.engine().edits().forget(stale.id);
    VaviItem drawing = a.copied(u"stands for a picture"_s);
    drawing.kind = VaviKind::image;
    drawing.image = VaviImageInfo{.type = u"public.png"_s, .width = 1, .height = 1, .byteCount = 1, .digest = u"d"_s};
    a.engine().edits().forget(drawing.id);
    const QByteArray theirs = picture(8, 8);
    siblingPicture(a, theirs);

    // A picture that is neither sealed nor pinned gives nothing to write, and nothing changes.
    const qint64 count = a.engine().capture().lastCount();
    // Taken after all the forgetting, and compared again after the later writes: copying a value
    // the history lacks does not add it.
    const VaviItems history = a.engine().history();
    EXPECT_EQ(copyOf(a, drawing), false);
    EXPECT_EQ(a.engine().capture().lastCount(), count);
    EXPECT_EQ(a.engine().history(), history);
    EXPECT_TRUE(a.rig.pasteboard->writes().isEmpty());

    // The sibling's picture is written from its pin; a stale copy from the value given.
    EXPECT_EQ(copyOf(a, *a.engine().item(theirID)), true);
    EXPECT_EQ(a.rig.pasteboard->writes().constLast().payload.image->data, theirs);
    EXPECT_EQ(copyOf(a, stale), true);
    EXPECT_EQ(a.rig.pasteboard->writes().constLast().payload.text, u"forgotten"_s);
    EXPECT_EQ(a.engine().history(), history);

    // A sensitive copy is written concealed.
    EXPECT_EQ(copyOf(a, secret), true);
    EXPECT_TRUE(a.rig.pasteboard->writes().constLast().payload.concealed);
}

TEST(VaviEngineActionsTest, NoAnswerReachesACallerThatIsGone)
{
    ActionRig a;
    siblingPicture(a, picture(10, 10));
    bool answered = false;
    {
        // Destroyed at the end of this block, before settle lets the answer through. The flag
        // lives outside the block, so a callback that ran after all would be seen, as would one
        // that ran before loadImageData returned.
        QObject context;
        a.engine().pasting().loadImageData(theirID, &context, [&](VaviEngine::Bytes) { answered = true; });
    }
    a.rig.settle();
    EXPECT_FALSE(answered);
}

} // namespace
