#include "kit/files/ImageTypes.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::ImageTypes::PinFolders;

namespace {

struct ImageTypeCase {
    const char *name;
    QString identifier;
    std::optional<QString> extension;
    std::optional<QString> sharedPin;
    std::optional<QString> olderPin;
};

class ImageTypeNames : public testing::TestWithParam<ImageTypeCase> {};

// The registry's name and the pins' name of one type differ where stored pins demand it, and a
// type one folder never knew gets no name there.
TEST_P(ImageTypeNames, EachColumnAnswersForItself)
{
    const ImageTypeCase &c = GetParam();
    EXPECT_EQ(kit::ImageTypes::extension(c.identifier), c.extension);
    EXPECT_EQ(kit::ImageTypes::pinExtension(c.identifier, PinFolders::every), c.sharedPin);
    EXPECT_EQ(kit::ImageTypes::pinExtension(c.identifier, PinFolders::olderOnly), c.olderPin);
}

INSTANTIATE_TEST_SUITE_P(Types, ImageTypeNames,
    testing::Values(
        ImageTypeCase{"jpeg", u"public.jpeg"_s, u"jpeg"_s, u"jpg"_s, u"jpg"_s},
        ImageTypeCase{"png", u"public.png"_s, u"png"_s, u"png"_s, u"png"_s},
        ImageTypeCase{"gif", u"com.compuserve.gif"_s, u"gif"_s, std::nullopt, std::nullopt},
        ImageTypeCase{"nextTiff", u"NeXT TIFF v4.0 pasteboard type"_s, std::nullopt, u"tiff"_s, u"tiff"_s},
        ImageTypeCase{"olderPng", u"Apple PNG pasteboard type"_s, std::nullopt, std::nullopt, u"png"_s},
        ImageTypeCase{"unknown", u"public.mpeg-4"_s, std::nullopt, std::nullopt, std::nullopt},
        ImageTypeCase{"caseMatters", u"PUBLIC.PNG"_s, std::nullopt, std::nullopt, std::nullopt}),
    testenv::caseName);

// A picture that arrives on the clipboard can be captioned, saved and pinned.
TEST(ImageTypes, EveryClipboardTypeHasBothNames)
{
    for (const kit::ImageTypes::Row &row : kit::ImageTypes::rows) {
        if (row.mimeType.isEmpty())
            continue;
        EXPECT_FALSE(row.extension.isEmpty()) << row.identifier.data();
        EXPECT_FALSE(row.pinExtension.isEmpty()) << row.identifier.data();
        EXPECT_EQ(row.pins, PinFolders::every) << row.identifier.data();
    }
}

} // namespace
