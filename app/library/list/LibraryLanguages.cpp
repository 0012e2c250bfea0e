#include "app/library/list/LibraryLanguages.h"

namespace app {

std::optional<vavi::VaviCodeLanguage> LibraryLanguages::language(const vavi::VaviItem &item)
{
    if (item.kind != vavi::VaviKind::code || !item.text)
        return std::nullopt;
    const auto found = m_cache.find(item.id);
    if (found != m_cache.end() && found->second.fingerprint == item.fingerprint)
        return found->second.language;
    // A guess of none is remembered like any other, so a text of no known language is read once.
    const std::optional<vavi::VaviCodeLanguage> guessed = m_guess ? m_guess(item.text->toString()) : std::nullopt;
    m_cache.insert_or_assign(item.id, Entry{.fingerprint = item.fingerprint, .language = guessed});
    return guessed;
}

} // namespace app
