#include "core/capture/VaviPasteboardAccess.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

TEST(VaviPasteboardAccess, NamesAreTheCaseNames)
{
    EXPECT_EQ(kit::enumName(VaviPasteboardAccess::notAsked), u"notAsked"_s);
    EXPECT_EQ(kit::enumFromName<VaviPasteboardAccess>(u"denied"), VaviPasteboardAccess::denied);
    EXPECT_EQ(kit::enumFromName<VaviPasteboardAccess>(u"Allowed"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<VaviPasteboardAccess>(u""), std::nullopt);
}

