/*
 * Checks how applications are sorted into a small set of categories. A desktop entry's categories
 * are first turned into a category type string, which is then folded into the category, and a
 * cache keeps the result for each application id. The cache tests write real desktop entries and
 * count the lookups, which shows when an answer came from memory. Whatever is unknown on the way,
 * be it a type, a category or an application, ends as "other".
 */
#include "kit/widgets/system/MacAppCategory.h"
#include "kit/widgets/system/MacAppCategoryCache.h"

#include "platform/desktop/DesktopEntryIndex.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

using kit::MacAppCategory;

TEST(MacAppCategory, FoldsCategoryTypes)
{
    const struct {
        // Types match whatever their letter case, but the prefix is required, so a bare
        // "developer-tools" is "other". Kinds of game are known by their ending: "puzzle-games"
        // counts as games and "gamesx" does not.
        std::optional<QString> type;
        MacAppCategory category;
    } cases[] = {
        {u"public.app-category.developer-tools"_s, MacAppCategory::developerTools},
        {u"PUBLIC.APP-CATEGORY.Developer-Tools"_s, MacAppCategory::developerTools},
        {u"public.app-category.finance"_s, MacAppCategory::productivity},
        {u"public.app-category.social-networking"_s, MacAppCategory::social},
        {u"public.app-category.sports"_s, MacAppCategory::entertainment},
        {u"public.app-category.video"_s, MacAppCategory::creativity},
        {u"public.app-category.books"_s, MacAppCategory::education},
        {u"public.app-category.education"_s, MacAppCategory::education},
        {u"public.app-category.medical"_s, MacAppCategory::health},
        {u"public.app-category.utilities"_s, MacAppCategory::utilities},
        {u"public.app-category.games"_s, MacAppCategory::games},
        {u"public.app-category.puzzle-games"_s, MacAppCategory::games},
        {u"public.app-category.gamesx"_s, MacAppCategory::other},
        {u"public.app-category.lifestyle"_s, MacAppCategory::other},
        {u"developer-tools"_s, MacAppCategory::other},
        {u""_s, MacAppCategory::other},
        {std::nullopt, MacAppCategory::other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::macAppCategoryOfType(c.type), c.category) << c.type.value_or(u"(none)"_s).toStdString();

    EXPECT_EQ(kit::enumFromName<MacAppCategory>(u"games"), MacAppCategory::games);
    // Names of categories, unlike the types above, have to match in letter case.
    EXPECT_EQ(kit::enumFromName<MacAppCategory>(u"Games"), std::nullopt);
    EXPECT_EQ(kit::enumTitle(MacAppCategory::entertainment), u"Entertainment and Music"_s);
    for (const MacAppCategory category : {MacAppCategory::developerTools, MacAppCategory::utilities})
        EXPECT_EQ(kit::macAppCategoryShortTitle(category).size(), 9);
}

TEST(MacAppCategory, TakesTheFirstKnownDesktopCategory)
{
    const struct {
        // The order decides. In GTK, Settings, Office the first is unknown and passed over,
        // Settings gives utilities, and Office is not reached. Letter case counts here, so
        // "development" gives no type.
        QStringList categories;
        std::optional<QString> type;
        MacAppCategory category;
    } cases[] = {
        {{u"Development"_s, u"IDE"_s}, u"public.app-category.developer-tools"_s, MacAppCategory::developerTools},
        {{u"AudioVideo"_s, u"Audio"_s, u"Player"_s}, u"public.app-category.music"_s, MacAppCategory::entertainment},
        {{u"Network"_s, u"InstantMessaging"_s}, u"public.app-category.social-networking"_s, MacAppCategory::social},
        {{u"GTK"_s, u"Settings"_s, u"Office"_s}, u"public.app-category.utilities"_s, MacAppCategory::utilities},
        {{u"Dictionary"_s}, u"public.app-category.reference"_s, MacAppCategory::education},
        {{u"development"_s}, std::nullopt, MacAppCategory::other},
        {{}, std::nullopt, MacAppCategory::other},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kit::macAppCategoryType(c.categories), c.type) << c.categories.join(u';').toStdString();
        // The type from the first step goes into the second, so a type that the folding does not
        // know would show up here as "other".
        EXPECT_EQ(kit::macAppCategoryOfType(c.type), c.category);
    }
}

// The categories of an application's desktop entry, as a host looks them up.
std::optional<QStringList> desktopCategories(const QString &id, int &lookups)
{
    // Counted before the search, so lookups that find nothing count as well.
    ++lookups;
    // A fixed locale keeps the result independent of the language set on the machine.
    const std::optional<platform::DesktopEntryIndex::Entry> entry = platform::DesktopEntryIndex::find(
        id, platform::DesktopEntryIndex::applicationFolders(), QLocale(QLocale::English, QLocale::UnitedStates));
    if (!entry)
        return std::nullopt;
    return entry->categories;
}

void writeEntry(const QString &id, const QByteArray &lines)
{
    // The folder has to be among those that applicationFolders() names, or the lookups would not
    // find the entries.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/applications"_s;
    // A failure here leaves this helper but not the calling test, which goes on and then fails on
    // the category.
    ASSERT_TRUE(testenv::writeFile(folder + u'/' + id + u".desktop"_s,
                                   "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\n" + lines));
}

TEST(MacAppCategoryCache, LooksUpDesktopEntriesOnceUntilFull)
{
    writeEntry(u"test.category.ide"_s, "Categories=Development;IDE;\n");
    writeEntry(u"test.category.player"_s, "Categories=AudioVideo;Audio;Player;\n");
    writeEntry(u"test.category.plain"_s, "Exec=plain\n");
    // A line of a megabyte, read without trouble.
    writeEntry(u"test.category.long"_s, "Comment=" + QByteArray(1000 * 1000, 'x') + "\nCategories=Game;\n");

    // Declared before the cache, whose lookup function holds a reference to it.
    int lookups = 0;
    kit::MacAppCategoryCache cache([&lookups](const QString &id) { return desktopCategories(id, lookups); });
    const std::pair<QString, MacAppCategory> apps[] = {
        {u"test.category.ide"_s, MacAppCategory::developerTools}, {u"test.category.player"_s, MacAppCategory::entertainment},
        {u"test.category.plain"_s, MacAppCategory::other},        {u"test.category.long"_s, MacAppCategory::games},
        {u"test.category.missing"_s, MacAppCategory::other},
    };
    for (const auto &[id, category] : apps)
        EXPECT_EQ(cache.forApp(id), category) << id.toStdString();
    // One lookup for each of the five ids. The missing one is remembered too, so asking for it
    // again below leaves the count at 5.
    EXPECT_EQ(lookups, 5);
    EXPECT_EQ(cache.forApp(u"test.category.missing"_s), MacAppCategory::other);
    EXPECT_EQ(lookups, 5);

    // The size is read once, at the start. Each number gives a new id, so each round adds one
    // entry until the cache is exactly full.
    for (qsizetype i = cache.size(); i < kit::MacAppCategoryCache::capacity; ++i)
        cache.forApp(u"test.filler."_s + QString::number(i));
    EXPECT_EQ(cache.size(), kit::MacAppCategoryCache::capacity);
    // A known id leaves the full cache alone. Had it emptied the cache, the new id below would
    // bring the size to 2 and not 1.
    EXPECT_EQ(cache.forApp(u"test.category.ide"_s), MacAppCategory::developerTools);
    const int lookupsWhenFull = lookups;
    // The 258th application empties the cache, so one asked before is looked up afresh.
    cache.forApp(u"test.category.one-more"_s);
    // The cache is emptied before the new answer is stored, so that answer is the one entry left.
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.forApp(u"test.category.ide"_s), MacAppCategory::developerTools);
    // One lookup for the new id and one for the id that was forgotten.
    EXPECT_EQ(lookups, lookupsWhenFull + 2);
}

} // namespace
