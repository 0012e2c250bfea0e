#pragma once

#include "core/analysis/text/RichText.h"
#include "core/analysis/text/RtfError.h"

#include <QByteArrayView>

#include <optional>

namespace vavi {

// The engine behind RtfReader. It answers without std::expected so that the fuzzing build,
// made with a clang whose standard library lacks it, compiles exactly this code.
class RtfParser {
public:
    struct Outcome {
        RichText text;
        std::optional<RtfError> error;
    };

    RtfParser() = delete;

    static constexpr qsizetype maxRichDataSize = 2'000'000;
    static constexpr int maxDepth = 256;
    static constexpr int maxControlWordLetters = 32;

    static Outcome parse(QByteArrayView rtf, qsizetype outputLimit);
};

} // namespace vavi
