#include "kit/widgets/aiusage/engine/TokenSlot.h"

#include "tests/kit/widgets/aiusage/engine/UsageEngineRig.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<kit::TokenSlot> newSlot()
{
    return std::make_unique<kit::TokenSlot>(std::make_unique<ScriptedTokenCounter>(
        kit::AIUsageTool::gemini, u"/nowhere"_s, std::make_shared<ScriptedTokenCounter::Script>()));
}

} // namespace

// A new slot is idle, has counted nothing and gathers from an empty set; its queue is the
// counter's.
TEST(TokenSlot, StartsIdleWithNothingGathered)
{
    const auto slot = newSlot();
    EXPECT_FALSE(slot->isActive());
    EXPECT_FALSE(slot->isWatching());
    EXPECT_FALSE(slot->work().isActive());
    EXPECT_FALSE(slot->reading);
    EXPECT_FALSE(slot->again);
    EXPECT_FALSE(slot->use.has_value());
    EXPECT_EQ(slot->takeChanged(), std::optional(QSet<QString>{}));
}

// Batches join what was gathered, only with the paths that concern the counter; a batch the
// system could not tell path by path, or an activation, makes the next count a full one that
// later paths do not narrow; taking the paths starts gathering afresh.
TEST(TokenSlot, GathersTheChangedPathsForTheNextCount)
{
    const struct {
        const char *name;
        bool activateFirst;
        QList<std::pair<QStringList, bool>> batches;
        QList<bool> counts;
        std::optional<QSet<QString>> taken;
    } rows[] = {
        {"union", false, {{{u"a.json"_s, u"b.txt"_s}, false}, {{u"c.json"_s, u"a.json"_s}, false}}, {true, true},
         QSet{u"a.json"_s, u"c.json"_s}},
        {"nothing of concern", false, {{{u"b.txt"_s}, false}, {{}, false}}, {false, false}, QSet<QString>{}},
        {"rescan", false, {{{u"a.json"_s}, false}, {{}, true}, {{u"c.json"_s}, false}}, {true, true, true},
         std::nullopt},
        {"activation", true, {{{u"a.json"_s}, false}}, {true}, std::nullopt},
    };
    for (const auto &row : rows) {
        const auto slot = newSlot();
        if (row.activateFirst)
            slot->activate(nullptr);
        for (qsizetype i = 0; i < row.batches.size(); ++i)
            EXPECT_EQ(slot->gather(row.batches[i].first, row.batches[i].second), row.counts[i]) << row.name << i;
        EXPECT_EQ(slot->takeChanged(), row.taken) << row.name;
        EXPECT_EQ(slot->takeChanged(), std::optional(QSet<QString>{})) << row.name;
    }
}
