#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kit {

class Clock;
class MacSensorsReader;
class Worker;

// Temperatures and fans for views. A view asks with `refresh` when it wants a reading; the
// reading is taken off the UI thread (the drivers' files can be slow to answer) and `reading`
// changes when it arrives: a map of "cpu", "soc", "gpu" and "battery" (degrees, undefined
// when absent), "hasProcessorTemperature" and "fans" (maps of "index", "rpm", "minimum",
// "maximum", "share" and "isStopped"). It is undefined until the first answer.
class MacSensorsSourceQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MacSensors)
    QML_UNCREATABLE("made by the host around its sensors reader")
    Q_PROPERTY(QVariant reading READ reading NOTIFY changed)
    Q_PROPERTY(QStringList report READ report NOTIFY changed)
public:
    // `reader` and `clock` must outlive this object.
    MacSensorsSourceQml(MacSensorsReader &reader, const Clock &clock, QObject *parent = nullptr);
    ~MacSensorsSourceQml() override;

    QVariant reading() const { return m_reading; }
    QStringList report() const { return m_report; }

    // A request while one is under way is answered by that one.
    Q_INVOKABLE void refresh();
    // The diagnostic lines, into `report`.
    Q_INVOKABLE void refreshReport();
    // Forgets the chosen sources; the next reading looks for them again.
    Q_INVOKABLE void reset();

    // A part's ("cpu", "soc", "gpu", "battery") level ("normal", "warm", "hot") and gauge
    // position (0 to 1) at a temperature; "normal" and 0 for an unknown part.
    Q_INVOKABLE static QString level(const QString &part, double celsius);
    Q_INVOKABLE static double gaugeFraction(const QString &part, double celsius);

Q_SIGNALS:
    void changed();

private:
    MacSensorsReader &m_reader;
    const Clock &m_clock;
    QVariant m_reading;
    QStringList m_report;
    bool m_readingUnderway = false;
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
