/*
 * Reduces a host to its main label's first character, upper-cased, or a question mark.
 */
#include "core/analysis/text/LinkMonogram.h"

#include "kit/foundation/Graphemes.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString linkMonogram(const std::optional<QString> &host)
{
    // Skipping empty parts keeps a trailing dot from shifting the labels.
    const QList<QStringView> labels =
        host ? QStringView(*host).split(u'.', Qt::SkipEmptyParts) : QList<QStringView>();
    if (labels.isEmpty())
        return u"?"_s;
    const QStringView label = labels.size() >= 2 ? labels[labels.size() - 2] : labels.front();
    return kit::graphemePrefix(label, 1).toString().toUpper();
}

} // namespace vavi
