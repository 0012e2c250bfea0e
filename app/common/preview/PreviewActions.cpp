/*
 * Works out a preview row's buttons, their effects and how many of them fit, purely from the
 * arguments and without keeping state. A copy's kind selects its actions through of(), and the Run
 * of a pressed one goes to effect() together with the copy. The paste title and the fit are
 * decided apart from that, from the pasting facts and from measured widths.
 */
#include "app/common/preview/PreviewActions.h"

#include "core/models/panel/VaviPanelModel.h"

#include <numeric>

using namespace Qt::StringLiterals;

namespace app {

QList<PreviewActions::Action> PreviewActions::of(const vavi::VaviItem &item, const QString &browserName)
{
    using Run = Action::Run;
    switch (item.kind) {
    case vavi::VaviKind::link:
        return {{u"Open in "_s + browserName, u"⌘O"_s, Run::open}};
    case vavi::VaviKind::image:
        return {{u"Quick Look"_s, u"Space"_s, Run::quickLook}, {u"Save…"_s, std::nullopt, Run::saveImage}};
    case vavi::VaviKind::file:
        return {{u"Quick Look"_s, u"Space"_s, Run::quickLook}, {u"Show in Folder"_s, u"⌘O"_s, Run::reveal}};
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
    case vavi::VaviKind::color:
    case vavi::VaviKind::code:
        // These kinds are listed rather than left to a default, so a compiler that checks enum
        // switches can point out a new kind.
        break;
    }
    return {{u"Actions"_s, u"⌘K"_s, Run::openActions}};
}

std::optional<vavi::VaviPanelEffect> PreviewActions::effect(Action::Run run, const vavi::VaviItem &item)
{
    using Effect = vavi::VaviPanelEffect;
    switch (run) {
    case Action::Run::open: {
        // The run and the copy arrive separately, so the pairing is checked again here.
        if (item.kind != vavi::VaviKind::link)
            return std::nullopt;
        // The panel's own rule for ⌘O: web and mail addresses open, a file link is revealed.
        const Effect effect = vavi::VaviPanelModel::openLink(item);
        // An effect of case none becomes an empty optional, so callers have one test for nothing
        // to do.
        return effect.kind() == Effect::Case::none ? std::nullopt : std::optional(effect);
    }
    case Action::Run::quickLook:
        return Effect::quickLook(item);
    case Action::Run::saveImage:
        return Effect::saveImage(item);
    case Action::Run::reveal:
        return Effect::reveal(item.fileURLs());
    case Action::Run::openActions:
        return std::nullopt;
    }
    return std::nullopt;
}

bool PreviewActions::canPaste(const Pasting &pasting)
{
    return !pasting.returnCopiesOnly && pasting.trusted;
}

QString PreviewActions::pasteButtonTitle(const Pasting &pasting)
{
    // Asked first, so a known target name is ignored while pasting is off.
    if (!canPaste(pasting))
        return u"Copy"_s;
    // An empty name counts as no name, which avoids a title that ends in "in".
    if (pasting.targetName && !pasting.targetName->isEmpty())
        return u"Paste in "_s + *pasting.targetName;
    return u"Paste"_s;
}

PreviewActions::Fit PreviewActions::fit(std::span<const double> withCaptions, std::span<const double> withoutCaptions,
                                        double trailing, double available)
{
    // The buttons of a row, the spacing between all of its items and the least gap before
    // "Copy": the gap is an item of the row too.
    const auto needs = [trailing](std::span<const double> widths) {
        const double buttons = std::accumulate(widths.begin(), widths.end(), 0.0);
        // With widths 80 and 60 and a trailing 150 this is 140 + 16 + 6 + 8 + 150 = 320; the first
        // button alone needs 252, so 300 available shows one.
        return buttons + static_cast<double>(widths.size()) * spacing + minimumGap + spacing + trailing;
    };
    const auto count = static_cast<qsizetype>(withoutCaptions.size());
    // Lists of different lengths do not describe the same buttons, so the captioned variant is
    // then passed over.
    if (withCaptions.size() == withoutCaptions.size() && needs(withCaptions) <= available)
        return {count, true};
    // Buttons are dropped from the end, so the first action stays longest.
    for (qsizetype n = count; n > 0; --n) {
        if (needs(withoutCaptions.first(static_cast<std::size_t>(n))) <= available)
            return {n, false};
    }
    // Reached without measuring the trailing part: no action shows, even if "Copy" and the paste
    // button alone are too wide.
    return {0, false};
}

} // namespace app
