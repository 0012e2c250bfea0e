/*
 * Tests what the settings sidebar shows: which pages a search finds, how a version reads, and what
 * a row offers to a view. Searching ignores case and outer spaces, and a blank search gives the
 * full list. An unknown page name has an empty title.
 */
#include "app/settings/sidebar/SettingsPages.h"

#include <gtest/gtest.h>

using app::SettingsPages;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

using Page = VaviSettingsPage;

TEST(SettingsPagesTest, MatchListTable)
{
    // The order matters, since lists are compared item by item and matches keep it.
    const QList<Page> all{Page::general, Page::panel,     Page::capture,   Page::privacy,
                          Page::history, Page::pinboards, Page::shortcuts, Page::about};
    struct Case {
        QString search;
        QList<Page> found;
    };
    // Markup is searched as plain text, and a very long search simply finds nothing.
    const Case cases[] = {
        {QString(), all},
        {u"   "_s, all},
        {u"\t "_s, all},
        {u"zzz"_s, {}},
        {u"clear"_s, {Page::privacy, Page::history}},
        {u"  HISTORY "_s, {Page::history}},
        {u"<b>x</b>"_s, {}},
        {QString(10000, u'a'), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingsPages::matchList(c.search), c.found) << c.search.left(20).toStdString();
}

TEST(SettingsPagesTest, VersionLineTable)
{
    // The first word of the version is kept. With no word at all the text stays as given, so three
    // spaces follow "Version ".
    const std::pair<QString, QString> cases[] = {
        {u"2.1"_s, u"Version 2.1"_s},
        {u"2.1 beta"_s, u"Version 2.1"_s},
        {u" 2.1  beta"_s, u"Version 2.1"_s},
        {QString(), u"Version "_s},
        {u"   "_s, u"Version    "_s},
    };
    for (const auto &[version, line] : cases)
        EXPECT_EQ(SettingsPages::versionLine(version), line) << version.toStdString();
}

TEST(SettingsPagesTest, RowsCarryTitleBadgeAndColourForViews)
{
    SettingsPages pages;
    // "boards" stands inside "Pinboards", so a match need not begin the word.
    const QVariantList rows = pages.rows(u"boards"_s);
    ASSERT_FALSE(rows.isEmpty());
    const QVariantMap first = rows.first().toMap();
    EXPECT_EQ(first.value(u"page"_s), u"pinboards"_s);
    EXPECT_EQ(first.value(u"title"_s), u"Pinboards"_s);
    EXPECT_EQ(first.value(u"symbol"_s), u"pin.fill"_s);
    EXPECT_EQ(first.value(u"colour"_s).value<QColor>(), QColor(255, 45, 85));
    EXPECT_EQ(pages.title(u"shortcuts"_s), u"Shortcuts"_s);
    EXPECT_EQ(pages.title(u"nowhere"_s), QString());
}

} // namespace
