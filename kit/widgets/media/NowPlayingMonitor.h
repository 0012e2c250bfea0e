#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/media/MediaCommand.h"
#include "kit/widgets/media/NowPlayingLines.h"
#include "kit/widgets/media/NowPlayingSource.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>


namespace kit {

class AppLauncher;
class Clock;
class PellmarActivity;
class PellmarHaptics;
class RunningChild;
class Scheduler;

// What is playing: while a widget wants music and nobody is away, it keeps the media bridge
// running and turns its lines into one ordered list of sources whose selection follows the one
// that began playing last, with each source's artwork. When the bridge is missing or gave up,
// the same helper runs in its system mode, which reports only the current player; players read
// some other way are polled every 3 s while the bridge is not running. The host makes one and
// hands it to the views. UI thread only.
class NowPlayingMonitor final : public QObject {
    Q_OBJECT
public:
    // Players read other than through the bridge: which of them run, and a read of the given ones
    // that answers on the context's thread with a source per application id it could read.
    struct ScriptedReader {
        std::function<QStringList()> running;
        std::function<void(QObject *context, QStringList appIDs, std::function<void(QHash<QString, NowPlayingSource>)> done)> read;
    };

    // What the desktop knows of an application, by its desktop id.
    struct Apps {
        NowPlayingLines::AppNames displayName;
        std::function<std::optional<QImage>(const QString &appID)> icon;
    };

    // What the transport commands reach beyond the bridge; each may be absent.
    struct Transport {
        AppLauncher *launcher = nullptr;
        PellmarHaptics *haptics = nullptr;
        // Presses and releases the keyboard's play key; false when it cannot.
        std::function<bool()> playKey;
    };

    static constexpr double pollInterval = 3.0;
    static constexpr double pollTolerance = 1.0;
    static constexpr double restartDelay = 5.0;
    // A bridge run longer than this forgets the bridge's earlier stops.
    static constexpr double longRun = 600.0;
    static constexpr int stopsBeforeFailing = 3;
    static constexpr qsizetype shownArtworks = 12;
    static constexpr qsizetype keptArtworkBytes = 64;
    static constexpr double artworkGrace = 3.0;
    static constexpr double artworkCheckDelay = 3.05;
    // How long after a one-shot command the system's item is read again.
    static constexpr double commandSettle = 0.3;

    // Without a bridge path there is no bridge and nothing to start. The collaborators must
    // outlive the monitor.
    NowPlayingMonitor(PellmarActivity &activity, Scheduler &scheduler, const Clock &clock,
                      std::optional<QString> bridgePath, ScriptedReader scripted = {}, Apps apps = {},
                      QObject *parent = nullptr);
    ~NowPlayingMonitor() override;

    // The collaborators must outlive the monitor.
    void setTransport(Transport transport) { m_transport = std::move(transport); }

    const QList<NowPlayingSource> &sources() const { return m_sources; }
    const std::optional<QString> &selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<QString> id);
    const QHash<QString, QImage> &artworks() const { return m_artworks; }
    // The selected source, else the first; none when there are none.
    std::optional<NowPlayingSource> selected() const;

    // Asked on the UI thread whether any view wants now-playing data; setting it re-applies.
    void setWantsMusic(std::function<bool()> wantsMusic);
    bool wantsMusic() const { return m_wantsMusic && m_wantsMusic(); }

    // Brings the feeds in line with the pauses and the wish for music.
    void apply();
    void refresh() { apply(); }
    // Ends the stream (no restart) and forgets the system's item.
    void stop();
    void updatePolling();
    void scanPlayers();
    void startStream();

    // Applies a batch of the stream's lines.
    void receive(const QStringList &lines);
    // Writes one line to the bridge; false when no bridge runs or the write failed.
    bool sendToBridge(const QString &line);

    // Transport. Each command first changes the monitor's copy of its source the way the player
    // will change (playing or paused, the new position) and publishes it, then sends: a line to
    // the bridge, or without it the helper's one-shot form, whose player is read again after.
    // An absent source means the selected one.
    void select(const QString &id);
    // Moves the selection through the sources without wrapping around, with a haptic tick.
    void selectSource(int offset);
    // Play/pause; with no source at all, the keyboard's play key.
    void togglePlayback(std::optional<NowPlayingSource> source = std::nullopt);
    // Next track, else a skip, else a seek by the skip interval; `backward` the mirror image.
    void forward(std::optional<NowPlayingSource> source = std::nullopt);
    void backward(std::optional<NowPlayingSource> source = std::nullopt);
    // Moves the position, held within 0 … duration; nothing for a source that cannot seek.
    void seek(double to, std::optional<NowPlayingSource> source = std::nullopt);
    void send(MediaCommand command, const NowPlayingSource &source);
    // Brings the source's application to the front, starting it when it is installed.
    void activate(const NowPlayingSource &source);
    void pressPlayKey();
    // Writes a changed source back to the input it came from; a bridge player no longer
    // listed is dropped.
    void store(const NowPlayingSource &source);

    // The picture to show for a source, keeping its last one for a moment while a new one comes.
    std::optional<QImage> artwork(const NowPlayingSource &source);
    std::optional<QImage> icon(const NowPlayingSource &source);

    bool isStreaming() const { return m_stream != nullptr; }
    bool bridgeFailed() const { return m_bridgeFailed; }
    int bridgeStops() const { return m_bridgeStops; }
    bool isPolling() const { return m_scriptTimer.isActive(); }
    const std::optional<NowPlayingSource> &system() const { return m_system; }

    // Recomputes the published list and selection from the inputs.
    void merge();

Q_SIGNALS:
    void sourcesChanged();
    void selectedIDChanged();
    // Also sent once when a source's wait for its new picture is over.
    void artworksChanged();
    // A stream child is being started: the bridge, or its system mode.
    void streamLaunched(bool bridge);

private:
    void streamEnded(RunningChild *child, int status, bool exited);
    void readStream(RunningChild *child);
    void receiveArtwork(const QString &base64, const QString &key);
    void storeArtwork(const QImage &image, const QString &key);
    void restoreArtwork(const QString &key);
    void awaitArtwork(const QList<NowPlayingSource> &sources, Date now);
    void step(bool ahead, std::optional<NowPlayingSource> source);
    // Runs the helper once with `arguments`; then, as `after` says, reads the system's item or
    // the scripted players again.
    enum class AfterCommand { nothing, querySystem, scanPlayers };
    void runOneShot(const QStringList &arguments, AfterCommand after);
    // Sends a command number or a position in seconds to the source's player: a line to the
    // bridge, else the helper's one-shot form.
    enum class Carried { command, seek };
    void carry(const NowPlayingSource &source, Carried carried, const QString &value);

    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    const Clock &m_clock;
    std::optional<QString> m_bridgePath;
    ScriptedReader m_scripted;
    Apps m_apps;

    QList<NowPlayingSource> m_sources;
    std::optional<QString> m_selectedID;
    std::function<bool()> m_wantsMusic;
    std::optional<NowPlayingSource> m_system;
    QList<NowPlayingSource> m_players;
    QHash<QString, NowPlayingSource> m_scriptedSources;
    QHash<QString, Date> m_started;
    std::optional<QString> m_systemCurrent;

    RunningChild *m_stream = nullptr;
    std::unique_ptr<NowPlayingLineReader> m_reader;
    bool m_bridgeRunning = false;
    bool m_bridgeFailed = false;
    int m_bridgeStops = 0;
    Date m_streamStarted = distantPast;
    ScheduledWork m_streamRestart;
    ScheduledWork m_scriptTimer;
    bool m_scriptsInFlight = false;

    QHash<QString, QImage> m_artworks;
    QHash<QString, QImage> m_shownArtwork;
    QStringList m_artworkOrder;
    QHash<QString, QByteArray> m_artworkData;
    QStringList m_artworkDataOrder;
    QSet<QString> m_restoringArtwork;
    QHash<QString, Date> m_awaitedArtwork;
    QHash<QString, QImage> m_icons;
    Transport m_transport;
};

} // namespace kit
