#pragma once

#include "app/common/preview/text/PreviewTextStyle.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/records/VaviItem.h"

#include <QStringView>
#include <QTextDocument>

#include <memory>
#include <optional>

namespace app {

// Builds the styled text the preview shows for a copy. Documents are built here, in C++, from
// plain strings and the RTF reader's runs: no HTML parser sees a copy's text, nothing is
// loaded, and a link keeps only its words. Each is cut to what the pane can lay out within a
// frame (PreviewTextCut); rich text is slow enough to read that the preview builds it on a
// worker thread, which these functions allow: they touch nothing but the document they make.
class PreviewText {
public:
    PreviewText() = delete;

    // Each font family a rich text names costs the text view a font lookup on the UI thread as
    // it lays the text out, about a millisecond for a family the machine lacks, and a document
    // may name thousands. The first few families the shown text uses are kept (real documents
    // use a handful); runs in any other are drawn in the preview's own font, which is what a
    // family the machine lacks falls back to anyway.
    static constexpr qsizetype shownFamilies = 8;

    using Document = std::shared_ptr<const QTextDocument>;

    // Plain text in the preview's font and text colour.
    static Document plain(QStringView text, Appearance appearance);
    // Code in the monospaced font with its tokens coloured; lines are meant to stay unwrapped.
    static Document code(QStringView text, std::optional<vavi::VaviCodeLanguage> language,
                         Appearance appearance);
    // The copy's RTF tamed for the panel, or nothing when it has none or it cannot be read.
    static Document rich(const vavi::VaviItem &item, Appearance appearance);
    // RTF tamed for the panel, or nothing when it cannot be read.
    static Document rich(const QByteArray &rtf, Appearance appearance);
    // What the copy's kind calls for, rich text falling back to its plain text.
    static Document build(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                          Appearance appearance);
};

} // namespace app
