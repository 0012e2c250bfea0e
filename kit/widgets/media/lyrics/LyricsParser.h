#pragma once

#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <QStringView>

#include <optional>

// Timed lyrics in the LRC format: lines such as "[01:23.45]some words", header tags such as
// "[ar:Someone]" and an "[offset:+250]" tag in milliseconds that moves every later stamp.
namespace kit::PellmarLyrics::Parser {

// A line keeps at most this many stamps; more are read past and dropped, so one line cannot
// make the list huge.
inline constexpr qsizetype mostStampsPerLine = 1000;

// The seconds of one stamp, the text between its brackets: "mm:ss", "mm:ss.xx" or "mm:ss:xx",
// minutes in digits only, no blanks anywhere. None for anything else and for a value that is
// not finite.
std::optional<double> time(QStringView stamp);

// Every timed line of the text, one per stamp, sorted by time (equal times keep their order).
// Lines without a stamp are dropped; word-timing tags are taken out of the words.
QList<Line> parse(QStringView text);

} // namespace kit::PellmarLyrics::Parser
