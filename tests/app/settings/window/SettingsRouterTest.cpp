/*
 * Tests the page history behind the settings window. Opening a page puts the one shown on the back
 * list and empties the forward list; going back or forward moves the shown page to the opposite
 * list. A step that leads nowhere, or an open of the page already shown, changes no list and
 * announces nothing. The search text is kept apart from the history, and the first match for it
 * opens like any other page.
 */
#include "app/settings/window/SettingsRouter.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using app::SettingsRouter;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

using Page = VaviSettingsPage;
using Pages = QList<Page>;

enum class Step { open, back, forward };

struct Move {
    Step step;
    // Back and forward moves leave this at its default, and run() does not read it for them.
    Page page = Page::general; // for `open`
};

struct RouterCase {
    const char *what;
    QList<Move> moves;
    Page page;
    Pages back;
    Pages forward;
    // Counts signals and not moves, so a step without effect adds nothing.
    int published; // page changes announced
};

// Lists compared by name: Qt 6.4 compares two empty lists of plain values with a null pointer.
QStringList names(const Pages &pages)
{
    QStringList list;
    for (const Page page : pages)
        list.append(kit::enumName(page));
    return list;
}

void run(SettingsRouter &router, const Move &move)
{
    switch (move.step) {
    case Step::open: router.open(move.page); return;
    case Step::back: router.goBack(); return;
    case Step::forward: router.goForward(); return;
    }
}

TEST(SettingsRouterTest, HistoryTable)
{
    // The back list runs from oldest to newest. Opening Panel and Capture from General makes it
    // General, Panel; one step back then shows Panel, leaves General behind it and puts Capture on
    // the forward list, which makes three changes. Opening Panel again at that point keeps Capture
    // ahead, as the page is already shown.
    const RouterCase cases[] = {
        {"nothing yet", {}, Page::general, {}, {}, 0},
        {"about", {{Step::open, Page::about}}, Page::about, {Page::general}, {}, 1},
        {"back after two opens",
         {{Step::open, Page::panel}, {Step::open, Page::capture}, {Step::back}},
         Page::panel, {Page::general}, {Page::capture}, 3},
        {"an open empties forward",
         {{Step::open, Page::panel}, {Step::open, Page::capture}, {Step::back}, {Step::open, Page::history}},
         Page::history, {Page::general, Page::panel}, {}, 4},
        {"back on empty publishes nothing", {{Step::back}, {Step::forward}}, Page::general, {}, {}, 0},
        {"every change is kept",
         {{Step::open, Page::panel}, {Step::open, Page::capture}, {Step::open, Page::panel}},
         Page::panel, {Page::general, Page::panel, Page::capture}, {}, 3},
        {"the page shown adds nothing",
         {{Step::open, Page::panel}, {Step::open, Page::capture}, {Step::back}, {Step::open, Page::panel}},
         Page::panel, {Page::general}, {Page::capture}, 3},
        {"back and forward again",
         {{Step::open, Page::panel}, {Step::open, Page::capture}, {Step::back}, {Step::back}, {Step::forward}},
         Page::panel, {Page::general}, {Page::capture}, 5},
    };
    for (const RouterCase &c : cases) {
        SettingsRouter router;
        // Set before the spies exist, so any search signal counted later must come from a move.
        router.setSearch(u"keep"_s);
        QSignalSpy published(&router, &SettingsRouter::pageChanged);
        QSignalSpy searched(&router, &SettingsRouter::searchChanged);
        for (const Move &move : c.moves)
            run(router, move);
        EXPECT_EQ(router.page(), c.page) << c.what;
        EXPECT_EQ(names(router.back()), names(c.back)) << c.what;
        EXPECT_EQ(names(router.forward()), names(c.forward)) << c.what;
        EXPECT_EQ(published.count(), c.published) << c.what;
        EXPECT_EQ(router.search(), u"keep"_s) << c.what;
        EXPECT_EQ(searched.count(), 0) << c.what;
    }
}

TEST(SettingsRouterTest, ViewsSeeNamesAndUnknownNamesDoNothing)
{
    SettingsRouter router;
    router.open(u"privacy"_s);
    // Neither an unknown name nor an empty one may leave a trace, so the back list holds just
    // General from the first open.
    router.open(u"nowhere"_s);
    router.open(QString());
    EXPECT_EQ(router.pageName(), u"privacy"_s);
    EXPECT_EQ(router.backNames(), QStringList{u"general"_s});
    EXPECT_EQ(router.forwardNames(), QStringList());
}

TEST(SettingsRouterTest, ReturnOpensTheFirstMatchAndKeepsTheSearch)
{
    struct Case {
        QString search;
        Page shown;
    };
    // "clear" is a word of both Privacy and History; "zzz" finds nothing.
    const Case cases[] = {{u"clear"_s, Page::privacy}, {u"zzz"_s, Page::history}, {u"  "_s, Page::general}};
    for (const Case &c : cases) {
        SettingsRouter router;
        router.open(Page::history);
        router.setSearch(c.search);
        router.openFirstMatch();
        EXPECT_EQ(router.page(), c.shown) << c.search.toStdString();
        // Compared untrimmed, so the two spaces must come back as typed.
        EXPECT_EQ(router.search(), c.search);
    }
}

} // namespace
