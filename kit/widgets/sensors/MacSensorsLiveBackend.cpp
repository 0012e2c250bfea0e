/*
 * Answers controller keys and sensor names from the hwmon files under one root. The two halves
 * open separately, each on its first request, and keep their listings until reset, while the
 * values are read from the files at each request. A flag beside each pointer records that opening
 * was tried, so a failed attempt is not repeated on every call.
 */
#include "kit/widgets/sensors/MacSensorsLiveBackend.h"

#include "kit/widgets/sensors/Hwmon.h"
#include "kit/widgets/sensors/MacSensorCatalog.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

// The controller's keys as the drivers give them, listed once when opened.
struct MacSensorsLiveBackend::Controller {
    // From a four-character label to the path of its input file; the value itself is not kept.
    QHash<QString, QString> temperatureByKey;
    std::optional<Hwmon::Chip> fanChip;
};

MacSensorsLiveBackend::MacSensorsLiveBackend(QString root) : m_root(std::move(root)) {}

MacSensorsLiveBackend::~MacSensorsLiveBackend() = default;

void MacSensorsLiveBackend::openController()
{
    // m_smc stays null here, and smcValue then answers nothing for every key until a reset.
    if (!QDir(Hwmon::classFolder(m_root)).exists())
        return;
    auto controller = std::make_unique<Controller>();
    for (Hwmon::Chip &chip : Hwmon::chips(m_root)) {
        for (const Hwmon::Temperature &temperature : chip.temperatures) {
            // Only labels that are keys: four characters. The first chip to name a key keeps it.
            if (temperature.label && temperature.label->size() == 4
                && !controller->temperatureByKey.contains(*temperature.label))
                controller->temperatureByKey.insert(*temperature.label, temperature.inputPath);
        }
        // Only the first chip with fans serves the fan keys. The move must follow the loop above,
        // which still reads the chip's temperatures.
        if (!controller->fanChip && !chip.fans.isEmpty())
            controller->fanChip = std::move(chip);
    }
    m_smc = std::move(controller);
}

std::optional<double> MacSensorsLiveBackend::smcValue(QStringView key)
{
    if (!m_smcOpened) {
        m_smcOpened = true;
        openController();
    }
    if (!m_smc)
        return std::nullopt;
    // Temperature labels are looked up before fan keys, so a label that equals a fan key would
    // take its place.
    if (const auto input = m_smc->temperatureByKey.constFind(key.toString()); input != m_smc->temperatureByKey.cend())
        return Hwmon::celsius(*input);
    // Without a fan chip even the fan count is nothing rather than 0.
    if (!m_smc->fanChip)
        return std::nullopt;
    const Hwmon::Chip &fans = *m_smc->fanChip;
    if (key == QStringView(MacSensorCatalog::fanCountKey))
        return static_cast<double>(fans.fans.size());
    static const QRegularExpression fanKey(u"^F([0-9A-F])(Ac|Mn|Mx)$"_s);
    const QRegularExpressionMatch match = fanKey.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    // The keys count fans from 0 in hexadecimal and hwmon counts from 1: "F0Ac" reads fan1_input,
    // and "FAMx" reads fan11_max.
    const int number = match.capturedView(1).toInt(nullptr, 16) + 1;
    const QStringView which = match.capturedView(2);
    const QString suffix = which == u"Ac" ? u"_input"_s : which == u"Mn" ? u"_min"_s : u"_max"_s;
    return Hwmon::number(fans, u"fan"_s + QString::number(number) + suffix);
}

QList<NamedTemperature> MacSensorsLiveBackend::hidTemperatures(const QStringList &prefixes)
{
    if (!m_hidOpened) {
        m_hidOpened = true;
        m_hid = HIDTemperatureSensors::open(m_root);
    }
    if (!m_hid)
        return {};
    return m_hid->read(prefixes);
}

void MacSensorsLiveBackend::reset()
{
    // Each pointer and its flag must be cleared together; a null pointer whose flag stayed set
    // would never be opened again.
    m_smc.reset();
    m_smcOpened = false;
    m_hid.reset();
    m_hidOpened = false;
}

} // namespace kit
