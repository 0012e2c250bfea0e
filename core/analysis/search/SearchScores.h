#pragma once

#include <QtGlobal>

// What a search word scores in a field, by where it is found there, and how much each field
// weighs; the matching of a word and the notes of an earlier search score alike.
namespace vavi::searchscores {

inline constexpr int equalScore = 1000;
inline constexpr int prefixScore = 800;
inline constexpr int wordStartScore = 600;
inline constexpr int insideWordScore = 400;
inline constexpr int farInsideWordScore = 300;
// Inside a word the score falls by one every ten characters, down to the far score.
inline constexpr qsizetype farOffset = 1010;
inline constexpr int subsequenceScore = 200;
inline constexpr int subsequenceGapCost = 15;
inline constexpr int subsequenceFloor = 20;
// A gap of this many characters between two letters of a word is no longer a typing slip.
inline constexpr qsizetype subsequenceGapLimit = 9;

inline constexpr int titleWeight = 3;
inline constexpr int appWeight = 2;
inline constexpr int bodyWeight = 1;

} // namespace vavi::searchscores
