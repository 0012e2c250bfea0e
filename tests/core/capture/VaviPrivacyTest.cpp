/*
 * Checks the decision whether a copy is kept, which the two forms of skipReason take in turn. One
 * judges the pasteboard's types, the source app and the time; the other judges a finished item by
 * its kind and the length of its text. In both tables an empty result means that the copy is kept.
 * A row names a function that alters fresh default settings, so no row can affect another.
 */
#include "core/capture/VaviPrivacy.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using vavi::VaviPrivacy::SkipCase;
using vavi::VaviPrivacy::SkipReason;

// Fixed instead of read from the system clock, so the pause cases can sit exactly on the boundary.
const kit::Date now{750'000'000};
const QString concealed = u"org.nspasteboard.ConcealedType"_s;
const QString plain = u"public.utf8-plain-text"_s;
const QString own = QString(vavi::VaviPrivacy::ownType);

// For reasons that carry no app identifier. Exclusions are built with SkipReason::excludedApp,
// because the identifier takes part in the comparison.
SkipReason reason(SkipCase kind)
{
    return SkipReason{kind, {}};
}

// A null change leaves the defaults as they are. The parameter is a plain function pointer, so a
// change cannot capture anything.
VaviSettings settingsWith(void (*change)(VaviSettings &))
{
    VaviSettings settings;
    if (change)
        change(settings);
    return settings;
}

struct PasteboardCase {
    const char *name;
    QStringList types;
    std::optional<QString> appID;
    void (*change)(VaviSettings &);
    std::optional<SkipReason> expected;
};

class PasteboardRuleTest : public testing::TestWithParam<PasteboardCase> {};

TEST_P(PasteboardRuleTest, FirstApplicableTestDecides)
{
    const PasteboardCase &c = GetParam();
    EXPECT_EQ(vavi::VaviPrivacy::skipReason(c.types, c.appID, settingsWith(c.change), now), c.expected);
}

void pausedForASecond(VaviSettings &s)
{
    s.pausedUntil = now.adding(1);
}
// A pause that ends at this very moment is already over, so the end does not belong to the pause.
void pausedUntilNow(VaviSettings &s)
{
    s.pausedUntil = now;
}
// Leaves skipPasswordManagers at its default, so password managers are still skipped even though
// the list is empty.
void noExclusions(VaviSettings &s)
{
    s.excludedApps.clear();
}
// Both have to go before a copy from a password manager is kept, since either one is enough to
// skip it.
void noExclusionsNorManagers(VaviSettings &s)
{
    s.excludedApps.clear();
    s.skipPasswordManagers = false;
}
// With the password managers switched off, the editor's entry is the sole reason left for an
// exclusion.
void excludesEditor(VaviSettings &s)
{
    s.excludedApps = {u"org.example.Editor"_s};
    s.skipPasswordManagers = false;
}

// The order is own copy, marked private, paused, excluded app, and the first that applies gives
// the reason. Own and concealed together give ownCopy; concealed during a pause gives
// markedPrivate; a password manager during a pause gives paused. Identifiers must match whole and
// exactly: a capital letter, a leading space or "Editor2" against "Editor" is no match. An unknown
// app cannot be excluded, but its private copies are still skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteboardRuleTest,
    testing::Values(
        PasteboardCase{"PlainCopy", {plain}, u"org.example.Editor"_s, nullptr, std::nullopt},
        PasteboardCase{"NoTypes", {}, std::nullopt, nullptr, std::nullopt},
        PasteboardCase{"OwnBeatsPrivate", {plain, concealed, own}, std::nullopt, nullptr,
                       reason(SkipCase::ownCopy)},
        PasteboardCase{"OwnWhilePaused", {own}, std::nullopt, pausedForASecond, reason(SkipCase::ownCopy)},
        PasteboardCase{"PrivateBeatsPaused", {plain, concealed}, std::nullopt, pausedForASecond,
                       reason(SkipCase::markedPrivate)},
        PasteboardCase{"PrivateFromExcludedApp", {concealed}, u"com.bitwarden.desktop"_s, nullptr,
                       reason(SkipCase::markedPrivate)},
        PasteboardCase{"PrivateFromUnknownApp", {concealed}, std::nullopt, nullptr,
                       reason(SkipCase::markedPrivate)},
        PasteboardCase{"PausedBeatsExcluded", {plain}, u"com.bitwarden.desktop"_s, pausedForASecond,
                       reason(SkipCase::paused)},
        PasteboardCase{"PauseEndingNowIsOver", {plain}, std::nullopt, pausedUntilNow, std::nullopt},
        PasteboardCase{"ExcludedByDefault", {plain}, u"com.bitwarden.desktop"_s, nullptr,
                       SkipReason::excludedApp(u"com.bitwarden.desktop"_s)},
        PasteboardCase{"PasswordManagerWithoutExclusions", {plain}, u"com.bitwarden.desktop"_s,
                       noExclusions, SkipReason::excludedApp(u"com.bitwarden.desktop"_s)},
        PasteboardCase{"PasswordManagerNotSkipped", {plain}, u"com.bitwarden.desktop"_s,
                       noExclusionsNorManagers, std::nullopt},
        PasteboardCase{"IdentifiersAreCaseSensitive", {plain}, u"com.Bitwarden.desktop"_s, noExclusions,
                       std::nullopt},
        PasteboardCase{"IdentifiersAreNotTrimmed", {plain}, u" com.bitwarden.desktop"_s, noExclusions,
                       std::nullopt},
        PasteboardCase{"LinuxDesktopEntry", {plain}, u"org.keepassxc.KeePassXC"_s, noExclusions,
                       SkipReason::excludedApp(u"org.keepassxc.KeePassXC"_s)},
        PasteboardCase{"LinuxDesktopEntryNotInExclusions", {plain}, u"org.keepassxc.KeePassXC"_s,
                       noExclusionsNorManagers, std::nullopt},
        PasteboardCase{"UserExclusion", {plain}, u"org.example.Editor"_s, excludesEditor,
                       SkipReason::excludedApp(u"org.example.Editor"_s)},
        PasteboardCase{"UserExclusionIsWhole", {plain}, u"org.example.Editor2"_s, excludesEditor,
                       std::nullopt},
        PasteboardCase{"UnknownAppNeverExcluded", {plain}, std::nullopt, nullptr, std::nullopt}), testenv::caseName);

TEST(PasteboardRule, ExcludedReasonsCompareByIdentifier)
{
    EXPECT_EQ(SkipReason::excludedApp(u"a"_s), SkipReason::excludedApp(u"a"_s));
    EXPECT_NE(SkipReason::excludedApp(u"a"_s), SkipReason::excludedApp(u"b"_s));
    EXPECT_NE(reason(SkipCase::paused), reason(SkipCase::ownCopy));
}

TEST(PasteboardRule, LinuxTableKeepsThePartListUnchanged)
{
    // The desktop-entry ids widen the password-manager test only; the defaults the user
    // sees and edits stay the reference identifiers.
    EXPECT_EQ(VaviSettings().excludedApps, VaviSettings::passwordManagers());
    // The size is fixed so that adding to or removing from the list has to be a deliberate change
    // here too.
    EXPECT_EQ(VaviSettings::passwordManagers().size(), 15);
    // The two lists must not overlap: a desktop id found in the first would also appear among the
    // exclusions that the user edits.
    for (const QString &id : VaviSettings::passwordManagerDesktopIDs())
        EXPECT_FALSE(VaviSettings::passwordManagers().contains(id)) << id.toStdString();
}

struct ItemCase {
    const char *name;
    VaviKind kind;
    std::optional<QString> text;
    void (*change)(VaviSettings &);
    std::optional<SkipReason> expected;
};

class ItemRuleTest : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemRuleTest, KindThenLengths)
{
    const ItemCase &c = GetParam();
    // Takes its text as given, none included, so the length rule also meets items that have no
    // text.
    const VaviItem item = VaviItem::make({.kind = c.kind, .text = c.text, .date = now});
    EXPECT_EQ(vavi::VaviPrivacy::skipReason(item, settingsWith(c.change)), c.expected);
}

// A minimum of ten is set as well, so the result shows that the kind is judged before the length.
void noImagesMinimumTen(VaviSettings &s)
{
    s.keptKinds.erase(VaviKind::image);
    s.window.minimumLength = 10;
}
// Two rules can reject a copy of spaces. Trimmed, it has length 0, so the minimum must be 0 and
// the rule for spaces must be off before it is kept.
void noSpacesRuleNoMinimum(VaviSettings &s)
{
    s.window.ignoresSpacesOnly = false;
    s.window.minimumLength = 0;
}
void minimumThree(VaviSettings &s)
{
    s.window.minimumLength = 3;
}
void minimumFour(VaviSettings &s)
{
    s.window.minimumLength = 4;
}
void minimumFive(VaviSettings &s)
{
    s.window.minimumLength = 5;
}
// The older switch asks for three characters and the newer minimum for two; "ab" is still too
// short, so the stricter one holds.
void olderSwitchAndMinimumTwo(VaviSettings &s)
{
    s.ignoresShortCopies = true;
    s.window.minimumLength = 2;
}
void olderSwitchOnly(VaviSettings &s)
{
    s.ignoresShortCopies = true;
}

// Length is counted after trimming, in characters as a reader sees them: an "e" with a combining
// accent, a CR LF pair and a flag count as one each. So "a\r\nb" has length 3 and misses a minimum
// of 4, and the flag with "ab" does too. Links and files are not judged by length, while colours,
// code and rich text are. The long cases put letters behind 5000 or 6000 spaces, where a look at
// the start alone would find nothing: "abc" must be kept and "ab" skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemRuleTest,
    testing::Values(
        ItemCase{"ImageKindOffBeatsLength", VaviKind::image, std::nullopt, noImagesMinimumTen,
                 reason(SkipCase::kindOff)},
        ItemCase{"ThreeSpaces", VaviKind::text, u"   "_s, nullptr, reason(SkipCase::tooShort)},
        ItemCase{"ThreeSpacesAllowed", VaviKind::text, u"   "_s, noSpacesRuleNoMinimum, std::nullopt},
        ItemCase{"NoBreakSpacesAndNewlines", VaviKind::text, u"\u00a0\u2003\t\r\n\u2028"_s, nullptr,
                 reason(SkipCase::tooShort)},
        ItemCase{"TwoLetters", VaviKind::text, u"ab"_s, minimumThree, reason(SkipCase::tooShort)},
        ItemCase{"ThreeLetters", VaviKind::text, u"abc"_s, minimumThree, std::nullopt},
        ItemCase{"CountAfterTrimming", VaviKind::text, u" ab "_s, minimumThree, reason(SkipCase::tooShort)},
        ItemCase{"InnerSpaceCounts", VaviKind::text, u"a b"_s, minimumThree, std::nullopt},
        ItemCase{"NoBreakSpaceTrimmed", VaviKind::text, u"\u00a0ab\u00a0"_s, minimumThree,
                 reason(SkipCase::tooShort)},
        ItemCase{"CombiningMarksCountOnce", VaviKind::text, u"e\u0301e\u0301"_s, minimumThree,
                 reason(SkipCase::tooShort)},
        ItemCase{"CrLfCountsOnce", VaviKind::text, u"a\r\nb"_s, minimumFour, reason(SkipCase::tooShort)},
        ItemCase{"FlagCountsOnce", VaviKind::code, u"\U0001F1EB\U0001F1F7ab"_s, minimumFour,
                 reason(SkipCase::tooShort)},
        ItemCase{"OlderSwitchWins", VaviKind::text, u"ab"_s, olderSwitchAndMinimumTwo,
                 reason(SkipCase::tooShort)},
        ItemCase{"OlderSwitchKeepsThree", VaviKind::richText, u" abc "_s, olderSwitchOnly, std::nullopt},
        ItemCase{"OlderSwitchSkipsNoLinks", VaviKind::link, u"a"_s, olderSwitchOnly, std::nullopt},
        ItemCase{"LinkNeverTooShort", VaviKind::link, u"a"_s, minimumFive, std::nullopt},
        ItemCase{"FileNeverTooShort", VaviKind::file, std::nullopt, minimumFive, std::nullopt},
        ItemCase{"RichTextWithoutText", VaviKind::richText, std::nullopt, nullptr,
                 reason(SkipCase::tooShort)},
        ItemCase{"ShortHexColour", VaviKind::color, u"#abc"_s, minimumFive, reason(SkipCase::tooShort)},
        // Long copies, which are judged by their start where it decides.
        ItemCase{"LongTextKept", VaviKind::text, u"paste "_s.repeated(1000), minimumFive, std::nullopt},
        ItemCase{"LongSpacesOnly", VaviKind::text, QString(6000, u' '), nullptr, reason(SkipCase::tooShort)},
        ItemCase{"LongSpacesAroundTwoLetters", VaviKind::text, QString(5000, u' ') + u"ab"_s + QString(5000, u'\n'),
                 minimumThree, reason(SkipCase::tooShort)},
        ItemCase{"TwoLettersBeforeLongSpaces", VaviKind::text, u"ab"_s + QString(6000, u' '), minimumThree,
                 reason(SkipCase::tooShort)},
        ItemCase{"LongSpacesBeforeThreeLetters", VaviKind::text, QString(6000, u' ') + u"abc"_s, minimumThree,
                 std::nullopt}),
    testenv::caseName);

} // namespace
