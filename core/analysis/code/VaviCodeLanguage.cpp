/*
 * Guesses the language of a text by running a fixed sequence of tests. Text that opens like JSON
 * is parsed first, and a PHP opening tag settles the matter next. Then a table of typical snippets
 * is matched against a bounded sample, and the weights of those found are summed per language. A
 * strong total decides; otherwise the line shapes are tested for YAML, and only then is a weak
 * total accepted. The snippet index is built on first use and only read afterwards, so calls share
 * nothing that changes.
 */
#include "core/analysis/code/VaviCodeLanguage.h"

#include "core/analysis/transforms/JsonTransforms.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <array>
#include <string_view>
#include <vector>

namespace vavi {

namespace {

using enum VaviCodeLanguage;

// Sizes the score array, which is indexed by enum value, so the values must run from 0 without
// gaps.
constexpr std::size_t languageCount = kit::enumCount<VaviCodeLanguage>();

// A piece of text typical of one language and how strongly it speaks for it. A cue counts
// once when it occurs anywhere in the sample, case-sensitively.
struct Cue {
    VaviCodeLanguage language;
    // Matched as a plain substring, so cues may nest and each one found scores: "if let " also
    // contains "let ", giving Swift 4 + 1 = 5 and JavaScript 1.
    std::u16string_view text;
    // A single cue of weight 4 or more is enough to settle the guess before the YAML test is
    // reached.
    int weight;
};

// JSON and YAML have no cues: they are recognised by their own tests.
constexpr Cue cues[] = {
    {swift, u"func ", 2}, {swift, u"guard ", 3}, {swift, u"let ", 1}, {swift, u"var ", 1},
    {swift, u"import SwiftUI", 6}, {swift, u"import Foundation", 6}, {swift, u"import AppKit", 6},
    {swift, u"@State", 5}, {swift, u"@MainActor", 5}, {swift, u" -> ", 1}, {swift, u"if let ", 4},
    {swift, u"?? ", 1}, {swift, u"struct ", 2}, {swift, u"extension ", 3}, {swift, u"some View", 6},
    {swift, u"@Published", 5}, {swift, u"private(set)", 5}, {swift, u"self.", 1},

    {python, u"def ", 3}, {python, u"elif ", 5}, {python, u"self.", 1}, {python, u"None", 2},
    {python, u"True", 1}, {python, u"False", 1}, {python, u"print(", 2}, {python, u"import ", 1},
    {python, u"from ", 1}, {python, u"__init__", 5}, {python, u"lambda ", 3}, {python, u"):\n", 2},
    {python, u"    return ", 1}, {python, u"#!/usr/bin/env python", 8},

    {javascript, u"const ", 2}, {javascript, u"function ", 3}, {javascript, u"=> ", 2},
    {javascript, u"console.", 4}, {javascript, u"require(", 4}, {javascript, u"document.", 4},
    {javascript, u"===", 3}, {javascript, u"module.exports", 5}, {javascript, u"export default", 3},
    {javascript, u"let ", 1}, {javascript, u"async ", 1}, {javascript, u"await ", 1},
    {javascript, u"undefined", 2},

    {typescript, u": string", 5}, {typescript, u": number", 5}, {typescript, u": boolean", 5},
    {typescript, u"interface ", 3}, {typescript, u"export type ", 5}, {typescript, u"readonly ", 3},
    {typescript, u"const ", 1}, {typescript, u"=> ", 1}, {typescript, u"import type ", 6},
    {typescript, u"as const", 5}, {typescript, u"<T>", 3},

    {html, u"<!doctype", 8}, {html, u"<!DOCTYPE", 8}, {html, u"<div", 4}, {html, u"</div>", 4},
    {html, u"<span", 3}, {html, u"<p>", 3}, {html, u"</a>", 3}, {html, u"<html", 6},
    {html, u"<head", 5}, {html, u"<body", 5}, {html, u"class=\"", 2}, {html, u"href=\"", 3},
    {html, u"<br", 2},

    {css, u"px;", 3}, {css, u"color:", 3}, {css, u"margin:", 4}, {css, u"padding:", 4},
    {css, u"display:", 4}, {css, u"@media", 6}, {css, u"font-", 2}, {css, u"rem;", 3},
    {css, u"background", 2}, {css, u"!important", 4}, {css, u"border-radius", 4},

    {shell, u"#!/bin/", 8}, {shell, u"#!/usr/bin/env bash", 8}, {shell, u"echo ", 3},
    {shell, u"sudo ", 4}, {shell, u"brew ", 4}, {shell, u"apt ", 3}, {shell, u"export ", 2},
    {shell, u"cd ", 2}, {shell, u" | ", 1}, {shell, u" && ", 2}, {shell, u"fi\n", 4},
    {shell, u"done\n", 3}, {shell, u"$(", 3}, {shell, u"${", 2}, {shell, u"grep ", 3},
    {shell, u"chmod ", 4}, {shell, u"git ", 2}, {shell, u"npm ", 3}, {shell, u"curl ", 3},
    {shell, u"mkdir ", 3},

    {sql, u"SELECT ", 5}, {sql, u"select ", 3}, {sql, u" FROM ", 4}, {sql, u" from ", 2},
    {sql, u" WHERE ", 4}, {sql, u"INSERT INTO", 6}, {sql, u"UPDATE ", 3}, {sql, u"CREATE TABLE", 7},
    {sql, u"JOIN ", 3}, {sql, u"GROUP BY", 5}, {sql, u"ORDER BY", 5}, {sql, u"VALUES", 3},

    {go, u"package ", 5}, {go, u"func (", 5}, {go, u" := ", 4}, {go, u"fmt.", 5},
    {go, u"import (", 5}, {go, u"err != nil", 6}, {go, u"chan ", 3}, {go, u"go func", 5},

    {rust, u"fn ", 3}, {rust, u"let mut ", 6}, {rust, u"impl ", 5}, {rust, u"pub fn ", 6},
    {rust, u"println!", 6}, {rust, u"::new(", 3}, {rust, u"&mut ", 5}, {rust, u"use std::", 7},
    {rust, u"-> Result<", 5}, {rust, u"match ", 2}, {rust, u"Some(", 2}, {rust, u"unwrap()", 4},

    {java, u"public class ", 6}, {java, u"public static void", 7}, {java, u"System.out", 7},
    {java, u"private final ", 5}, {java, u"@Override", 6}, {java, u"import java.", 8},
    {java, u"new ", 1}, {java, u"void ", 2}, {java, u"String[]", 4},

    {kotlin, u"fun ", 4}, {kotlin, u"val ", 3}, {kotlin, u"data class ", 7}, {kotlin, u"println(", 2},
    {kotlin, u"import kotlin", 8}, {kotlin, u"override fun", 7}, {kotlin, u"when (", 4},
    {kotlin, u"?.let", 5},

    {c, u"#include <", 6}, {c, u"int main(", 6}, {c, u"printf(", 5}, {c, u"malloc(", 5},
    {c, u"sizeof(", 4}, {c, u"NULL", 2}, {c, u"void ", 2}, {c, u"char *", 4},

    {cpp, u"std::", 6}, {cpp, u"#include <iostream>", 8}, {cpp, u"cout <<", 6}, {cpp, u"nullptr", 6},
    {cpp, u"template <", 6}, {cpp, u"namespace ", 3}, {cpp, u"auto ", 2},

    {csharp, u"using System", 8}, {csharp, u"namespace ", 3}, {csharp, u"Console.WriteLine", 8},
    {csharp, u"public void ", 4}, {csharp, u"{ get; set; }", 8}, {csharp, u"var ", 1},

    {ruby, u"def ", 2}, {ruby, u"end\n", 3}, {ruby, u"puts ", 4}, {ruby, u"require '", 5},
    {ruby, u"do |", 6}, {ruby, u"attr_accessor", 7}, {ruby, u".each ", 3}, {ruby, u"elsif ", 6},

    {php, u"<?php", 10}, {php, u"$this->", 7}, {php, u"echo ", 2}, {php, u"function ", 1},
    {php, u"=> ", 1}, {php, u"->", 1},
};

constexpr std::size_t cueCount = std::size(cues);

constexpr std::size_t cuesOf(VaviCodeLanguage language)
{
    std::size_t count = 0;
    for (const Cue &cue : cues)
        count += cue.language == language ? 1 : 0;
    return count;
}

// The table sizes, so a cue lost in editing fails the build.
static_assert(cuesOf(swift) == 18 && cuesOf(python) == 14 && cuesOf(javascript) == 13
              && cuesOf(typescript) == 11 && cuesOf(json) == 0 && cuesOf(html) == 13
              && cuesOf(css) == 11 && cuesOf(shell) == 20 && cuesOf(sql) == 12 && cuesOf(go) == 8
              && cuesOf(rust) == 12 && cuesOf(java) == 9 && cuesOf(kotlin) == 8 && cuesOf(c) == 8
              && cuesOf(cpp) == 7 && cuesOf(csharp) == 6 && cuesOf(ruby) == 8 && cuesOf(php) == 6
              && cuesOf(yaml) == 0);

// An empty cue fails too, because cuesFound calls front() on each text and uses the result to pick
// one of 128 buckets.
constexpr bool cuesAreAscii()
{
    for (const Cue &cue : cues) {
        if (cue.text.empty())
            return false;
        for (const char16_t unit : cue.text) {
            if (unit >= 0x80)
                return false;
        }
    }
    return true;
}
static_assert(cuesAreAscii(), "the cue index is keyed by an ASCII first unit");

constexpr qsizetype sampleCharacters = 8000;
constexpr qsizetype jsonByteLimit = 200000;
constexpr int strongScore = 4;
// A score from here up to the strong mark counts only once the YAML test has failed. "let x = 1"
// scores 1 and so gives no guess.
constexpr int weakScore = 2;
// The share of non-blank lines that must look like YAML: 4 of 5 pass (4 >= 4.0), 3 of 4 do not (3
// < 3.2).
constexpr double yamlShare = 0.8;

// Which cues occur in the sample. Searching for each of the ~170 cues separately walks the
// sample ~170 times; one walk that tries only the cues starting with the unit at hand is
// many times faster on the usual 8000-character sample.
std::array<bool, cueCount> cuesFound(QStringView sample)
{
    // Initialisation of a function-local static is thread-safe. The buckets hold indexes into
    // `cues`, the same numbering that `found` uses.
    static const std::array<std::vector<std::size_t>, 128> byFirstUnit = [] {
        std::array<std::vector<std::size_t>, 128> buckets;
        for (std::size_t k = 0; k < cueCount; ++k)
            buckets[cues[k].text.front()].push_back(k);
        return buckets;
    }();

    std::array<bool, cueCount> found{};
    const char16_t *units = sample.utf16();
    const std::size_t size = static_cast<std::size_t>(sample.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        // No cue contains such a unit, and skipping it keeps the bucket index in range.
        if (unit >= 0x80)
            continue;
        for (const std::size_t k : byFirstUnit[unit]) {
            const std::u16string_view cue = cues[k].text;
            // The length test comes before the view is built, so no view reaches past the sample;
            // size - i cannot wrap because i < size. The walk moves on by one unit even after a
            // match, which lets a cue inside another be found.
            if (!found[k] && cue.size() <= size - i && std::u16string_view(units + i, cue.size()) == cue)
                found[k] = true;
        }
    }
    return found;
}

// The UTF-8 length of the text, counted only as far as needed to tell whether it exceeds
// `limit`. A lone surrogate counts as the three bytes of its replacement character.
bool utf8LengthAtMost(QStringView text, qsizetype limit)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            // Skips the low half of the pair, which would otherwise be counted as three more
            // bytes.
            ++i;
        } else {
            bytes += 3;
        }
        // Tested after each character so that a huge text is not read to its end. A length equal
        // to the limit still passes.
        if (bytes > limit)
            return false;
    }
    return true;
}

// Mostly "key: value", "key:" and "- item" lines, and no braces or semicolons.
bool looksLikeYaml(QStringView sample)
{
    if (sample.contains(u'{') || sample.contains(u';'))
        return false;
    qsizetype lines = 0;
    qsizetype yamlLike = 0;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QStringView line = sample.sliced(start, end - start);
        if (kit::trimmedWhiteSpace(line).isEmpty())
            return;
        ++lines;
        // A line counts once however many of these shapes it has. The list marker is looked for
        // after trimming, so indented items count.
        if (line.contains(u": ") || line.endsWith(u':') || kit::trimmedWhiteSpace(line).startsWith(u"- "))
            ++yamlLike;
    };
    for (qsizetype i = 0; i < sample.size(); ++i) {
        // A carriage return and line feed are one character, so that pair does not end a line.
        if (sample[i] != u'\n' || (i > 0 && sample[i - 1] == u'\r'))
            continue;
        take(i);
        start = i + 1;
    }
    // The last line may have no line feed to end it. If the sample does end with one, this slice
    // is empty and is not counted.
    take(sample.size());
    // The minimum of two lines keeps a single "note: text" from passing, and also an empty sample,
    // for which the share test alone would hold (0 >= 0).
    return lines >= 2 && static_cast<double>(yamlLike) >= yamlShare * static_cast<double>(lines);
}

} // namespace

std::optional<VaviCodeLanguage> guessCodeLanguage(QStringView text)
{
    const QStringView sample = kit::graphemePrefix(text, sampleCharacters);
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(sample);

    // The cheap tests come first and the full parse last. The parse gets the whole text because a
    // JSON document cut off at the sample's end would not be valid. Text that fails goes on to the
    // cues: "{ color: red; }" still ends as CSS with a weak score of 3.
    if ((trimmed.startsWith(u'{') || trimmed.startsWith(u'[')) && utf8LengthAtMost(text, jsonByteLimit)
        && isJsonDocument(text))
        return json;
    // Returned at once because the HTML in a PHP page could outscore the tag: "<div", "</div>" and
    // "<p>" make 11 against its 10.
    if (trimmed.startsWith(u"<?php"))
        return php;

    const std::array<bool, cueCount> found = cuesFound(sample);
    std::array<int, languageCount> scores{};
    int javascriptCues = 0;
    for (std::size_t k = 0; k < cueCount; ++k) {
        if (!found[k])
            continue;
        scores[static_cast<std::size_t>(cues[k].language)] += cues[k].weight;
        if (cues[k].language == javascript)
            ++javascriptCues;
    }
    // TypeScript is mostly JavaScript with types: once it shows a cue of its own, every
    // JavaScript cue speaks for it as well.
    int &typescriptScore = scores[static_cast<std::size_t>(typescript)];
    // Adds the number of JavaScript cues, not their weights, so those cues alone never put
    // TypeScript ahead. "const f = () => 1" gives JavaScript 2 + 2 = 4 and TypeScript 1 + 1 + 2 =
    // 4, and the tie goes to JavaScript, which is declared earlier.
    if (typescriptScore > 0)
        typescriptScore += javascriptCues;

    // Earlier languages win ties: a later one replaces the best only with a higher score.
    std::optional<VaviCodeLanguage> best;
    // Starting at 0 with a strict comparison leaves `best` empty when no cue was found.
    int bestScore = 0;
    for (const VaviCodeLanguage language : kit::allCases<VaviCodeLanguage>()) {
        const int score = scores[static_cast<std::size_t>(language)];
        if (score > bestScore) {
            best = language;
            bestScore = score;
        }
    }
    if (best && bestScore >= strongScore)
        return best;
    // Placed before the weak scores because YAML values often contain a stray cue: "- git pull"
    // and "- git push" on two lines score only 2 for shell and are taken as YAML here.
    if (looksLikeYaml(sample))
        return yaml;
    if (best && bestScore >= weakScore)
        return best;
    return std::nullopt;
}

} // namespace vavi
