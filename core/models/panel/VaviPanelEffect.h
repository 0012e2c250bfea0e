#pragma once

#include "core/capture/PasteOutcome.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace vavi {

// What the panel window does after a key or an action of the panel model. The model names it
// `VaviPanelModel::Effect`.
class VaviPanelEffect {
public:
    enum class Case {
        pasted,    // a paste ran with `outcome()`; the model does not ask for the panel to close
        quickLook, // preview `item()`
        open,      // open `url()` with the system
        reveal,    // show `urls()` in the file manager
        saveImage, // offer to save the picture of `item()`
        none,
        close, // close the panel
        copied, // the copy is on the clipboard; nothing else
    };

    // Nothing to do.
    VaviPanelEffect() : m_kind(Case::none) {}

    static VaviPanelEffect none() { return VaviPanelEffect(Case::none); }
    static VaviPanelEffect close() { return VaviPanelEffect(Case::close); }
    static VaviPanelEffect copied() { return VaviPanelEffect(Case::copied); }
    static VaviPanelEffect pasted(PasteOutcome outcome)
    {
        VaviPanelEffect effect(Case::pasted);
        effect.m_outcome = outcome;
        return effect;
    }
    static VaviPanelEffect quickLook(VaviItem item) { return withItem(Case::quickLook, std::move(item)); }
    static VaviPanelEffect saveImage(VaviItem item) { return withItem(Case::saveImage, std::move(item)); }
    static VaviPanelEffect open(QUrl url)
    {
        VaviPanelEffect effect(Case::open);
        effect.m_urls = {std::move(url)};
        return effect;
    }
    static VaviPanelEffect reveal(QList<QUrl> urls)
    {
        VaviPanelEffect effect(Case::reveal);
        effect.m_urls = std::move(urls);
        return effect;
    }

    Case kind() const { return m_kind; }
    const std::optional<PasteOutcome> &outcome() const { return m_outcome; }
    const std::optional<VaviItem> &item() const { return m_item; }
    // The address of `open`.
    std::optional<QUrl> url() const
    {
        return m_kind == Case::open && !m_urls.isEmpty() ? std::optional(m_urls.constFirst()) : std::nullopt;
    }
    // The files of `reveal`.
    const QList<QUrl> &urls() const { return m_urls; }

    friend bool operator==(const VaviPanelEffect &, const VaviPanelEffect &) = default;

private:
    explicit VaviPanelEffect(Case kind) : m_kind(kind) {}
    static VaviPanelEffect withItem(Case kind, VaviItem item)
    {
        VaviPanelEffect effect(kind);
        effect.m_item = std::move(item);
        return effect;
    }

    Case m_kind;
    std::optional<PasteOutcome> m_outcome;
    std::optional<VaviItem> m_item;
    QList<QUrl> m_urls;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPanelEffect::Case> {
    static constexpr std::array<std::string_view, 8> names{"pasted", "quickLook", "open",  "reveal",
                                                           "saveImage", "none",   "close", "copied"};
};
