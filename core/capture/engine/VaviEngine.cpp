#include "core/capture/engine/VaviEngine.h"

#include "core/analysis/search/VaviSearch.h"
#include "core/capture/VaviPasteboard.h"
#include "core/capture/VaviPinsSource.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/HistoryKeeper.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviHistory.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "kit/foundation/Clock.h"
#include "kit/concurrency/Worker.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Whether two boards are the same. A board published from the history's shares its texts and
// member list with it, which settles the usual pair without reading them.
bool sameBoard(const Pinboard &a, const Pinboard &b)
{
    const auto sameText = [](const QString &x, const QString &y) {
        return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
    };
    return a.id == b.id && sameText(a.name, b.name) && sameText(a.color, b.color) && sameText(a.symbol, b.symbol)
        && ((a.itemIDs.constData() == b.itemIDs.constData() && a.itemIDs.size() == b.itemIDs.size())
            || a.itemIDs == b.itemIDs);
}

// Publishes the history's boards in `published`, a list of the engine's own rather than one
// sharing the history's: appending to a list that another holds copies every board first, which
// made adding boards one at a time quadratic (over a minute for 10,000 under the sanitizers).
// Boards added at the end are appended here too; any other change is copied once.
void publishBoards(VaviEngine &engine, QList<Pinboard> &published, const QList<Pinboard> &current)
{
    const qsizetype kept = published.size();
    const bool grown = current.size() > kept && std::equal(published.cbegin(), published.cend(), current.cbegin(), sameBoard);
    if (!grown && std::ranges::equal(published, current, sameBoard))
        return;
    Q_EMIT engine.willChange();
    if (grown) {
        for (qsizetype at = kept; at < current.size(); ++at)
            published.append(current.at(at));
    } else {
        published = current;
        published.detach();
    }
    Q_EMIT engine.pinboardsChanged();
}

} // namespace

QString VaviEngine::keychainProblem()
{
    return HistoryKeeper::keychainProblem();
}

QString VaviEngine::unreadableHistoryProblem()
{
    return HistoryKeeper::unreadableHistoryProblem();
}

QString VaviEngine::saveProblem(const QString &description)
{
    return HistoryKeeper::saveProblem(description);
}

VaviEngine::VaviEngine(Seams seams, QObject *parent)
    : QObject(parent),
      m_pasteboard(std::move(seams.pasteboard)),
      m_paster(std::move(seams.paster)),
      m_pinsBridge(std::move(seams.pinsBridge)),
      m_settingsStore(std::move(seams.settingsStore)),
      m_clock(std::move(seams.clock)),
      m_settingsQueue(std::make_unique<kit::Worker>(u"app.orlanthe.vavi.settings"_s, kit::Worker::finish))
{
    Q_ASSERT(m_pasteboard && m_clock && seams.scheduler);
    if (m_settingsStore)
        m_settings = m_settingsStore->load();
    makeParts(std::move(seams.store), std::move(seams.frontApp), std::move(seams.appName), seams.scheduler);
    forwardChanges();
    if (m_pinsBridge) {
        m_pinsBridge->setOnChange([engine = QPointer<VaviEngine>(this)] {
            if (engine)
                engine->publish();
        });
    }
}

VaviEngine::~VaviEngine() = default;

CaptureLoop &VaviEngine::capture()
{
    return *m_capture;
}

const CaptureLoop &VaviEngine::capture() const
{
    return *m_capture;
}

HistoryEdits &VaviEngine::edits()
{
    return *m_edits;
}

PinsAndBoards &VaviEngine::boards()
{
    return *m_pinsAndBoards;
}

const PinsAndBoards &VaviEngine::boards() const
{
    return *m_pinsAndBoards;
}

PasteService &VaviEngine::pasting()
{
    return *m_paste;
}

void VaviEngine::makeParts(std::shared_ptr<VaviStore> store, FrontApp frontApp, AppName appName,
                           kit::Scheduler *scheduler)
{
    m_keeper = std::make_unique<HistoryKeeper>(HistoryKeeper::Seams{.store = std::move(store),
                                                                    .pins = m_pinsBridge,
                                                                    .clock = m_clock,
                                                                    .scheduler = scheduler},
                                               m_settings);
    HistoryKeeper &keeper = *m_keeper;
    m_capture = std::make_unique<CaptureLoop>(
        CaptureLoop::Seams{.pasteboard = m_pasteboard,
                           .frontApp = std::move(frontApp),
                           .appName = std::move(appName),
                           .clock = m_clock},
        CaptureLoop::Hooks{
            .ensureOpen = [&keeper](OpenWait wait) { return keeper.ensureOpen(wait); },
            .canKeep = [&keeper] { return keeper.isOpen() && !keeper.isOpening(); },
            .keep =
                [this, &keeper](const DetectedVavi &clip) {
                    // An entry folded off the UI thread is found by the index as the copy's own.
                    if (clip.searchEntry)
                        m_searchEntries.insert_or_assign(clip.item.id, *clip.searchEntry);
                    keeper.keep(clip);
                },
            .changeSettings = [this](const std::function<void(VaviSettings &)> &change) { updateSettings(change); },
        },
        m_settings);
    const auto changed = [&keeper] { keeper.changed(); };
    m_pinsAndBoards = std::make_unique<PinsAndBoards>(
        m_pinsBridge, keeper.store(), keeper.model(), m_clock,
        PinsAndBoards::Hooks{.changed = changed, .enforceLimits = [&keeper] { keeper.enforceLimits(); }});
    CaptureLoop &capture = *m_capture;
    m_paste = std::make_unique<PasteService>(
        PasteService::Seams{.pasteboard = m_pasteboard,
                            .paster = m_paster,
                            .store = keeper.store(),
                            .pins = m_pinsBridge,
                            .clock = m_clock},
        PasteService::Hooks{
            .current = [this](const QUuid &id) { return item(id); },
            .wrote = [&capture](qint64 count) { capture.skipOwnWrite(count); },
            .changed = changed,
        },
        keeper.model(), m_settings);
    m_edits = std::make_unique<HistoryEdits>(keeper);
}

void VaviEngine::forwardChanges()
{
    HistoryKeeper *keeper = m_keeper.get();
    CaptureLoop *capture = m_capture.get();
    connect(keeper, &HistoryKeeper::willChange, this, &VaviEngine::willChange);
    connect(keeper, &HistoryKeeper::isOpenChanged, this, &VaviEngine::isHistoryOpenChanged);
    connect(keeper, &HistoryKeeper::problemChanged, this, &VaviEngine::problemChanged);
    connect(keeper, &HistoryKeeper::modelChanged, this, &VaviEngine::publish);
    connect(keeper, &HistoryKeeper::loaded, this, [this] {
        m_searchEntries = m_keeper->takeLoadedEntries();
        // The entries were made on the store's thread from these very copies, so the first
        // publish need not check ten thousand signatures again on the UI thread.
        m_indexedHistory = m_keeper->model().library.items;
    });
    connect(keeper, &HistoryKeeper::openEnded, capture, [capture] {
        // Copies made before this moment are not captured.
        capture->skipWaiting();
        capture->refreshAccess();
    });
    connect(keeper, &HistoryKeeper::pendingDropped, capture, &CaptureLoop::dropPending);
    connect(capture, &CaptureLoop::willChange, this, &VaviEngine::willChange);
    connect(capture, &CaptureLoop::accessChanged, this, &VaviEngine::accessChanged);
    connect(capture, &CaptureLoop::pendingChanged, this, &VaviEngine::pendingChanged);
    connect(capture, &CaptureLoop::lastSkipChanged, this, &VaviEngine::lastSkipChanged);
}

kit::Date VaviEngine::now() const
{
    return m_clock->now();
}

void VaviEngine::setSettings(const VaviSettings &settings)
{
    if (m_settings == settings)
        return;
    const VaviSettings old = m_settings;
    Q_EMIT willChange();
    m_settings = settings;
    Q_EMIT settingsChanged();
    settingsDidChange(old);
}

void VaviEngine::updateSettings(const std::function<void(VaviSettings &)> &change)
{
    VaviSettings changed = m_settings;
    change(changed);
    setSettings(changed);
}

namespace {

// Element-wise equality of copies, quick for the usual case of copies that share their data:
// shared texts and shared packed rich forms compare equal without being read.
template <typename List>
bool sameItems(const List &a, const List &b)
{
    if (a.isSharedWith(b))
        return true;
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

// Whether two copies give the same search signature because they hold the very same texts:
// a copy taken from the other, with nothing the signature reads changed since. Texts shared
// between two live copies cannot change in place, so equal data and length mean equal text.
bool sameText(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

bool sharesSignature(const VaviItem &item, const VaviItem &indexed)
{
    return item.id == indexed.id && sameText(item.fingerprint, indexed.fingerprint)
        && sameText(item.customTitle, indexed.customTitle) && sameText(item.appName, indexed.appName)
        && sameText(item.linkTitle, indexed.linkTitle) && sameText(item.ocrText, indexed.ocrText);
}

// Brings the entries of `history` up to date through `index`, given the history whose entries
// were all checked last time.
template <typename Index>
void indexHistory(const VaviItems &history, const VaviItems &indexed, const Index &index)
{
    // A capture, a paste or a prune changes a copy or two and shifts the rest by a place, so
    // the history is walked beside the one indexed last time: a copy still holding the texts
    // it had there keeps its entry without a lookup. Checking all ten thousand signatures would
    // cost more than the rest of a capture. Anything out of step takes the full check.

    // How far ahead of its place a copy is looked for among the indexed ones: copies removed
    // in between (the oldest pruned, one moved to the top) are stepped over.
    constexpr qsizetype lookahead = 4;
    auto next = indexed.cbegin();
    for (const VaviItem &item : history) {
        auto found = next;
        qsizetype step = 0;
        while (found != indexed.cend() && step < lookahead && found->id != item.id) {
            ++found;
            ++step;
        }
        if (found != indexed.cend() && step < lookahead) {
            next = std::next(found);
            if (sharesSignature(item, *found))
                continue;
        }
        index(item);
    }
}

} // namespace

void VaviEngine::publish()
{
    QSet<QUuid> pinned;
    QList<kit::PinRecord> records;
    if (m_pinsBridge) {
        pinned = m_pinsBridge->pinnedIDs();
        records = m_pinsBridge->pins();
    }
    const VaviHistory &model = m_keeper->model();
    const VaviItems &items = model.library.items;
    // Nothing publish reads has changed since the last time: what it would publish is what is
    // published. The model's lists are shared with the copies kept here, so any change to them
    // detaches them and shows.
    if (m_published && m_published->items.isSharedWith(items) && m_published->pinned == pinned
        && m_published->records == records) {
        publishBoards(*this, m_pinboards, model.library.pinboards);
        return;
    }

    QList<VaviItem> pins;
    QSet<QString> pinFingerprints;
    if (!records.isEmpty()) {
        kit::UuidMap<qsizetype> firstIndex;
        firstIndex.reserve(static_cast<std::size_t>(items.size()));
        qsizetype index = 0;
        for (const VaviItem &item : items)
            firstIndex.try_emplace(item.id, index++);
        for (const kit::PinRecord &record : records) {
            if (const auto found = firstIndex.find(record.id); found != firstIndex.end())
                pins.append(items[found->second]);
            else if (std::optional<VaviItem> item = m_pinsBridge->item(record))
                pins.append(std::move(*item));
        }
        for (const VaviItem &pin : std::as_const(pins))
            pinFingerprints.insert(pin.fingerprint);
    }

    // The history shares the model's list when no copy of it is pinned, which is the usual
    // case and costs nothing; otherwise it is the model without its pinned copies, still
    // sharing every run of copies that holds none.
    const auto isPinned = [&](const VaviItem &item) {
        return pinned.contains(item.id) || pinFingerprints.contains(item.fingerprint);
    };
    VaviItems history = items;
    history.removeIf(isPinned);

    // Entries of unchanged copies stay where they are, so only new or changed copies are folded
    // again and nothing else is copied.
    const auto index = [&](const VaviItem &item) {
        const auto old = m_searchEntries.find(item.id);
        if (old == m_searchEntries.end())
            m_searchEntries.emplace(item.id, VaviSearch::entry(item));
        else if (!VaviSearch::hasSignature(item, old->second.signature))
            old->second = VaviSearch::entry(item);
    };
    for (const VaviItem &item : std::as_const(pins))
        index(item);
    indexHistory(history, m_indexedHistory, index);
    // Entries of copies no longer listed are swept out in batches: a sweep walks every entry,
    // which at ten thousand copies would cost more than the rest of a capture, and a search only
    // ever looks up the copies it is given.
    const std::size_t listed = static_cast<std::size_t>(pins.size() + history.size());
    if (m_searchEntries.size() > listed + staleEntryAllowance) {
        kit::UuidSet ids;
        ids.reserve(listed);
        for (const VaviItem &item : std::as_const(pins))
            ids.insert(item.id);
        for (const VaviItem &item : std::as_const(history))
            ids.insert(item.id);
        std::erase_if(m_searchEntries, [&](const auto &entry) { return !ids.contains(entry.first); });
    }

    m_indexedHistory = history;
    // The boards are compared on their own (publishBoards): a snapshot sharing the history's list
    // would make each board added copy all the others.
    m_published = Published{items, {}, pinned, records};
    if (!sameItems(m_pins, pins)) {
        Q_EMIT willChange();
        m_pins = std::move(pins);
        Q_EMIT pinsChanged();
    }
    if (!sameItems(m_history, history)) {
        Q_EMIT willChange();
        m_history = std::move(history);
        Q_EMIT historyChanged();
    }
    publishBoards(*this, m_pinboards, model.library.pinboards);
}

void VaviEngine::settingsDidChange(const VaviSettings &old)
{
    if (m_settings == old)
        return;
    // Writing the user defaults takes their file lock, so it happens on a worker, in order.
    if (m_settingsStore)
        m_settingsQueue->post([settingsStore = m_settingsStore, settings = m_settings] { settingsStore->save(settings); });
    if (m_settings.retention != old.retention || m_settings.maxItems != old.maxItems)
        m_keeper->enforceLimits();
}

FlushOutcome VaviEngine::flushSaves(std::chrono::milliseconds patience)
{
    const FlushOutcome outcome = m_keeper->flushSaves(patience);
    m_settingsQueue->postAndWait([] {});
    return outcome;
}

std::chrono::milliseconds VaviEngine::defaultFlushPatience()
{
    return std::chrono::milliseconds(static_cast<qint64>(EngineTimes::flushPatience * 1000));
}

} // namespace vavi
