// libFuzzer target for the RTF reader: any bytes must give an error or a bounded text whose
// runs and paragraphs tile it, without a crash, a sanitizer report or a hang; through the
// engine and through the reader the preview calls.
#include "FuzzInput.h"

#include "core/analysis/text/RtfParser.h"
#include "core/analysis/text/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype outputLimit = 120'000;

using fuzz::require;

template <typename Span>
void requireTiling(const QList<Span> &spans, qsizetype textSize)
{
    qsizetype next = 0;
    for (const Span &span : spans) {
        require(span.start == next && span.length > 0);
        next = span.start + span.length;
    }
    require(next <= textSize);
}

} // namespace

PELLMAR_FUZZ_TARGET(rtf_reader)
{
    const QByteArrayView rtf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto read = vavi::RtfReader::read(rtf))
        require(read->text.size() <= vavi::RtfReader::defaultOutputLimit);
    const auto outcome = vavi::RtfParser::parse(rtf, outputLimit);
    const vavi::RichText &text = outcome.text;
    if (outcome.error) {
        require(text.text.isEmpty());
        return 0;
    }
    require(text.text.size() <= outputLimit);
    requireTiling(text.runs, text.text.size());
    require(text.runs.isEmpty() || text.runs.last().start + text.runs.last().length == text.text.size());
    requireTiling(text.paragraphs, text.text.size());
    return 0;
}
