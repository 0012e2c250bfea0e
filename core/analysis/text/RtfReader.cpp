#include "core/analysis/text/RtfReader.h"

#include "core/analysis/text/RtfParser.h"

namespace vavi {

std::expected<RichText, RtfError> RtfReader::read(QByteArrayView rtf, qsizetype outputLimit)
{
    RtfParser::Outcome outcome = RtfParser::parse(rtf, outputLimit);
    if (outcome.error)
        return std::unexpected(*outcome.error);
    return std::move(outcome.text);
}

} // namespace vavi
