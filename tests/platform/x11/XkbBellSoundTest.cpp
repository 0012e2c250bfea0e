#include "platform/x11/XkbBellSound.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(XkbBellSound, NoXServerMeansNoSound)
{
    platform::XkbBellSound bell(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(bell.play(u"Tink"_s));
    EXPECT_FALSE(bell.play(u"Tink"_s)) << "the display is not asked for again";
}

TEST(XkbBellSoundX11, RingsTheNamedBell)
{
    platform::XkbBellSound bell;
    EXPECT_TRUE(bell.play(u"Tink"_s));
    EXPECT_TRUE(bell.play(u"Tink"_s));
}
