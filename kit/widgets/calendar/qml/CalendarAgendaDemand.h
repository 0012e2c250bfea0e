#pragma once

#include "kit/widgets/calendar/CalendarEventSource.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on a calendar source: while the item is on screen (visible in a
// window) and `active`, its key is in the source's demands; off screen it is taken out. A
// change of `active` only counts on screen (off screen it can only remove). The key is made
// once, the first time the item has a source, and kept for the item's life, so a view that
// leaves and comes back within the source's stop delay keeps it running.
class CalendarAgendaDemand : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kit::CalendarEventSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
public:
    explicit CalendarAgendaDemand(QQuickItem *parent = nullptr);
    ~CalendarAgendaDemand() override;

    CalendarEventSource *source() const { return m_source; }
    void setSource(CalendarEventSource *source);
    bool active() const { return m_active; }
    void setActive(bool active);
    const QString &key() const { return m_key; }

Q_SIGNALS:
    void sourceChanged();
    void activeChanged();
    void keyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool showing() const;
    void follow();

    QPointer<CalendarEventSource> m_source;
    QMetaObject::Connection m_windowShown;
    QString m_key;
    bool m_active = true;
    bool m_onScreen = false;
};

} // namespace kit
