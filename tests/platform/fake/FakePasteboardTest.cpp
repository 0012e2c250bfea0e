#include "platform/fake/FakePasteboard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

TEST(FakePasteboard, OwnWritesAreRecordedAndCarryTheMarkers)
{
    platform::FakePasteboard pasteboard;
    QSignalSpy changed(&pasteboard, &vavi::VaviPasteboard::changed);
    const vavi::VaviPayload payload{.text = u"words"_s, .concealed = true};

    EXPECT_EQ(pasteboard.write(payload, u"app.orlanthe.vavi"_s), 1);
    EXPECT_EQ(changed.count(), 0) << "the change is announced later, from the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(pasteboard.writes(), (QList<platform::FakePasteboard::Write>{{payload, u"app.orlanthe.vavi"_s}}));
    // The order matters in this comparison. The concealed marker is there because the payload sets
    // concealed, and the source marker goes with the ID passed to write.
    EXPECT_EQ(pasteboard.types(), (QStringList{u"public.utf8-plain-text"_s, u"app.orlanthe.vavi.own"_s,
                                               u"org.nspasteboard.ConcealedType"_s, u"org.nspasteboard.source"_s}));
    EXPECT_EQ(pasteboard.snapshot()->sourceID, u"app.orlanthe.vavi"_s);
}

TEST(FakePasteboard, ForeignCopiesMoveTheCountOnce)
{
    platform::FakePasteboard pasteboard;
    pasteboard.setChangeCount(41);
    pasteboard.copy(vavi::PasteboardSnapshot{.types = {u"public.utf8-plain-text"_s}, .string = u"hi"_s});
    EXPECT_EQ(pasteboard.changeCount(), 42);
    EXPECT_EQ(pasteboard.snapshot()->string, u"hi"_s);
    // Only the snapshot call counts as a read; asking for the change count does not.
    EXPECT_EQ(pasteboard.snapshotReads(), 1);

    // An empty copy still moves the count, from 42 to 43, and clears both snapshot and types.
    pasteboard.copy(std::nullopt);
    EXPECT_EQ(pasteboard.changeCount(), 43);
    EXPECT_EQ(pasteboard.snapshot(), std::nullopt);
    EXPECT_TRUE(pasteboard.types().isEmpty());

    pasteboard.setAccess(vavi::VaviPasteboardAccess::denied);
    EXPECT_EQ(pasteboard.access(), vavi::VaviPasteboardAccess::denied);
}

} // namespace
