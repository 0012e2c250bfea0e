#pragma once

#include <QString>
#include <QStringView>

namespace vavi {

// The text with its Markdown marks removed by eleven rules applied in turn to the whole text:
// heading marks, bold (** and __), italic (*), code fences with their language tag, inline
// code, images (leaving their alternative text), links (leaving their text), quote marks,
// list markers (made bullets) and strike-through. Numbered lists, single-underscore emphasis,
// tables, rules and HTML stay; nothing is trimmed.
//
// Each rule behaves as a regular expression over the text would (the anchors, classes and
// lazy repetitions are described beside each rule), but runs in time proportional to the
// text: the patterns' white-space runs and unclosed brackets would otherwise make a regular
// expression engine retry them from every position of a long copy.
QString markdownToPlain(QStringView text);

} // namespace vavi
