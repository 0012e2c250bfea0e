#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <cstdint>

namespace vavi {

// Where a folded field's characters are not one UTF-16 unit each. Positions in the ranking
// count characters, and almost every folded text has one unit per character; keeping only the
// exceptions lets a keystroke count in units and still get characters right.
struct FieldCharacters {
    // A character made of more than one unit: an emoji sequence, a line break of CR LF, a
    // letter with a mark that folding kept.
    struct Joined {
        std::int32_t start = 0;
        std::int32_t length = 0;
        friend bool operator==(const Joined &, const Joined &) = default;
    };

    // The units that hold the characters the ranking looks at (the first 2,000); -1 when the
    // field has not been measured, as in an entry put together by hand.
    std::int32_t measuredUnits = -1;
    QList<Joined> joined;

    // How many characters the ranking looks at, at most: a subsequence is looked for only
    // there, and an offset beyond it scores like any far one.
    static constexpr std::int32_t measuredCount = 2000;

    static FieldCharacters measure(QStringView field);

    bool isMeasured() const { return measuredUnits >= 0; }
    friend bool operator==(const FieldCharacters &, const FieldCharacters &) = default;
};

// The search's view of one copy, built once per copy and kept while the copy's signature
// stays the same, so a keystroke only compares folded texts.
struct VaviSearchEntry {
    QUuid id;
    QString title;     // the display title, folded
    QString body;      // the searchable text, folded
    QString app;       // the source application's name, folded; empty when unknown
    QString signature; // changes whenever anything above would

    // Measured from the folded fields when the entry is built.
    FieldCharacters titleCharacters;
    FieldCharacters bodyCharacters;
    FieldCharacters appCharacters;

    friend bool operator==(const VaviSearchEntry &, const VaviSearchEntry &) = default;
};

} // namespace vavi
