#pragma once

#include <QByteArray>

#include <unicode/ucnv.h>

#include <memory>
#include <optional>
#include <string_view>

// The vocabulary of RTF as RtfParser reads it: the control words it acts on, the kinds of
// destination, the byte classes, and the code pages text bytes are written in.
namespace vavi::RtfSyntax {

struct ConverterClose {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// A converter from a Windows (or the old Mac) code page to Unicode; null when ICU knows none.
Converter openCodePage(int codePage);

enum class Destination { text, skipped, fontTable, colorTable };

enum class Word {
    ansi, ansicpg, b, bin, blue, bullet, cb, cell, cf, colortbl, deff, emdash, emspace, endash,
    enspace, f, fonttbl, fs, green, highlight, i, ldblquote, line, lquote, mac, page, par, pard,
    plain, rdblquote, red, row, rquote, sect, skip, slleading, strike, tab, u, uc, ul, ulnone,
};

// The meaning of a control word; nothing for one the reader ignores.
std::optional<Word> lookUp(std::string_view word);

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, either case; -1 for any other character.
int hexValue(char c);

// Bytes that are document text as they stand: everything but the syntax characters and the
// control bytes, which RTF ignores (line breaks) or which never belong in shown text (NUL).
inline bool isPlainByte(char c)
{
    return c != '\\' && c != '{' && c != '}' && static_cast<unsigned char>(c) >= 0x20;
}

} // namespace vavi::RtfSyntax
