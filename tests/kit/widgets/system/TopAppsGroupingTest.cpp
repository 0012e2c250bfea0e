/*
 * Checks the path and name rules that decide whom a process is counted for and what it is called.
 * The functions work on their arguments alone, so the tests are mostly tables of input and result.
 * A set of listed application paths goes into the first two and outranks what the path itself
 * suggests.
 */
#include "kit/widgets/system/TopAppsGrouping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::TopAppsOwner;
using Kind = kit::TopAppsOwner::Kind;

TEST(TopAppsGrouping, FindsTheOwnerOfAPath)
{
    const QString inner = u"/Applications/Outer.app/Contents/Helpers/Inner.app"_s;
    // With nothing listed, the outermost .app owns a nested bundle. A framework goes before the
    // .xpc inside it and is known by its bare name, while a bundle keeps its full path.
    // "Notes.app.bak" does not end in .app, so Share.appex is the owner there.
    const struct {
        const char *name;
        QString path;
        QSet<QString> appPaths;
        TopAppsOwner owner;
    } cases[] = {
        {"nested bundles, inner listed", inner + u"/Contents/MacOS/Inner"_s, {inner}, {Kind::app, inner}},
        {"nested bundles, none listed", inner + u"/Contents/MacOS/Inner"_s, {}, {Kind::app, u"/Applications/Outer.app"_s}},
        {"service inside a framework",
         u"/System/Library/Frameworks/WebKit.framework/Versions/A/XPCServices/com.apple.WebKit.WebContent.xpc/Contents/MacOS/x"_s,
         {},
         {Kind::framework, u"WebKit"_s}},
        {"extension without a framework",
         u"/Applications/Notes.app.bak/Contents/PlugIns/Share.appex/Contents/MacOS/Share"_s,
         {},
         {Kind::bundle, u"/Applications/Notes.app.bak/Contents/PlugIns/Share.appex"_s}},
        {"service at the top", u"/Helper.xpc/x"_s, {}, {Kind::bundle, u"/Helper.xpc"_s}},
        {"plain program", u"/usr/bin/foo"_s, {}, {Kind::program, u"foo"_s}},
        {"a listed executable is an application", u"/usr/bin/foo"_s, {u"/usr/bin/foo"_s}, {Kind::app, u"/usr/bin/foo"_s}},
        {"no components", u"///"_s, {}, {Kind::program, u"///"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::TopAppsGrouping::owner(c.path, c.appPaths), c.owner) << c.name;
    EXPECT_EQ(TopAppsOwner::system().key(), u"system:System"_s);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((TopAppsOwner{Kind::app, u"/usr/bin/foo"_s}.key()), u"app:/usr/bin/foo"_s);
}

TEST(TopAppsGrouping, TellsUserApplicationsFromTheSystem)
{
    const QString simulator = u"/Users/me/Library/Developer/CoreSimulator/Devices/X/Sim.app"_s;
    // Unlisted programs under /System/Applications count as the user's, those under
    // /System/Library do not. Listing the path turns each refusal here into a yes.
    const struct {
        QString path;
        QSet<QString> appPaths;
        bool isUserApp;
    } cases[] = {
        {u"/System/Library/CoreServices/Finder.app"_s, {}, false},
        {u"/System/Library/CoreServices/Finder.app"_s, {u"/System/Library/CoreServices/Finder.app"_s}, true},
        {u"/System/Applications/Notes.app"_s, {}, true},
        {simulator, {}, false},
        {simulator, {simulator}, true},
        {u"/usr/lib/firefox/firefox"_s, {}, false},
        {u"/usr/lib/firefox/firefox"_s, {u"/usr/lib/firefox/firefox"_s}, true},
        {u"/opt/Tool.app"_s, {}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::TopAppsGrouping::isUserApp(c.path, c.appPaths), c.isUserApp) << c.path.toStdString();
}

TEST(TopAppsGrouping, MatchesWholeWordsAndShortensReverseNames)
{
    // The empty candidate must not match, though it is contained in any text.
    const QStringList candidates{u"Code"_s, u""_s, u"Visual Studio Code"_s, u"Studio"_s, u"Visual"_s};
    EXPECT_EQ(kit::TopAppsGrouping::longestMatch(u"Visual Studio Code Helper"_s, candidates), u"Visual Studio Code"_s);
    EXPECT_EQ(kit::TopAppsGrouping::longestMatch(u"Codex Helper"_s, candidates), std::nullopt);
    // Both words have six letters; Studio comes first in the text and in the list.
    EXPECT_EQ(kit::TopAppsGrouping::longestMatch(u"Studio Visual"_s, candidates), u"Studio"_s);
    EXPECT_EQ(kit::TopAppsGrouping::longestMatch(u""_s, candidates), std::nullopt);

    // Only the last part of a name is kept, and only if it starts with lower-case com or org, has
    // at least three parts and holds no space. Other names stay whole.
    const std::pair<QString, QString> names[] = {
        {u"com.example.Notes"_s, u"Notes"_s},         {u"org.gnome.Nautilus.Helper"_s, u"Helper"_s},
        {u"com.example"_s, u"com.example"_s},         {u"com.example. Notes"_s, u"com.example. Notes"_s},
        {u"de.example.Notes"_s, u"de.example.Notes"_s}, {u"Com.example.Notes"_s, u"Com.example.Notes"_s},
    };
    for (const auto &[name, shortName] : names)
        EXPECT_EQ(kit::TopAppsGrouping::shortName(name), shortName);
}

} // namespace
