/*
 * Checks the settings pages' fixed texts and the search that filters them. One test walks the
 * pages beside parallel lists of titles and keyword counts; the other passes search texts to a
 * helper that collects the names of matching pages. Both depend on the order in which allCases
 * yields the pages.
 */
#include "core/texts/VaviSettingsPage.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
using vavi::VaviSettingsPage;

namespace {

// Keeps the order of allCases, and the list comparison below is order-sensitive, so expected names
// must be listed in page order.
QStringList pagesMatching(const QString &search)
{
    QStringList names;
    for (const VaviSettingsPage page : kit::allCases<VaviSettingsPage>()) {
        if (vavi::matches(page, search))
            names.append(kit::enumName(page));
    }
    return names;
}

} // namespace

TEST(VaviSettingsPage, IdsTitlesAndKeywords)
{
    const QStringList titles{u"General"_s,   u"Panel"_s,     u"Capture"_s,   u"Privacy"_s,
                             u"History"_s,   u"Pinboards"_s, u"Shortcuts"_s, u"About"_s};
    // One count per page, in page order; adding or removing a keyword means updating its number
    // here.
    const qsizetype keywordCounts[] = {14, 19, 23, 19, 13, 9, 15, 5};
    const auto pages = kit::allCases<VaviSettingsPage>();
    // Stops the test before the loop can index past the eight titles and counts.
    ASSERT_EQ(pages.size(), 8u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(vavi::title(pages[i]), titles[static_cast<qsizetype>(i)]);
        EXPECT_EQ(vavi::keywords(pages[i]).size(), keywordCounts[i]) << i;
        EXPECT_EQ(kit::enumFromName<VaviSettingsPage>(titles[static_cast<qsizetype>(i)].toLower()), pages[i]);
    }
    // Name lookup is case-sensitive: the lowercased title is a page's name, the title itself is
    // not.
    EXPECT_EQ(kit::enumFromName<VaviSettingsPage>(u"Panel"_s), std::nullopt);
    EXPECT_EQ(vavi::keywords(VaviSettingsPage::general).first(), u"login"_s);
    EXPECT_EQ(vavi::keywords(VaviSettingsPage::about).last(), u"website"_s);
}

TEST(VaviSettingsPage, SearchFindsPagesByTitleAndKeywordBothWays)
{
    const QStringList all{u"general"_s, u"panel"_s,     u"capture"_s,   u"privacy"_s,
                          u"history"_s, u"pinboards"_s, u"shortcuts"_s, u"about"_s};
    struct Case {
        QString search;
        QStringList expected;
    };
    // A keyword also matches when it lies inside the search, which is how "darkness" finds
    // general. A title matches only when it contains the search. Spaces, tabs and no-break spaces
    // are trimmed but a newline is not, so "general\n" finds nothing while "dark\n" still contains
    // a keyword.
    const Case cases[] = {
        {u""_s, all},
        {u"  \t\u00A0"_s, all},
        {u"a"_s, all},
        {u"  Dark "_s, {u"general"_s}},
        {u"darkness"_s, {u"general"_s}},
        {u"short"_s, {u"general"_s, u"capture"_s, u"shortcuts"_s}},
        {u"SHORTCUTS"_s, {u"general"_s, u"capture"_s, u"shortcuts"_s}},
        {u"colour"_s, {u"capture"_s, u"pinboards"_s}},
        {u"color"_s, {u"capture"_s, u"pinboards"_s}},
        {u"plain text"_s, {u"panel"_s, u"capture"_s, u"shortcuts"_s}},
        {u"xyz"_s, {}},
        {u"general\n"_s, {}},
        {u"dark\n"_s, {u"general"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pagesMatching(c.search), c.expected) << c.search.toStdString();
}
