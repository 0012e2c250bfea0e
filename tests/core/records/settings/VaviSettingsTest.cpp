/*
 * Pins down the settings struct itself: its defaults, the texts and raw names of its enumerations,
 * and its JSON form in both directions. Reading is tolerant below the top level, where a bad field
 * costs that field and not its neighbours, but the top level must be an object. Most checks
 * compare whole structs, so a field that moves unexpectedly fails them too. The expected value
 * starts from the defaults or from everythingChanged, and decoded turns JSON into the struct to
 * compare. The last test covers the values computed from several fields.
 */
#include "core/models/PasteStack.h"
#include "core/records/settings/VaviSettings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <functional>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using Modifiers = VaviShortcut::Modifiers;

// Reports a failed decode with its JSON and then carries on with the defaults. EXPECT is needed
// here because the ASSERT macros return without a value, which a function returning VaviSettings
// cannot do.
VaviSettings decoded(const QByteArray &json)
{
    const auto read = VaviSettings::decode(json);
    EXPECT_TRUE(read.has_value()) << json.constData();
    return read ? *read : VaviSettings();
}

// The list follows the order of kit::allCases, so a comparison fixes the order of the cases as
// well as their wording. The call to title picks the overload for E, so an enumeration needs one
// to be used here.
template <typename E>
QStringList titles()
{
    QStringList list;
    for (const E value : kit::allCases<E>())
        list.append(title(value));
    return list;
}

// A value in which every field differs from its default.
VaviSettings everythingChanged()
{
    VaviSettings s;
    s.retention = VaviRetention::unlimited;
    s.maxItems = 2500;
    s.imageLimit = 50000000;
    // Out of alphabetical order on purpose: a round trip that sorted the list would no longer
    // compare equal.
    s.excludedApps = {u"org.example.b"_s, u"org.example.a"_s};
    s.skipPasswordManagers = false;
    s.detectSensitive = false;
    // 0.1 has no exact binary form, so reading it back equal shows that numbers are written with
    // enough digits to restore the same double.
    s.sensitiveLifetime = 0.1;
    s.hideFromScreenSharing = false;
    s.pausedUntil = kit::Date{7.25e8};
    s.panel = {.trigger = VaviPanelTrigger::off,
               .fallback = std::nullopt,
               .size = VaviPanelSize::compact,
               .position = VaviPanelPosition::whereItWas,
               .showsPreview = false,
               .showsAppIcons = false,
               .returnCopiesOnly = true,
               .stackMode = VaviStackMode::spaces};
    // The default is a shortcut, so having none is the changed state here. It also makes the round
    // trip cover a null in the JSON.
    s.libraryShortcut = std::nullopt;
    s.showsInDock = false;
    s.pastesPlainByDefault = true;
    s.closesAfterPasting = false;
    s.remembersFilter = true;
    s.ignoresShortCopies = true;
    s.keptKinds = {VaviKind::color, VaviKind::text};
    s.welcomeFinished = true;
    s.window = {.appearance = VaviAppearance::dark,
                .soundOnCopy = true,
                .hapticOnCopy = true,
                .sort = VaviLibrarySort::mostPasted,
                .layout = VaviLibraryLayout::grid,
                .recognisesDetails = false,
                .stripsTrackingOnCopy = true,
                .keepsImages = VaviImageKeeping::compressed,
                .ignoresSpacesOnly = false,
                .minimumLength = 10,
                .pauseShortcut = VaviShortcut{35, Modifiers(2)},
                .clearKeepsPins = false};
    return s;
}

} // namespace

TEST(VaviSettings, DefaultsAndFixedLists)
{
    const VaviSettings s;
    const QStringList &managers = VaviSettings::passwordManagers();
    // An ASSERT, since at(11) and at(12) below must not run on a shorter list.
    ASSERT_EQ(managers.size(), 15);
    EXPECT_EQ(managers.first(), u"com.1password.1password"_s);
    EXPECT_EQ(managers.at(11), u"me.proton.pass.electron"_s);
    EXPECT_EQ(managers.at(12), u"com.markmcguill.strongbox.mac"_s);
    EXPECT_EQ(managers.last(), u"com.apple.Passwords"_s);
    // The excluded apps start out as the password manager list, in the same order, because this
    // comparison is one of lists.
    EXPECT_EQ(s.excludedApps, managers);
    EXPECT_EQ(s.keptKinds.size(), 7u);
    EXPECT_EQ(s.libraryShortcut, VaviShortcut::libraryDefault);
    EXPECT_EQ(s.panel.fallback, VaviShortcut::panelDefault);
    EXPECT_EQ(s.window.pauseShortcut, std::nullopt);
    EXPECT_EQ(s.pausedUntil, std::nullopt);
    EXPECT_EQ(s.maxItems, 1000);
    EXPECT_EQ(s.imageLimit, 24000000);
    EXPECT_EQ(s.sensitiveLifetime, 600);
    // Passes as soon as one field differs. A field added to VaviSettings must be added to
    // everythingChanged by hand, or the round trip test covers it with its default value alone.
    EXPECT_NE(everythingChanged(), VaviSettings());
}

TEST(VaviSettings, EnumerationTextsAndProperties)
{
    EXPECT_EQ(titles<VaviRetention>(), (QStringList{u"1 day"_s, u"1 week"_s, u"1 month"_s, u"3 months"_s,
                                                   u"1 year"_s, u"Forever"_s}));
    EXPECT_EQ(titles<VaviPanelTrigger>(), (QStringList{u"Double-tap ⌘"_s, u"Double-tap ⌥"_s, u"Double-tap ⌃"_s,
                                                      u"Double-tap ⇧"_s, u"Off"_s}));
    EXPECT_EQ(titles<VaviPanelSize>(), (QStringList{u"Compact"_s, u"Regular"_s, u"Large"_s}));
    EXPECT_EQ(caption(VaviPanelSize::compact), u"List only"_s);
    EXPECT_EQ(caption(VaviPanelSize::regular), u"List and preview"_s);
    EXPECT_EQ(caption(VaviPanelSize::large), u"Bigger preview"_s);
    EXPECT_EQ(titles<VaviPanelPosition>(), (QStringList{u"Centre of the screen with the pointer"_s,
                                                       u"Near the pointer"_s, u"Where it was last"_s}));
    EXPECT_EQ(titles<VaviStackMode>(), (QStringList{u"One per ⌘V"_s, u"New lines"_s, u"Commas"_s, u"Spaces"_s}));
    EXPECT_EQ(titles<VaviAppearance>(), (QStringList{u"System"_s, u"Light"_s, u"Dark"_s}));
    EXPECT_EQ(titles<VaviLibrarySort>(), (QStringList{u"Newest"_s, u"Most Pasted"_s, u"Name"_s}));
    EXPECT_EQ(titles<VaviImageKeeping>(), (QStringList{u"Originals"_s, u"Compressed copies"_s}));

    EXPECT_EQ(modifier(VaviPanelTrigger::doubleCommand), Modifiers::command);
    EXPECT_EQ(modifier(VaviPanelTrigger::doubleOption), Modifiers::option);
    EXPECT_EQ(modifier(VaviPanelTrigger::doubleControl), Modifiers::control);
    EXPECT_EQ(modifier(VaviPanelTrigger::doubleShift), Modifiers::shift);
    // Off has no key to watch, so it gives no modifier instead of an empty set. In the same way
    // onePerPaste has no separator, since nothing is joined.
    EXPECT_EQ(modifier(VaviPanelTrigger::off), std::nullopt);
    EXPECT_EQ(separator(VaviStackMode::onePerPaste), std::nullopt);
    EXPECT_EQ(separator(VaviStackMode::newLines), PasteStack::Separator::newLine);
    EXPECT_EQ(separator(VaviStackMode::commas), PasteStack::Separator::comma);
    EXPECT_EQ(separator(VaviStackMode::spaces), PasteStack::Separator::space);

    // Raw values are the case names, case-sensitively.
    EXPECT_EQ(kit::enumFromName<VaviRetention>(u"threeMonths"), VaviRetention::threeMonths);
    EXPECT_EQ(kit::enumFromName<VaviRetention>(u"Month"), std::nullopt);
    EXPECT_EQ(kit::enumName(VaviPanelPosition::nearPointer), u"nearPointer"_s);
    EXPECT_EQ(kit::enumName(PasteStack::Separator::newLine), u"newLine"_s);
}

TEST(VaviSettings, TolerantReading)
{
    // For input that must leave no trace: the expected value stays a plain VaviSettings.
    const auto defaults = [](VaviSettings &) {};
    // The cases fix what each kind of bad value turns into. A wrong type, an unknown name or a
    // fraction for maxItems gives the default. Numbers below a lower bound are raised to it:
    // maxItems 5 becomes 10, minimumLength -4 becomes 0. A list with one bad element is dropped
    // whole, so ["text",3] gives the default kinds and not text alone, while an empty list is a
    // real value and stays empty.
    const struct {
        const char *json;
        std::function<void(VaviSettings &)> expect;
    } cases[] = {
        {R"({})", defaults},
        {R"({"panel":5})", defaults},
        {R"({"window":[],"welcomeFinished":true})", [](VaviSettings &s) { s.welcomeFinished = true; }},
        {R"({"retention":"fortnight","showsInDock":false})", [](VaviSettings &s) { s.showsInDock = false; }},
        {R"({"retention":"Month"})", defaults},
        {R"({"retention":null})", defaults},
        {R"({"maxItems":5})", [](VaviSettings &s) { s.maxItems = 10; }},
        {R"({"maxItems":-3})", [](VaviSettings &s) { s.maxItems = 10; }},
        {R"({"maxItems":250})", [](VaviSettings &s) { s.maxItems = 250; }},
        {R"({"maxItems":2.5})", defaults},
        {R"({"maxItems":"5","retention":"week"})", [](VaviSettings &s) { s.retention = VaviRetention::week; }},
        {R"({"imageLimit":-1,"sensitiveLifetime":1e12})",
         [](VaviSettings &s) {
             // Unlike maxItems, these two numbers have no bounds applied on reading: -1 and 1e12
             // arrive as they were written.
             s.imageLimit = -1;
             s.sensitiveLifetime = 1e12;
         }},
        {R"({"window":{"minimumLength":-4}})", [](VaviSettings &s) { s.window.minimumLength = 0; }},
        {R"({"window":{"minimumLength":7,"sort":"oldest"}})", [](VaviSettings &s) { s.window.minimumLength = 7; }},
        {R"({"keptKinds":["text","sparkle"]})", defaults},
        {R"({"keptKinds":["text",3]})", defaults},
        {R"({"keptKinds":"text"})", defaults},
        {R"({"keptKinds":["image","image"]})", [](VaviSettings &s) { s.keptKinds = {VaviKind::image}; }},
        {R"({"keptKinds":[]})", [](VaviSettings &s) { s.keptKinds.clear(); }},
        {R"({"excludedApps":[]})", [](VaviSettings &s) { s.excludedApps.clear(); }},
        {R"({"excludedApps":["b","a"]})", [](VaviSettings &s) { s.excludedApps = {u"b"_s, u"a"_s}; }},
        {R"({"excludedApps":["b",1]})", defaults},
        {R"({"panel":{}})", defaults},
        {R"({"panel":{"fallback":null}})", [](VaviSettings &s) { s.panel.fallback.reset(); }},
        {R"({"panel":{"fallback":{"modifiers":9},"size":"large"}})",
         [](VaviSettings &s) {
             // A shortcut that is present but unreadable, here for want of a keyCode, means no
             // shortcut and does not bring back the default. The size beside it is still read. The
             // next case does the same with 4294967296, one more than 32 bits can hold.
             s.panel.fallback.reset();
             s.panel.size = VaviPanelSize::large;
         }},
        {R"({"panel":{"fallback":{"keyCode":4294967296,"modifiers":9}}})",
         [](VaviSettings &s) { s.panel.fallback.reset(); }},
        {R"({"panel":{"fallback":{"keyCode":1,"modifiers":2}}})",
         [](VaviSettings &s) { s.panel.fallback = VaviShortcut{1, Modifiers(2)}; }},
        {R"({"libraryShortcut":null})", [](VaviSettings &s) { s.libraryShortcut.reset(); }},
        {R"({"libraryShortcut":"⌃⌥⌘V"})", [](VaviSettings &s) { s.libraryShortcut.reset(); }},
        {R"({"libraryShortcut":{"keyCode":37,"modifiers":5}})",
         [](VaviSettings &s) { s.libraryShortcut = VaviShortcut{37, Modifiers(5)}; }},
        {R"({"pausedUntil":null})", defaults},
        {R"({"pausedUntil":"soon"})", defaults},
        {R"({"pausedUntil":1000.5})", [](VaviSettings &s) { s.pausedUntil = kit::Date{1000.5}; }},
        {R"({"window":{"pauseShortcut":null}})", defaults},
        {R"({"window":{"pauseShortcut":{"keyCode":35,"modifiers":1.5}}})", defaults},
        {R"({"window":{"pauseShortcut":{"keyCode":35,"modifiers":12}}})",
         [](VaviSettings &s) { s.window.pauseShortcut = VaviShortcut{35, Modifiers(12)}; }},
        {R"({"sparkles":true,"panel":{"glitter":1},"window":{"confetti":2}})", defaults},
    };
    for (const auto &c : cases) {
        // Starting from fresh defaults makes each case also state that no other field has changed.
        VaviSettings expected;
        c.expect(expected);
        EXPECT_EQ(decoded(c.json), expected) << c.json;
    }
}

TEST(VaviSettings, OnlyAnObjectDecodes)
{
    // Several of these are well-formed JSON, but tolerance begins inside the object: without one
    // there is no field to fall back on, and the caller gets no value at all.
    for (const char *bytes : {"[]", "5", "\"settings\"", "null", "", "{\"retention\":", "not json"})
        EXPECT_FALSE(VaviSettings::decode(bytes).has_value()) << bytes;
}

TEST(VaviSettings, WritesAbsentShortcutsAsNullAndLeavesOutTheRest)
{
    VaviSettings s;
    s.libraryShortcut.reset();
    s.panel.fallback.reset();
    const QJsonObject json = s.toJson();
    // Null and absent mean different things for these two shortcuts. A missing key reads as the
    // default shortcut, so "none" has to be written out, or it would come back as the default.
    EXPECT_TRUE(json.value(u"libraryShortcut").isNull());
    EXPECT_TRUE(json.value(u"panel").toObject().value(u"fallback").isNull());
    // These two default to no value, so leaving the key out already says the same as null.
    EXPECT_FALSE(json.contains(u"pausedUntil"));
    EXPECT_FALSE(json.value(u"window").toObject().contains(u"pauseShortcut"));
    // The struct has nineteen top-level fields, and the unset pausedUntil is left out. A new field
    // changes this number.
    EXPECT_EQ(json.size(), 18);
    EXPECT_EQ(decoded(s.encode()), s);
    // Unknown keys are accepted on reading but not carried along, so a later write drops them.
    EXPECT_FALSE(decoded(R"({"sparkles":true})").toJson().contains(u"sparkles"));
}

TEST(VaviSettings, EveryValueReadsBackAsWritten)
{
    EXPECT_EQ(decoded(VaviSettings().encode()), VaviSettings());
    const VaviSettings changed = everythingChanged();
    EXPECT_EQ(decoded(changed.encode()), changed);

    // The struct itself accepts values below the bounds, and they are raised on the way through
    // JSON: 3 becomes 10 and -2 becomes 0. Such a value therefore does not read back equal to
    // itself.
    VaviSettings low = changed;
    low.maxItems = 3;
    low.window.minimumLength = -2;
    VaviSettings raised = low;
    raised.maxItems = 10;
    raised.window.minimumLength = 0;
    EXPECT_EQ(decoded(low.encode()), raised);
}

TEST(VaviSettings, EqualityTreatsKindsAsASetAndAppsAsAList)
{
    EXPECT_EQ(decoded(R"({"keptKinds":["code","text","link"]})"), decoded(R"({"keptKinds":["link","code","text"]})"));
    EXPECT_NE(decoded(R"({"excludedApps":["a","b"]})"), decoded(R"({"excludedApps":["b","a"]})"));
    VaviSettings withShortcut;
    withShortcut.window.pauseShortcut = VaviShortcut{1, Modifiers::command};
    EXPECT_NE(withShortcut, VaviSettings());
    VaviSettings nearlyPaused;
    // A date of zero is still a date: equality must tell it from no date at all.
    nearlyPaused.pausedUntil = kit::Date{0};
    EXPECT_NE(nearlyPaused, VaviSettings());
}

TEST(VaviSettings, DerivedProperties)
{
    VaviSettings s;
    s.pausedUntil = kit::Date{5000};
    // The pause ends at the stored moment itself: with 5000 stored, 4999 is still paused and 5000
    // is not.
    EXPECT_FALSE(s.isPaused(kit::Date{5000}));
    EXPECT_TRUE(s.isPaused(kit::Date{4999}));
    EXPECT_FALSE(VaviSettings().isPaused(kit::Date{0}));

    EXPECT_EQ(s.panelShortcut(), VaviShortcut::panelDefault);
    s.panel.fallback.reset();
    // With no fallback stored, panelShortcut still answers with the default. Code that has to know
    // whether one is set must look at panel.fallback.
    EXPECT_EQ(s.panelShortcut(), VaviShortcut::panelDefault);
    s.setPanelShortcut(VaviShortcut{40, Modifiers(4)});
    EXPECT_EQ(s.panel.fallback, (VaviShortcut{40, Modifiers(4)}));

    VaviSettings lengths;
    // The result is the larger of minimumLength and the 3 that ignoresShortCopies stands for: 0
    // and off give 0, 0 and on give 3, 5 gives 5 with the switch on or off.
    EXPECT_EQ(lengths.shortestCopyLength(), 0);
    lengths.ignoresShortCopies = true;
    EXPECT_EQ(lengths.shortestCopyLength(), 3);
    lengths.window.minimumLength = 5;
    EXPECT_EQ(lengths.shortestCopyLength(), 5);
    lengths.ignoresShortCopies = false;
    EXPECT_EQ(lengths.shortestCopyLength(), 5);
    lengths.ignoresShortCopies = true;
    lengths.setShortestCopyLength(2);
    // The setter has to turn the switch off: left on, it would lift the requested 2 back to 3.
    EXPECT_FALSE(lengths.ignoresShortCopies);
    EXPECT_EQ(lengths.window.minimumLength, 2);
    lengths.setShortestCopyLength(-1);
    EXPECT_EQ(lengths.window.minimumLength, 0);
    EXPECT_EQ(lengths.shortestCopyLength(), 0);
}
