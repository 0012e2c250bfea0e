#include "kit/widgets/github/GitHubContributionDay.h"

#include <QStringList>

#include <algorithm>

namespace kit {

std::optional<qint64> GitHubContributionDay::month() const
{
    const QStringList parts = date.split(u'-', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    // Decimal digits only: no sign, no spaces, nothing a looser number reader would take.
    const QString &text = parts[1];
    if (!std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace kit
