#pragma once

#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/analysis/code/VaviCodeToken.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace vavi {

// Colours code copies for the preview: one forward scan with a handful of rules per language.
class VaviCodeHighlighter {
public:
    VaviCodeHighlighter() = delete;

    // Only the first 40,000 UTF-16 units are examined, so a huge copy costs no more than that.
    static constexpr qsizetype examinedUnits = 40000;

    // The coloured ranges of the text, in ascending order: never empty, never overlapping,
    // and inside the examined units. With no language the text is coloured as Swift.
    static QList<VaviCodeToken> tokens(QStringView text, std::optional<VaviCodeLanguage> language);
};

} // namespace vavi
