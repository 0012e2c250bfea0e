/*
 * Measures the sealed history's size, splits it into four parts for a bar and legend, and clears a
 * chosen range. A measurement asks the engine for the bytes in use, hands the copies to a worker
 * that splits them, and returns to this object's thread, where the result is stored and announced
 * through `measured`. The getters compute their texts and lists from that stored result when
 * asked. The part table, the breakdown's fractions and the bar segments share one index order.
 */
#include "app/settings/pages/SettingsStorage.h"

#include "app/settings/pages/SettingsValues.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/VaviHistory.h"
#include "core/texts/VaviPanelText.h"
#include "kit/concurrency/Worker.h"

#include <QColor>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

struct Part {
    const char16_t *label;
    QColor colour;
};
// Indexed by position: images, files, text, other, the order in which `parts` lists the bytes.
// `layOut` hands back the same index, so a part moved here alone would take another's label and
// colour.
const Part partTable[] = {
    {u"Images", QColor(10, 108, 240)},
    {u"Files", QColor(124, 196, 255)},
    {u"Text and code", QColor(255, 159, 10)},
    {u"Colours and other", QColor(174, 174, 178)},
};

struct Range {
    vavi::VaviHistory::ClearRange range;
    const char16_t *name;
    // The word of the confirmation, in lower case.
    const char16_t *word;
};
// `m_range` is an index into this table and starts at 1, which is today. `setRange` walks exactly
// three entries, so a new range needs that bound raised too.
constexpr Range ranges[] = {
    {vavi::VaviHistory::ClearRange::lastHour, u"lastHour", u"the last hour"},
    {vavi::VaviHistory::ClearRange::today, u"today", u"today"},
    {vavi::VaviHistory::ClearRange::everything, u"everything", u"everything"},
};

} // namespace

SettingsStorage::SettingsStorage(QObject *parent)
    : QObject(parent), m_calendar(vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()))
{
    // Every new measurement splits the bar anew.
    connect(this, &SettingsStorage::measured, this, &SettingsStorage::barChanged);
}

SettingsStorage::~SettingsStorage() = default;

QObject *SettingsStorage::engine() const
{
    return m_engine.data();
}

// A settings change only announces `measured` again, without asking the store anew; a changed
// number of copies does measure. Binding drops every connection from the old engine to this
// object, so the history connection has to be made after it.
void SettingsStorage::setEngine(QObject *engine)
{
    if (!bindSettingsEngine(m_engine, engine, this, [this] { Q_EMIT measured(); }))
        return;
    if (m_engine)
        connect(m_engine, &vavi::VaviEngine::historyChanged, this, &SettingsStorage::historyCountMayHaveChanged);
    // -1 stands for no engine, which keeps it apart from an empty history of 0. The count is set
    // before measuring, so the next history signal with the same count starts nothing.
    m_count = m_engine ? m_engine->history().size() : -1;
    Q_EMIT engineChanged();
    measure();
}

void SettingsStorage::historyCountMayHaveChanged()
{
    const qsizetype count = m_engine ? m_engine->history().size() : -1;
    if (count == m_count)
        return;
    m_count = count;
    measure();
}

// Answers in two steps: the byte total arrives first, then `split` works out the parts and emits
// `measured`. Without an engine both are zeroed and announced at once.
void SettingsStorage::measure()
{
    if (!m_engine) {
        m_used = 0;
        m_breakdown = {};
        Q_EMIT measured();
        return;
    }
    m_engine->storageUsed(this, [this](qint64 bytes) {
        m_used = std::max<qint64>(bytes, 0);
        // The engine is held weakly and may have gone while the store was counting, so it is
        // checked again before its items are read.
        if (!m_engine) {
            m_breakdown = {};
            Q_EMIT measured();
            return;
        }
        split(m_engine->allItems());
    });
}

// The split reads every copy's texts, some tens of milliseconds with a long history, so it runs
// on a worker of its own; the copies are shared with the history, not copied. Only the split
// of the latest measurement is shown.
void SettingsStorage::split(QList<vavi::VaviItem> items)
{
    if (!m_splitter)
        m_splitter = std::make_unique<kit::Worker>(u"Storage split"_s, kit::Worker::finish);
    // Numbers the request so that a late answer can be told from the current one. If split 4
    // finishes after split 5 was asked for, `m_splits` is already 5 and the result of 4 is
    // dropped. The byte total is captured by value, so the worker reads no member that the main
    // thread may be changing.
    const quint64 split = ++m_splits;
    m_splitter->post([this, items = std::move(items), used = m_used, split] {
        const vavi::VaviStorageBreakdown breakdown = vavi::VaviStorageBreakdown::of(items, used);
        // Queued back to this object's thread, so `m_breakdown` and `m_splits` are touched on that
        // thread alone and need no lock.
        QMetaObject::invokeMethod(
            this,
            [this, breakdown, split] {
                if (split != m_splits)
                    return;
                m_breakdown = breakdown;
                Q_EMIT measured();
            },
            Qt::QueuedConnection);
    });
}

QString SettingsStorage::bytesText(qint64 bytes)
{
    // Decimal units as file sizes are counted; zero stays a number.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString SettingsStorage::usedText() const
{
    return bytesText(m_used);
}

QString SettingsStorage::summary() const
{
    const qint64 count = m_engine ? m_engine->allItems().size() : 0;
    return u"on this computer · "_s + vavi::VaviPanelText::countText(count, vavi::VaviFilter::all, QLocale()) + u", encrypted"_s;
}

QVariantList SettingsStorage::parts() const
{
    const qint64 bytes[] = {m_breakdown.images, m_breakdown.files, m_breakdown.text, m_breakdown.other};
    const std::array<double, 4> fractions = m_breakdown.fractions();
    QVariantList out;
    for (std::size_t i = 0; i < 4; ++i)
        out.append(QVariantMap{{u"label"_s, QString::fromUtf16(partTable[i].label)},
                               {u"colour"_s, partTable[i].colour},
                               {u"bytes"_s, bytes[i]},
                               {u"text"_s, bytesText(bytes[i])},
                               {u"fraction"_s, fractions[i]}});
    return out;
}

// Takes 6 off the width for the three gaps of 2 between four parts, then shares out the rest. With
// a width of 206 and fractions 0.5, 0.3, 0.2 and 0, the segments are 100 wide at 0, 60 at 102 and
// 40 at 164. Each segment keeps its part's index, since skipped parts would otherwise shift the
// colours.
QList<std::pair<int, std::pair<double, double>>> SettingsStorage::layOut(const std::array<double, 4> &fractions,
                                                                        double width)
{
    QList<std::pair<int, std::pair<double, double>>> out;
    double x = 0;
    for (int i = 0; i < 4; ++i) {
        // A NaN or negative share draws nothing.
        if (!(fractions[static_cast<std::size_t>(i)] > 0))
            continue;
        const double w = std::max((width - 6) * fractions[static_cast<std::size_t>(i)], 2.0);
        out.append({i, {x, w}});
        x += w + 2;
    }
    return out;
}

void SettingsStorage::setBarWidth(double width)
{
    if (width == m_barWidth)
        return;
    m_barWidth = width;
    Q_EMIT barChanged();
}

QVariantList SettingsStorage::barSegments() const
{
    QVariantList out;
    for (const auto &[index, place] : layOut(m_breakdown.fractions(), m_barWidth))
        out.append(QVariantMap{{u"x"_s, place.first}, {u"width"_s, place.second},
                               {u"colour"_s, partTable[index].colour}});
    return out;
}

QString SettingsStorage::range() const
{
    return QString::fromUtf16(ranges[m_range].name);
}

// A name that is in no entry, or the range already chosen, changes nothing and emits nothing.
void SettingsStorage::setRange(const QString &range)
{
    for (int i = 0; i < 3; ++i) {
        if (range == QString::fromUtf16(ranges[i].name) && i != m_range) {
            m_range = i;
            Q_EMIT rangeChanged();
        }
    }
}

QString SettingsStorage::confirmationTitle() const
{
    return u"Clear "_s + QString::fromUtf16(ranges[m_range].word) + u'?';
}

QString SettingsStorage::confirmationButton() const
{
    return u"Clear "_s + QString::fromUtf16(ranges[m_range].word);
}

// Without an engine it says that pins are kept. The text follows a setting but has no change
// signal, so a view must ask for it each time the confirmation opens.
QString SettingsStorage::confirmationMessage() const
{
    const bool keepsPins = !m_engine || m_engine->settings().window.clearKeepsPins;
    return keepsPins ? u"Pins and pinboards are kept."_s : u"Pins go too."_s;
}

// Reads the keep-pins switch at the moment of clearing, as `confirmationMessage` does when it is
// asked. The calendar goes along with the range for the clear.
void SettingsStorage::clear()
{
    if (!m_engine)
        return;
    const vavi::VaviHistory::Pins pins = m_engine->settings().window.clearKeepsPins ? vavi::VaviHistory::Pins::spare
                                                                                  : vavi::VaviHistory::Pins::include;
    m_engine->edits().clear(ranges[m_range].range, pins, m_calendar);
    measure();
}

} // namespace app
