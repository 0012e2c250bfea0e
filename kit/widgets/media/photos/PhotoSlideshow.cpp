#include "kit/widgets/media/photos/PhotoSlideshow.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/concurrency/Worker.h"
#include "kit/foundation/Clock.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/media/photos/PhotoFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace kit {

QString PhotoSlideshow::Folder::name() const
{
    const QString clean = QDir::cleanPath(path);
    const QString last = QFileInfo(clean).fileName();
    return last.isEmpty() ? clean : last;
}

qsizetype PhotoSlideshow::systemRandom(qsizetype bound)
{
    return qsizetype(QRandomGenerator::system()->bounded(quint32(std::max<qsizetype>(bound, 1))));
}

PhotoSlideshow::PhotoSlideshow(PellmarActivity &activity, Scheduler &scheduler, const Clock &clock,
                               RandomSource random, QObject *parent)
    : QObject(parent)
    , m_activity(activity)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_random(std::move(random))
    , m_queue(std::make_unique<Worker>(QString(queueLabel), Worker::finish))
{
}

PhotoSlideshow::~PhotoSlideshow()
{
    // The queue finishes what it holds before its thread ends; the flag makes that quick.
    m_closing->store(true);
}

std::optional<PhotoSlideshow::Frame> PhotoSlideshow::frame(const QUuid &id) const
{
    const auto found = m_frames.constFind(id);
    if (found == m_frames.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<PhotoSlideshow::Session> PhotoSlideshow::session(const QUuid &id) const
{
    const Live *found = live(id);
    return found ? std::optional(found->state) : std::nullopt;
}

std::optional<ScheduledWork::Plan> PhotoSlideshow::timerPlan(const QUuid &id) const
{
    const Live *found = live(id);
    if (!found || !found->timer.isActive())
        return std::nullopt;
    return found->timer.plan();
}

PhotoSlideshow::Live *PhotoSlideshow::live(const QUuid &id)
{
    const auto found = m_sessions.find(id);
    return found == m_sessions.end() ? nullptr : &found->second;
}

const PhotoSlideshow::Live *PhotoSlideshow::live(const QUuid &id) const
{
    const auto found = m_sessions.find(id);
    return found == m_sessions.end() ? nullptr : &found->second;
}

template <typename T>
void PhotoSlideshow::dispatch(std::function<T()> work, std::function<void(T)> done)
{
    ++m_pendingWork;
    m_queue->ask(
        this, std::move(work),
        [this, done = std::move(done)](T result) {
            --m_pendingWork;
            done(std::move(result));
        });
}

void PhotoSlideshow::decode(const QString &path, double pixels, std::function<void(std::optional<QImage>)> done)
{
    dispatch<std::optional<QImage>>(
        [path, pixels, closing = m_closing]() -> std::optional<QImage> {
            if (closing->load())
                return std::nullopt;
            return PhotoFolder::thumbnail(path, pixels);
        },
        std::move(done));
}

void PhotoSlideshow::start(const QUuid &id, const std::optional<Folder> &folder, int minutes, double pixels)
{
    Live *session = live(id);
    if (!session)
        session = &m_sessions.emplace(id, Live{.state = Session{.minutes = minutes}, .timer = {}}).first->second;
    if (pixels > session->state.pixels)
        session->state.pixels = pixels;
    session->state.minutes = std::max(minutes, 1);
    if (folder != session->state.folder) {
        reset(*session, folder, id);
        // Whoever heard of the new frame may have closed the session.
        session = live(id);
        if (!session)
            return;
    }
    session->state.running = true;
    if (m_demo) {
        if (!hasCurrent(id))
            stepDemo(id, 1);
    } else if (!folder) {
        if (frame(id) != Frame::noFolder())
            publish(id, Frame::noFolder());
    } else {
        // A picture already on show stays until its time is up; the listing is still renewed.
        requestScan(id, !hasCurrent(id));
    }
    schedule(id);
}

void PhotoSlideshow::reset(Live &session, const std::optional<Folder> &folder, const QUuid &id)
{
    Session &state = session.state;
    state.folder = folder;
    state.files.clear();
    state.history.clear();
    state.position = -1;
    state.shownAt.reset();
    // Numbered across sessions: a widget closed and started again under the same id must not
    // take what was still queued for its earlier session.
    state.generation = ++m_lastGeneration;
    if (m_demo)
        return;
    if (folder)
        unpublish(id);
    else
        publish(id, Frame::noFolder());
}

void PhotoSlideshow::pause(const QUuid &id)
{
    Live *session = live(id);
    if (!session)
        return;
    session->state.running = false;
    session->timer.cancel();
}

void PhotoSlideshow::close(const QUuid &id)
{
    // Its timer ends with it; work still on the queue finds no session and changes nothing.
    if (m_sessions.erase(id) == 0)
        return;
    unpublish(id);
}

void PhotoSlideshow::next(const QUuid &id)
{
    step(id, 1);
}

void PhotoSlideshow::previous(const QUuid &id)
{
    step(id, -1);
}

void PhotoSlideshow::step(const QUuid &id, int direction)
{
    Live *session = live(id);
    if (!session)
        return;
    const Session &state = session->state;
    // Forward goes through the pictures the user went back over before picking a new one; the
    // position moves once the history picture has loaded.
    if (m_demo)
        stepDemo(id, direction);
    else if (direction < 0 && state.position > 0)
        showHistory(id, state.position - 1);
    else if (direction > 0 && state.position + 1 < state.history.size())
        showHistory(id, state.position + 1);
    else if (direction > 0 && !state.files.isEmpty())
        showRandom(id, state.files, attempts);
    else
        return; // Nothing to show: the wait goes on as it was.
    restartWait(id);
}

bool PhotoSlideshow::canAdvance(const QUuid &id) const
{
    if (m_demo)
        return true;
    const Live *session = live(id);
    return session && !session->state.files.isEmpty();
}

bool PhotoSlideshow::canGoBack(const QUuid &id) const
{
    if (m_demo)
        return false;
    const Live *session = live(id);
    return session && session->state.position > 0;
}

std::optional<QUrl> PhotoSlideshow::currentURL(const QUuid &id) const
{
    const std::optional<Frame> shown = frame(id);
    if (!shown || !shown->current || !shown->current->path)
        return std::nullopt;
    return QUrl::fromLocalFile(*shown->current->path);
}

void PhotoSlideshow::stepDemo(const QUuid &id, int step)
{
    Live *session = live(id);
    if (!m_demo || !session)
        return;
    const qsizetype count = m_demo->size();
    qsizetype &index = session->state.demoIndex;
    if (index < 0) {
        // Each session that starts takes the next demo picture, so widgets side by side differ.
        index = m_demoStart % count;
        ++m_demoStart;
    } else {
        index = ((index + step) % count + count) % count;
    }
    show(Photo{.id = ++m_lastID, .path = std::nullopt, .image = m_demo->at(index)}, id);
}

void PhotoSlideshow::requestScan(const QUuid &id, bool showNext)
{
    const Live *session = live(id);
    if (!session || !session->state.folder)
        return;
    const Folder folder = *session->state.folder;
    const qint64 generation = session->state.generation;
    dispatch<QStringList>(
        [folder, closing = m_closing]() -> QStringList {
            if (closing->load())
                return {};
            QString path = folder.path;
            // The bookmark finds a folder that was renamed; one that does not resolve leaves the
            // path as it was given.
            if (folder.bookmark) {
                if (const std::optional<PhotoFolder::Resolved> resolved = PhotoFolder::resolve(*folder.bookmark))
                    path = resolved->path;
            }
            return PhotoFolder::contents(path);
        },
        [this, id, generation, showNext](QStringList files) { applyScan(id, generation, files, showNext); });
}

void PhotoSlideshow::schedule(const QUuid &id)
{
    Live *session = live(id);
    if (!session)
        return;
    session->timer.cancel();
    const Session &state = session->state;
    if (!state.running || (!state.folder && !m_demo))
        return;
    // Counted in doubles and capped, so that no number of minutes overflows the wait.
    const double interval = std::min(double(state.minutes) * 60.0, longestWait);
    double delay = interval;
    if (state.shownAt) {
        // A clock set back never makes the wait longer than the interval.
        const double elapsed = std::max(m_clock.now().secondsSince(*state.shownAt), 0.0);
        delay = elapsed < interval ? interval - elapsed : overdueDelay;
    }
    const double tolerance = std::min(toleranceShare * delay, longestTolerance);
    session->timer = m_scheduler.after(delay, this, [this, id] { timerFired(id); }, tolerance);
}

void PhotoSlideshow::showHistory(const QUuid &id, qsizetype index)
{
    const Live *session = live(id);
    if (!session || index < 0 || index >= session->state.history.size())
        return;
    const QString path = session->state.history.at(index);
    const double pixels = session->state.pixels;
    const qint64 generation = session->state.generation;
    decode(path, pixels, [this, id, generation, index, path](std::optional<QImage> image) {
        applyHistoryPicture(id, generation, index, path, image);
    });
}

void PhotoSlideshow::timerFired(const QUuid &id)
{
    Live *session = live(id);
    if (!session || !session->state.running)
        return;
    // While nobody can see the widget the picture stays; the next change comes a full interval
    // later. Every change lists the folder anew, so pictures copied in or taken out count.
    if (m_activity.isActive()) {
        if (m_demo)
            stepDemo(id, 1);
        else
            requestScan(id, true);
    }
    restartWait(id);
}

void PhotoSlideshow::restartWait(const QUuid &id)
{
    // Looked up again: a frame published on the way may have let an observer close the session.
    Live *session = live(id);
    if (!session)
        return;
    session->state.shownAt = m_clock.now();
    schedule(id);
}

void PhotoSlideshow::applyScan(const QUuid &id, qint64 generation, const QStringList &files, bool showNext)
{
    Live *session = live(id);
    if (!session || session->state.generation != generation || m_demo)
        return;
    session->state.files = files;
    if (files.isEmpty()) {
        markEmpty(id);
        return;
    }
    if (showNext || !hasCurrent(id))
        showRandom(id, session->state.files, attempts);
}

void PhotoSlideshow::showRandom(const QUuid &id, const QStringList &files, int attemptsLeft)
{
    const Live *session = live(id);
    if (!session)
        return;
    if (attemptsLeft <= 0) {
        if (!hasCurrent(id))
            markEmpty(id);
        return;
    }
    // With two files or more the picture on show is left out, so it never comes twice in a row.
    QStringList candidates = files;
    if (files.size() >= 2) {
        const std::optional<Frame> shown = frame(id);
        if (shown && shown->current && shown->current->path)
            candidates.removeAll(*shown->current->path);
    }
    if (candidates.isEmpty())
        return;
    const qsizetype picked = std::clamp<qsizetype>(m_random(candidates.size()), 0, candidates.size() - 1);
    const QString path = candidates.at(picked);
    const double pixels = session->state.pixels;
    const qint64 generation = session->state.generation;
    decode(path, pixels, [this, id, generation, path, attemptsLeft](std::optional<QImage> image) {
        applyPicture(id, generation, path, image, attemptsLeft);
    });
}

void PhotoSlideshow::applyPicture(const QUuid &id, qint64 generation, const QString &path,
                                  const std::optional<QImage> &image, int attemptsLeft)
{
    Live *session = live(id);
    if (!session || session->state.generation != generation || m_demo)
        return;
    Session &state = session->state;
    if (!image) {
        // The file went or cannot be decoded: it leaves the listing and another is tried.
        state.files.removeAll(path);
        if (state.files.isEmpty())
            markEmpty(id);
        else
            showRandom(id, state.files, attemptsLeft - 1);
        return;
    }
    // Like a browser's history: what lay after the position is dropped.
    QStringList history = state.history.mid(0, state.position + 1);
    history.append(path);
    if (history.size() > historyLimit)
        history = history.mid(history.size() - historyLimit);
    state.history = history;
    state.position = history.size() - 1;
    show(Photo{.id = ++m_lastID, .path = path, .image = *image}, id);
}

void PhotoSlideshow::applyHistoryPicture(const QUuid &id, qint64 generation, qsizetype index, const QString &path,
                                         const std::optional<QImage> &image)
{
    Live *session = live(id);
    if (!session || session->state.generation != generation || m_demo)
        return;
    Session &state = session->state;
    // A newer picture may have shifted the history since the request; its entry is then another.
    if (index < 0 || index >= state.history.size() || state.history.at(index) != path)
        return;
    if (!image) {
        state.history.removeAt(index);
        state.position = std::min(state.position, state.history.size() - 1);
        return;
    }
    state.position = index;
    show(Photo{.id = ++m_lastID, .path = path, .image = *image}, id);
}

void PhotoSlideshow::show(const Photo &photo, const QUuid &id)
{
    const std::optional<Frame> before = frame(id);
    publish(id, Frame{.current = photo, .previous = before ? before->current : std::nullopt, .isEmpty = false});
    if (Live *session = live(id))
        session->state.shownAt = m_clock.now();
}

void PhotoSlideshow::markEmpty(const QUuid &id)
{
    // A folder that stays empty does not wake its widget at every change.
    const std::optional<Frame> shown = frame(id);
    if (shown && shown->isEmpty)
        return;
    publish(id, Frame{.current = std::nullopt, .previous = std::nullopt, .isEmpty = true});
}

void PhotoSlideshow::setDemo(const std::optional<QList<QImage>> &images)
{
    m_demo = images && !images->isEmpty() ? images : std::nullopt;
    m_demoStart = 0;
    // The ids are copied first: a step publishes, and an observer may start or close sessions.
    QList<QUuid> ids;
    for (const auto &entry : m_sessions)
        ids.append(entry.first);
    for (const QUuid &id : std::as_const(ids)) {
        Live *session = live(id);
        if (!session)
            continue;
        session->state.demoIndex = -1;
        if (m_demo) {
            stepDemo(id, 1);
            continue;
        }
        const bool hasFolder = session->state.folder.has_value();
        unpublish(id);
        if (hasFolder)
            requestScan(id, true);
        else
            publish(id, Frame::noFolder());
    }
}

bool PhotoSlideshow::hasCurrent(const QUuid &id) const
{
    const auto found = m_frames.constFind(id);
    return found != m_frames.constEnd() && found->current.has_value();
}

void PhotoSlideshow::publish(const QUuid &id, const Frame &frame)
{
    m_frames.insert(id, frame);
    Q_EMIT frameChanged(id);
}

void PhotoSlideshow::unpublish(const QUuid &id)
{
    if (m_frames.remove(id))
        Q_EMIT frameChanged(id);
}

} // namespace kit
