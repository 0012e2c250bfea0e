/*
 * Checks how an icon name is turned into a picture file by searching a theme, the themes it
 * inherits, hicolor and last a folder of loose pictures. The fixture writes a small tree of themes
 * to disk for each test, and lookup builds a fresh IconThemeLookup over it. The tests vary the
 * name asked for, the theme chosen, and the kind of file standing where a theme's index belongs.
 */
#include "platform/desktop/IconThemeLookup.h"

#include "tests/support/FifoRead.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Two search paths holding a theme, the theme it inherits (which inherits the first back) and
// hicolor, plus a folder of loose pictures.
class IconThemeLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testenv::freshFolder(u"icons"_s);
        theme(u"icons/Pellmar"_s, "Inherits=Base\nDirectories=48x48/apps\n[48x48/apps]\nSize=48\nType=Fixed\n");
        // Base names Pellmar as its parent while Pellmar names Base, so a search that did not
        // remember visited themes would never end.
        theme(u"icons/Base"_s,
              "Inherits=Pellmar\nDirectories=16x16/apps,32x32/apps,64x64/apps,128x128/apps,scalable/apps\n"
              "[16x16/apps]\nSize=16\n[32x32/apps]\nSize=32\n[64x64/apps]\nSize=64\n[128x128/apps]\nSize=128\n"
              "[scalable/apps]\nSize=128\nType=Scalable\n");
        theme(u"icons/hicolor"_s, "Directories=32x32/apps\n[32x32/apps]\nSize=32\n");
        // Several names exist in more than one place on purpose: shadowed in Pellmar and hicolor,
        // sized in three sizes of Base and among the loose pictures. The expected file then shows
        // which place won.
        for (const char *file : {"icons/Pellmar/48x48/apps/shadowed.png", "icons/Base/16x16/apps/sized.png",
                                 "icons/Base/64x64/apps/sized.png", "icons/Base/128x128/apps/sized.png",
                                 "icons/Base/16x16/apps/small.png", "icons/Base/32x32/apps/small.png",
                                 "icons/Base/128x128/apps/vector.png", "icons/Base/scalable/apps/vector.svg",
                                 "icons/hicolor/32x32/apps/org.example.Notes.png", "icons/hicolor/32x32/apps/shadowed.png",
                                 "more/hicolor/32x32/apps/spread.xpm", "pixmaps/loose.png", "pixmaps/sized.png"})
            ASSERT_TRUE(testenv::writeFile(path(QString::fromLatin1(file)), "picture"));
    }

    // An ASSERT here leaves only this helper, so SetUp goes on after a failed write, with the
    // failure recorded.
    void theme(const QString &folder, const QByteArray &keys)
    {
        ASSERT_TRUE(testenv::writeFile(path(folder + u"/index.theme"_s), "[Icon Theme]\nName=A theme\n" + keys));
    }

    QString path(const QString &relative) const { return root + u'/' + relative; }

    // The path named missing is never made, so each lookup also has to cope with a search path
    // that does not exist.
    platform::IconThemeLookup lookup(const QString &themeName)
    {
        return platform::IconThemeLookup(
            {themeName, {path(u"icons"_s), path(u"more"_s), path(u"missing"_s)}, {path(u"pixmaps"_s)}});
    }

    QString root;
};

TEST_F(IconThemeLookupTest, FindsNamesAsTheDesktopDoes)
{
    struct Case {
        QString name;
        std::optional<QString> file;
    };
    // For sized there are 16, 64 and 128, and 64 wins. For small there are only 16 and 32, nothing
    // reaches 64, and so 32 is taken. The long name sized-symbolic-large is shortened at its
    // dashes until sized is found. Names with a slash or a leading dot find nothing, so a name
    // cannot reach outside the folders searched.
    const Case cases[] = {
        {u"shadowed"_s, u"icons/Pellmar/48x48/apps/shadowed.png"_s}, // the theme before hicolor
        {u"sized"_s, u"icons/Base/64x64/apps/sized.png"_s},          // inherited; the size nearest above 64
        {u"small"_s, u"icons/Base/32x32/apps/small.png"_s},          // else the largest
        {u"vector"_s, u"icons/Base/scalable/apps/vector.svg"_s},     // a scalable picture first
        {u"org.example.Notes"_s, u"icons/hicolor/32x32/apps/org.example.Notes.png"_s},
        {u"org.example.Notes.png"_s, u"icons/hicolor/32x32/apps/org.example.Notes.png"_s},
        {u"spread"_s, u"more/hicolor/32x32/apps/spread.xpm"_s}, // a theme spread over two paths
        {u"sized-symbolic-large"_s, u"icons/Base/64x64/apps/sized.png"_s}, // less specific names
        {u"loose"_s, u"pixmaps/loose.png"_s},
        {u"missing"_s, std::nullopt},
        {u"../hicolor/32x32/apps/org.example.Notes"_s, std::nullopt},
        {u"apps/small"_s, std::nullopt},
        {u".hidden"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    platform::IconThemeLookup found = lookup(u"Pellmar"_s);
    for (const Case &each : cases) {
        // The table holds paths relative to the test's root, while the lookup answers with full
        // ones.
        const std::optional<QString> expected = each.file ? std::optional(path(*each.file)) : std::nullopt;
        EXPECT_EQ(found.file(each.name), expected) << each.name.toStdString();
    }
}

TEST_F(IconThemeLookupTest, WithoutAThemeHicolorAndTheLooseFolderAnswer)
{
    // An empty theme name and an unknown one have to behave alike.
    for (const QString &themeName : {QString(), u"NoSuchTheme"_s}) {
        platform::IconThemeLookup found = lookup(themeName);
        EXPECT_EQ(found.file(u"shadowed"_s), path(u"icons/hicolor/32x32/apps/shadowed.png"_s));
        // The themed pictures of this name lie in Base, which nothing inherits from here, so the
        // loose folder is reached.
        EXPECT_EQ(found.file(u"sized"_s), path(u"pixmaps/sized.png"_s));
        // This name exists only in Base and has no loose copy to fall back on.
        EXPECT_EQ(found.file(u"vector"_s), std::nullopt);
    }
}

// A theme folder is anyone's to fill: an index.theme that is a fifo nobody writes to is a theme
// without folders, read at once, never a lookup (and the worker it runs on) held for good.
TEST_F(IconThemeLookupTest, AFifoForAThemeIndexIsNoThemeAndDoesNotBlock)
{
    ASSERT_TRUE(QDir().mkpath(path(u"icons/Fifo"_s)));
    const QString fifo = path(u"icons/Fifo/index.theme"_s);
    ASSERT_TRUE(testenv::makeFifo(fifo));
    // There are two optionals here: the outer one tells whether the lookup came back without
    // waiting on the fifo, the inner one is the lookup's own answer.
    const auto found = testenv::readWithoutBlocking(fifo, [this] { return lookup(u"Fifo"_s).file(u"shadowed"_s); });
    ASSERT_TRUE(found.has_value()) << "reading the theme's index waited on the fifo";
    // The unreadable theme does not end the search; hicolor still answers.
    EXPECT_EQ(*found, path(u"icons/hicolor/32x32/apps/shadowed.png"_s));
}

} // namespace
