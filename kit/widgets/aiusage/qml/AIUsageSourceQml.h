#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/LocalCalendar.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace kit {

class AIUsageEngine;

// The usage engine's figures for views: `current` (the demo snapshot while the host shows one,
// else the engine's), as a map whose keys are the fields' names, and `summaries`, the rows a
// widget shows for each installed tool of the engine's configuration. Both change only when the
// engine publishes; dates are date-times, an absent value is undefined.
class AIUsageSourceQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AIUsage)
    QML_UNCREATABLE("made by the host around its usage engine")
    Q_PROPERTY(QVariantMap current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList summaries READ summaries NOTIFY changed)
public:
    using CalendarSource = std::function<LocalCalendar()>;

    // `engine` and `clock` must outlive this object.
    AIUsageSourceQml(AIUsageEngine &engine, const Clock &clock, CalendarSource calendar, QObject *parent = nullptr);

    QVariantMap current() const { return m_current; }
    QVariantList summaries() const { return m_summaries; }

    // Fresh figures, as the engine's `refresh`.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    void update();

    QPointer<AIUsageEngine> m_engine;
    const Clock &m_clock;
    CalendarSource m_calendar;
    QVariantMap m_current;
    QVariantList m_summaries;
};

} // namespace kit
