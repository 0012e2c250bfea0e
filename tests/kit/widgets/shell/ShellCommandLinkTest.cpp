/*
 * Checks the link that lets an outside caller run a saved command: making keys, judging their
 * form, comparing them, and resolving link items to a command. Resolving depends on the other
 * steps, since the id must name a saved command and the key must be well formed as well as equal
 * to the owner's. The table near the end takes these conditions away one at a time.
 */
#include "kit/widgets/shell/ShellCommandLink.h"

#include "kit/foundation/UuidText.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Link = kit::ShellCommandLink;

namespace {

// Exactly 43 characters, the shortest length accepted, and it includes both '-' and '_' so the
// URL-safe signs are covered.
const QString key43 = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_x"_s;

TEST(ShellCommandLink, MakesWellFormedKeysThatDiffer)
{
    const std::optional<QString> first = Link::makeKey();
    const std::optional<QString> second = Link::makeKey();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 43);
    EXPECT_TRUE(Link::isValidKey(*first));
    EXPECT_TRUE(Link::isValidKey(*second));
    EXPECT_NE(*first, *second);
}

TEST(ShellCommandLink, ValidKeysAreLongEnoughAndUrlSafe)
{
    ASSERT_EQ(key43.size(), 43);
    EXPECT_TRUE(Link::isValidKey(key43));
    EXPECT_TRUE(Link::isValidKey(QString(key43 + u'Z')));
    // One character short of the minimum, while the 44 characters above still pass: the length has
    // a lower bound, not a fixed value.
    EXPECT_FALSE(Link::isValidKey(key43.first(42)));
    EXPECT_FALSE(Link::isValidKey(u""_s));
    for (const QString &odd : {u"+"_s, u"/"_s, u"="_s, u"é"_s, u" "_s}) {
        QString key = key43;
        // Swaps one character in the middle and keeps the length at 43, so a refusal can come only
        // from the character. The é shows that being a letter is not enough.
        key[20] = odd[0];
        EXPECT_FALSE(Link::isValidKey(key)) << odd.toStdString();
    }
}

TEST(ShellCommandLink, KeysMatchOnlyWhenEqual)
{
    EXPECT_TRUE(Link::keysMatch(key43, key43));
    // Two empty texts match here, so the comparison alone does not protect an owner without a key.
    // Resolving has to check the key's form as well.
    EXPECT_TRUE(Link::keysMatch(u""_s, u""_s));
    // Both orders are tried because the shorter text may be on either side.
    EXPECT_FALSE(Link::keysMatch(key43, key43.first(42)));
    EXPECT_FALSE(Link::keysMatch(key43.first(42), key43));
    EXPECT_FALSE(Link::keysMatch(u"abc"_s, u"abd"_s));
    // Past the shorter text's end the bytes count as 0, yet the lengths still differ.
    EXPECT_FALSE(Link::keysMatch(u"a"_s, QStringView(u"a\0", 2)));
}

struct ResolveCase {
    const char *name;
    QMap<QString, QString> items;
    QString expectedKey;
    bool resolves;
};

// These optionals are dereferenced during static initialisation, so both texts must stay
// well-formed UUIDs.
const QUuid known = *kit::uuidFromText(u"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9"_s);
const QUuid unknown = *kit::uuidFromText(u"FFFFFFFF-4E5F-4061-8273-8495A6B7C8D9"_s);

class ShellCommandLinkResolve : public testing::TestWithParam<ResolveCase> {};

TEST_P(ShellCommandLinkResolve, NeedsTheOwnersKey)
{
    const ResolveCase &c = GetParam();
    // The wanted command is second, so code that merely returned the first entry would be caught
    // by the name check.
    const QList<kit::ShellCommand> commands{
        kit::ShellCommand{.id = *kit::uuidFromText(u"11111111-2222-4333-8444-555555555555"_s), .name = u"other"_s},
        kit::ShellCommand{.id = known, .name = u"build"_s}};
    const std::optional<kit::ShellCommand> found = Link::command(c.items, c.expectedKey, commands);
    EXPECT_EQ(found.has_value(), c.resolves);
    if (found) {
        EXPECT_EQ(found->name, u"build"_s);
    }
}

// The wrong key differs in its last character alone, y for x, and the prefix key is the right one
// cut to 42. In the two owner rows both sides hold the same text, empty or 42 characters long, so
// the comparison would succeed; they must fail because that text is no valid key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellCommandLinkResolve,
    testing::Values(ResolveCase{"fromQuery", Link::query(known, key43), key43, true},
                    ResolveCase{"lowerCaseId", {{u"id"_s, kit::uuidText(known).toLower()}, {u"key"_s, key43}}, key43, true},
                    ResolveCase{"unknownId", Link::query(unknown, key43), key43, false},
                    ResolveCase{"wrongKey", Link::query(known, key43.first(42) + u'y'), key43, false},
                    ResolveCase{"prefixKey", Link::query(known, key43.first(42)), key43, false},
                    ResolveCase{"noKeyItem", {{u"id"_s, kit::uuidText(known)}}, key43, false},
                    ResolveCase{"noIdItem", {{u"key"_s, key43}}, key43, false},
                    ResolveCase{"idNoUuid", {{u"id"_s, u"build"_s}, {u"key"_s, key43}}, key43, false},
                    ResolveCase{"noItems", {}, key43, false},
                    ResolveCase{"ownerWithoutKey", Link::query(known, u""_s), u""_s, false},
                    ResolveCase{"ownerKeyMalformed", Link::query(known, key43.first(42)), key43.first(42), false}),
    testenv::caseName);

} // namespace
