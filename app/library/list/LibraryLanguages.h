#pragma once

#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/UuidHash.h"

#include <QString>
#include <QStringView>
#include <QUuid>

#include <functional>
#include <optional>

namespace app {

// The code language guessed for each code copy, remembered for the run so a row, card or
// detail pane drawn again does not guess over the whole text again. A guess is kept with the
// fingerprint it was made for: an edited copy is guessed anew, an unchanged one once. Entries
// are never removed. The library window's controller owns the one instance of the process;
// main thread only.
class LibraryLanguages {
public:
    using Guess = std::function<std::optional<vavi::VaviCodeLanguage>(QStringView)>;

    explicit LibraryLanguages(Guess guess = vavi::guessCodeLanguage) : m_guess(std::move(guess)) {}

    // None for a copy that is no code or has no text; else the remembered or a new guess.
    std::optional<vavi::VaviCodeLanguage> language(const vavi::VaviItem &item);

private:
    struct Entry {
        QString fingerprint;
        std::optional<vavi::VaviCodeLanguage> language;
    };

    Guess m_guess;
    kit::UuidMap<Entry> m_cache;
};

} // namespace app
