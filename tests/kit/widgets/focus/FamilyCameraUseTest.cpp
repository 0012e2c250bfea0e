/*
 * Tests the rules for camera claims as a plain value, with no file or clock: the current time is
 * passed into each call. Claims map a claimant to an end time and a released flag. Claiming,
 * releasing and pruning change that map, while claimants and the next expiry are worked out from
 * it for a given set of respected names. The last tests cover the JSON form, which is read
 * strictly, and a large map.
 */
#include "kit/widgets/focus/FamilyCameraUse.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::FamilyCameraUse;
using Claim = FamilyCameraUse::Claim;

// A whole number of seconds, so that small offsets stay precise and a quarter second is exact in
// the JSON text.
constexpr Date t0{726000000};
const QString brisane = u"brisane"_s;
const QString other = u"other"_s;

TEST(FamilyCameraUse, ClaimReleaseAndPruneChangeTheEntries)
{
    struct Row {
        const char *name;
        FamilyCameraUse::Claims before;
        std::function<void(FamilyCameraUse &)> change;
        FamilyCameraUse::Claims after;
    };
    // A release keeps the earlier of the present end and now + 3: an end at 10 becomes 3, an end
    // at 1 stays 1, and one already past is removed. An end equal to now has lapsed. Claiming
    // clears lapsed entries of others, but releasing an absent claimant leaves them in place.
    const Row rows[] = {
        {"claim sets twelve seconds", {}, [](FamilyCameraUse &u) { u.claim(brisane, t0); },
         {{brisane, {t0.adding(12), false}}}},
        {"claim replaces a released entry", {{brisane, {t0.adding(2), true}}}, [](FamilyCameraUse &u) { u.claim(brisane, t0); },
         {{brisane, {t0.adding(12), false}}}},
        {"claim drops lapsed entries of others", {{other, {t0, false}}}, [](FamilyCameraUse &u) { u.claim(brisane, t0); },
         {{brisane, {t0.adding(12), false}}}},
        {"release keeps three seconds", {{brisane, {t0.adding(10), false}}}, [](FamilyCameraUse &u) { u.release(brisane, t0); },
         {{brisane, {t0.adding(3), true}}}},
        {"release keeps a nearer end", {{brisane, {t0.adding(1), false}}}, [](FamilyCameraUse &u) { u.release(brisane, t0); },
         {{brisane, {t0.adding(1), true}}}},
        {"release of a passed claim removes it", {{brisane, {t0.adding(-1), false}}},
         [](FamilyCameraUse &u) { u.release(brisane, t0); }, {}},
        {"release of an absent claimant removes nothing", {{other, {t0.adding(-1), false}}},
         [](FamilyCameraUse &u) { u.release(brisane, t0); }, {{other, {t0.adding(-1), false}}}},
        {"prune keeps what is later than now", {{other, {t0, false}}, {brisane, {t0.adding(0.001), true}}},
         [](FamilyCameraUse &u) { u.prune(t0); }, {{brisane, {t0.adding(0.001), true}}}},
    };
    for (const Row &row : rows) {
        // Each row works on its own copy, so no row sees the changes of another.
        FamilyCameraUse use{.claims = row.before};
        row.change(use);
        EXPECT_EQ(use.claims, row.after) << row.name;
    }
}

TEST(FamilyCameraUse, ClaimantsCountWhileRespectedLiveAndUnsettled)
{
    const FamilyCameraUse use{.claims = {{brisane, {t0.adding(3), true}}, {other, {t0.adding(12), false}}}};
    struct Row {
        const char *name;
        std::set<QString> respecting;
        double secondsLater;
        FamilyCameraUse::Settled settled;
        std::set<QString> expected;
    };
    // Ends are exclusive: a claim ending at 3 s no longer counts at 3 s, while one ending at 12
    // still does at 11.999. Settling is tied to the exact end, so a settled time of 2 does not
    // silence a claim that ends at 3. That lets a later claim by the same name count again.
    const Row rows[] = {
        {"released counts in its grace", {brisane}, 0, {}, {brisane}},
        {"not at its end", {brisane}, 3, {}, {}},
        {"settled at its end counts no more", {brisane}, 0, {{brisane, t0.adding(3)}}, {}},
        {"settled at another end still counts", {brisane}, 0, {{brisane, t0.adding(2)}}, {brisane}},
        {"unrespected never counts", {}, 0, {}, {}},
        {"both respected", {brisane, other}, 1, {}, {brisane, other}},
        {"held claim counts until its end", {other}, 11.999, {}, {other}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(use.claimants(row.respecting, t0.adding(row.secondsLater), row.settled), row.expected) << row.name;

    // The earliest respected end after now is chosen: 3 out of 3 and 12, or 12 when the nearer
    // claimant is not respected. An end equal to now gives nullopt, so a caller is not told to
    // wait for a moment already reached.
    EXPECT_EQ(use.nextExpiry({brisane, other}, t0), t0.adding(3));
    EXPECT_EQ(use.nextExpiry({other}, t0), t0.adding(12));
    EXPECT_EQ(use.nextExpiry({brisane}, t0.adding(3)), std::nullopt);
    EXPECT_EQ(use.nextExpiry({}, t0), std::nullopt);
}

TEST(FamilyCameraUse, ReadsStrictlyAndWritesExactlyItsKeys)
{
    const FamilyCameraUse use{.claims = {{brisane, {t0.adding(0.25), true}}}};
    EXPECT_EQ(kit::json::Codec<FamilyCameraUse>::read(use.toJson()), use);
    // Qt keeps object keys sorted, which puts "released" before "until" and makes the text
    // comparable as a whole.
    EXPECT_EQ(QJsonDocument(use.toJson()).toJson(QJsonDocument::Compact),
              R"({"claims":{"brisane":{"released":true,"until":726000000.25}}})");

    // Unknown keys, within a claim or beside the claims, are skipped and do not make the read
    // fail.
    const auto extra = kit::json::Codec<FamilyCameraUse>::read(
        QJsonDocument::fromJson(R"({"claims":{"a":{"until":5,"released":false,"pid":3}},"x":1})").object());
    ASSERT_TRUE(extra.has_value());
    EXPECT_EQ(extra->claims, (FamilyCameraUse::Claims{{u"a"_s, {Date{5}, false}}}));

    // One bad claim rejects the whole value. The rows cover a missing or wrongly typed list, an
    // absent flag, a number given as text, and a claim that is not an object.
    for (const char *bad : {R"({})", R"({"claims":[]})", R"({"claims":{"a":{"until":5}}})",
                            R"({"claims":{"a":{"until":"5","released":false}}})", R"({"claims":{"a":7}})"})
        EXPECT_FALSE(kit::json::Codec<FamilyCameraUse>::read(QJsonDocument::fromJson(bad).object()).has_value()) << bad;
}

TEST(FamilyCameraUse, TenThousandClaimantsReadAndPrune)
{
    FamilyCameraUse use;
    // Even numbers have lapsed a second ago and odd ones have five seconds left, so pruning must
    // keep exactly half.
    for (int i = 0; i < 10000; ++i)
        use.claims.emplace(QString::number(i), Claim{t0.adding(i % 2 == 0 ? -1 : 5), false});
    auto read = kit::json::Codec<FamilyCameraUse>::read(use.toJson());
    ASSERT_TRUE(read.has_value());
    read->prune(t0);
    EXPECT_EQ(read->claims.size(), 5000u);
}

} // namespace
