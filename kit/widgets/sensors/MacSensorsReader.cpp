/*
 * Turns raw sensor answers from the backend into one combined reading per call. `read` first lets
 * `chooseLocked` settle which source serves each part, then averages what the chosen sources
 * answer, passes each result through that part's hold and adds the fans. The helpers ending in
 * `Locked` use the backend and the shared choices without locking, so a public method must take
 * `m_lock` before it calls them. `reset` clears the choices, the holds and the fan count together,
 * and the next `read` then starts with a fresh look.
 */
#include "kit/widgets/sensors/MacSensorsReader.h"

#include "kit/widgets/sensors/MacSensorCatalog.h"
#include "kit/widgets/sensors/MacSensorMath.h"
#include "kit/widgets/sensors/MacSensorsBackend.h"
#include "kit/widgets/sensors/MacSensorsLiveBackend.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString twoPlaces(std::optional<double> value)
{
    return value ? QString::asprintf("%.2f", *value) : u"none"_s;
}

} // namespace

// `m_backend` is const and filled here in either case, so the other methods use it without a null
// check.
MacSensorsReader::MacSensorsReader(MacChip chip, std::unique_ptr<MacSensorsBackend> backend)
    : m_chip(chip), m_backend(backend ? std::move(backend) : std::make_unique<MacSensorsLiveBackend>(u"/"_s))
{
}

// Defined here because the header only forward-declares the backend, and `unique_ptr` needs the
// complete type to delete it.
MacSensorsReader::~MacSensorsReader() = default;

// Sources that do not answer are skipped, so the list can be shorter than `source.texts` or empty.
// Values are not checked against a range here; that is left to the callers.
QList<double> MacSensorsReader::valuesLocked(const MacSensorSource &source)
{
    QList<double> values;
    if (source.kind == MacSensorSource::Kind::smc) {
        for (const QString &key : source.texts) {
            if (const std::optional<double> value = m_backend->smcValue(key))
                values.append(*value);
        }
    } else {
        for (const NamedTemperature &temperature : m_backend->hidTemperatures(source.texts))
            values.append(temperature.celsius);
    }
    return values;
}

bool MacSensorsReader::needsSourceLocked(MacSensorPart part) const
{
    // The system on a chip only stands in for the cores, so it needs no source of its own
    // once the processor has one.
    return !m_chosen.contains(part) && !(part == MacSensorPart::soc && m_chosen.contains(MacSensorPart::cpu));
}

// This can be true while the system on a chip has no entry in `m_chosen`, because a chosen
// processor source covers it.
bool MacSensorsReader::everyPartChosenLocked() const
{
    return std::ranges::none_of(allCases<MacSensorPart>(), [&](MacSensorPart part) { return needsSourceLocked(part); });
}

// A candidate qualifies when at least one of its values is finite and within the part's range, so
// a single working sensor among several odd ones is enough. Keys that answered with an implausible
// value stay in the stored source, which is why `read` passes the range again when it takes the
// mean.
std::optional<MacSensorSource> MacSensorsReader::qualifyingLocked(MacSensorPart part, const MacSensorSource &candidate)
{
    MacSensorSource stored = candidate;
    QList<double> values;
    if (candidate.kind == MacSensorSource::Kind::hid) {
        // An empty list could not pass the check below, so leaving here only saves asking the
        // backend a second time.
        if (m_backend->hidTemperatures(candidate.texts).isEmpty())
            return std::nullopt;
        values = valuesLocked(candidate);
    } else {
        // Only the keys that answered are kept, so later reads skip the ones that did not.
        stored.texts.clear();
        for (const QString &key : candidate.texts) {
            if (m_backend->smcValue(key))
                stored.texts.append(key);
        }
        if (stored.texts.isEmpty())
            return std::nullopt;
        values = valuesLocked(stored);
    }
    const MacSensorRange range = plausibleRange(part);
    const bool believable =
        std::ranges::any_of(values, [&](double value) { return std::isfinite(value) && range.contains(value); });
    return believable ? std::optional(stored) : std::nullopt;
}

void MacSensorsReader::chooseLocked(Date now)
{
    // Recorded even if the look finds nothing, so that a machine without some sensor is not
    // searched again on every reading.
    m_lastLook = now;
    for (const MacSensorPart part : allCases<MacSensorPart>()) {
        // A choice is never revised, only cleared by a reset.
        if (!needsSourceLocked(part))
            continue;
        for (const MacSensorSource &candidate : MacSensorCatalog::sources(part, m_chip)) {
            if (const std::optional<MacSensorSource> source = qualifyingLocked(part, candidate)) {
                m_chosen.insert_or_assign(part, *source);
                break;
            }
        }
    }
    // Asked once per reset: no answer is stored as 0, which also counts as known. A count of 2.0
    // gives 2, while 0.9, 11 and NaN all give 0, so the fan loops stay within ten rounds.
    if (!m_fanCount) {
        const std::optional<double> count = m_backend->smcValue(MacSensorCatalog::fanCountKey);
        const double whole = count && std::isfinite(*count) ? std::trunc(*count) : 0;
        m_fanCount = whole >= 1 && whole <= 10 ? static_cast<int>(whole) : 0;
    }
}

MacSensorsReading MacSensorsReader::read(Date now)
{
    const std::lock_guard lock(m_lock);
    // The first call looks at once. After that, with a part still lacking a source and the last
    // look at second 100, a call at 159 reads only the known sources and one at 160 looks again.
    if (!m_lastLook || (!everyPartChosenLocked() && now.secondsSince(*m_lastLook) >= lookInterval))
        chooseLocked(now);
    MacSensorsReading reading;
    for (const MacSensorPart part : allCases<MacSensorPart>()) {
        const auto chosen = m_chosen.find(part);
        const std::optional<double> fresh = chosen == m_chosen.end()
            ? std::nullopt
            : MacSensorMath::plausibleMean(valuesLocked(chosen->second), plausibleRange(part));
        // The hold is created on the part's first reading and kept afterwards. It is updated even
        // when `fresh` is empty, since that is how it learns of a gap.
        auto hold = m_holds.try_emplace(part, holdDuration).first;
        reading[part] = hold->second.update(fresh, now);
    }
    for (int index = 0; index < m_fanCount.value_or(0); ++index) {
        const auto [current, lowest, highest] = MacSensorCatalog::fanKeys(index);
        const std::optional<double> rpm = m_backend->smcValue(current);
        const std::optional<double> minimum = m_backend->smcValue(lowest);
        const std::optional<double> maximum = m_backend->smcValue(highest);
        // A fan that yields no reading is left out, so `fans` may be shorter than the fan count
        // and a fan must be identified by its `index`, not its position.
        if (const std::optional<MacFanReading> fan = MacFanReading::make(index, rpm, minimum, maximum))
            reading.fans.append(*fan);
    }
    // Both can be present: if an early look found only the system on a chip, a later one may add
    // the processor, and the older choice stays in `m_chosen`.
    if (reading.cpu)
        reading.soc.reset();
    return reading;
}

std::map<MacSensorPart, MacSensorSource> MacSensorsReader::chosenSources()
{
    const std::lock_guard lock(m_lock);
    return m_chosen;
}

void MacSensorsReader::reset()
{
    const std::lock_guard lock(m_lock);
    m_backend->reset();
    m_chosen.clear();
    m_holds.clear();
    m_fanCount.reset();
    m_lastLook.reset();
}

QStringList MacSensorsReader::report(Date now)
{
    // Must come before the lock below, because `read` takes the same non-recursive mutex. Another
    // thread may call `reset` in between, so the choices and fan count are looked up afresh. The
    // raw values are also new queries and can differ slightly from the reading printed beside
    // them.
    const MacSensorsReading reading = read(now);
    const std::lock_guard lock(m_lock);
    QStringList lines{u"chip "_s + m_chip.text()};
    for (const MacSensorPart part : allCases<MacSensorPart>()) {
        QString line = enumName(part) + u' ' + twoPlaces(reading[part]);
        const auto chosen = m_chosen.find(part);
        if (chosen == m_chosen.end()) {
            line += part == MacSensorPart::soc && m_chosen.contains(MacSensorPart::cpu)
                ? u" (not needed: the cores are known)"_s
                : u" (no source on this computer)"_s;
        } else if (chosen->second.kind == MacSensorSource::Kind::smc) {
            QStringList keys;
            for (const QString &key : chosen->second.texts)
                keys.append(key + u'=' + twoPlaces(m_backend->smcValue(key)));
            line += u" from SMC "_s + keys.join(u' ');
        } else {
            QStringList sensors;
            for (const NamedTemperature &temperature : m_backend->hidTemperatures(chosen->second.texts))
                sensors.append(temperature.name + u'=' + twoPlaces(temperature.celsius));
            line += u" from sensors "_s + sensors.join(u", "_s);
        }
        lines.append(line);
    }
    lines.append(u"fans "_s + QString::number(m_fanCount.value_or(0)) + u" (FNum "_s
                 + twoPlaces(m_backend->smcValue(MacSensorCatalog::fanCountKey)) + u')');
    for (const MacFanReading &fan : reading.fans) {
        lines.append(u"fan "_s + QString::number(fan.index) + u' ' + twoPlaces(fan.rpm) + u" rpm, min "_s
                     + twoPlaces(fan.minimum) + u", max "_s + twoPlaces(fan.maximum) + u", share "_s
                     + twoPlaces(fan.share()));
    }
    return lines;
}

} // namespace kit
