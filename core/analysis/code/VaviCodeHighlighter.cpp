#include "core/analysis/code/VaviCodeHighlighter.h"

#include "kit/foundation/AsciiCharacters.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace vavi {

namespace {

using Kind = VaviCodeToken::Kind;
using Words = std::span<const std::u16string_view>;

// Keyword sets are sorted at compile time so a word is found by binary search.
template <std::size_t N>
constexpr std::array<std::u16string_view, N> keywordSet(std::array<std::u16string_view, N> words)
{
    std::ranges::sort(words);
    return words;
}

template <std::size_t N>
constexpr bool distinct(const std::array<std::u16string_view, N> &words)
{
    return std::ranges::adjacent_find(words) == words.end();
}

using std::to_array;

constexpr auto swiftWords = keywordSet(to_array<std::u16string_view>(
    {u"func",     u"let",        u"var",       u"if",       u"else",        u"guard",    u"return",
     u"struct",   u"class",      u"enum",      u"case",     u"switch",      u"default",  u"for",
     u"in",       u"while",      u"import",    u"extension", u"protocol",   u"private",  u"public",
     u"internal", u"fileprivate", u"static",   u"self",     u"Self",        u"nil",      u"true",
     u"false",    u"init",       u"deinit",    u"throws",   u"throw",       u"try",      u"catch",
     u"do",       u"async",      u"await",     u"some",     u"any",         u"where",    u"as",
     u"is",       u"break",      u"continue",  u"defer",    u"inout",       u"mutating", u"override",
     u"final",    u"lazy",       u"weak",      u"typealias", u"associatedtype", u"open", u"repeat",
     u"super",    u"get",        u"set",       u"willSet",  u"didSet",      u"nonisolated"}));

constexpr auto pythonWords = keywordSet(to_array<std::u16string_view>(
    {u"def",   u"class", u"if",     u"elif",   u"else",     u"return", u"import",   u"from",  u"as",
     u"for",   u"in",    u"while",  u"try",    u"except",   u"finally", u"with",    u"lambda", u"yield",
     u"None",  u"True",  u"False",  u"and",    u"or",       u"not",    u"is",       u"pass",  u"break",
     u"continue", u"raise", u"global", u"nonlocal", u"async", u"await", u"self",    u"del",   u"assert"}));

constexpr auto javascriptWords = keywordSet(to_array<std::u16string_view>(
    {u"const",     u"let",       u"var",     u"function", u"return",    u"if",       u"else",
     u"for",       u"while",     u"do",      u"switch",   u"case",      u"default",  u"break",
     u"continue",  u"new",       u"this",    u"class",    u"extends",   u"import",   u"export",
     u"from",      u"async",     u"await",   u"try",      u"catch",     u"finally",  u"throw",
     u"typeof",    u"instanceof", u"in",     u"of",       u"null",      u"undefined", u"true",
     u"false",     u"interface", u"type",    u"enum",     u"implements", u"readonly", u"public",
     u"private",   u"protected", u"static",  u"as",       u"yield",     u"void",     u"delete",
     u"super"}));

constexpr auto jsonWords = keywordSet(to_array<std::u16string_view>({u"true", u"false", u"null"}));

constexpr auto cssWords =
    keywordSet(to_array<std::u16string_view>({u"important", u"inherit", u"initial", u"none", u"auto"}));

constexpr auto shellWords = keywordSet(to_array<std::u16string_view>(
    {u"if",   u"then",   u"else",     u"elif",   u"fi",    u"for",   u"in",
     u"do",   u"done",   u"while",    u"case",   u"esac",  u"function", u"return",
     u"export", u"local", u"echo",    u"exit",   u"source", u"sudo", u"cd"}));

// Lower case: SQL words are looked up lower-cased, and none is longer than this.
constexpr std::size_t longestSqlWord = 8;
constexpr auto sqlWords = keywordSet(to_array<std::u16string_view>(
    {u"select", u"from",  u"where",  u"insert", u"into",    u"values", u"update", u"set",
     u"delete", u"create", u"table", u"drop",   u"alter",   u"join",   u"left",   u"right",
     u"inner",  u"outer", u"on",     u"group",  u"by",      u"order",  u"having", u"limit",
     u"as",     u"and",   u"or",     u"not",    u"null",    u"is",     u"in",     u"distinct",
     u"count",  u"primary", u"key",  u"index",  u"union",   u"case",   u"when",   u"then",
     u"else",   u"end"}));

constexpr auto goWords = keywordSet(to_array<std::u16string_view>(
    {u"func",   u"package", u"import", u"var",   u"const", u"type",  u"struct", u"interface", u"if",
     u"else",   u"for",     u"range",  u"return", u"go",   u"defer", u"chan",   u"select",    u"switch",
     u"case",   u"default", u"map",    u"nil",   u"true",  u"false", u"break",  u"continue"}));

constexpr auto rustWords = keywordSet(to_array<std::u16string_view>(
    {u"fn",    u"let",   u"mut",   u"impl",  u"pub",   u"struct", u"enum",  u"trait", u"use",
     u"mod",   u"match", u"if",    u"else",  u"for",   u"in",     u"while", u"loop",  u"return",
     u"self",  u"Self",  u"true",  u"false", u"as",    u"ref",    u"move",  u"async", u"await",
     u"where", u"crate", u"const", u"static", u"unsafe", u"dyn",  u"break", u"continue"}));

// Shared by Java, Kotlin and C#.
constexpr auto javaWords = keywordSet(to_array<std::u16string_view>(
    {u"public",  u"private",  u"protected", u"class",   u"interface", u"static",  u"final",
     u"void",    u"new",      u"return",    u"if",      u"else",      u"for",     u"while",
     u"do",      u"switch",   u"case",      u"default", u"break",     u"continue", u"try",
     u"catch",   u"finally",  u"throw",     u"throws",  u"import",    u"package", u"extends",
     u"implements", u"this",  u"super",     u"null",    u"true",      u"false",   u"fun",
     u"val",     u"var",      u"when",      u"is",      u"in",        u"object",  u"data",
     u"override", u"using",   u"namespace", u"async",   u"await",     u"get",     u"set",
     u"string",  u"int",      u"bool"}));

// Shared by C and C++.
constexpr auto cWords = keywordSet(to_array<std::u16string_view>(
    {u"int",      u"char",     u"float",   u"double",  u"void",     u"long",     u"short",
     u"unsigned", u"signed",   u"const",   u"static",  u"struct",   u"union",    u"enum",
     u"typedef",  u"if",       u"else",    u"for",     u"while",    u"do",       u"switch",
     u"case",     u"default",  u"break",   u"continue", u"return",  u"sizeof",   u"include",
     u"define",   u"class",    u"public",  u"private", u"protected", u"namespace", u"template",
     u"typename", u"new",      u"delete",  u"nullptr", u"auto",     u"true",     u"false",
     u"using",    u"virtual",  u"this"}));

constexpr auto rubyWords = keywordSet(to_array<std::u16string_view>(
    {u"def",  u"end",   u"class", u"module", u"if",     u"elsif", u"else",  u"unless", u"while",
     u"until", u"for",  u"in",    u"do",     u"return", u"yield", u"self",  u"nil",    u"true",
     u"false", u"and",  u"or",    u"not",    u"require", u"puts", u"attr_accessor", u"begin",
     u"rescue"}));

constexpr auto phpWords = keywordSet(to_array<std::u16string_view>(
    {u"function", u"return", u"if",     u"else",   u"elseif", u"foreach", u"as",     u"for",
     u"while",    u"echo",   u"class",  u"public", u"private", u"protected", u"static", u"new",
     u"null",     u"true",   u"false",  u"array",  u"use",    u"namespace", u"extends", u"this"}));

constexpr auto yamlWords =
    keywordSet(to_array<std::u16string_view>({u"true", u"false", u"null", u"yes", u"no"}));

// The set sizes, so a word lost or doubled in editing fails the build.
static_assert(swiftWords.size() == 62 && distinct(swiftWords));
static_assert(pythonWords.size() == 36 && distinct(pythonWords));
static_assert(javascriptWords.size() == 50 && distinct(javascriptWords));
static_assert(jsonWords.size() == 3 && cssWords.size() == 5 && yamlWords.size() == 5);
static_assert(shellWords.size() == 21 && distinct(shellWords));
static_assert(sqlWords.size() == 42 && distinct(sqlWords));
static_assert(std::ranges::max(sqlWords, {}, &std::u16string_view::size).size() == longestSqlWord);
static_assert(goWords.size() == 26 && distinct(goWords));
static_assert(rustWords.size() == 35 && distinct(rustWords));
static_assert(javaWords.size() == 52 && distinct(javaWords));
static_assert(cWords.size() == 45 && distinct(cWords));
static_assert(rubyWords.size() == 27 && distinct(rubyWords));
static_assert(phpWords.size() == 24 && distinct(phpWords));

// How one language is coloured.
struct Rules {
    std::array<std::u16string_view, 2> lineComments{}; // tried in order; empty ones are unused
    bool blockComments = false;  // /* ... */
    bool tripleQuotes = false;   // """ ... """ spanning lines
    Words keywords{};
    bool quotedKeys = false;     // a string before ":" is a property
    bool wordKeys = false;       // a word before ":" is a property
    bool tags = false;           // <name attribute="value">
    bool htmlComments = false;   // <!-- ... -->
    bool css = false;            // "-" in words, "#fff" numbers, "@" not an attribute
    bool dollarHash = false;     // "$#" is a shell variable, not a comment
    bool sql = false;            // keywords in any case, capitalised words are no types
};

constexpr std::u16string_view slashes = u"//";
constexpr std::u16string_view hashMark = u"#";

constexpr Rules cStyle(Words keywords)
{
    return Rules{.lineComments = {slashes, {}}, .blockComments = true, .keywords = keywords};
}

// One entry per language, in declaration order.
constexpr std::array<Rules, kit::enumCount<VaviCodeLanguage>()> rulesTable{
    /* swift */ Rules{.lineComments = {slashes, {}}, .blockComments = true, .tripleQuotes = true,
                      .keywords = swiftWords},
    /* python */ Rules{.lineComments = {hashMark, {}}, .tripleQuotes = true, .keywords = pythonWords},
    /* javascript */ Rules{.lineComments = {slashes, {}}, .blockComments = true,
                           .keywords = javascriptWords, .quotedKeys = true},
    /* typescript */ Rules{.lineComments = {slashes, {}}, .blockComments = true,
                           .keywords = javascriptWords, .quotedKeys = true},
    /* json */ Rules{.keywords = jsonWords, .quotedKeys = true},
    /* html */ Rules{.tags = true, .htmlComments = true},
    /* css */ Rules{.blockComments = true, .keywords = cssWords, .wordKeys = true, .css = true},
    /* shell */ Rules{.lineComments = {hashMark, {}}, .keywords = shellWords, .dollarHash = true},
    /* sql */ Rules{.lineComments = {u"--", {}}, .blockComments = true, .keywords = sqlWords, .sql = true},
    /* go */ cStyle(goWords),
    /* rust */ cStyle(rustWords),
    /* java */ cStyle(javaWords),
    /* kotlin */ Rules{.lineComments = {slashes, {}}, .blockComments = true, .tripleQuotes = true,
                       .keywords = javaWords},
    /* c */ cStyle(cWords),
    /* cpp */ cStyle(cWords),
    /* csharp */ cStyle(javaWords),
    /* ruby */ Rules{.lineComments = {hashMark, {}}, .keywords = rubyWords},
    /* php */ Rules{.lineComments = {slashes, hashMark}, .blockComments = true, .keywords = phpWords,
                    .tags = true},
    /* yaml */ Rules{.lineComments = {hashMark, {}}, .keywords = yamlWords, .wordKeys = true},
};

bool startsWord(char16_t u)
{
    return kit::isAsciiLetter(u) || u == u'_' || u == u'$';
}

// Tag and attribute names take "-" in every language, as does the unit after a CSS "#".
bool continuesName(char16_t u)
{
    return startsWord(u) || kit::isAsciiDigit(u) || u == u'-';
}

bool isQuote(char16_t u)
{
    return u == u'"' || u == u'\'' || u == u'`';
}

class Scanner {
public:
    Scanner(QStringView text, const Rules &rules)
        : m_text(text.utf16()), m_n(text.size()), m_rules(rules)
    {
    }

    QList<VaviCodeToken> run()
    {
        while (m_i < m_n) {
            if (!(lineComment() || blockComment() || htmlComment() || string() || tag() || number()
                  || attribute() || word()))
                ++m_i;
        }
        return std::move(m_tokens);
    }

private:
    // The unit at p, or 0 past the examined text, so look-ahead never reads beyond it.
    char16_t at(qsizetype p) const { return p < m_n ? m_text[p] : char16_t{0}; }

    bool continuesIdentifier(char16_t u) const
    {
        return startsWord(u) || kit::isAsciiDigit(u) || (m_rules.css && u == u'-');
    }

    bool startsWith(qsizetype p, std::u16string_view marker) const
    {
        return static_cast<qsizetype>(marker.size()) <= m_n - p
            && std::u16string_view(m_text + p, marker.size()) == marker;
    }

    // Whether the first unit at p or later that is not a space or tab is `wanted`. A line
    // feed is not blank, so the search never crosses a line.
    bool nextNonBlankIs(qsizetype p, char16_t wanted) const
    {
        while (p < m_n && (m_text[p] == u' ' || m_text[p] == u'\t'))
            ++p;
        return at(p) == wanted;
    }

    qsizetype find(std::u16string_view needle, qsizetype from) const
    {
        for (qsizetype p = from; p < m_n; ++p) {
            if (startsWith(p, needle))
                return p;
        }
        return -1;
    }

    void add(qsizetype end, Kind kind) { addAt(m_i, end, kind); }

    void addAt(qsizetype begin, qsizetype end, Kind kind)
    {
        m_tokens.append(VaviCodeToken{{begin, end - begin}, kind});
    }

    bool lineComment()
    {
        for (const std::u16string_view marker : m_rules.lineComments) {
            if (marker.empty() || !startsWith(m_i, marker))
                continue;
            if (m_rules.dollarHash && marker == hashMark && m_i > 0 && m_text[m_i - 1] == u'$')
                continue;
            const qsizetype lineFeed = QStringView(m_text + m_i, m_n - m_i).indexOf(u'\n');
            const qsizetype end = lineFeed < 0 ? m_n : m_i + lineFeed;
            add(end, Kind::comment);
            m_i = end;
            return true;
        }
        return false;
    }

    bool blockComment()
    {
        if (!m_rules.blockComments || !startsWith(m_i, u"/*"))
            return false;
        // The closing star may not be the opening one: "/*/" is still open.
        const qsizetype close = find(u"*/", m_i + 2);
        return consume(close < 0 ? m_n : close + 2, Kind::comment);
    }

    bool htmlComment()
    {
        if (!m_rules.htmlComments || !startsWith(m_i, u"<!--"))
            return false;
        // Searching from the start lets "<!-->" close itself, as browsers read it.
        const qsizetype close = find(u"-->", m_i);
        return consume(close < 0 ? m_n : close + 3, Kind::comment);
    }

    bool string()
    {
        const char16_t quote = m_text[m_i];
        if (!isQuote(quote))
            return false;
        qsizetype end = m_n;
        if (m_rules.tripleQuotes && at(m_i + 1) == quote && at(m_i + 2) == quote) {
            const std::u16string_view triple(m_text + m_i, 3);
            const qsizetype close = find(triple, m_i + 3);
            end = close < 0 ? m_n : close + 3;
        } else {
            for (qsizetype p = m_i + 1; p < m_n; ++p) {
                const char16_t u = m_text[p];
                if (u == u'\\') {
                    ++p; // the escaped unit never ends the string
                } else if (u == quote || (u == u'\n' && quote != u'`')) {
                    end = p + 1;
                    break;
                }
            }
        }
        const bool key = m_rules.quotedKeys && nextNonBlankIs(end, u':');
        return consume(end, key ? Kind::property : Kind::string);
    }

    bool tag()
    {
        const char16_t next = at(m_i + 1);
        if (!m_rules.tags || m_text[m_i] != u'<' || !(startsWord(next) || next == u'/'))
            return false;
        qsizetype p = m_i + (next == u'/' ? 2 : 1);
        while (p < m_n && continuesName(m_text[p]))
            ++p;
        add(p, Kind::tag);
        while (p < m_n) {
            const char16_t u = m_text[p];
            if (u == u'"' || u == u'\'') {
                const qsizetype close = QStringView(m_text + p + 1, m_n - p - 1).indexOf(u);
                const qsizetype end = close < 0 ? m_n : p + 1 + close + 1;
                addAt(p, end, Kind::string);
                p = end;
            } else if (startsWord(u)) {
                const qsizetype begin = p;
                while (p < m_n && continuesName(m_text[p]))
                    ++p;
                addAt(begin, p, Kind::attribute);
            } else if (u == u'>') {
                addAt(p, p + 1, Kind::tag);
                ++p;
                break;
            } else {
                ++p;
            }
        }
        m_i = p;
        return true;
    }

    bool number()
    {
        const char16_t c = m_text[m_i];
        const bool starts = kit::isAsciiDigit(c) || (m_rules.css && c == u'#' && continuesName(at(m_i + 1)));
        // A digit inside a name (x1, or -1 in CSS) is part of that name, not a number.
        if (!starts || (m_i > 0 && continuesIdentifier(m_text[m_i - 1])))
            return false;
        qsizetype p = m_i + 1;
        while (p < m_n && (continuesIdentifier(m_text[p]) || (m_text[p] == u'.' && kit::isAsciiDigit(at(p + 1)))))
            ++p;
        return consume(p, Kind::number);
    }

    bool attribute()
    {
        if (m_rules.css || m_text[m_i] != u'@' || !startsWord(at(m_i + 1)))
            return false;
        qsizetype p = m_i + 1;
        while (p < m_n && continuesIdentifier(m_text[p]))
            ++p;
        return consume(p, Kind::attribute);
    }

    bool word()
    {
        const char16_t c = m_text[m_i];
        if (!startsWord(c))
            return false;
        qsizetype end = m_i + 1;
        while (end < m_n && continuesIdentifier(m_text[end]))
            ++end;
        const std::u16string_view text(m_text + m_i, static_cast<std::size_t>(end - m_i));
        std::optional<Kind> kind;
        if (isKeyword(text))
            kind = Kind::keyword;
        else if (m_rules.wordKeys && nextNonBlankIs(end, u':'))
            kind = Kind::property;
        else if (nextNonBlankIs(end, u'('))
            kind = Kind::function;
        else if (c >= u'A' && c <= u'Z' && text.size() >= 2 && !m_rules.sql)
            kind = Kind::type;
        if (kind)
            add(end, *kind);
        m_i = end;
        return true;
    }

    bool isKeyword(std::u16string_view text) const
    {
        if (!m_rules.sql)
            return std::ranges::binary_search(m_rules.keywords, text);
        if (text.size() > longestSqlWord)
            return false;
        std::array<char16_t, longestSqlWord> lower{};
        std::ranges::transform(text, lower.begin(), [](char16_t u) {
            return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
        });
        return std::ranges::binary_search(m_rules.keywords, std::u16string_view(lower.data(), text.size()));
    }

    bool consume(qsizetype end, Kind kind)
    {
        add(end, kind);
        m_i = end;
        return true;
    }

    const char16_t *m_text;
    qsizetype m_n;
    const Rules &m_rules;
    qsizetype m_i = 0;
    QList<VaviCodeToken> m_tokens;
};

} // namespace

QList<VaviCodeToken> VaviCodeHighlighter::tokens(QStringView text, std::optional<VaviCodeLanguage> language)
{
    const VaviCodeLanguage effective = language.value_or(VaviCodeLanguage::swift);
    return Scanner(text.first(std::min(text.size(), examinedUnits)),
                   rulesTable[static_cast<std::size_t>(effective)])
        .run();
}

} // namespace vavi
