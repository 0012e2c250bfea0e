#include "core/analysis/text/RtfSyntax.h"

#include <QString> // brings the concatenation of byte arrays under QT_USE_QSTRINGBUILDER

#include <algorithm>
#include <array>
#include <utility>

namespace vavi::RtfSyntax {

namespace {

Converter openConverter(const QByteArray &name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.constData(), &status));
    if (U_FAILURE(status))
        return {};
    return converter;
}

} // namespace

// ICU knows the Windows code pages under both spellings; either is fine, whichever it has.
Converter openCodePage(int codePage)
{
    if (codePage == 10000)
        return openConverter(QByteArrayLiteral("macintosh"));
    if (Converter converter = openConverter(QByteArrayLiteral("windows-") + QByteArray::number(codePage)))
        return converter;
    return openConverter(QByteArrayLiteral("cp") + QByteArray::number(codePage));
}

namespace {

// Control words the reader acts on, sorted for binary search. Destinations that hold no text
// of the document (tables, metadata, pictures, objects, field instructions, headers) are skipped
// whole; everything not listed here is ignored and its group's text kept.
constexpr std::array<std::pair<std::string_view, Word>, 90> words{{
    {"ansi", Word::ansi},
    {"ansicpg", Word::ansicpg},
    {"author", Word::skip},
    {"b", Word::b},
    {"bin", Word::bin},
    {"blue", Word::blue},
    {"bullet", Word::bullet},
    {"buptim", Word::skip},
    {"cb", Word::cb},
    {"cell", Word::cell},
    {"cf", Word::cf},
    {"colorschememapping", Word::skip},
    {"colortbl", Word::colortbl},
    {"comment", Word::skip},
    {"creatim", Word::skip},
    {"datafield", Word::skip},
    {"datastore", Word::skip},
    {"deff", Word::deff},
    {"doccomm", Word::skip},
    {"docvar", Word::skip},
    {"emdash", Word::emdash},
    {"emspace", Word::emspace},
    {"endash", Word::endash},
    {"enspace", Word::enspace},
    {"f", Word::f},
    {"fldinst", Word::skip},
    {"fonttbl", Word::fonttbl},
    {"footer", Word::skip},
    {"footerf", Word::skip},
    {"footerl", Word::skip},
    {"footerr", Word::skip},
    {"footnote", Word::skip},
    {"fs", Word::fs},
    {"ftncn", Word::skip},
    {"ftnsep", Word::skip},
    {"ftnsepc", Word::skip},
    {"generator", Word::skip},
    {"green", Word::green},
    {"header", Word::skip},
    {"headerf", Word::skip},
    {"headerl", Word::skip},
    {"headerr", Word::skip},
    {"highlight", Word::highlight},
    {"i", Word::i},
    {"info", Word::skip},
    {"keywords", Word::skip},
    {"latentstyles", Word::skip},
    {"ldblquote", Word::ldblquote},
    {"line", Word::line},
    {"listoverridetable", Word::skip},
    {"listtable", Word::skip},
    {"lquote", Word::lquote},
    {"mac", Word::mac},
    {"mmathPr", Word::skip},
    {"nonshppict", Word::skip},
    {"object", Word::skip},
    {"operator", Word::skip},
    {"page", Word::page},
    {"par", Word::par},
    {"pard", Word::pard},
    {"pgdsctbl", Word::skip},
    {"pict", Word::skip},
    {"plain", Word::plain},
    {"pn", Word::skip},
    {"pntext", Word::skip},
    {"printim", Word::skip},
    {"private", Word::skip},
    {"rdblquote", Word::rdblquote},
    {"red", Word::red},
    {"revtbl", Word::skip},
    {"row", Word::row},
    {"rquote", Word::rquote},
    {"rsidtbl", Word::skip},
    {"sect", Word::sect},
    {"shp", Word::skip},
    {"slleading", Word::slleading},
    {"strike", Word::strike},
    {"stylesheet", Word::skip},
    {"subject", Word::skip},
    {"tab", Word::tab},
    {"template", Word::skip},
    {"themedata", Word::skip},
    {"title", Word::skip},
    {"txe", Word::skip},
    {"u", Word::u},
    {"uc", Word::uc},
    {"ul", Word::ul},
    {"ulnone", Word::ulnone},
    {"xe", Word::skip},
    {"xmlnstbl", Word::skip},
}};

static_assert(std::ranges::is_sorted(words, {}, &std::pair<std::string_view, Word>::first));

} // namespace

std::optional<Word> lookUp(std::string_view word)
{
    const auto found = std::ranges::lower_bound(words, word, {}, &std::pair<std::string_view, Word>::first);
    if (found == words.end() || found->first != word)
        return std::nullopt;
    return found->second;
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace vavi::RtfSyntax
