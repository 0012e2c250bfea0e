/*
 * Pins down the filters of the search: their order, the texts attached to each, the names they are
 * read back from, and which kinds of item each one admits. Two tables hold the expected answers,
 * and the tests walk every case of the enums against them. Both tables are matched to the enums by
 * position, so a filter added, removed or moved needs the same change in each.
 */
#include "core/analysis/search/VaviFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviFilter;

namespace {

// What is expected of one filter; name is the text it is written as and read back from, while
// title and symbol are only looked up from the filter.
struct FilterFacts {
    VaviFilter filter;
    const char16_t *name;
    const char16_t *title;
    const char16_t *symbol;
};

// Rows stand in the order in which allCases lists the filters, because the test pairs the two by
// index.
const FilterFacts filterFacts[] = {
    {VaviFilter::all, u"all", u"All", u"tray.full"},
    {VaviFilter::pinned, u"pinned", u"Pinned", u"pin"},
    {VaviFilter::text, u"text", u"Text", u"text.alignleft"},
    {VaviFilter::links, u"links", u"Links", u"link"},
    {VaviFilter::images, u"images", u"Images", u"photo"},
    {VaviFilter::files, u"files", u"Files", u"doc"},
    {VaviFilter::colours, u"colours", u"Colours", u"paintpalette"},
    {VaviFilter::code, u"code", u"Code", u"chevron.left.forwardslash.chevron.right"},
};

TEST(VaviFilterTest, CasesComeInOrderWithTheirNamesTitlesAndSymbols)
{
    const auto cases = kit::allCases<VaviFilter>();
    // Has to stop the test on a mismatch, since the loop uses the index of a case to read the
    // table and would run past its end if there were more cases than rows.
    ASSERT_EQ(cases.size(), std::size(filterFacts));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FilterFacts &facts = filterFacts[i];
        SCOPED_TRACE(QString::fromUtf16(facts.name).toStdString());
        EXPECT_EQ(cases[i], facts.filter);
        EXPECT_EQ(kit::enumName(facts.filter), QString::fromUtf16(facts.name));
        // Reading the name back must give the same filter, so names have to be unique as well as
        // correct.
        EXPECT_EQ(kit::enumFromName<VaviFilter>(QString::fromUtf16(facts.name)), facts.filter);
        EXPECT_EQ(vavi::title(facts.filter), QString::fromUtf16(facts.title));
        EXPECT_EQ(vavi::symbol(facts.filter), QString::fromUtf16(facts.symbol));
    }
}

TEST(VaviFilterTest, OnlyTheExactCaseNameDecodes)
{
    // Near misses: another capital, another spelling, a singular, a leading space and the empty
    // text. Nothing is trimmed, case-folded or replaced by a default.
    for (const QString &name : {u"All"_s, u"colors"_s, u"link"_s, u" all"_s, u""_s})
        EXPECT_EQ(kit::enumFromName<VaviFilter>(name), std::nullopt) << name.toStdString();
}

TEST(VaviFilterTest, EachFilterAdmitsItsKindsAndPinnedListensOnlyToTheCaller)
{
    // Rows: filters in declaration order; columns: kinds in declaration order
    // (text, richText, link, image, file, color, code).
    const bool admitted[][7] = {
        {true, true, true, true, true, true, true},          // all
        {false, false, false, false, false, false, false},   // pinned, when not pinned
        {true, true, false, false, false, false, false},     // text
        {false, false, true, false, false, false, false},    // links
        {false, false, false, true, false, false, false},    // images
        {false, false, false, false, true, false, false},    // files
        {false, false, false, false, false, true, false},    // colours
        {false, false, false, false, false, false, true},    // code
    };
    for (const VaviFilter filter : kit::allCases<VaviFilter>()) {
        for (const VaviKind kind : kit::allCases<VaviKind>()) {
            // Only the kind is set, so the answer cannot lean on a text, a title or a date.
            VaviItem item;
            item.kind = kind;
            // The enum values serve directly as row and column: links is 3 and link is 2, so
            // admitted[3][2] is true. A new filter or kind needs its row or column here, or this
            // reads outside the table.
            const bool expected = admitted[static_cast<int>(filter)][static_cast<int>(kind)];
            EXPECT_EQ(vavi::admits(filter, item, vavi::IsPinned::no), expected)
                << kit::enumName(filter).toStdString() << " " << kit::enumName(kind).toStdString();
            // Being pinned changes only the pinned filter, which then takes every kind.
            const bool pinnedExpected = filter == VaviFilter::pinned ? true : expected;
            // For a file item, pinned goes from false to true here, while links stays false and
            // files stays true.
            EXPECT_EQ(vavi::admits(filter, item, vavi::IsPinned::yes), pinnedExpected)
                << kit::enumName(filter).toStdString() << " pinned " << kit::enumName(kind).toStdString();
        }
    }
}

} // namespace
