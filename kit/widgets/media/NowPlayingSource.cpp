/*
 * Derives what the media controls show from a source's stored fields, without changing them. The
 * current time is passed in, so isSameContent() can compare two sources at one moment through
 * position(). The symbol methods rank the command set the same way NowPlayingMonitor::step() does,
 * so the two have to change together.
 */
#include "kit/widgets/media/NowPlayingSource.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

QString NowPlayingSource::id() const
{
    if (origin.kind == Origin::Kind::player)
        return origin.key;
    if (appID)
        return *appID;
    if (appName)
        return *appName;
    return title;
}

std::optional<double> NowPlayingSource::position(Date now) const
{
    if (!duration || !(*duration > 0) || !elapsed)
        return std::nullopt;
    double value = *elapsed;
    if (isPlaying && stamp) {
        // A negative or NaN rate counts as 0. With 100 s stamped 20 s ago at rate 1.5 the value
        // becomes 130, which a duration of 120 cuts to 120.
        const double effectiveRate = rate > 0 ? rate : 0;
        value += now.secondsSince(*stamp) * effectiveRate;
    }
    // Written as a negation so that NaN also becomes 0.
    if (!(value > 0))
        value = 0;
    return std::min(value, *duration);
}

bool NowPlayingSource::isSameContent(const NowPlayingSource &other, Date now) const
{
    if (origin != other.origin || appID != other.appID || title != other.title || artist != other.artist
        || isPlaying != other.isPlaying || duration != other.duration || rate != other.rate
        || commands != other.commands || skipInterval != other.skipInterval || artworkKey != other.artworkKey)
        return false;
    // Extrapolated positions are compared, not the raw elapsed and stamp: while playing at rate 1,
    // 10 s stamped at time 0 and 20 s stamped at time 10 are both 30 at time 20.
    const auto mine = position(now);
    const auto theirs = other.position(now);
    if (!mine || !theirs)
        return !mine && !theirs;
    return std::abs(*mine - *theirs) < sameContentDrift;
}

bool NowPlayingSource::canGoBack() const
{
    if (commands.empty() || skipsBySeeking())
        return true;
    // With next as the only command this is false while canGoForward() is true.
    return commands.contains(previous) || commands.contains(skipBackward);
}

bool NowPlayingSource::canGoForward() const
{
    if (commands.empty() || skipsBySeeking())
        return true;
    return commands.contains(next) || commands.contains(skipForward);
}

QString NowPlayingSource::backSymbol() const
{
    if (hasTrackCommands() || (!hasSkipCommands() && !canSeek()))
        return u"backward.fill"_s;
    return skipSymbol(u"gobackward"_s, skipInterval);
}

QString NowPlayingSource::forwardSymbol() const
{
    if (hasTrackCommands() || (!hasSkipCommands() && !canSeek()))
        return u"forward.fill"_s;
    return skipSymbol(u"goforward"_s, skipInterval);
}

QString NowPlayingSource::skipSymbol(const QString &base, double interval)
{
    static constexpr std::array<double, 8> named{5, 10, 15, 30, 45, 60, 75, 90};
    // std::round rounds halves away from zero; a value that is not finite matches nothing.
    const double rounded = std::round(interval);
    if (!std::isfinite(rounded) || std::find(named.begin(), named.end(), rounded) == named.end())
        return base;
    // Only the listed whole numbers get here, so the cast is exact: 14.6 ends in ".15", while 20
    // has returned the bare name above.
    return base + u'.' + QString::number(qint64(rounded));
}

QString NowPlayingSource::subtitle() const
{
    QStringList parts;
    if (artist)
        parts.append(*artist);
    if (appName)
        parts.append(*appName);
    return parts.join(u" \u00b7 "_s);
}

} // namespace kit
