#pragma once

#include "core/analysis/text/RichText.h"
#include "core/analysis/text/RtfParser.h"
#include "core/analysis/text/RtfError.h"

#include <QByteArrayView>

#include <expected>

namespace vavi {

// Reads the RTF a copy brought into plain styled text. Copies come from any application, so
// the reader trusts nothing: it is bounded in input, nesting, token length and output, runs in
// time linear in the input, loads nothing and keeps no links, pictures or embedded objects.
//
// Understood: code pages (\ansicpg), \'hh and \u with \uc, groups, the font and colour tables,
// \par \line \tab, \b \i \ul \strike \cf \cb \highlight \fs \f \plain \pard \slleading, and the
// shown result of a field. Ignorable (\*) and other non-text destinations, pictures and \bin
// data are skipped. A document that ends before its last closing brace keeps what was read.
class RtfReader {
public:
    RtfReader() = delete;

    // The largest rich form a copy keeps; larger documents are refused, not cut.
    static constexpr qsizetype maxRichDataSize = RtfParser::maxRichDataSize;
    static constexpr int maxDepth = RtfParser::maxDepth;
    static constexpr int maxControlWordLetters = RtfParser::maxControlWordLetters;
    // What the preview reads at most, well past what it shows; reading stops there.
    static constexpr qsizetype defaultOutputLimit = 120'000;

    // The text of the document, at most `outputLimit` UTF-16 units of it.
    static std::expected<RichText, RtfError> read(QByteArrayView rtf,
                                                  qsizetype outputLimit = defaultOutputLimit);
};

} // namespace vavi
