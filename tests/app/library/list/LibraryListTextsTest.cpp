/*
 * Checks the words shown when the library has nothing to list, and the titles of its sort menu.
 * The empty face is worked out from a query, a section and an optional problem of the engine: a
 * search comes first, then the problem, then the section. The table of cases covers queries and
 * sections without a problem, and a separate test adds one. The functions are called directly with
 * plain values, so no rig or engine is set up.
 */
#include "app/library/list/LibraryListTexts.h"

#include "core/texts/VaviPanelText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::LibraryListTexts::EmptyFace;
using vavi::VaviFilter;
using Section = vavi::VaviLibrarySection;
using namespace Qt::StringLiterals;

namespace {

// Shared by the all, app and today faces. It must stand above noSearchAll, which copies it while
// the constants are initialised in order.
const QString copyAnything = u"Copy anything and it shows up here. It stays on this Mac, encrypted."_s;

struct EmptyCase {
    const char *name;
    QString query;
    Section section;
    EmptyFace expected;
};

void PrintTo(const EmptyCase &row, std::ostream *out)
{
    *out << row.name;
}

class LibraryEmptyFaceTest : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(LibraryEmptyFaceTest, SaysWhyTheListIsEmpty)
{
    // Compares symbol, title and message at once. No problem is passed, so query and section alone
    // decide.
    EXPECT_EQ(app::LibraryListTexts::emptyFace(GetParam().query, GetParam().section), GetParam().expected);
}

const EmptyFace noSearchAll{u"tray"_s, u"Your clipboard history starts here"_s, copyAnything};

// A search wins over the section, so "cat" within pinned still gives the search face. Only spaces
// and tabs are passed over when deciding whether there is a search: a lone line break counts as
// one, while a space, a tab and a space do not. The title then quotes the query untrimmed, which
// keeps the spaces around "a". The kind case takes its words from VaviPanelText, so the test fails
// if the two texts drift apart.
INSTANTIATE_TEST_SUITE_P(
    Sections, LibraryEmptyFaceTest,
    ::testing::Values(
        EmptyCase{"search", u"cat"_s, Section::pinned(),
                  {u"magnifyingglass"_s, u"Nothing matches \u201Ccat\u201D"_s,
                   u"Try fewer words, or a time word like \u201Cyesterday\u201D."_s}},
        EmptyCase{"search keeps its spaces", u" a "_s, Section::all(),
                  {u"magnifyingglass"_s, u"Nothing matches \u201C a \u201D"_s,
                   u"Try fewer words, or a time word like \u201Cyesterday\u201D."_s}},
        EmptyCase{"line break is a search", u"\n"_s, Section::all(),
                  {u"magnifyingglass"_s, u"Nothing matches \u201C\n\u201D"_s,
                   u"Try fewer words, or a time word like \u201Cyesterday\u201D."_s}},
        EmptyCase{"spaces and tabs are no search", u" \t "_s, Section::all(), noSearchAll},
        EmptyCase{"all", QString(), Section::all(), noSearchAll},
        EmptyCase{"app", QString(), Section::app(u"org.editor"_s), noSearchAll},
        EmptyCase{"today", u"  "_s, Section::today(), {u"tray"_s, u"Nothing copied today"_s, copyAnything}},
        EmptyCase{"pinned", QString(), Section::pinned(),
                  {u"tray"_s, u"No pins yet"_s,
                   u"Press \u2318P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s}},
        EmptyCase{"pinboard", QString(), Section::pinboard(QUuid::createUuid()),
                  {u"tray"_s, u"This pinboard is empty"_s,
                   u"Drag copies here from the list, or use Add to Pinboard on any copy."_s}},
        EmptyCase{"kind", QString(), Section::kind(VaviFilter::images),
                  {u"tray"_s, vavi::VaviPanelText::emptyState(VaviFilter::images).title,
                   vavi::VaviPanelText::emptyState(VaviFilter::images).message}}),
    testenv::caseName);

TEST(LibraryEmptyFaceProblem, TheEnginesProblemTakesThePlaceOfAnyInvitation)
{
    const QString problem = u"The history is locked in the keyring."_s;
    // Without a query the problem itself becomes the title in these sections and the message stays
    // empty, so no invitation to copy remains.
    for (const Section &section : {Section::all(), Section::today(), Section::pinned()})
        EXPECT_EQ(app::LibraryListTexts::emptyFace(QString(), section, problem), (EmptyFace{u"nosign"_s, problem, QString()}));
    EXPECT_EQ(app::LibraryListTexts::emptyFace(u"cat"_s, Section::all(), problem).symbol, u"magnifyingglass"_s)
        << "a search still says what it did not find";
}

TEST(LibrarySortMenuTitles, CheckTheOrderInForceAndLineUpTheOthers)
{
    using vavi::VaviLibrarySort;
    // The order stays fixed and only the mark moves: a tick and one space before the sort in
    // force, four spaces before the others.
    EXPECT_EQ(app::LibraryListTexts::sortMenuTitles(VaviLibrarySort::newest),
              (QStringList{u"\u2713 Newest"_s, u"    Most Pasted"_s, u"    Name"_s}));
    EXPECT_EQ(app::LibraryListTexts::sortMenuTitles(VaviLibrarySort::mostPasted),
              (QStringList{u"    Newest"_s, u"\u2713 Most Pasted"_s, u"    Name"_s}));
    EXPECT_EQ(app::LibraryListTexts::sortMenuTitles(VaviLibrarySort::name),
              (QStringList{u"    Newest"_s, u"    Most Pasted"_s, u"\u2713 Name"_s}));
}

} // namespace
