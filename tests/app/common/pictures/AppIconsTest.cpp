/*
 * Checks how AppIcons turns an application id into an icon by way of the index, which answers with
 * a theme icon's name or a picture file's path. The index is a fake that counts the questions it
 * gets, which tells an answer AppIcons kept from one it fetched again. The pictures are of one
 * colour each, so a single pixel shows which file was drawn. GoogleTest builds the fixture anew
 * for each test, so the counts start from nothing.
 */
#include "app/common/pictures/AppIcons.h"

#include "tests/app/common/pictures/PanelIconThemeFixture.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The desktop-entry index as the icons see it: `Icon=` values by application id.
class FakeAppIconIndex final : public app::AppIconIndex {
public:
    std::optional<QString> iconOf(const QString &bundleID) const override
    {
        // Counted before the lookup, so a question that finds nothing counts too; the tests for
        // missing ids rely on that. The counter is mutable because iconOf is const.
        ++asked[bundleID];
        if (const auto it = icons.constFind(bundleID); it != icons.constEnd())
            return *it;
        return std::nullopt;
    }

    QHash<QString, QString> icons;
    mutable QHash<QString, int> asked;
};

class AppIconsTest : public ::testing::Test {
protected:
    PanelIconThemeFixture theme;
    FakeAppIconIndex index;
    // Built from index, so it has to be declared after it: members are constructed in the order
    // they are declared and destroyed in reverse.
    app::AppIcons icons{index};
};

TEST_F(AppIconsTest, FindsThemeIconsAndPictureFiles)
{
    theme.picture(u"own.png"_s, Qt::red);
    index.icons.insert(u"org.example.Notes"_s, u"org.example.Notes"_s);
    // This value is an absolute path, while the one above is a name to look up in the theme; the
    // same call has to manage both.
    index.icons.insert(u"org.example.Own"_s, theme.path(u"own.png"_s));
    const std::optional<QIcon> notes = icons.cachedAppIcon(u"org.example.Notes"_s);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::yellow));
    const std::optional<QIcon> own = icons.cachedAppIcon(u"org.example.Own"_s);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pixmap(32, 32).toImage().pixelColor(5, 5), QColor(Qt::red));
    // Kept: the index is asked once per id.
    icons.cachedAppIcon(u"org.example.Notes"_s);
    EXPECT_EQ(index.asked.value(u"org.example.Notes"_s), 1);
}

// The application's own copies show its own icon, also where no desktop entry names it (a run
// from the build folder): the sidebar's "Pellmar Clipboard" row drew an empty square.
TEST_F(AppIconsTest, TheApplicationsOwnIdShowsItsOwnIcon)
{
    // The index is still empty here, so the icon cannot have come from an entry. The similar id
    // below gets nothing, which shows that a shared prefix is not enough.
    const std::optional<QIcon> own = icons.cachedAppIcon(u"app.orlanthe.vavi"_s);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->pixmap(32, 32).isNull());
    EXPECT_FALSE(icons.cachedAppIcon(u"app.orlanthe.other"_s));
}

TEST_F(AppIconsTest, AnUnknownIdIsAskedForOnce)
{
    // A miss has to be remembered like a hit, or a hundred lookups would mean a hundred questions.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(icons.cachedAppIcon(u"org.example.Missing"_s));
    EXPECT_EQ(index.asked.value(u"org.example.Missing"_s), 1);
}

TEST_F(AppIconsTest, IconsThatCannotBeHadGiveNothing)
{
    theme.write(u"words.png"_s, "not a picture");
    const std::pair<QString, QString> entries[] = {
        {u"gone.file"_s, theme.path(u"nothing-here.png"_s)},
        {u"not.a.picture"_s, theme.path(u"words.png"_s)},
        {u"no.theme.icon"_s, u"no-such-icon-anywhere"_s},
        {u"relative.path"_s, u"icons/notes.png"_s},
        {u"empty.value"_s, QString()},
    };
    for (const auto &[id, value] : entries) {
        index.icons.insert(id, value);
        EXPECT_FALSE(icons.cachedAppIcon(id)) << id.toStdString();
        EXPECT_FALSE(icons.cachedAppIcon(id)) << id.toStdString();
        // The index did answer, with a value that leads to no picture. That failure is kept as
        // well: two lookups, one question.
        EXPECT_EQ(index.asked.value(id), 1) << id.toStdString();
    }
}

TEST_F(AppIconsTest, IdsThatCouldBePathsNeverReachTheIndex)
{
    for (const QString &id : {u"../x"_s, u".hidden"_s, u"a/b"_s, u""_s}) {
        // The entry names an icon the theme really has, so an id that got through to the index
        // would yield a picture and fail the test.
        index.icons.insert(id, u"org.example.Notes"_s);
        EXPECT_FALSE(icons.cachedAppIcon(id)) << id.toStdString();
    }
    EXPECT_FALSE(icons.cachedAppIcon(std::nullopt));
    EXPECT_TRUE(index.asked.isEmpty());
}

} // namespace
