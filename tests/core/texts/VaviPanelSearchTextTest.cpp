/*
 * Checks the wording the panel shows around a search: the prompt, the titles of an empty list, the
 * title and hint when nothing matches, and the counts with their nouns. The first test walks one
 * table row per filter, so the texts for a filter can be read side by side. The hint is also given
 * the number of matches by kind, and the count texts take a locale.
 */
#include "core/texts/VaviPanelText.h"

#include "tests/core/analysis/TextTestDates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

TEST(VaviPanelSearchText, EmptyStatesPromptsAndNoMatchTitles)
{
    struct Case {
        VaviFilter filter;
        QString emptyTitle;
        QString prompt;
        QString noMatch;
    };
    // The verb follows the noun: “No links match”, but “No text matches” and “No code matches”.
    // The filter all names no noun and says “Nothing”.
    const Case cases[] = {
        {VaviFilter::all, u"Your clipboard history starts here"_s, u"Search your clipboard"_s,
         u"Nothing matches “cat”"_s},
        {VaviFilter::pinned, u"No pins yet"_s, u"Search pins"_s, u"No pins match “cat”"_s},
        {VaviFilter::text, u"No text yet"_s, u"Search text"_s, u"No text matches “cat”"_s},
        {VaviFilter::links, u"No links yet"_s, u"Search links"_s, u"No links match “cat”"_s},
        {VaviFilter::images, u"No images yet"_s, u"Search images"_s, u"No images match “cat”"_s},
        {VaviFilter::files, u"No files yet"_s, u"Search files"_s, u"No files match “cat”"_s},
        {VaviFilter::colours, u"No colours yet"_s, u"Search colours"_s, u"No colours match “cat”"_s},
        {VaviFilter::code, u"No code yet"_s, u"Search code"_s, u"No code matches “cat”"_s},
    };
    for (const Case &c : cases) {
        const std::string name = kit::enumName(c.filter).toStdString();
        EXPECT_EQ(VaviPanelText::emptyState(c.filter).title, c.emptyTitle) << name;
        // Here a message only has to exist; two of them are compared word for word after the loop.
        EXPECT_FALSE(VaviPanelText::emptyState(c.filter).message.isEmpty()) << name;
        EXPECT_EQ(VaviPanelText::searchPrompt(c.filter), c.prompt) << name;
        EXPECT_EQ(VaviPanelText::noMatchTitle(u"cat", c.filter), c.noMatch) << name;
    }
    EXPECT_EQ(VaviPanelText::emptyState(VaviFilter::colours).message,
              u"Copy a colour like #5E5CE6 or rgb(94, 92, 230) and it shows up here."_s);
    EXPECT_EQ(VaviPanelText::emptyState(VaviFilter::pinned).message,
              u"Press ⌘P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s);
    // An empty query still gets its quotation marks, with nothing between them.
    EXPECT_EQ(VaviPanelText::noMatchTitle(u"", VaviFilter::code), u"No code matches “”"_s);
}

// The hint is built from up to three parts: switching to All, which the filter all leaves out, the
// general advice, and a sentence on what All would find.
TEST(VaviPanelSearchText, NoMatchHints)
{
    const QString tail = u"fewer words, or a time word like “last week”."_s;
    // Text and rich text share a noun, so 3 + 2 is announced as “Five text copies”.
    const QHash<VaviKind, qint64> counts{{VaviKind::text, 3}, {VaviKind::richText, 2}};
    // Already in All, so the counts add nothing even though they hold matches.
    EXPECT_EQ(VaviPanelText::noMatchHint(VaviFilter::all, counts), u"Try "_s + tail);
    EXPECT_EQ(VaviPanelText::noMatchHint(VaviFilter::images, counts),
              u"Try All instead of Images, "_s + tail + u" Five text copies match in All."_s);
    EXPECT_EQ(VaviPanelText::noMatchHint(VaviFilter::code, {}), u"Try All instead of Code, "_s + tail);
    // A kind listed with 0 matches reads the same as no counts at all.
    EXPECT_EQ(VaviPanelText::noMatchHint(VaviFilter::code, {{VaviKind::link, 0}}),
              u"Try All instead of Code, "_s + tail);
}

// Only 1 takes the singular, so 0 and -3 are plural. “Pinned” has one form for both, and text is
// counted as “text copies”, which gives “1 text copy”.
TEST(VaviPanelSearchText, NounsAndCountTexts)
{
    using texttest::us;
    EXPECT_EQ(VaviPanelText::countText(1234, VaviFilter::images, us), u"1,234 images"_s);
    EXPECT_EQ(VaviPanelText::countText(1, VaviFilter::text, us), u"1 text copy"_s);
    EXPECT_EQ(VaviPanelText::countText(0, VaviFilter::colours, us), u"0 colours"_s);
    EXPECT_EQ(VaviPanelText::countText(1, VaviFilter::pinned, us), u"1 pinned"_s);
    EXPECT_EQ(VaviPanelText::countText(5, VaviFilter::pinned, us), u"5 pinned"_s);
    EXPECT_EQ(VaviPanelText::countText(2, VaviFilter::all, us), u"2 copies"_s);
    EXPECT_EQ(VaviPanelText::countText(1, VaviFilter::code, us), u"1 snippet"_s);
    EXPECT_EQ(VaviPanelText::countText(-3, VaviFilter::links, us), u"-3 links"_s);
    EXPECT_EQ(VaviPanelText::noun(VaviFilter::files, 1), u"file"_s);
}
