/*
 * Drives the application menu and the pause menu through a real model and engine, then calls the
 * static functions beneath them with hand-made values. Fixture tests that need copies seed them
 * first and then call make(), which builds the model and the menus over it. Choices go in as
 * string keys and are checked where they land, in the model's search filter or in the engine's
 * pause state. The plain tests at the end need no rig, because the functions they call take
 * everything they use as arguments.
 */
#include "app/panel/cards/PanelMenus.h"

#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "tests/core/models/PanelRig.h"

#include <cmath>
#include <limits>

using app::PanelMenus;
using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

// 2024-01-03 00:00 UTC, the day the rig's clock stands on.
constexpr double dayStart = 725932800;
// Seconds here count from 2001-01-01 UTC, not from the Unix epoch: dayStart is 8402 days of 86400
// seconds. Hours may be fractional or run past the day, so 13 + 10.0 / 60 is 13:10 and 24 is the
// next midnight.
kit::Date at(double hours)
{
    return kit::Date{dayStart + hours * 3600};
}

// An entry with an empty key reads as a dash whatever its title, so one list comparison covers the
// wording, the order and the place of the divider.
QStringList titles(const QList<PanelMenus::Entry> &entries)
{
    QStringList list;
    for (const PanelMenus::Entry &entry : entries)
        list.append(entry.key.isEmpty() ? u"—"_s : entry.title);
    return list;
}

class PanelMenusTest : public ::testing::Test {
protected:
    // Copies from `count` applications "App 01" … , one copy each, plus `extra` more of the first.
    void copiesFromApps(int count)
    {
        for (int i = 1; i <= count; ++i) {
            const QString id = u"org.example.app"_s + QString::number(i);
            // Padding to two digits makes the names sort the same way as text and as numbers, App
            // 02 before App 10. The ids are not padded.
            panel.rig.rig.names.insert(id, u"App "_s + QString::number(i).rightJustified(2, u'0'));
            panel.copied(u"copy "_s + QString::number(i), i, id);
        }
    }
    PanelMenus &make()
    {
        panel.make();
        menus = std::make_unique<PanelMenus>(*panel.model, panel.engine());
        return *menus;
    }
    // A pause with no end reads back as distantFuture, not as nullopt.
    std::optional<kit::Date> pausedUntil() { return panel.engine().settings().pausedUntil; }

    PanelRig panel;
    // Declared after panel, so it is destroyed before the model and engine it was built on.
    std::unique_ptr<PanelMenus> menus;
};

TEST_F(PanelMenusTest, NoAppsGiveAllAppsAlone)
{
    panel.copied(u"from nowhere"_s);
    EXPECT_EQ(titles(make().appItems()), QStringList{u"All Apps"_s});
    EXPECT_EQ(menus->appLabel(), u"All Apps"_s);
    EXPECT_FALSE(menus->appFiltered());
}

TEST_F(PanelMenusTest, ListsTheFirstFourteenAndNamesAnyFilteredApp)
{
    copiesFromApps(20);
    PanelMenus &m = make();
    const QList<PanelMenus::Entry> items = m.appItems();
    // Of twenty applications only the first appLimit are listed, behind All Apps and the divider.
    // App 01 is therefore at index 2 and App 14 at index 15.
    ASSERT_EQ(items.size(), 2 + PanelMenus::appLimit);
    EXPECT_EQ(items[0], (PanelMenus::Entry{u"All Apps"_s, u"all"_s}));
    EXPECT_TRUE(items[1].key.isEmpty());
    EXPECT_EQ(items[2], (PanelMenus::Entry{u"App 01  (1)"_s, u"app:org.example.app1"_s}));
    EXPECT_EQ(items.last().title, u"App 14  (1)"_s);

    // The 20th application is not listed, but its name still labels the menu.
    m.chooseApp(u"app:org.example.app20");
    // The filter holds the bare id, so the menu has taken the "app:" prefix off the key.
    EXPECT_EQ(panel.model->search().appFilter(), std::optional(u"org.example.app20"_s));
    EXPECT_EQ(m.appLabel(), u"App 20"_s);
    EXPECT_TRUE(m.appFiltered());

    m.chooseApp(u"all");
    EXPECT_EQ(panel.model->search().appFilter(), std::nullopt);
    EXPECT_EQ(m.appLabel(), u"All Apps"_s);
    // Keys that name nothing change nothing.
    m.chooseApp(u"org.example.app3");
    m.chooseApp(u"");
    EXPECT_EQ(panel.model->search().appFilter(), std::nullopt);
}

TEST_F(PanelMenusTest, VanishedAppReadsOneAppUntilAllAppsIsChosen)
{
    copiesFromApps(2);
    PanelMenus &m = make();
    m.chooseApp(u"app:org.example.app2");
    // Held by value, so forgetting an item cannot change the list the loop is walking.
    const vavi::VaviItems history = panel.engine().history();
    for (const vavi::VaviItem &item : history) {
        if (item.appID == u"org.example.app2"_s)
            panel.engine().edits().forget(item.id);
    }
    PanelRig::settle();
    ASSERT_EQ(panel.engine().sourceApps().size(), 1);
    // The only copy from app2 is gone, so its name can no longer be found among the source apps.
    // The filter itself stays set, and the label falls back to a general wording.
    EXPECT_EQ(m.appLabel(), u"One App"_s);
    EXPECT_TRUE(m.appFiltered());
}

TEST_F(PanelMenusTest, EachPauseItemCallsItsOperation)
{
    PanelMenus &m = make();
    // At 13:10 the two timed choices are easy to tell apart: an hour on is 14:10, while tomorrow
    // is midnight and not 13:10 the next day.
    panel.rig.rig.clock->setNow(at(13 + 10.0 / 60));
    EXPECT_EQ(titles(m.pauseItems()), (QStringList{u"Resume"_s, u"—"_s, u"Pause for 1 Hour"_s,
                                                   u"Pause Until Tomorrow"_s, u"Pause Until I Resume"_s}));
    EXPECT_EQ(titles(m.bannerPauseItems()),
              (QStringList{u"Pause for 1 More Hour"_s, u"Pause Until Tomorrow"_s, u"Pause Until I Resume"_s}));

    struct Case {
        QString key;
        std::optional<kit::Date> until;
    };
    // The order matters, because each case starts from the pause the one before it left. "resume"
    // has the hour's pause to end, and "oneMoreHour" acts on the open pause from "untilResumed",
    // so it stays at distantFuture instead of moving to 14:10.
    const Case cases[] = {
        {u"hour"_s, at(14 + 10.0 / 60)},
        {u"resume"_s, std::nullopt},
        {u"tomorrow"_s, at(24)},
        {u"untilResumed"_s, vavi::VaviEngine::distantFuture},
        {u"oneMoreHour"_s, vavi::VaviEngine::distantFuture},
    };
    for (const Case &c : cases) {
        m.choosePause(c.key);
        if (c.until)
            EXPECT_EQ(pausedUntil(), c.until) << c.key.toStdString();
        else
            EXPECT_FALSE(panel.engine().capture().isPaused()) << c.key.toStdString();
    }
    EXPECT_EQ(m.pauseLabel(), u"Paused"_s);
    m.choosePause(u"nonsense");
    EXPECT_EQ(pausedUntil(), vavi::VaviEngine::distantFuture);
}

TEST(PanelMenus, OneMoreHourExtendsTheEndNotNow)
{
    const kit::Date now = at(13 + 10.0 / 60);
    struct Case {
        const char *name;
        std::optional<kit::Date> until;
        std::optional<kit::Date> extended;
    };
    // An end still ahead grows by an hour, while one that is past, missing or not a number counts
    // the hour from now. An end a full year or more ahead gives nullopt, an open pause. That limit
    // is tested before the hour is added: 60 seconds short of a year is still extended, to a year
    // plus 3540 seconds.
    const Case cases[] = {
        {"until 14:00", at(14), at(15)},
        {"open pause stays open", vavi::VaviEngine::distantFuture, std::nullopt},
        {"a year on is open", now.adding(365 * 86400.0), std::nullopt},
        {"just under a year", now.adding(365 * 86400.0 - 60), now.adding(365 * 86400.0 + 3540)},
        {"ended five minutes ago", now.adding(-300), now.adding(3600)},
        {"no end", std::nullopt, now.adding(3600)},
        {"not a number", kit::Date{std::nan("")}, now.adding(3600)},
        {"infinitely far", kit::Date{std::numeric_limits<double>::infinity()}, std::nullopt},
        {"infinitely past", kit::Date{-std::numeric_limits<double>::infinity()}, now.adding(3600)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PanelMenus::oneMoreHour(c.until, now), c.extended) << c.name;
}

TEST(PanelMenus, OddAppListsStayWellFormed)
{
    QList<vavi::VaviSourceApp> apps;
    // All rows share one id, with counts from 10000 down to 1. They are not merged, and the list
    // is still cut at the limit, with the first row keeping its own count.
    for (int i = 0; i < 10000; ++i)
        apps.append({u"same.id"_s, u"<b>Bold</b>\nline\u2028two\tApp"_s, 10000 - i});
    const QList<PanelMenus::Entry> items = PanelMenus::appEntries(apps);
    ASSERT_EQ(items.size(), 2 + PanelMenus::appLimit);
    // Names stay as written, markup included, on one line.
    EXPECT_EQ(items[2].title, u"<b>Bold</b> line two App  (10000)"_s);
    EXPECT_EQ(PanelMenus::appLabel(u"same.id"_s, apps), u"<b>Bold</b> line two App"_s);
    EXPECT_EQ(PanelMenus::appLabel(u"other"_s, apps), u"One App"_s);
    EXPECT_EQ(PanelMenus::appLabel(std::nullopt, apps), u"All Apps"_s);
}

} // namespace
