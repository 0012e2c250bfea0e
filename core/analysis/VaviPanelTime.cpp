#include "core/analysis/VaviPanelText.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelText {

namespace {

// A pause whose end lies a year or more away lasts until the user resumes; "pause until
// resumed" stores such a far date.
constexpr double openPauseSeconds = 31'536'000;

// Whole minutes until `end`, rounded up and at least one. Bounded so that no interval, however
// far or unreadable, is converted out of the integer range.
qint64 minutesLeft(kit::Date end, kit::Date now)
{
    const double minutes = std::ceil(end.secondsSince(now) / 60.0);
    if (!(minutes >= 1))
        return 1;
    return static_cast<qint64>(std::min(minutes, 1.0e15));
}

bool isOpenPause(std::optional<kit::Date> until, kit::Date now)
{
    if (!until)
        return true;
    const double left = until->secondsSince(now);
    // An end that is not a number cannot be counted down.
    return std::isnan(left) || left >= openPauseSeconds;
}

} // namespace

QString forgetsText(kit::Date expiresAt, kit::Date now)
{
    const qint64 minutes = minutesLeft(expiresAt, now);
    if (minutes >= 60)
        return u"forgets in "_s + QString::number(minutes / 60) + u" h"_s;
    return u"forgets in "_s + QString::number(minutes) + u" min"_s;
}

QString pausedText(std::optional<kit::Date> until, kit::Date now)
{
    if (isOpenPause(until, now))
        return u"Paused"_s;
    const qint64 minutes = minutesLeft(*until, now);
    if (minutes >= 120)
        return u"Paused · "_s + QString::number(minutes / 60) + u" h"_s;
    return u"Paused · "_s + QString::number(minutes) + u" min"_s;
}

} // namespace vavi::VaviPanelText
