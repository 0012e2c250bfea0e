#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace kit::SMCDecoder {

// A key's 32-bit code: exactly four characters from 0x20 to 0x7E, the first one the most
// significant byte. Any other text has no code.
std::optional<std::uint32_t> keyCode(QStringView key);

// A type code's four characters, most significant byte first; a byte outside 0x20 to 0x7E
// reads as "?".
QString typeName(std::uint32_t code);

// A value's bytes as a number by its data type ("flt ", "ui8 ", "flag", "ui16", "ui32",
// "si8 ", "si16", else fixed point); nothing for a wrong byte count, a type no rule reads or
// a result that is not finite.
std::optional<double> decode(const QByteArray &bytes, QStringView type);

// Two big-endian bytes as fixed point: "fp" types with integer and fraction digits adding up
// to 16 are unsigned, "sp" types adding up to 15 are signed.
std::optional<double> fixedPoint(const QByteArray &bytes, QStringView type);

} // namespace kit::SMCDecoder
