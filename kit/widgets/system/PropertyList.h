#pragma once

#include <QByteArrayView>
#include <QVariantMap>

#include <optional>

namespace kit {

// Reads XML property lists, the form command-line tools print them in. Dictionaries become
// QVariantMap, arrays QVariantList, strings QString, integers qint64 (a longer one a double),
// reals double, booleans bool, dates QDateTime in UTC and data QByteArray. Binary lists, lists
// nested deeper than `depthLimit`, lists longer than `sizeLimit` and anything malformed give
// nothing, as does a top level that is not a dictionary.
namespace PropertyList {

inline constexpr int depthLimit = 64;
inline constexpr qsizetype sizeLimit = qsizetype{8} * 1024 * 1024;

std::optional<QVariantMap> parse(QByteArrayView bytes);

} // namespace PropertyList

} // namespace kit
