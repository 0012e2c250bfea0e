/*
 * Keeps a child process feeding now-playing data and folds what it reports into one published
 * list. apply() starts or stops the feeds; the child's output runs through readStream() and
 * receive() into m_players or m_system, while polled players land in m_scriptedSources. merge()
 * derives m_sources and the selection from these inputs, so a change to one of them shows only
 * after the next merge(). Pictures take a path of their own: they are decoded in the background,
 * cached by key and announced with artworksChanged().
 */
#include "kit/widgets/media/NowPlayingMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Base64.h"
#include "kit/system/PellmarActivity.h"
#include "kit/concurrency/BackgroundRun.h"
#include "kit/process/RunningChild.h"
#include "kit/widgets/media/NowPlayingArtwork.h"
#include "kit/widgets/media/ScriptedPlayers.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <numeric>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A source that never began to play sorts after every one that did.
constexpr Date neverStarted{-std::numeric_limits<double>::infinity()};

// Exits by which the bridge says it cannot work here (no session bus, …): not retried.
bool isFinalExit(int status)
{
    return status == 3 || status == 4 || status == 9;
}

} // namespace

NowPlayingMonitor::NowPlayingMonitor(PellmarActivity &activity, Scheduler &scheduler, const Clock &clock,
                                     std::optional<QString> bridgePath, ScriptedReader scripted, Apps apps,
                                     QObject *parent)
    : QObject(parent)
    , m_activity(activity)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_bridgePath(std::move(bridgePath))
    , m_scripted(std::move(scripted))
    , m_apps(std::move(apps))
{
    // The activity keeps its handlers for good, so they must not reach a monitor that is gone.
    const QPointer<NowPlayingMonitor> self(this);
    const auto reapply = [self] {
        if (self)
            self->apply();
    };
    m_activity.onPause(reapply);
    m_activity.onWake(reapply);
    if (auto *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NowPlayingMonitor::stop);
    // No wish for music is set yet, so this call takes the stopping branch; the stream can start
    // once setWantsMusic() has been called.
    apply();
}

NowPlayingMonitor::~NowPlayingMonitor()
{
    // Children asked to end that have not yet are killed whole by their destructors, which
    // leave the reaping to a thread of its own: nothing here waits for them.
    stop();
}

// The id is not checked against the sources. selected() falls back to the first source when the id
// names none, and a merge() that does not find it replaces it.
void NowPlayingMonitor::setSelectedID(std::optional<QString> id)
{
    if (m_selectedID == id)
        return;
    m_selectedID = std::move(id);
    Q_EMIT selectedIDChanged();
}

std::optional<NowPlayingSource> NowPlayingMonitor::selected() const
{
    if (m_sources.isEmpty())
        return std::nullopt;
    if (m_selectedID) {
        for (const NowPlayingSource &source : m_sources) {
            if (source.id() == *m_selectedID)
                return source;
        }
    }
    return m_sources.first();
}

void NowPlayingMonitor::setWantsMusic(std::function<bool()> wantsMusic)
{
    m_wantsMusic = std::move(wantsMusic);
    apply();
}

void NowPlayingMonitor::apply()
{
    if (m_activity.isActive() && wantsMusic()) {
        // startStream() returns at once while a stream exists, so repeated calls never start a
        // second child. Polling comes second because it depends on whether the bridge runs.
        startStream();
        updatePolling();
        return;
    }
    stop();
    // With the stream stopped and these cleared, merge() has no input left and publishes an empty
    // list and no selection.
    m_scriptedSources.clear();
    merge();
    updatePolling();
}

void NowPlayingMonitor::stop()
{
    // A restart may be waiting after an earlier exit; left alone, it would bring the stream back
    // after this stop.
    m_streamRestart.cancel();
    m_system.reset();
    RunningChild *child = std::exchange(m_stream, nullptr);
    const bool wasBridge = std::exchange(m_bridgeRunning, false);
    if (!child)
        return;
    // The bridge ends by itself at the end of its input; the signal to its whole group is for
    // the system mode and for a bridge that does not listen. The child is dropped once it has
    // ended, not before, so that nothing here waits for it.
    if (wasBridge)
        child->closeInput();
    // The monitor's slots are cut first, so this wanted ending does not reach streamEnded(), where
    // it would count as a bridge stop and schedule a restart.
    child->disconnect(this);
    connect(child, &RunningChild::finished, child, &QObject::deleteLater);
    if (!child->isRunning())
        child->deleteLater();
    else
        child->terminate();
}

void NowPlayingMonitor::updatePolling()
{
    if (m_activity.isActive() && wantsMusic() && !m_bridgeRunning) {
        // A running timer is left alone, so repeated calls neither add scans nor shift the
        // interval.
        if (m_scriptTimer.isActive())
            return;
        // The first scan runs now; otherwise polled players would show only after the first
        // interval.
        scanPlayers();
        const QPointer<NowPlayingMonitor> self(this);
        m_scriptTimer = m_activity.every(pollInterval, pollTolerance, [self] {
            if (self)
                self->scanPlayers();
        });
        return;
    }
    if (m_scriptTimer.isActive()) {
        m_scriptTimer.cancel();
        m_scriptedSources.clear();
    }
}

void NowPlayingMonitor::scanPlayers()
{
    // One read at a time: a tick that comes while a read is still out is dropped, not queued.
    if (m_scriptsInFlight || m_bridgeRunning)
        return;
    QStringList targets = m_scripted.running ? m_scripted.running() : QStringList();
    // The system's item names its player by its desktop id, which is a scripted player's MPRIS
    // name: that player is not read a second time.
    if (m_system && m_system->appID) {
        const QString &shown = *m_system->appID;
        targets.removeIf([&shown](const QString &appID) {
            return appID == shown || ScriptedPlayers::playerName(appID) == shown;
        });
    }
    if (targets.isEmpty() || !m_scripted.read) {
        if (!m_scriptedSources.isEmpty()) {
            m_scriptedSources.clear();
            merge();
        }
        return;
    }
    m_scriptsInFlight = true;
    const QPointer<NowPlayingMonitor> self(this);
    // The answer replaces the whole set, so a player that could not be read this time leaves the
    // list. The in-flight flag is cleared here, so the reader has to answer even when it read
    // nothing, or later scans stay blocked.
    m_scripted.read(this, targets, [self](QHash<QString, NowPlayingSource> read) {
        if (!self)
            return;
        self->m_scriptsInFlight = false;
        self->m_scriptedSources = std::move(read);
        self->merge();
    });
}

void NowPlayingMonitor::startStream()
{
    if (m_stream)
        return;
    m_streamRestart.cancel();
    m_bridgeRunning = false;
    if (!m_bridgePath) {
        // Without the helper there is neither the bridge nor its system mode to run.
        updatePolling();
        return;
    }
    // Once the bridge has been marked as failed, later starts go straight to the system mode.
    const bool bridge = !m_bridgeFailed;
    auto *child = new RunningChild(this);
    m_streamStarted = m_clock.now();
    // Each child gets a fresh reader, so half a line left by the last one is not joined to the
    // first line of this one.
    m_reader = std::make_unique<NowPlayingLineReader>();
    connect(child, &RunningChild::readyRead, this, [this, child] { readStream(child); });
    connect(child, &RunningChild::finished, this,
            [this, child](int status, bool exited) { streamEnded(child, status, exited); });
    // Set before start(), so that a signal sent while the child is starting finds it as the
    // current one.
    m_stream = child;
    m_bridgeRunning = bridge;
    Q_EMIT streamLaunched(bridge);
    const bool started = child->start({.program = *m_bridgePath,
                                       .arguments = bridge ? QStringList() : QStringList{u"--system"_s},
                                       .input = bridge ? RunningChild::Input::written : RunningChild::Input::none});
    if (!started) {
        m_stream = nullptr;
        m_reader.reset();
        child->deleteLater();
        // A bridge that cannot even be started is given up at once, without waiting for three
        // stops. The second call runs in system mode with m_bridgeRunning false, so it cannot come
        // through here again and the recursion ends after one step.
        if (std::exchange(m_bridgeRunning, false)) {
            m_bridgeFailed = true;
            startStream();
        }
    }
    updatePolling();
}

void NowPlayingMonitor::readStream(RunningChild *child)
{
    const QByteArray bytes = child->readAll();
    // Output of a child that is no longer the current one is read but dropped, so it cannot mix
    // with the new child's lines.
    if (child != m_stream || !m_reader)
        return;
    const QStringList lines = m_reader->take(bytes);
    if (!lines.isEmpty())
        receive(lines);
}

void NowPlayingMonitor::streamEnded(RunningChild *child, int status, bool exited)
{
    child->deleteLater();
    if (child != m_stream)
        return;
    m_stream = nullptr;
    m_reader.reset();
    if (m_bridgeRunning) {
        // Short runs add up: stops after 10 s, 20 s and 5 s make three, and the bridge is given
        // up. A run of more than 600 s clears the count first, so its own stop counts as one. A
        // final status gives up at once, but only when the child exited by itself.
        if (m_clock.now().secondsSince(m_streamStarted) > longRun)
            m_bridgeStops = 0;
        ++m_bridgeStops;
        if ((exited && isFinalExit(status)) || m_bridgeStops >= stopsBeforeFailing)
            m_bridgeFailed = true;
    }
    // Cleared before merge() and updatePolling(): the first then leaves out the ended bridge's
    // players, and the second may begin polling.
    m_bridgeRunning = false;
    m_system.reset();
    merge();
    updatePolling();
    // The conditions are asked again when the delay is over, as they may have changed meanwhile.
    m_streamRestart = m_scheduler.after(restartDelay, this, [this] {
        if (m_activity.isActive() && wantsMusic())
            startStream();
    });
}

void NowPlayingMonitor::receive(const QStringList &lines)
{
    const NowPlayingLines::Batch batch = NowPlayingLines::read(lines, m_apps.displayName);
    for (const NowPlayingLines::Artwork &artwork : batch.artworks)
        receiveArtwork(artwork.base64, artwork.key);
    if (batch.players) {
        m_players = batch.players->players;
        m_systemCurrent = batch.players->current;
        merge();
    } else if (batch.system) {
        // The inner value may be empty, which clears the item because nothing plays. A batch with
        // pictures only leaves both inputs as they were.
        m_system = *batch.system;
        merge();
    }
}

bool NowPlayingMonitor::sendToBridge(const QString &line)
{
    if (!m_bridgeRunning || !m_stream || !m_stream->isRunning())
        return false;
    // The runner keeps what the channel does not take yet, so a bridge that reads slowly never
    // stalls this thread, and a gone one is a failed write, not a signal.
    return m_stream->write((line + u'\n').toUtf8());
}

// Builds the list from the live inputs, orders it by when each source began to play, keeps old
// copies where nothing changed, then publishes and settles the selection. A start is found by
// comparing with m_sources, so that list must stay untouched until the new one is complete.
void NowPlayingMonitor::merge()
{
    const Date now = m_clock.now();
    QHash<QString, NowPlayingSource> previous;
    for (const NowPlayingSource &source : std::as_const(m_sources)) {
        if (!previous.contains(source.id()))
            previous.insert(source.id(), source);
    }

    QList<NowPlayingSource> list;
    if (m_bridgeRunning)
        list = m_players;
    else if (m_system)
        list.append(*m_system);
    if (!m_bridgeRunning && !m_scriptedSources.isEmpty()) {
        QList<NowPlayingSource> scripted = m_scriptedSources.values();
        // A hash has no stable order. Sorting by id keeps the polled sources in the same places
        // from one merge to the next, since position decides ties further down.
        std::sort(scripted.begin(), scripted.end(),
                  [](const NowPlayingSource &a, const NowPlayingSource &b) { return a.id() < b.id(); });
        QSet<QString> ids;
        for (const NowPlayingSource &source : std::as_const(list))
            ids.insert(source.id());
        for (NowPlayingSource &source : scripted) {
            // The system's item is already in the list and so wins over a polled source with the
            // same id.
            if (ids.contains(source.id()))
                continue;
            ids.insert(source.id());
            list.append(std::move(source));
        }
    }

    QStringList newlyPlaying;
    for (const NowPlayingSource &source : std::as_const(list)) {
        if (!source.isPlaying)
            continue;
        const auto before = previous.constFind(source.id());
        // A source that goes on playing keeps its start time and with it its place. One that
        // pauses keeps it too, and only playing again moves it up.
        if (before != previous.cend() && before->isPlaying)
            continue;
        m_started.insert(source.id(), now);
        newlyPlaying.append(source.id());
    }
    std::optional<QString> focus;
    // When several begin in the same merge, the one reported as current gets the selection, else
    // the last in the list: if A and B start while C is current, B is selected.
    if (!newlyPlaying.isEmpty())
        focus = m_systemCurrent && newlyPlaying.contains(*m_systemCurrent) ? *m_systemCurrent : newlyPlaying.last();

    QList<qsizetype> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    // Latest start first: with A started at 10, B at 20 and C never, the order is B, A, C. Sources
    // that began in the same merge share one time, so the current one goes ahead, then the earlier
    // position. That last step is needed because std::sort does not keep equal elements in order.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const QString idA = list[a].id();
        const QString idB = list[b].id();
        const Date startA = m_started.value(idA, neverStarted);
        const Date startB = m_started.value(idB, neverStarted);
        if (startA != startB)
            return startA > startB;
        const bool currentA = m_systemCurrent && idA == *m_systemCurrent;
        const bool currentB = m_systemCurrent && idB == *m_systemCurrent;
        if (currentA != currentB)
            return currentA;
        return a < b;
    });
    QList<NowPlayingSource> merged;
    merged.reserve(list.size());
    for (const qsizetype index : std::as_const(order)) {
        const NowPlayingSource &source = list[index];
        const auto before = previous.constFind(source.id());
        // Where isSameContent() sees no change the old copy stays, so the comparison with
        // m_sources below can find both lists equal and no signal is sent.
        merged.append(before != previous.cend() && before->isSameContent(source, now) ? *before : source);
    }

    // Done before sourcesChanged(), so a view that asks for artwork() in answer to it finds the
    // wait for a new key already begun.
    awaitArtwork(merged, now);

    if (merged != m_sources) {
        m_sources = std::move(merged);
        Q_EMIT sourcesChanged();
    }
    if (focus) {
        setSelectedID(focus);
        return;
    }
    // Without a new start, the selection holds as long as its source is listed; only then does it
    // fall back to the first.
    if (m_selectedID && std::any_of(m_sources.cbegin(), m_sources.cend(),
                                    [&](const NowPlayingSource &source) { return source.id() == *m_selectedID; }))
        return;
    setSelectedID(m_sources.isEmpty() ? std::nullopt : std::optional<QString>(m_sources.first().id()));
}

void NowPlayingMonitor::receiveArtwork(const QString &base64, const QString &key)
{
    const QPointer<NowPlayingMonitor> self(this);
    struct Decoded {
        QByteArray bytes;
        QImage image;
    };
    runInBackground<std::optional<Decoded>>(
        this,
        [base64] () -> std::optional<Decoded> {
            auto bytes = base64Decode(QStringView(base64));
            if (!bytes)
                return std::nullopt;
            auto image = NowPlayingArtwork::image(*bytes);
            if (!image)
                return std::nullopt;
            return Decoded{std::move(*bytes), std::move(*image)};
        },
        [this, key](std::optional<Decoded> decoded) {
            if (!decoded)
                return;
            // The encoded bytes are kept for more keys (64) than the decoded images (12), so
            // restoreArtwork() can decode a picture again after its image was dropped.
            m_artworkData.insert(key, decoded->bytes);
            // Taking the key out before appending it moves a repeated key to the newest end and
            // keeps it in the list once; the front is what gets dropped.
            m_artworkDataOrder.removeAll(key);
            m_artworkDataOrder.append(key);
            while (m_artworkDataOrder.size() > keptArtworkBytes)
                m_artworkData.remove(m_artworkDataOrder.takeFirst());
            storeArtwork(decoded->image, key);
        });
}

void NowPlayingMonitor::storeArtwork(const QImage &image, const QString &key)
{
    m_artworks.insert(key, image);
    // Age counts from the last store, not from the last showing: with 12 images held, a thirteenth
    // key drops the one stored longest ago.
    m_artworkOrder.removeAll(key);
    m_artworkOrder.append(key);
    while (m_artworkOrder.size() > shownArtworks)
        m_artworks.remove(m_artworkOrder.takeFirst());
    Q_EMIT artworksChanged();
}

void NowPlayingMonitor::restoreArtwork(const QString &key)
{
    if (m_artworks.contains(key) || !m_artworkData.contains(key) || m_restoringArtwork.contains(key))
        return;
    // Views may ask again while the decode runs; the mark keeps them from starting a second one.
    // It is removed on failure too, so a later call can try again.
    m_restoringArtwork.insert(key);
    const QByteArray bytes = m_artworkData.value(key);
    runInBackground<std::optional<QImage>>(
        this, [bytes] { return NowPlayingArtwork::image(bytes); },
        [this, key](std::optional<QImage> image) {
            m_restoringArtwork.remove(key);
            if (image)
                storeArtwork(*image, key);
        });
}

void NowPlayingMonitor::awaitArtwork(const QList<NowPlayingSource> &sources, Date now)
{
    QSet<QString> keys;
    for (const NowPlayingSource &source : sources) {
        if (source.artworkKey)
            keys.insert(*source.artworkKey);
    }
    m_awaitedArtwork.removeIf([&](const auto &entry) { return !keys.contains(entry.key()); });
    for (const QString &key : std::as_const(keys)) {
        // The start of a wait is noted once, so further merges with the same key do not prolong
        // it.
        if (m_artworks.contains(key) || m_awaitedArtwork.contains(key))
            continue;
        m_awaitedArtwork.insert(key, now);
        restoreArtwork(key);
        m_scheduler
            .after(artworkCheckDelay, this,
                   [this, key] {
                       // This runs at 3.05 s, just past the 3 s grace, so a view that asks again
                       // now no longer gets the old picture.
                       if (!m_artworks.contains(key) && m_awaitedArtwork.contains(key))
                           Q_EMIT artworksChanged();
                   })
            .detach();
    }
}

std::optional<QImage> NowPlayingMonitor::artwork(const NowPlayingSource &source)
{
    if (!source.artworkKey)
        return std::nullopt;
    const QString &key = *source.artworkKey;
    if (const auto found = m_artworks.constFind(key); found != m_artworks.cend()) {
        // Remembered by source, not by key, so that this picture can stand in when the source
        // moves on to a new key.
        m_shownArtwork.insert(source.id(), *found);
        return *found;
    }
    restoreArtwork(key);
    const auto awaited = m_awaitedArtwork.constFind(key);
    // The old picture stands in only while the wait is under 3 s: at 2.9 s it is still returned,
    // at 3 s there is none.
    if (awaited == m_awaitedArtwork.cend() || !(m_clock.now().secondsSince(*awaited) < artworkGrace))
        return std::nullopt;
    const auto shown = m_shownArtwork.constFind(source.id());
    if (shown == m_shownArtwork.cend())
        return std::nullopt;
    return *shown;
}

std::optional<QImage> NowPlayingMonitor::icon(const NowPlayingSource &source)
{
    if (!source.appID)
        return std::nullopt;
    if (const auto found = m_icons.constFind(*source.appID); found != m_icons.cend())
        return *found;
    if (!m_apps.icon)
        return std::nullopt;
    auto image = m_apps.icon(*source.appID);
    // Only icons that were found are kept; a missing one is asked for again at the next call.
    if (image)
        m_icons.insert(*source.appID, *image);
    return image;
}

} // namespace kit
