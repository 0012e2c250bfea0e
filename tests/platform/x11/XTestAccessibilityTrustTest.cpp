#include "platform/x11/XTestAccessibilityTrust.h"

#include <gtest/gtest.h>

TEST(XTestAccessibilityTrust, NoXServerMeansNotTrusted)
{
    const platform::XTestAccessibilityTrust trust(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(trust.isTrusted());
    EXPECT_FALSE(trust.isTrusted()) << "asking again neither hangs nor changes the answer";
}

TEST(XTestAccessibilityTrustX11, TrustedWhenTheServerOffersXTest)
{
    const platform::XTestAccessibilityTrust trust;
    EXPECT_TRUE(trust.isTrusted());
}
