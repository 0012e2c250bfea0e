#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/Date.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;
class Scheduler;
class Worker;

// The model behind any number of photo slideshow widgets. Each widget, named by a UUID it
// chooses, has a session that shows the pictures of one folder, a random one at a time, changing
// on a timer and stepping forward and back through a short history; what each widget draws is
// published in `frames`. Instead of folders it can show a fixed list of demo pictures. Folders
// are listed and pictures decoded on one queue for all widgets; every result carries the
// session's generation and is dropped when the session changed folder or closed meanwhile. The
// host makes one and hands it to the views. UI thread only.
class PhotoSlideshow final : public QObject {
    Q_OBJECT
public:
    // A picture put on show. Every showing takes a fresh id, so showing a file again is a change.
    struct Photo {
        qint64 id = 0;
        // The picture's file; none for a demo picture.
        std::optional<QString> path;
        QImage image;
        friend bool operator==(const Photo &a, const Photo &b) { return a.id == b.id; }
    };

    // What a widget draws: the picture now, the one before it for a transition, and whether its
    // folder holds nothing that can be shown. No photos and not empty: there is no folder.
    struct Frame {
        std::optional<Photo> current;
        std::optional<Photo> previous;
        bool isEmpty = false;
        friend bool operator==(const Frame &, const Frame &) = default;

        static Frame noFolder() { return {}; }
    };

    struct Folder {
        QString path;
        std::optional<QByteArray> bookmark;
        friend bool operator==(const Folder &, const Folder &) = default;

        // The folder as the file manager names it.
        QString name() const;
    };

    // What a session holds; read by `session` for the widget's tests and queries.
    struct Session {
        std::optional<Folder> folder;
        int minutes = 1;
        // The largest size any call asked for; pictures are decoded to cover it.
        double pixels = 0;
        bool running = false;
        // The pictures the last scan found.
        QStringList files;
        std::optional<Date> shownAt;
        // The pictures shown lately, oldest first, and the index of the one on show (-1: none).
        QStringList history;
        qsizetype position = -1;
        // Raised at each change of folder; work begun before is dropped when it returns.
        qint64 generation = 0;
        qsizetype demoIndex = -1;
    };

    // An index below `bound` (which is at least 1), every one as likely.
    using RandomSource = std::function<qsizetype(qsizetype bound)>;

    // The minutes between pictures a user may choose.
    static constexpr std::array<int, 5> intervals{1, 5, 10, 30, 60};
    static constexpr int defaultMinutes = 10;
    static constexpr qsizetype historyLimit = 30;
    // How many pictures one change tries before it gives up on the undecodable ones.
    static constexpr int attempts = 4;
    // A change that fell due while the widget was away comes this long after it returns.
    static constexpr double overdueDelay = 4;
    static constexpr double toleranceShare = 0.1;
    static constexpr double longestTolerance = 5;
    // The longest wait armed, whatever the minutes say.
    static constexpr double longestWait = 30 * 86400.0;
    static constexpr QLatin1StringView queueLabel{"app.orlanthe.kit.photos"};

    // The real random source: the system's generator, without bias.
    static qsizetype systemRandom(qsizetype bound);

    // The collaborators must outlive the slideshow.
    PhotoSlideshow(PellmarActivity &activity, Scheduler &scheduler, const Clock &clock,
                   RandomSource random = systemRandom, QObject *parent = nullptr);
    ~PhotoSlideshow() override;

    const QHash<QUuid, Frame> &frames() const { return m_frames; }
    std::optional<Frame> frame(const QUuid &id) const;
    std::optional<Session> session(const QUuid &id) const;
    // What the pending change timer of the session was armed with; none when none is pending.
    std::optional<ScheduledWork::Plan> timerPlan(const QUuid &id) const;
    // Scans and decodes sent to the queue whose results have not come back yet.
    int pendingWork() const { return m_pendingWork; }

    // Opens or updates the widget's session and lets it run; called whenever the widget comes
    // on screen or its settings change.
    void start(const QUuid &id, const std::optional<Folder> &folder, int minutes, double pixels);
    // Stops the change timer and keeps everything else.
    void pause(const QUuid &id);
    // Ends the session and removes the widget's frame.
    void close(const QUuid &id);
    // Shows the next picture now and restarts the wait.
    void next(const QUuid &id);
    // Shows the picture before and restarts the wait.
    void previous(const QUuid &id);
    bool canAdvance(const QUuid &id) const;
    bool canGoBack(const QUuid &id) const;
    // The file URL of the picture on show; none for a demo picture.
    std::optional<QUrl> currentURL(const QUuid &id) const;
    // Demo mode on with a list of pictures, off with none or an empty list.
    void setDemo(const std::optional<QList<QImage>> &images);
    bool isDemo() const { return m_demo.has_value(); }

Q_SIGNALS:
    // The frame of the widget changed or went.
    void frameChanged(const QUuid &id);

private:
    struct Live {
        Session state;
        ScheduledWork timer;
    };

    Live *live(const QUuid &id);
    const Live *live(const QUuid &id) const;
    void reset(Live &session, const std::optional<Folder> &folder, const QUuid &id);
    // Shows the picture after (+1) or before (-1) and restarts the wait.
    void step(const QUuid &id, int direction);
    void stepDemo(const QUuid &id, int step);
    void requestScan(const QUuid &id, bool showNext);
    void schedule(const QUuid &id);
    void showHistory(const QUuid &id, qsizetype index);
    void timerFired(const QUuid &id);
    // Counts the wait for the next change from now.
    void restartWait(const QUuid &id);

    void applyScan(const QUuid &id, qint64 generation, const QStringList &files, bool showNext);
    void showRandom(const QUuid &id, const QStringList &files, int attemptsLeft);
    void applyPicture(const QUuid &id, qint64 generation, const QString &path, const std::optional<QImage> &image,
                      int attemptsLeft);
    void applyHistoryPicture(const QUuid &id, qint64 generation, qsizetype index, const QString &path,
                             const std::optional<QImage> &image);
    void show(const Photo &photo, const QUuid &id);
    void markEmpty(const QUuid &id);

    bool hasCurrent(const QUuid &id) const;
    void publish(const QUuid &id, const Frame &frame);
    void unpublish(const QUuid &id);
    // Runs `work` on the queue and hands its result to `done` here, unless this has gone.
    template <typename T>
    void dispatch(std::function<T()> work, std::function<void(T)> done);
    // Decodes a picture at `pixels` on the queue, unless the slideshow is closing.
    void decode(const QString &path, double pixels, std::function<void(std::optional<QImage>)> done);

    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    const Clock &m_clock;
    RandomSource m_random;

    QHash<QUuid, Frame> m_frames;
    std::map<QUuid, Live> m_sessions;
    qint64 m_lastID = 0;
    qint64 m_lastGeneration = 0;
    std::optional<QList<QImage>> m_demo;
    qsizetype m_demoStart = 0;
    int m_pendingWork = 0;
    // Set when the slideshow goes, so that queued scans and decodes end at once.
    std::shared_ptr<std::atomic<bool>> m_closing = std::make_shared<std::atomic<bool>>(false);
    // Last, so its thread has ended before anything its work reports to goes.
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
