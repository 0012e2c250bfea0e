#include "core/capture/VaviEngine.h"

#include "core/analysis/search/VaviSearch.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

QString VaviEngine::keychainProblem()
{
    return u"Pellmar Clipboard can’t read its key from the keychain yet, so your history stays closed for now and "
           u"nothing new is kept. It tries again every half minute."_s;
}

QString VaviEngine::unreadableHistoryProblem()
{
    return u"The saved history couldn’t be opened with this Mac’s key, so Pellmar Clipboard started a new one. "
           u"The old file was kept."_s;
}

QString VaviEngine::saveProblem(const QString &description)
{
    return u"Pellmar Clipboard couldn’t save its history: "_s + description;
}

VaviEngine::VaviEngine(Seams seams, QObject *parent)
    : QObject(parent),
      m_pasteboard(std::move(seams.pasteboard)),
      m_paster(std::move(seams.paster)),
      m_pinsBridge(std::move(seams.pinsBridge)),
      m_settingsStore(std::move(seams.settingsStore)),
      m_frontApp(std::move(seams.frontApp)),
      m_appName(std::move(seams.appName)),
      m_clock(std::move(seams.clock)),
      m_scheduler(std::move(seams.scheduler)),
      m_settingsQueue(u"app.orlanthe.vavi.settings"_s),
      m_detectionQueue(u"app.orlanthe.vavi.detect"_s)
{
    Q_ASSERT(m_pasteboard && m_clock && m_scheduler);
    if (seams.store)
        m_store = std::make_unique<VaviStoreFacade>(std::move(seams.store));
    m_scheduleSave = [this](std::function<void()> save) { m_scheduler->after(saveDelay, this, std::move(save)); };
    if (m_settingsStore)
        m_settings = m_settingsStore->load();
    m_lastCount = m_pasteboard->changeCount();
    if (m_pinsBridge) {
        m_pinsBridge->setOnChange([engine = QPointer<VaviEngine>(this)] {
            if (engine)
                engine->publish();
        });
    }
    // The pasteboard may announce a new copy; the tick then runs at once instead of at the next
    // poll. The poll goes on regardless, so nothing depends on the announcement.
    connect(
        m_pasteboard.get(), &VaviPasteboard::changed, this,
        [this] {
            if (m_followsAnnouncements)
                checkPasteboard();
        },
        Qt::QueuedConnection);
}

VaviEngine::~VaviEngine() = default;

void VaviEngine::setLastSkip(std::optional<VaviPrivacy::SkipReason> skip)
{
    assign(m_lastSkip, std::move(skip), &VaviEngine::lastSkipChanged);
}

void VaviEngine::setProblem(std::optional<QString> problem)
{
    assign(m_problem, std::move(problem), &VaviEngine::problemChanged);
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

bool VaviEngine::isPaused() const
{
    return m_settings.isPaused(now());
}

void VaviEngine::setHeld(bool held)
{
    if (m_isHeld == held)
        return;
    m_isHeld = held;
    // Whatever was copied while the switch was on is never taken.
    m_lastCount = m_pasteboard->changeCount();
    setPending(false);
}

namespace {

bool sameBytes(const std::optional<QByteArray> &a, const std::optional<QByteArray> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->constData() == b->constData() && a->size() == b->size()) || *a == *b;
}

// Element-wise equality of copies, quick for the usual case of copies that share their data:
// Qt compares shared texts at once but reads shared bytes through, and the rich-text forms of
// long copies run to megabytes.
template <typename List>
bool sameItems(const List &a, const List &b)
{
    if (a.isSharedWith(b))
        return true;
    if (a.size() != b.size())
        return false;
    for (auto left = a.cbegin(), right = b.cbegin(); left != a.cend(); ++left, ++right) {
        const VaviItem &x = *left;
        const VaviItem &y = *right;
        if (!sameBytes(x.rtf, y.rtf) || !sameBytes(x.html, y.html))
            return false;
        if (!x.rtf && !x.html) {
            if (!(x == y))
                return false;
            continue;
        }
        VaviItem xRest = x;
        VaviItem yRest = y;
        xRest.rtf.reset();
        xRest.html.reset();
        yRest.rtf.reset();
        yRest.html.reset();
        if (!(xRest == yRest))
            return false;
    }
    return true;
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
    const VaviItems &items = m_model.library.items;
    // Nothing publish reads has changed since the last time: what it would publish is what is
    // published. The model's lists are shared with the copies kept here, so any change to them
    // detaches them and shows.
    if (m_published && m_published->items.isSharedWith(items) && m_published->pinboards.isSharedWith(m_model.library.pinboards)
        && m_published->pinned == pinned && m_published->records == records)
        return;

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
    m_published = Published{items, m_model.library.pinboards, pinned, records};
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
    assign(m_pinboards, m_model.library.pinboards, &VaviEngine::pinboardsChanged);
}

void VaviEngine::settingsDidChange(const VaviSettings &old)
{
    if (m_settings == old)
        return;
    // Writing the user defaults takes their file lock, so it happens on a worker, in order.
    if (m_settingsStore)
        m_settingsQueue.async([settingsStore = m_settingsStore, settings = m_settings] { settingsStore->save(settings); });
    if (m_settings.retention != old.retention || m_settings.maxItems != old.maxItems)
        enforceLimits();
}

void VaviEngine::enforceLimits()
{
    const QSet<QUuid> pinned = m_pinsBridge ? m_pinsBridge->pinnedIDs() : QSet<QUuid>();
    const QList<VaviItem> removed = m_model.prune(now(), m_settings.retention, m_settings.maxItems, pinned);
    if (removed.isEmpty())
        return;
    if (!m_store) {
        publish();
        return;
    }
    QList<QUuid> ids;
    ids.reserve(removed.size());
    for (const VaviItem &item : removed)
        ids.append(item.id);
    m_store->deleteImages(std::move(ids));
    publish();
    requestSave();
}

} // namespace vavi
