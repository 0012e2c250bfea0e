/*
 * Serves the ranked list of applications to views from the last finished sample. `refresh` copies
 * the host's application lists into a task on the worker queue, and the answer replaces the stored
 * sample. `rows` is computed anew from that sample at each read, so changing the sort or limit
 * needs no new measurement. The probe is used in queue tasks after construction, which keeps its
 * remembered state to one caller at a time.
 */
#include "kit/widgets/system/qml/TopAppsQml.h"

#include "kit/concurrency/Worker.h"
#include "kit/widgets/system/TopAppsProbe.h"
#include "kit/widgets/system/TopAppsRanking.h"
#include "kit/widgets/system/TopAppsSort.h"
#include "kit/widgets/system/TopAppsText.h"

#include <QLocale>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The smallest full scale of the bars, so that an idle machine does not show full bars.
constexpr double kTopAppsCPUFloor = 0.05;
// In bytes, 64 MiB: if the largest listed owner uses 32 MiB, its bar is half full.
constexpr double kTopAppsMemoryFloor = 64.0 * 1024 * 1024;

} // namespace

TopAppsQml::TopAppsQml(const QString &root, QObject *parent)
    : QObject(parent), m_probe(std::make_shared<TopAppsProbe>(root)),
      m_queue(std::make_unique<Worker>(u"app.orlanthe.kit.top-apps"_s, Worker::finish))
{
}

// The queue finishes its sample before it goes; the answer is dropped with this object.
TopAppsQml::~TopAppsQml() = default;

void TopAppsQml::setApplications(const QSet<QString> &appPaths, const QList<TopAppsRunningApp> &running)
{
    // Nothing is announced here, because the rows change when a later `refresh` has sampled with
    // these lists; a sample already requested keeps its own copies.
    m_appPaths = appPaths;
    m_running = running;
}

QString TopAppsQml::sort() const
{
    return enumName(static_cast<TopAppsSort>(m_sortIndex));
}

void TopAppsQml::setSort(const QString &sort)
{
    const std::optional<TopAppsSort> chosen = enumFromName<TopAppsSort>(sort);
    // An unknown name leaves the current order in place, and choosing the same order again emits
    // nothing.
    if (!chosen || static_cast<int>(*chosen) == m_sortIndex)
        return;
    m_sortIndex = static_cast<int>(*chosen);
    Q_EMIT rowsChanged();
}

void TopAppsQml::setLimit(int limit)
{
    if (limit == m_limit)
        return;
    m_limit = limit;
    Q_EMIT rowsChanged();
}

QVariantList TopAppsQml::rows() const
{
    const TopAppsSort by = static_cast<TopAppsSort>(m_sortIndex);
    const QLocale locale;
    const QList<TopAppsUsage> top = TopAppsRanking::top(m_sample.usages, by, m_limit, locale);
    QList<double> values;
    // The values keep the order of `top`, so `fractions[i]` below belongs to `top[i]`. The scale
    // comes from the listed rows alone, not from owners cut off by the limit.
    for (const TopAppsUsage &usage : top)
        values.append(by == TopAppsSort::cpu ? usage.cpu : double(usage.memory));
    const QList<double> fractions =
        TopAppsRanking::fractions(values, by == TopAppsSort::cpu ? kTopAppsCPUFloor : kTopAppsMemoryFloor);
    QVariantList rows;
    for (qsizetype i = 0; i < top.size(); ++i) {
        const TopAppsUsage &usage = top[i];
        // Memory is passed as a double, the number type of QML's JavaScript, which is exact for
        // whole numbers up to 2^53 bytes.
        rows.append(QVariantMap{{u"key"_s, usage.key},
                                {u"name"_s, usage.name},
                                {u"bundlePath"_s, usage.bundlePath ? QVariant(*usage.bundlePath) : QVariant()},
                                {u"cpu"_s, usage.cpu},
                                {u"memory"_s, double(usage.memory)},
                                {u"processes"_s, usage.processes},
                                {u"cpuText"_s, TopAppsText::cpu(usage.cpu, locale)},
                                {u"memoryText"_s, TopAppsText::memory(usage.memory, locale)},
                                {u"fraction"_s, fractions[i]}});
    }
    return rows;
}

void TopAppsQml::refresh()
{
    // Without this check, a view refreshing faster than samples finish would pile up tasks on the
    // queue.
    if (m_sampling)
        return;
    m_sampling = true;
    m_queue->ask(
        this,
        [probe = m_probe, appPaths = m_appPaths, running = m_running] { return probe->sample(appPaths, running); },
        [this](TopAppsSample sample) {
            // Flag and sample are both updated before the signal, so a handler sees the new rows
            // and can request the next sample at once.
            m_sampling = false;
            m_sample = std::move(sample);
            Q_EMIT rowsChanged();
        });
}

void TopAppsQml::reset()
{
    // Posted to the queue rather than called directly, since a sample may be using the probe
    // there. The stored sample is untouched, so views keep their rows until the next answer
    // arrives.
    m_queue->post([probe = m_probe] { probe->reset(); });
}

} // namespace kit
