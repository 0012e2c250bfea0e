/*
 * Checks the decisions behind the buttons under a preview: which buttons a kind of copy gets, what
 * effect each one asks the panel window for, what the paste button says, and how many buttons fit
 * in a given width. The functions under test take plain values and return plain values, so each
 * test is a table of inputs with the expected result, and a failure prints the row it came from.
 */
#include "app/common/preview/PreviewActions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using app::PreviewActions;
using Action = PreviewActions::Action;
using Step = Action::Run;
using Effect = vavi::VaviPanelEffect;

namespace {

vavi::VaviItem copyOf(vavi::VaviKind kind, std::optional<QString> text = std::nullopt)
{
    vavi::VaviItem item;
    item.kind = kind;
    item.text = std::move(text);
    return item;
}

// The application's name goes into the title for links and leaves the other kinds untouched.
// Saving an image has no shortcut, which is nullopt and not an empty string.
TEST(PreviewActions, EachKindHasItsButtons)
{
    const struct {
        vavi::VaviKind kind;
        QList<Action> actions;
    } cases[] = {
        {vavi::VaviKind::link, {{u"Open in Firefox"_s, u"⌘O"_s, Step::open}}},
        {vavi::VaviKind::image, {{u"Quick Look"_s, u"Space"_s, Step::quickLook}, {u"Save…"_s, std::nullopt, Step::saveImage}}},
        {vavi::VaviKind::file, {{u"Quick Look"_s, u"Space"_s, Step::quickLook}, {u"Show in Folder"_s, u"⌘O"_s, Step::reveal}}},
        {vavi::VaviKind::text, {{u"Actions"_s, u"⌘K"_s, Step::openActions}}},
        {vavi::VaviKind::richText, {{u"Actions"_s, u"⌘K"_s, Step::openActions}}},
        {vavi::VaviKind::color, {{u"Actions"_s, u"⌘K"_s, Step::openActions}}},
        {vavi::VaviKind::code, {{u"Actions"_s, u"⌘K"_s, Step::openActions}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewActions::of(copyOf(c.kind), u"Firefox"_s), c.actions) << kit::enumName(c.kind).toStdString();
}

// An effect is returned only when it can be carried out. Links are trimmed before parsing and need
// an address with an accepted scheme, so text that does not parse, has no scheme or uses
// `javascript` gives none. The kind counts as well: a web address held as plain text is not
// opened. Opening the actions yields no effect for the window.
TEST(PreviewActions, EffectsGoToThePanelWindowOnlyWhenThereIsSomethingToDo)
{
    vavi::VaviItem files = copyOf(vavi::VaviKind::file);
    // The second path contains a space, which has to reach the file URL as part of the name.
    files.filePaths = QStringList{u"/home/al/a.txt"_s, u"/tmp/b c"_s};
    const vavi::VaviItem image = copyOf(vavi::VaviKind::image);
    const struct {
        const char *name;
        Step run;
        vavi::VaviItem item;
        std::optional<Effect> effect;
    } cases[] = {
        {"web address", Step::open, copyOf(vavi::VaviKind::link, u" https://x.org/a "_s), Effect::open(QUrl(u"https://x.org/a"_s))},
        {"mail address", Step::open, copyOf(vavi::VaviKind::link, u"mailto:al@x.org"_s), Effect::open(QUrl(u"mailto:al@x.org"_s))},
        {"no text", Step::open, copyOf(vavi::VaviKind::link), std::nullopt},
        {"unparsable", Step::open, copyOf(vavi::VaviKind::link, u"http://[::1"_s), std::nullopt},
        {"relative", Step::open, copyOf(vavi::VaviKind::link, u"just words"_s), std::nullopt},
        {"script scheme", Step::open, copyOf(vavi::VaviKind::link, u"javascript:alert(1)"_s), std::nullopt},
        {"not a link", Step::open, copyOf(vavi::VaviKind::text, u"https://x.org"_s), std::nullopt},
        {"quick look", Step::quickLook, image, Effect::quickLook(image)},
        {"save", Step::saveImage, image, Effect::saveImage(image)},
        {"reveal", Step::reveal, files,
         Effect::reveal({QUrl::fromLocalFile(u"/home/al/a.txt"_s), QUrl::fromLocalFile(u"/tmp/b c"_s)})},
        {"actions", Step::openActions, copyOf(vavi::VaviKind::text, u"x"_s), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PreviewActions::effect(c.run, c.item), c.effect) << c.name;
}

// Pasting needs all of it: the setting must allow it and trust must be given, otherwise the title
// is "Copy" even with a target known. An empty target name reads the same as none, giving plain
// "Paste" and not a title with a gap at its end.
TEST(PreviewActions, PasteButtonTitleFollowsTheSettingTheTrustAndTheTarget)
{
    const struct {
        bool returnCopiesOnly;
        bool trusted;
        std::optional<QString> target;
        QString title;
    } cases[] = {
        {false, true, u"Kate"_s, u"Paste in Kate"_s},
        {false, true, std::nullopt, u"Paste"_s},
        {false, true, u""_s, u"Paste"_s},
        {false, false, u"Kate"_s, u"Copy"_s},
        {true, true, u"Kate"_s, u"Copy"_s},
        {true, false, std::nullopt, u"Copy"_s},
    };
    for (const auto &c : cases) {
        const PreviewActions::Pasting pasting{c.returnCopiesOnly, c.trusted, c.target};
        // The expected answer for canPaste is derived from the title, so the two functions cannot
        // drift apart unnoticed.
        EXPECT_EQ(PreviewActions::pasteButtonTitle(pasting), c.title) << c.title.toStdString();
        // "Copy" stands beside the paste button only while that button pastes.
        EXPECT_EQ(PreviewActions::canPaste(pasting), c.title != u"Copy") << c.title.toStdString();
    }
}

// Captions go from all the actions together, and after that the actions go one by one from the
// end. A caption does not come back when an action is dropped: at 439 the first action would fit
// with its caption (130 + 8 + 6 + 8 + 200 = 352), yet it is expected bare.
TEST(PreviewActions, ANarrowingRowDropsCaptionsThenActionsFromTheEnd)
{
    // "Quick Look" and "Show in Folder", with and without their captions; "Copy" and the paste
    // button take 200 with the spacing between them.
    const std::vector<double> with{130, 160};
    const std::vector<double> without{90, 120};
    const double trailing = 200;
    // Each action and the gap are followed by the spacing of 8; the gap is at least 6.
    const double allCaptioned = 130 + 160 + 2 * 8 + 6 + 8 + trailing;
    // The three limits come to 520 with captions, 440 without them and 312 for the first action
    // alone. Each is tested at its exact value, which still fits, and at one less, which does not.
    const double allBare = 90 + 120 + 2 * 8 + 6 + 8 + trailing;
    const double firstBare = 90 + 8 + 6 + 8 + trailing;
    const struct {
        double available;
        PreviewActions::Fit fit;
    } cases[] = {
        {1000, {2, true}},
        {allCaptioned, {2, true}},
        {allCaptioned - 1, {2, false}},
        {allBare, {2, false}},
        {allBare - 1, {1, false}},
        {firstBare, {1, false}},
        {firstBare - 1, {0, false}},
        {0, {0, false}},
    };
    // At a width of 0 the result is no actions at all, not an error.
    for (const auto &c : cases)
        EXPECT_EQ(PreviewActions::fit(with, without, trailing, c.available), c.fit) << c.available;
}

} // namespace
