#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QStringView>

#include <cstdint>

namespace vavi {

// What a keystroke needs to know about one folded search field, worked out once when the
// entry is built so that scoring ten thousand entries only compares texts.
struct FieldIndex {
    // A character made of more than one UTF-16 unit: an emoji sequence, a line break of CR LF,
    // a letter with a mark that folding kept. Positions in the ranking count characters, and
    // almost every folded text has one unit per character, so only the exceptions are kept.
    struct Joined {
        std::int32_t start = 0;
        std::int32_t length = 0;
        friend bool operator==(const Joined &, const Joined &) = default;
    };

    // How many characters the ranking looks at, at most: a subsequence is looked for only
    // there, and an offset beyond it scores like any far one.
    static constexpr std::int32_t measuredCount = 2000;
    // Fields up to this many units are scanned for every word; longer ones get a sketch.
    static constexpr qsizetype sketchThreshold = 512;

    // The units that hold the measured characters; -1 when the field has not been measured,
    // as in an entry put together by hand.
    std::int32_t measuredUnits = -1;
    QList<Joined> joined;
    // One bit per hashed pair of adjacent units and one per hashed triple, set for those the
    // field holds. A word with a pair or triple whose bit is clear cannot occur in the field,
    // which spares most scans of long texts. Empty for short fields.
    QByteArray sketch;

    enum class Sketch { none, whenLong };
    // One bit per hashed UTF-16 unit the field holds; all bits set when not worked out. A word
    // with a unit whose bit is clear matches neither whole nor as a subsequence.
    std::uint64_t units = ~std::uint64_t(0);

    // A Latin-1 field gives the index of the same characters in UTF-16.
    static FieldIndex of(QStringView field, Sketch sketch = Sketch::whenLong);
    static FieldIndex of(QLatin1StringView field, Sketch sketch = Sketch::whenLong);
    static std::uint64_t unitsOf(QStringView text);
    static std::uint64_t unitsOf(QLatin1StringView text);

    bool isMeasured() const { return measuredUnits >= 0; }
    // False only when some unit of a word with these units is certainly not in the field.
    bool mayHold(std::uint64_t wordUnits) const { return (wordUnits & ~units) == 0; }
    // False only when the word certainly does not occur in the field.
    bool mayContain(QStringView word) const;

    friend bool operator==(const FieldIndex &, const FieldIndex &) = default;
};

} // namespace vavi
