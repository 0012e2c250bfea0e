#include "kit/widgets/focus/KeepAwakeHold.h"
#include "platform/fake/FakeSleepInhibitors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::KeepAwakeHold;
using Mode = kit::KeepAwakeMode;

TEST(KeepAwakeHold, HoldsAtMostOneInhibitionAndReleasesBeforeChanging)
{
    struct Row {
        const char *name;
        bool pretends;
        std::optional<Mode> held;
        std::optional<Mode> requested;
        bool grants;
        bool result;
        std::optional<Mode> after;
        bool real;
        QStringList calls;
    };
    const Row rows[] = {
        {"idle to display", false, std::nullopt, Mode::display, true, true, Mode::display, true, {u"inhibit display Pellmar"_s}},
        {"same mode again", false, Mode::display, Mode::display, true, true, Mode::display, true, {}},
        {"display then system", false, Mode::display, Mode::system, true, true, Mode::system, true,
         {u"release display Pellmar"_s, u"inhibit system Pellmar"_s}},
        {"system then display", false, Mode::system, Mode::display, true, true, Mode::display, true,
         {u"release system Pellmar"_s, u"inhibit display Pellmar"_s}},
        {"nothing while idle", false, std::nullopt, std::nullopt, true, true, std::nullopt, false, {}},
        {"nothing while held", false, Mode::system, std::nullopt, true, true, std::nullopt, false, {u"release system Pellmar"_s}},
        {"refused", false, std::nullopt, Mode::system, false, false, std::nullopt, false, {u"refused system Pellmar"_s}},
        {"refused after another mode", false, Mode::display, Mode::system, false, false, std::nullopt, false,
         {u"release display Pellmar"_s, u"refused system Pellmar"_s}},
        {"pretending asks nothing", true, std::nullopt, Mode::system, false, true, Mode::system, false, {}},
    };
    for (const Row &row : rows) {
        platform::FakeSleepInhibitors inhibitors;
        KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        hold.setPretends(row.pretends);
        ASSERT_TRUE(hold.hold(row.held)) << row.name;
        inhibitors.clearCalls();
        inhibitors.grants = row.grants;
        EXPECT_EQ(hold.hold(row.requested), row.result) << row.name;
        EXPECT_EQ(hold.held(), row.after) << row.name;
        EXPECT_EQ(hold.isHolding(), row.after.has_value()) << row.name;
        EXPECT_EQ(hold.isReal(), row.real) << row.name;
        EXPECT_EQ(inhibitors.calls(), row.calls) << row.name;
        EXPECT_EQ(inhibitors.held(), row.real ? 1 : 0) << row.name;
    }
}

TEST(KeepAwakeHold, PretendingTurnsTheHoldRealAndBack)
{
    platform::FakeSleepInhibitors inhibitors;
    KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
    hold.setPretends(true);
    EXPECT_TRUE(inhibitors.calls().isEmpty());
    ASSERT_TRUE(hold.hold(Mode::system));
    hold.setPretends(false);
    EXPECT_TRUE(hold.isReal());
    hold.setPretends(true);
    EXPECT_FALSE(hold.isReal());
    EXPECT_EQ(hold.held(), Mode::system);
    EXPECT_EQ(inhibitors.calls(), (QStringList{u"inhibit system Pellmar"_s, u"release system Pellmar"_s}));

    inhibitors.grants = false;
    hold.setPretends(false);
    EXPECT_FALSE(hold.isHolding());
}

TEST(KeepAwakeHold, DestroyedHoldGivesBackItsInhibition)
{
    platform::FakeSleepInhibitors inhibitors;
    {
        KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        ASSERT_TRUE(hold.hold(Mode::display));
        EXPECT_EQ(inhibitors.held(), 1);
    }
    EXPECT_EQ(inhibitors.held(), 0);
}

} // namespace
