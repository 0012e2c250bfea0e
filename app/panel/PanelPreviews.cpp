#include "app/panel/PanelPreviews.h"

#include "app/panel/PanelRowPicture.h"
#include "core/capture/VaviEngine.h"

#include <QUuid>

namespace app {

PanelPreviews::PanelPreviews(vavi::VaviEngine &engine, ColourCopyMark::After after, QObject *parent)
    : QObject(parent), m_engine(&engine), m_after(std::move(after))
{
}

vavi::VaviItem PanelPreviews::current(const vavi::VaviItem &item) const
{
    if (m_engine) {
        if (std::optional<vavi::VaviItem> found = m_engine->item(item.id))
            return *found;
    }
    return item;
}

std::optional<vavi::VaviItem> PanelPreviews::byID(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull() || !m_engine)
        return std::nullopt;
    return m_engine->item(uuid);
}

LinkPreview *PanelPreviews::link(const vavi::VaviItem &item, QObject *parent)
{
    QPointer<vavi::VaviEngine> engine = m_engine;
    auto *preview = new LinkPreview(
        current(item),
        [engine](const vavi::VaviItem &edited, const QString &text) {
            if (engine)
                engine->edit(edited, text);
        },
        parent);
    if (!engine)
        return preview;
    // The copy as the engine has it after any change: an edit, a rename. A copy that went keeps
    // showing as it was until the view lets its preview go.
    const auto follow = [engine, preview] {
        if (!engine)
            return;
        const std::optional<vavi::VaviItem> now = engine->item(preview->item().id);
        if (now && *now != preview->item())
            preview->setItem(*now);
    };
    connect(engine.data(), &vavi::VaviEngine::historyChanged, preview, follow);
    connect(engine.data(), &vavi::VaviEngine::pinsChanged, preview, follow);
    return preview;
}

ColourPreview *PanelPreviews::colour(const vavi::VaviItem &item, QObject *parent)
{
    const vavi::VaviItem shown = current(item);
    const ColourTone tone = PanelPictureRules::isDarkColour(shown) ? ColourTone::dark : ColourTone::light;
    return new ColourPreview(shown, tone, parent);
}

ColourCopyMark *PanelPreviews::copyMark(QObject *parent)
{
    QPointer<vavi::VaviEngine> engine = m_engine;
    return new ColourCopyMark(
        [engine](const QString &text) {
            // Only the pasteboard: no target, so nothing is typed and the history keeps no entry.
            return engine && engine->pasteText(text, std::nullopt) != vavi::PasteOutcome::failed;
        },
        m_after, parent);
}

LinkPreview *PanelPreviews::linkPreview(const QString &id)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? link(*item, nullptr) : nullptr;
}

ColourPreview *PanelPreviews::colourPreview(const QString &id)
{
    const std::optional<vavi::VaviItem> item = byID(id);
    return item ? colour(*item, nullptr) : nullptr;
}

ColourCopyMark *PanelPreviews::colourCopyMark() { return copyMark(nullptr); }

} // namespace app
