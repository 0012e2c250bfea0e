/*
 * Checks the order of the welcome steps and the moves between them. Raw numbers, the welcomeSteps
 * array and the enum must agree, and next and back depend on whether clipboard reading is already
 * allowed.
 */
#include "core/texts/VaviWelcomeStep.h"

#include <gtest/gtest.h>

using vavi::ClipboardReading;
using vavi::VaviWelcomeStep;

TEST(VaviWelcomeStep, RawValuesAndOrder)
{
    for (int raw = 0; raw < 5; ++raw) {
        // Guards the dereferences below, since an unknown number gives no step.
        ASSERT_TRUE(vavi::welcomeStep(raw).has_value()) << raw;
        EXPECT_EQ(vavi::rawValue(*vavi::welcomeStep(raw)), raw);
        EXPECT_EQ(vavi::welcomeSteps[static_cast<std::size_t>(raw)], *vavi::welcomeStep(raw));
    }
    EXPECT_EQ(vavi::welcomeStep(-1), std::nullopt);
    EXPECT_EQ(vavi::welcomeStep(5), std::nullopt);
}

TEST(VaviWelcomeStep, SkipsTheClipboardStepWhileReadingIsAllowed)
{
    struct Case {
        VaviWelcomeStep step;
        VaviWelcomeStep nextMissing, nextAllowed, backMissing, backAllowed;
    };
    using S = VaviWelcomeStep;
    // With reading allowed, the clipboard step is jumped in both directions: accessibility leads
    // to tryIt, and tryIt back to accessibility. Leaving the clipboard step itself is the same
    // either way. The ends hold: back from hello stays at hello, next from done at done.
    const Case cases[] = {
        {S::hello, S::accessibility, S::accessibility, S::hello, S::hello},
        {S::accessibility, S::clipboard, S::tryIt, S::hello, S::hello},
        {S::clipboard, S::tryIt, S::tryIt, S::accessibility, S::accessibility},
        {S::tryIt, S::done, S::done, S::clipboard, S::accessibility},
        {S::done, S::done, S::done, S::tryIt, S::tryIt},
    };
    for (const Case &c : cases) {
        const auto name = kit::enumName(c.step).toStdString();
        EXPECT_EQ(vavi::next(c.step, ClipboardReading::notAllowed), c.nextMissing) << name;
        EXPECT_EQ(vavi::next(c.step, ClipboardReading::allowed), c.nextAllowed) << name;
        EXPECT_EQ(vavi::back(c.step, ClipboardReading::notAllowed), c.backMissing) << name;
        EXPECT_EQ(vavi::back(c.step, ClipboardReading::allowed), c.backAllowed) << name;
    }
}
