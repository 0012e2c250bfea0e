#pragma once

#include "kit/widgets/system/TimeMachineProbe.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kit {

class Worker;

// The backups for views. Where the backup tool is missing (every Linux computer) `available`
// is false, `unavailableText` says so, and `refresh` reads nothing. Elsewhere `refresh` reads
// off the UI thread and `reading` becomes a map of "situation" (a case name), "running",
// "phaseText", "progress", "progressText", "remainingText", "lastBackupText" and
// "destinationName", each undefined where the reading has none; undefined until then.
class TimeMachineQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TimeMachine)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)
    Q_PROPERTY(QVariant reading READ reading NOTIFY readingChanged)
public:
    explicit TimeMachineQml(QObject *parent = nullptr);
    TimeMachineQml(TimeMachineProbe probe, QObject *parent);
    ~TimeMachineQml() override;

    bool available() const { return m_available; }
    static QString unavailableText();
    QVariant reading() const { return m_reading; }

    // A request while one is under way is answered by that one.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void readingChanged();

private:
    TimeMachineProbe m_probe;
    bool m_available = false;
    bool m_readingUnderway = false;
    QVariant m_reading;
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
