// What the panel's views ask of the model without changing what it publishes: the code
// language of a copy, guessed once per content.
#include "core/models/panel/VaviPanelModel.h"

#include "core/capture/engine/VaviEngine.h"

#include "kit/foundation/UuidHash.h"

namespace vavi {

std::optional<VaviCodeLanguage> VaviPanelModel::language(const VaviItem &item)
{
    if (item.kind != VaviKind::code || !item.text)
        return std::nullopt;
    // Every code row asks on every drawing; the guess reads the whole text, so it runs once
    // per copy and content. An edit changes the fingerprint and so guesses again.
    const auto cached = m_languages.find(item.id);
    if (cached != m_languages.end() && cached->second.fingerprint == item.fingerprint)
        return cached->second.language;
    const std::optional<VaviCodeLanguage> language = guessCodeLanguage(item.text->toString());
    m_languages.insert_or_assign(item.id, CachedLanguage{.fingerprint = item.fingerprint, .language = language});
    return language;
}

void VaviPanelModel::forgetGoneLanguages()
{
    if (m_languages.empty())
        return;
    kit::UuidSet held;
    const auto hold = [&](const auto &list) {
        for (const VaviItem &item : list)
            held.insert(item.id);
    };
    hold(m_engine.pins());
    hold(m_engine.history());
    std::erase_if(m_languages, [&](const auto &entry) { return !held.contains(entry.first); });
}

} // namespace vavi
