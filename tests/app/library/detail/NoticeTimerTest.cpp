/*
 * Checks when a notice of the model goes away, on a scheduler the tests advance by hand. The timer
 * is given the model and that scheduler; after that the tests touch only the model and read the
 * notice back. A notice has to outlast 2.3 and be gone by 2.4.
 */
#include "app/library/detail/NoticeTimer.h"

#include "DetailRig.h"
#include "core/capture/engine/VaviEngine.h"

#include <gtest/gtest.h>

#include <memory>

using app::NoticeTimer;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

class NoticeTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item = rig.lib.text(u"note"_s, at(13, 9));
        rig.make();
    }
    // A dash stands for no notice, so each test first makes sure that a real one is up.
    QString shown() const { return rig.model->notice().value_or(u"-"_s); }

    DetailRig rig;
    vavi::VaviItem item;
};

TEST_F(NoticeTimerTest, EachNewTextStaysItsOwnTime)
{
    NoticeTimer timer(*rig.model, rig.scheduler);
    rig.model->togglePin(item);
    const QString pinned = shown();
    ASSERT_NE(pinned, u"-"_s);
    rig.scheduler.advance(2);
    rig.model->togglePin(item);
    const QString unpinned = shown();
    ASSERT_NE(unpinned, pinned);
    // The first wait would end 0.4 into this step; a notice still there at 2.3 shows that wait was
    // dropped.
    rig.scheduler.advance(2.3);
    EXPECT_EQ(shown(), unpinned) << "the replaced wait cleared nothing";
    rig.scheduler.advance(0.1);
    EXPECT_EQ(shown(), u"-"_s);
    EXPECT_FALSE(timer.isWaiting());

    // The same text again does not restart the wait.
    rig.model->copy(item, vavi::VaviPayload::Form::asCopied);
    const QString copied = shown();
    ASSERT_NE(copied, u"-"_s);
    rig.scheduler.advance(2);
    rig.model->copy(item, vavi::VaviPayload::Form::asCopied);
    ASSERT_EQ(shown(), copied);
    // 2 and 0.4 make 2.4 from the first copy, so the second did not prolong it.
    rig.scheduler.advance(0.4);
    EXPECT_EQ(shown(), u"-"_s);
}

TEST_F(NoticeTimerTest, AnotherRowWaitsAfreshWithoutClearing)
{
    auto first = std::make_unique<NoticeTimer>(*rig.model, rig.scheduler);
    rig.model->togglePin(item);
    const QString pinned = shown();
    rig.scheduler.advance(2);
    first.reset();
    EXPECT_EQ(shown(), pinned) << "a row that goes clears nothing";
    // Made while the notice is already up, yet it waits in full: the notice goes at 4.4, not 2.4.
    NoticeTimer second(*rig.model, rig.scheduler);
    rig.scheduler.advance(2.3);
    EXPECT_EQ(shown(), pinned);
    rig.scheduler.advance(0.1);
    EXPECT_EQ(shown(), u"-"_s);
}

} // namespace
