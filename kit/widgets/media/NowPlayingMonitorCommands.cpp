/*
 * Carries out play, pause, track, skip and seek requests on one media source and shows their
 * expected effect before the player confirms it. togglePlayback() and step() choose a command,
 * taking the selected source when none is given. send() and seek() then write an adjusted copy
 * back with store(), call merge() and hand the request to carry(), which picks the route by the
 * source's origin: a text line to the bridge or a one-shot run of the helper. Some one-shot runs
 * are followed by a fresh reading of the state.
 */
#include "kit/widgets/media/NowPlayingMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Clock.h"
#include "kit/house/haptics/PellmarHaptics.h"
#include "kit/widgets/media/Automation.h"
#include "kit/widgets/media/ScriptedPlayers.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The monitor's transport commands, apart from its reading and merging.
namespace kit {

void NowPlayingMonitor::select(const QString &id)
{
    if (m_selectedID == id)
        return;
    // An id that no current source has leaves the selection as it is.
    if (std::any_of(m_sources.cbegin(), m_sources.cend(), [&](const NowPlayingSource &source) { return source.id() == id; }))
        setSelectedID(id);
}

void NowPlayingMonitor::selectSource(int offset)
{
    if (m_sources.size() < 2)
        return;
    const QString current = selected()->id();
    qsizetype index = 0;
    while (index < m_sources.size() && m_sources[index].id() != current)
        ++index;
    // Widened to 64 bits so that a large offset cannot overflow the sum. The ends do not wrap:
    // with three sources and index 2, an offset of 1 gives 3 and nothing happens, not even the
    // haptic.
    const qint64 target = qint64(index) + offset;
    if (target < 0 || target >= m_sources.size())
        return;
    setSelectedID(m_sources[target].id());
    if (m_transport.haptics)
        m_transport.haptics->perform(HapticPattern::alignment);
}

void NowPlayingMonitor::togglePlayback(std::optional<NowPlayingSource> source)
{
    if (!source)
        source = selected();
    if (!source) {
        pressPlayKey();
        return;
    }
    const auto &commands = source->commands;
    MediaCommand command = source->isPlaying ? MediaCommand::pause : MediaCommand::play;
    // A source that lists toggle without play gets toggle whether it is playing or not. One with
    // an empty command set still gets play or pause.
    if (commands.contains(int(MediaCommand::toggle)) && !commands.contains(int(MediaCommand::play)))
        command = MediaCommand::toggle;
    send(command, *source);
}

void NowPlayingMonitor::forward(std::optional<NowPlayingSource> source)
{
    step(true, std::move(source));
}

void NowPlayingMonitor::backward(std::optional<NowPlayingSource> source)
{
    step(false, std::move(source));
}

void NowPlayingMonitor::step(bool ahead, std::optional<NowPlayingSource> source)
{
    if (!source)
        source = selected();
    if (!source)
        return;
    const MediaCommand track = ahead ? MediaCommand::next : MediaCommand::previous;
    // Track commands come before interval skips, and those before seeking. backSymbol() and
    // forwardSymbol() use the same order, so the button does what it shows.
    if (source->hasTrackCommands()) {
        send(track, *source);
    } else if (source->hasSkipCommands()) {
        send(ahead ? MediaCommand::skipForward : MediaCommand::skipBackward, *source);
    } else if (source->canSeek()) {
        const double position = source->position(m_clock.now()).value_or(0);
        seek(ahead ? position + source->skipInterval : position - source->skipInterval, source);
    } else {
        // With none of the three available the track command is still sent, which matches
        // canGoBack() and canGoForward() answering true for an empty command set.
        send(track, *source);
    }
}

void NowPlayingMonitor::send(MediaCommand command, const NowPlayingSource &source)
{
    const Date now = m_clock.now();
    NowPlayingSource copy = source;
    // The position is brought up to now before isPlaying changes, because position() extrapolates
    // only while playing. With 40 s stamped 10 s ago at rate 1, a pause stores 50; changing the
    // flag alone would make the shown position fall back to 40.
    copy.elapsed = source.position(now);
    copy.stamp = now;
    switch (command) {
    case MediaCommand::play:
        copy.isPlaying = true;
        break;
    case MediaCommand::pause:
        copy.isPlaying = false;
        break;
    case MediaCommand::toggle:
        copy.isPlaying = !copy.isPlaying;
        break;
    case MediaCommand::skipForward:
    case MediaCommand::skipBackward:
        // A position is only known with a positive duration.
        if (copy.elapsed && copy.duration) {
            const double moved = command == MediaCommand::skipForward ? *copy.elapsed + copy.skipInterval
                                                                      : *copy.elapsed - copy.skipInterval;
            copy.elapsed = std::clamp(moved, 0.0, *copy.duration);
        }
        break;
    case MediaCommand::next:
    case MediaCommand::previous:
    case MediaCommand::seek:
        break;
    }
    store(copy);
    merge();

    // The interval skips and seeking go by position for a scripted player: nothing to send.
    if (copy.origin.kind == NowPlayingSource::Origin::Kind::script && !isOneShotCommand(command))
        return;
    carry(copy, Carried::command, QString::number(int(command)));
}

void NowPlayingMonitor::seek(double to, std::optional<NowPlayingSource> source)
{
    if (!source)
        source = selected();
    // canSeek() guarantees a positive duration, which the dereference and the clamp below rely on.
    // NaN is turned away because the clamp would let it through, while an infinite target ends at
    // 0 or at the duration.
    if (!source || !source->canSeek() || std::isnan(to))
        return;
    const double target = std::clamp(to, 0.0, *source->duration);
    NowPlayingSource copy = *source;
    copy.elapsed = target;
    copy.stamp = m_clock.now();
    store(copy);
    merge();

    carry(copy, Carried::seek, QString::asprintf("%.2f", target));
}

void NowPlayingMonitor::carry(const NowPlayingSource &source, Carried carried, const QString &value)
{
    const bool seeking = carried == Carried::seek;
    const QString verb = seeking ? u"seek "_s : u"cmd "_s;
    const QString option = seeking ? u"--seek"_s : u"--command"_s;
    switch (source.origin.kind) {
    case NowPlayingSource::Origin::Kind::player:
        // A player's line carries its key between verb and value; the system line below has none,
        // and only that route falls back to a one-shot run.
        sendToBridge(verb + source.origin.key + u' ' + value);
        break;
    case NowPlayingSource::Origin::Kind::system:
        // A seek is not read back: the position the monitor shows is already the one asked for.
        if (!sendToBridge(verb + value))
            runOneShot({option, value}, seeking ? AfterCommand::nothing : AfterCommand::querySystem);
        break;
    case NowPlayingSource::Origin::Kind::script:
        if (const auto name = ScriptedPlayers::playerName(source.origin.key))
            runOneShot({u"--player"_s, *name, option, value}, AfterCommand::scanPlayers);
        break;
    }
}

void NowPlayingMonitor::activate(const NowPlayingSource &source)
{
    if (!source.appID || !m_transport.launcher)
        return;
    // A scripted player's id is the other desktop's; here its application goes by its MPRIS name.
    const QString desktopID = ScriptedPlayers::playerName(*source.appID).value_or(*source.appID);
    if (!m_transport.launcher->application(desktopID))
        return;
    m_transport.launcher->launch(desktopID, AppLauncher::Activation::toFront);
}

void NowPlayingMonitor::pressPlayKey()
{
    // The helper's play command is used only when there is no play key callback or it returns
    // false.
    if (m_transport.playKey && m_transport.playKey())
        return;
    runOneShot({u"--command"_s, QString::number(int(MediaCommand::play))}, AfterCommand::nothing);
}

void NowPlayingMonitor::store(const NowPlayingSource &source)
{
    switch (source.origin.kind) {
    case NowPlayingSource::Origin::Kind::player:
        for (NowPlayingSource &player : m_players) {
            // For a player origin id() is the key itself. Only an entry already in the list is
            // replaced; a player that has left it since is not added back.
            if (player.id() == source.origin.key) {
                player = source;
                break;
            }
        }
        break;
    case NowPlayingSource::Origin::Kind::script:
        m_scriptedSources.insert(source.origin.key, source);
        break;
    case NowPlayingSource::Origin::Kind::system:
        m_system = source;
        break;
    }
}

void NowPlayingMonitor::runOneShot(const QStringList &arguments, AfterCommand after)
{
    if (!m_bridgePath)
        return;
    const QString helper = *m_bridgePath;
    // The command's own output is ignored, so the follow-up depends on `after` alone. The helper
    // path is copied into the callbacks, so the later query uses the same helper even if
    // m_bridgePath changes meanwhile.
    Automation::run(this, helper, arguments, [this, helper, after](std::optional<QString>) {
        if (after == AfterCommand::scanPlayers) {
            scanPlayers();
            return;
        }
        if (after != AfterCommand::querySystem)
            return;
        // The player takes a moment to apply the command before its new state reads true.
        m_scheduler
            .after(commandSettle, this,
                   [this, helper] {
                       Automation::run(this, helper, {u"--query"_s}, [this](std::optional<QString> output) {
                           // A missing or empty answer is not passed on to receive().
                           if (output && !output->isEmpty())
                               receive({*output});
                       });
                   })
            .detach();
    });
}

} // namespace kit
