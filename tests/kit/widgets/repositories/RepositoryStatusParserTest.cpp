/*
 * Feeds hand-built git status records to the parser and compares the resulting status, then checks
 * the names a status derives from its own fields. Small builders write one record of each kind,
 * and records() joins them into the NUL-ended stream that parse() takes. The tests go from branch
 * header lines, through the mapping of change letters, to the limit on listed changes. Record
 * order matters throughout: a rename takes the record after it as its original path, and conflicts
 * move to the front of the list.
 */
#include "kit/widgets/repositories/RepositoryStatusParser.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Parser = kit::RepositoryStatusParser;
using Kind = kit::RepositoryChangeKind;
using Staging = kit::RepositoryChange::Staging;
using Change = kit::RepositoryChange;

const QByteArray oid = "0123456789abcdef0123456789abcdef01234567";

// Records joined by NUL, each ended by one, as git writes them with -z.
QByteArray records(const QList<QByteArray> &list)
{
    // The byte array keeps its own length, so the NULs stay inside it as data. An empty list gives
    // empty input, which the "empty" header row relies on.
    QByteArray out;
    for (const QByteArray &record : list)
        out += record + '\0';
    return out;
}

// The first letter is the staged side, the second the working tree, and a dot means no change
// there. The path is the last field, so it can hold spaces without quoting.
QByteArray ordinary(const QByteArray &letters, const QByteArray &path)
{
    return "1 " + letters + " N... 100644 100644 100644 " + oid + " " + oid + " " + path;
}

// Has one more field than an ordinary record, the score before the path. That score stays R100
// even when the letters say C, so the copy rows show that the kind comes from the letters. The
// caller must supply the original path as the next record.
QByteArray renamed(const QByteArray &letters, const QByteArray &path)
{
    return "2 " + letters + " N... 100644 100644 100644 " + oid + " " + oid + " R100 " + path;
}

// A conflict record has four modes and three object names, so its path starts further along than
// in the other two forms.
QByteArray unmerged(const QByteArray &path)
{
    return "u UU N... 100644 100644 100644 100644 " + oid + " " + oid + " " + oid + " " + path;
}

struct HeaderCase {
    const char *name;
    QList<QByteArray> records;
    kit::RepositoryStatus expected;
};

class RepositoryStatusHeaders : public testing::TestWithParam<HeaderCase> {};

TEST_P(RepositoryStatusHeaders, ReadTheBranchLines)
{
    // Compares the whole status, so a field set by mistake fails a row as surely as a missing one.
    EXPECT_EQ(Parser::parse(records(GetParam().records)), GetParam().expected);
}

// Placeholders in brackets leave their field unset: "(initial)" gives no head and "(detached)" no
// branch. For counts the number of parts decides: "+x -" has two, so it marks the status as
// compared with both counts left at 0, while "+1 -2 -3" has three and is ignored. Extra spaces
// around a key and value are dropped, a repeated key takes its last value, and an unknown key such
// as "stash" changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepositoryStatusHeaders,
    testing::Values(
        HeaderCase{"empty", {}, {}},
        HeaderCase{"initial", {"# branch.oid (initial)", "# branch.head main"}, {.branch = u"main"_s}},
        HeaderCase{"detached", {"# branch.oid " + oid, "# branch.head (detached)"}, {.head = QString::fromLatin1(oid)}},
        HeaderCase{"aheadAndBehind",
                   {"# branch.head main", "# branch.upstream origin/main", "# branch.ab +3 -0"},
                   {.branch = u"main"_s, .upstream = u"origin/main"_s, .ahead = 3, .compared = true}},
        HeaderCase{"upstreamWithoutCounts", {"# branch.upstream origin/gone"}, {.upstream = u"origin/gone"_s}},
        HeaderCase{"upstreamWithoutValue", {"# branch.upstream", "# branch.upstream "}, {}},
        HeaderCase{"badCounts", {"# branch.ab +x -"}, {.compared = true}},
        HeaderCase{"threeCounts", {"# branch.ab +1 -2 -3"}, {}},
        HeaderCase{"spacedValue", {"#  branch.head  my branch"}, {.branch = u"my branch"_s}},
        HeaderCase{"repeatedKey", {"# branch.head a", "# branch.head b", "# stash 3"}, {.branch = u"b"_s}}),
    testenv::caseName);

TEST(RepositoryStatusParser, ChangesFromTheirLetters)
{
    // Of these fifteen records ten become changes. The rename swallows "1 M. too few fields" and
    // the copy swallows "? " as original paths; the bare "?", the ignored entry and the unknown
    // "x" are skipped.
    const kit::RepositoryStatus status = Parser::parse(records({
        ordinary("M.", "a.txt"),
        ordinary(".M", "with spaces  in it.txt"),
        ordinary("MM", "b"),
        ordinary("AM", "c"),
        ordinary(".D", "d"),
        renamed("RM", "new name"),
        "1 M. too few fields",
        renamed("C.", "copy"),
        "? ",
        "?",
        "! ignored",
        "? folder/",
        "? \xff.txt",
        "x what",
        unmerged("both"),
    }));
    // The original path of a rename is its next record, whatever it holds.
    const kit::RepositoryStatus withOriginals = Parser::parse(records({
        renamed("RM", "new name"), "1 M. old name", renamed("C.", "copy"), "orig", renamed("R.", "last")}));
    // Both letters set, as in RM, means partly staged. A copy counts as added, and a rename that
    // ends the input has no original path.
    ASSERT_EQ(withOriginals.changes.size(), 3);
    EXPECT_EQ(withOriginals.changes[0], (Change{u"new name"_s, Kind::renamed, Staging::partly, u"1 M. old name"_s}));
    EXPECT_EQ(withOriginals.changes[1], (Change{u"copy"_s, Kind::added, Staging::fully, u"orig"_s}));
    EXPECT_EQ(withOriginals.changes[2], (Change{u"last"_s, Kind::renamed, Staging::fully, std::nullopt}));

    // The conflict was read last but is listed first; the others keep their input order. The byte
    // 0xFF is not valid UTF-8 and turns into the replacement character.
    const QList<Change> expected{
        {u"both"_s, Kind::conflicted, Staging::none, std::nullopt},
        {u"a.txt"_s, Kind::modified, Staging::fully, std::nullopt},
        {u"with spaces  in it.txt"_s, Kind::modified, Staging::none, std::nullopt},
        {u"b"_s, Kind::modified, Staging::partly, std::nullopt},
        {u"c"_s, Kind::added, Staging::partly, std::nullopt},
        {u"d"_s, Kind::deleted, Staging::none, std::nullopt},
        {u"new name"_s, Kind::renamed, Staging::partly, u"1 M. too few fields"_s},
        {u"copy"_s, Kind::added, Staging::fully, u"? "_s},
        {u"folder/"_s, Kind::untracked, Staging::none, std::nullopt},
        {u"\uFFFD.txt"_s, Kind::untracked, Staging::none, std::nullopt},
    };
    EXPECT_EQ(status.changes, expected);
    EXPECT_EQ(status.changeCount, 10);
    EXPECT_EQ(status.untrackedCount, 2);
    EXPECT_EQ(status.conflictCount, 1);
    // The trailing slash marks a folder and is dropped from its name.
    EXPECT_TRUE(status.changes[8].isFolder());
    EXPECT_EQ(status.changes[8].name(), u"folder"_s);
    EXPECT_EQ((Change{.path = u"src/app/main.cpp"_s}).name(), u"main.cpp"_s);
}

TEST(RepositoryStatusParser, KeepsTwoHundredChangesConflictsFirst)
{
    // The conflicts come after 250 untracked files, so a parser that stopped at 200 records would
    // lose them. The list holds c0 to c2 and then u0 to u196, 3 + 197 = 200, while the counts
    // still cover all 253.
    QList<QByteArray> many;
    for (int i = 0; i < 250; ++i)
        many.append("? u" + QByteArray::number(i));
    for (int i = 0; i < 3; ++i)
        many.append(unmerged("c" + QByteArray::number(i)));
    const kit::RepositoryStatus status = Parser::parse(records(many));
    EXPECT_EQ(status.changeCount, 253);
    EXPECT_EQ(status.untrackedCount, 250);
    EXPECT_EQ(status.conflictCount, 3);
    ASSERT_EQ(status.changes.size(), 200);
    EXPECT_EQ(status.changes[2].path, u"c2"_s);
    EXPECT_EQ(status.changes[3].path, u"u0"_s);
    EXPECT_EQ(status.changes[199].path, u"u196"_s);

    // Here conflicts alone overfill the list: c0 to c199 stay, and none of the ten ordinary
    // changes fits.
    QList<QByteArray> conflicts;
    for (int i = 0; i < 230; ++i)
        conflicts.append(unmerged("c" + QByteArray::number(i)));
    for (int i = 0; i < 10; ++i)
        conflicts.append(ordinary(".M", "m" + QByteArray::number(i)));
    const kit::RepositoryStatus crowded = Parser::parse(records(conflicts));
    ASSERT_EQ(crowded.changes.size(), 200);
    EXPECT_EQ(crowded.changes.last().path, u"c199"_s);
    EXPECT_EQ(crowded.changeCount, 240);
    EXPECT_EQ(crowded.conflictCount, 230);
}

TEST(RepositoryStatus, DerivedNames)
{
    const kit::RepositoryStatus detached{.head = QString::fromLatin1(oid)};
    EXPECT_EQ(detached.shortHead(), u"0123456"_s);
    EXPECT_EQ(detached.headName(), u"0123456"_s);
    // With neither a branch nor a head, the name falls back to "HEAD", while the short form is
    // absent.
    EXPECT_EQ(kit::RepositoryStatus().headName(), u"HEAD"_s);
    EXPECT_EQ(kit::RepositoryStatus().shortHead(), std::nullopt);
    EXPECT_TRUE((kit::RepositoryStatus{.upstream = u"origin/x"_s}).isGone());
    EXPECT_FALSE((kit::RepositoryStatus{.upstream = u"origin/x"_s, .compared = true}).isGone());
    EXPECT_FALSE(kit::RepositoryStatus().isGone());

    // The remote is the first non-empty part of the upstream, so "/main" gives "main". If that
    // yields nothing, as with "/", the list decides: origin if present, otherwise its first entry,
    // and "origin" when the list is empty.
    const std::array<std::tuple<std::optional<QString>, QStringList, QString>, 6> remotes{{
        {u"up/feature/x"_s, {}, u"up"_s},
        {u"/main"_s, {}, u"main"_s},
        {std::nullopt, {}, u"origin"_s},
        {std::nullopt, {u"fork"_s, u"origin"_s}, u"origin"_s},
        {std::nullopt, {u"fork"_s, u"other"_s}, u"fork"_s},
        {u"/"_s, {u"fork"_s}, u"fork"_s},
    }};
    for (const auto &[upstream, list, expected] : remotes)
        EXPECT_EQ((kit::RepositoryStatus{.upstream = upstream, .remotes = list}).remoteName(), expected);
}

} // namespace
