#include "core/texts/VaviDurationText.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

QString unitText(qint64 count, const QString &singular)
{
    return QString::number(count) + u' ' + singular + (count == 1 ? QString() : u"s"_s);
}

} // namespace

QString durationText(double seconds)
{
    // A billion hours is far beyond any span the settings offer; the cap keeps the conversion
    // to whole numbers defined for an enormous or infinite stored value.
    constexpr double longest = 3600.0 * 1.0e9;
    if (!(seconds >= 1))
        return u"0 seconds"_s;
    const auto whole = static_cast<qint64>(std::floor(std::min(seconds, longest)));
    const qint64 parts[] = {whole / 3600, whole % 3600 / 60, whole % 60};
    const QString names[] = {u"hour"_s, u"minute"_s, u"second"_s};
    QStringList out;
    for (std::size_t i = 0; i < 3; ++i) {
        if (parts[i] != 0)
            out.append(unitText(parts[i], names[i]));
    }
    return out.join(u", "_s);
}

} // namespace vavi
