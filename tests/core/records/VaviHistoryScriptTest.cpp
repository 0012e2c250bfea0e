#include "platform/fake/FakeClock.h"
#include "tests/core/records/HistoryTestItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Qt::StringLiterals;
using namespace historytest;
using namespace vavi;

namespace {

// A long mixed session checked against a model kept in different terms: the model never
// moves entries, it stamps each one with the step that last touched it, and the expected order
// is simply "latest stamp first". Boards are compared as sets of members.
struct ModelEntry {
    QUuid id;
    int word = 0;
    double date = 0;
    double firstCopied = 0;
    qint64 timesCopied = 1;
    std::optional<QString> appName;
    std::optional<double> expiresAt;
    int stamp = 0;
};

struct Model {
    QList<ModelEntry> entries;
    QList<QSet<QUuid>> boards;
    QSet<QUuid> pinned;

    ModelEntry *byWord(int word)
    {
        for (ModelEntry &e : entries)
            if (e.word == word)
                return &e;
        return nullptr;
    }
    ModelEntry *byID(const QUuid &id)
    {
        for (ModelEntry &e : entries)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    bool isProtected(const QUuid &id) const
    {
        return pinned.contains(id) || std::any_of(boards.begin(), boards.end(), [&](const auto &b) { return b.contains(id); });
    }
    void clearFrom(std::optional<double> cutoff, bool includingPins)
    {
        QSet<QUuid> gone;
        entries.removeIf([&](const ModelEntry &e) {
            const bool leaves = (!cutoff || e.date >= *cutoff) && (includingPins || !isProtected(e.id));
            if (leaves)
                gone.insert(e.id);
            return leaves;
        });
        if (includingPins)
            for (QSet<QUuid> &b : boards)
                b.subtract(gone);
    }
};

TEST(VaviHistoryScript, ThousandMixedStepsEndAsTheModelSays)
{
    const double start = kit::Date::fromDateTime(QDateTime(QDate(2024, 3, 30), QTime(20, 0), QTimeZone::utc()))
                             .secondsSinceReference;
    std::mt19937 random(1106);
    const auto below = [&](unsigned n) { return static_cast<int>(random() % n); };

    VaviHistory history;
    Model model;
    QList<QUuid> boardIDs;
    platform::FakeClock ids;
    for (int b = 0; b < 3; ++b) {
        boardIDs.append(history.addPinboard(u"Board"_s, u"green"_s, u"tag"_s, ids).id);
        model.boards.append(QSet<QUuid>{});
    }
    for (int s = 0; s < 1000; s += 97)
        model.pinned.insert(idOf(10'000 + s));

    const auto someEntry = [&]() -> std::optional<QUuid> {
        if (history.library.items.isEmpty())
            return std::nullopt;
        return history.library.items.at(below(static_cast<unsigned>(history.library.items.size()))).id;
    };
    int adds = 0, merges = 0, clears = 0, boardEdits = 0;
    for (int step = 0; step < 1000; ++step) {
        const double now = start + 60.0 * step;
        const int roll = below(100);
        if (roll < 64) {
            const int word = below(30);
            std::optional<QString> app;
            if (step % 3 != 0)
                app = u"App %1"_s.arg(step);
            std::optional<double> expiresAt;
            if (step % 7 == 0)
                expiresAt = now + 600;
            const VaviHistory::Added added = history.add(VaviItem::make({
                .id = idOf(10'000 + step), .kind = VaviKind::text, .text = u"word %1"_s.arg(word), .appName = app,
                .date = kit::Date{now}, .isSensitive = expiresAt.has_value(),
                .expiresAt = expiresAt ? std::optional(kit::Date{*expiresAt}) : std::nullopt}));
            if (ModelEntry *e = model.byWord(word)) {
                ASSERT_FALSE(added.isNew) << step;
                e->date = now;
                ++e->timesCopied;
                if (app)
                    e->appName = app;
                e->expiresAt = expiresAt;
                e->stamp = step;
                ++merges;
            } else {
                ASSERT_TRUE(added.isNew) << step;
                model.entries.append({idOf(10'000 + step), word, now, now, 1, app, expiresAt, step});
                ++adds;
            }
        } else if (roll < 69) {
            if (const auto id = someEntry()) {
                history.moveToTop(*id, kit::Date{now});
                model.byID(*id)->date = now;
                model.byID(*id)->stamp = step;
            }
        } else if (roll < 72) {
            if (const auto id = someEntry()) {
                ASSERT_TRUE(history.remove(*id).has_value()) << step;
                model.entries.removeIf([&](const ModelEntry &e) { return e.id == *id; });
                for (QSet<QUuid> &b : model.boards)
                    b.remove(*id);
            }
        } else if (roll < 94) {
            ++boardEdits;
            const int b = below(3);
            const int other = (b + 1 + below(2)) % 3;
            const auto id = someEntry();
            if (roll < 84 && id) {
                history.addToPinboard(*id, boardIDs.at(b), below(3) == 0 ? std::optional<qsizetype>(below(9) - 2) : std::nullopt);
                model.boards[b].insert(*id);
            } else if (roll < 89 && id) {
                history.removeFromPinboard(*id, boardIDs.at(b));
                model.boards[b].remove(*id);
            } else if (id) {
                history.moveBetweenPinboards(*id, boardIDs.at(b), boardIDs.at(other));
                model.boards[b].remove(*id);
                model.boards[other].insert(*id);
            }
        } else {
            ++clears;
            const QTimeZone utc = QTimeZone::utc();
            if (roll < 99 || below(3) != 0) {
                history.clear(VaviHistory::ClearRange::lastHour, kit::Date{now}, utc, model.pinned, VaviHistory::Pins::spare);
                model.clearFrom(now - 3600, false);
            } else if (below(2) == 0) {
                history.clear(VaviHistory::ClearRange::today, kit::Date{now}, utc, model.pinned, VaviHistory::Pins::include);
                const double unix = now + kit::Date::unixOffset;
                model.clearFrom(std::floor(unix / 86400) * 86400 - kit::Date::unixOffset, true);
            } else {
                history.clear(VaviHistory::ClearRange::everything, kit::Date{now}, utc, model.pinned, VaviHistory::Pins::spare);
                model.clearFrom(std::nullopt, false);
            }
        }
    }
    // The script must really have exercised every kind of step.
    EXPECT_GT(adds, 200);
    EXPECT_GT(merges, 200);
    EXPECT_GT(clears, 40);
    EXPECT_GT(boardEdits, 100);

    std::sort(model.entries.begin(), model.entries.end(),
              [](const ModelEntry &a, const ModelEntry &b) { return a.stamp > b.stamp; });
    const VaviItems &items = history.library.items;
    ASSERT_EQ(items.size(), model.entries.size());
    ASSERT_GT(items.size(), 5);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const VaviItem &item = items.at(i);
        const ModelEntry &expected = model.entries.at(i);
        EXPECT_EQ(item.id, expected.id) << i;
        EXPECT_EQ(item.text, u"word %1"_s.arg(expected.word)) << i;
        EXPECT_EQ(item.date, kit::Date{expected.date}) << i;
        EXPECT_EQ(item.firstCopied, kit::Date{expected.firstCopied}) << i;
        EXPECT_EQ(item.timesCopied, expected.timesCopied) << i;
        EXPECT_EQ(item.appName, expected.appName) << i;
        EXPECT_EQ(item.isSensitive, expected.expiresAt.has_value()) << i;
        EXPECT_EQ(item.expiresAt.has_value(), expected.expiresAt.has_value()) << i;
        if (item.expiresAt && expected.expiresAt) {
            EXPECT_EQ(*item.expiresAt, kit::Date{*expected.expiresAt}) << i;
        }
    }
    for (qsizetype b = 0; b < 3; ++b) {
        const QList<QUuid> &members = history.library.pinboards.at(b).itemIDs;
        const QSet<QUuid> memberSet(members.begin(), members.end());
        EXPECT_EQ(memberSet, model.boards.at(b)) << b;
        EXPECT_EQ(memberSet.size(), members.size()) << b; // each id once
        for (const QUuid &id : members)
            EXPECT_TRUE(history.item(id).has_value()) << b; // every member names an entry
    }
}

} // namespace
