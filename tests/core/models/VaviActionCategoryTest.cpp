#include "core/models/VaviActionCategory.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

TEST(VaviActionCategory, RawValuesAndTitles)
{
    struct Case {
        VaviActionCategory category;
        QString raw;
        QString title;
    };
    const Case cases[] = {
        {VaviActionCategory::all, u"all"_s, u"All Actions"_s},
        {VaviActionCategory::paste, u"paste"_s, u"Paste"_s},
        {VaviActionCategory::transform, u"transform"_s, u"Transform"_s},
        {VaviActionCategory::organise, u"organise"_s, u"Organise"_s},
        {VaviActionCategory::share, u"share"_s, u"Share"_s},
    };
    ASSERT_EQ(std::size(cases), kit::enumCount<VaviActionCategory>());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(kit::allCases<VaviActionCategory>()[i], c.category) << c.raw.toStdString();
        EXPECT_EQ(kit::enumName(c.category), c.raw);
        EXPECT_EQ(actionCategory(c.raw), c.category);
        EXPECT_EQ(title(c.category), c.title);
    }
}

TEST(VaviActionCategory, OnlyTheFiveRawValuesParse)
{
    for (const QString &raw : {u""_s, u"All"_s, u"PASTE"_s, u" share"_s, u"organize"_s, u"transforms"_s,
                               u"all "_s, u"ｓｈａｒｅ"_s})
        EXPECT_EQ(actionCategory(raw), std::nullopt) << raw.toStdString();
}

} // namespace
