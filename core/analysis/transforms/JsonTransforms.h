#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// JSON written anew from the parsed value of a copy's text; nothing when the text is not JSON.
// A bare number, string, true, false or null is JSON too.
namespace vavi {

// Two-blank indent, one member or element per line, " : " between key and value, the keys of
// every object in ascending order.
std::optional<QString> jsonFormatted(QStringView text);

// Whether the text is a JSON object or array that the transforms read: the same strict reader
// and depth, so a text labelled JSON is one "Format JSON" takes.
bool isJsonDocument(QStringView text);
// No white space between tokens; members keep the order they were written in.
std::optional<QString> jsonMinified(QStringView text);

} // namespace vavi
