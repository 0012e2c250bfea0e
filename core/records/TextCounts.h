#pragma once

#include <QStringView>

namespace vavi {

// Characters (grapheme clusters), words and lines of a text.
struct TextCounts {
    qint64 characters = 0;
    qint64 words = 0;
    qint64 lines = 0;

    static TextCounts of(QStringView text);

    friend bool operator==(const TextCounts &, const TextCounts &) = default;
};

} // namespace vavi
