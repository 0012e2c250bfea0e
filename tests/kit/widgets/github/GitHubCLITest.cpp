/*
 * Checks how the gh tool is located and how its error output becomes one short line for display.
 * Candidate paths are built from a given home folder, and the first one that can be executed is
 * used. The message tests feed raw error text through a table of named cases, so a new rule needs
 * just a new row.
 */
#include "kit/widgets/github/GitHubCLI.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

TEST(GitHubCLI, CandidatesAreTheFixedPlacesBelowTheGivenHome)
{
    // The home folder is passed in, so the result does not depend on the account running the
    // tests. The indexes matter, because an earlier path wins when several hold the tool.
    const QStringList paths = kit::ghCandidatePaths(u"/home/ann"_s);
    ASSERT_EQ(paths.size(), 11);
    EXPECT_EQ(paths[0], u"/opt/homebrew/bin/gh"_s);
    EXPECT_EQ(paths[3], u"/home/ann/.local/bin/gh"_s);
    EXPECT_EQ(paths[9], u"/home/ann/.asdf/shims/gh"_s);
    EXPECT_EQ(paths[10], u"/usr/bin/gh"_s) << "Debian's place comes after the others";
    EXPECT_EQ(kit::ghVariables().size(), 3);
    for (const auto &value : kit::ghVariables())
        EXPECT_EQ(value, u"1"_s);
}

TEST(GitHubCLI, ExecutableIsTheFirstExecutableCandidate)
{
    const QString folder = testenv::freshFolder(u"gh"_s);
    const QString plain = folder + u"/plain/gh"_s;
    const QString first = folder + u"/first/gh"_s;
    const QString second = folder + u"/second/gh"_s;
    for (const QString &path : {plain, first, second})
        ASSERT_TRUE(testenv::writeFile(path, "#!/bin/sh\n"));
    // The file under plain stays without an execute bit. It exists but must be passed over, which
    // the two checks below rely on.
    for (const QString &path : {first, second})
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);

    EXPECT_EQ(kit::ghExecutable({plain, folder + u"/none/gh"_s}), std::nullopt);
    EXPECT_EQ(kit::ghExecutable({plain, first, second}), first);
}

struct FailureTextCase {
    const char *name;
    QString errors;
    QString expected;
};

class GitHubFailureText : public testing::TestWithParam<FailureTextCase> {};

TEST_P(GitHubFailureText, IsTheFirstMeaningfulLineShortened)
{
    EXPECT_EQ(kit::ghFailureText(GetParam().errors), GetParam().expected);
}

// A family emoji: seven code points joined by ZWJ into one character.
const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"_s;
const QString stopped = u"GitHub CLI stopped without saying why"_s;

// Trimming comes before the prefix check, so "gh: " shrinks to "gh:" and no longer matches the
// prefix. Text over 140 characters keeps 139 plus an ellipsis. In the last case 121 letters and 20
// emoji make 141, so 121 letters and 18 emoji remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, GitHubFailureText,
    testing::Values(
        FailureTextCase{"empty", u""_s, stopped},
        FailureTextCase{"blankLines", u"  \n\t\r\n\u2028\u00a0\v\f\u0085\u2029 \u3000"_s, stopped},
        FailureTextCase{"prefixAloneIsTrimmedFirst", u"gh: "_s, u"gh:"_s},
        FailureTextCase{"prefixDroppedOnceAfterBlankLines", u"\n \r\n  gh: boom  \nsecond"_s, u"boom"_s},
        FailureTextCase{"prefixOnlyOnce", u"gh: gh: x"_s, u"gh: x"_s},
        FailureTextCase{"prefixLeavingNothing", u"gh: \u2003"_s, u"gh:"_s},
        FailureTextCase{"otherControlsStay", u"\x01x\x01"_s, u"\x01x\x01"_s},
        FailureTextCase{"exactly140", u"a"_s.repeated(140), u"a"_s.repeated(140)},
        FailureTextCase{"longerIsCut", u"b"_s.repeated(141), u"b"_s.repeated(139) + u'\u2026'},
        FailureTextCase{"emoji140", u"c"_s.repeated(120) + family.repeated(20), u"c"_s.repeated(120) + family.repeated(20)},
        FailureTextCase{"emoji141", u"c"_s.repeated(121) + family.repeated(20),
                        u"c"_s.repeated(121) + family.repeated(18) + u'\u2026'}),
    testenv::caseName);

} // namespace
