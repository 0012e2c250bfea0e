#pragma once

#include "core/analysis/search/SearchQuery.h"
#include "core/analysis/search/SearchScores.h"

#include <QStringView>

#include <array>
#include <cstring>

// What the notes an earlier search took of a field tell about a word typed on at the end of the
// word they were taken for, so that most fields are not read again as a search is typed. Kept
// inline beside the scoring, which asks them for every field of every copy on every key typed.
namespace vavi::earliernotes {

using FieldNote = SearchQuery::FieldNote;

// Where a word typed on from one first found at `earlier.at` can first occur in the field, when
// the note did not settle it: wherever the longer word occurs the shorter one does, so not
// before that place, and past it when the units that followed there were known and are not
// those typed on. A search from there reads neither the field's start nor what lies before.
inline qsizetype firstPossible(const FieldNote &earlier, QStringView typedOn)
{
    return earlier.at + (typedOn.size() <= earlier.known ? 1 : 0);
}

// What a word scores in a field, worked out from what a word it begins with found there, when
// that is enough: `settled` is false when the field must be read.
struct FromEarlier {
    bool settled = false;
    std::optional<int> score;
};

// Whether the units typed on are those that followed the earlier word's first occurrence.
inline bool followsOn(const FieldNote &earlier, QStringView typedOn)
{
    if (typedOn.size() > earlier.known)
        return false;
    for (qsizetype i = 0; i < typedOn.size(); ++i) {
        if (earlier.following[static_cast<std::size_t>(i)] != typedOn[i].unicode())
            return false;
    }
    return true;
}

// Whether the earlier word's note tells what the word typed on from it scores in the field.
inline bool settles(const FieldNote &earlier, QStringView typedOn)
{
    switch (earlier.kind) {
    case FieldNote::Kind::unread:
        return false;
    case FieldNote::Kind::none:
        return true;
    case FieldNote::Kind::other:
        return typedOn.isEmpty();
    case FieldNote::Kind::at:
        return followsOn(earlier, typedOn);
    }
    return false;
}

inline FromEarlier fromEarlier(const FieldNote &earlier, QStringView typedOn, qsizetype wordUnits, FieldNote &note)
{
    if (!settles(earlier, typedOn))
        return {};
    if (earlier.kind == FieldNote::Kind::none) {
        note.kind = FieldNote::Kind::none;
        return {.settled = true, .score = std::nullopt};
    }
    note = earlier;
    if (earlier.kind == FieldNote::Kind::other)
        return {.settled = true, .score = earlier.score};
    // The units still ahead move to the front. Copied whole through room twice as long, the
    // copy has a fixed size: one of `shift` fewer units would be a call to memmove for a few
    // bytes, made for every field of every copy on every key typed.
    const auto shift = static_cast<std::size_t>(typedOn.size());
    std::array<char16_t, 2 * FieldNote::followingUnits> room{};
    std::memcpy(room.data(), earlier.following.data(), sizeof earlier.following);
    std::memcpy(note.following.data(), room.data() + shift, sizeof note.following);
    note.known = static_cast<std::uint8_t>(earlier.known - typedOn.size());
    // The first occurrence has not moved, so it scores as the earlier one did, except at the
    // start, where the longer word may now be the whole field.
    const int score = earlier.at > 0 ? earlier.inside : wordUnits == earlier.size ? searchscores::equalScore : searchscores::prefixScore;
    note.score = static_cast<std::int16_t>(score);
    return {.settled = true, .score = score};
}

} // namespace vavi::earliernotes
