#pragma once

#include "kit/concurrency/qml/DemandItem.h"
#include "kit/widgets/calendar/CalendarEventSource.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on a calendar source: while the item is on screen (visible in a
// window) and `active`, its key is in the source's demands; off screen it is taken out. A
// change of `active` only counts on screen (off screen it can only remove). The key is made by
// the source, the first time the item has one, and kept for the item's life, so a view that
// leaves and comes back within the source's stop delay keeps it running.
class CalendarAgendaDemand : public kit::DemandItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kit::CalendarEventSource *source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit CalendarAgendaDemand(QQuickItem *parent = nullptr);
    ~CalendarAgendaDemand() override;

    CalendarEventSource *source() const { return m_source; }
    void setSource(CalendarEventSource *source);

Q_SIGNALS:
    void sourceChanged();

protected:
    bool hasTarget() const override { return m_source; }
    void tell(bool on) override;

private:
    QPointer<CalendarEventSource> m_source;
};

} // namespace kit
