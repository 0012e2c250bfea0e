#pragma once

#include "core/analysis/search/Calendar.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviEngine;
}

namespace app {

// The Privacy page's two destructive actions: clearing a span of the history, pins too exactly
// when History › Keep pinned copies is off at the press, and deleting all of the history's data,
// which the engine hands to the store's thread so the window never waits for the disk or the
// keyring. Main thread only.
class SettingsErase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)

public:
    explicit SettingsErase(QObject *parent = nullptr);

    QObject *engine() const;
    void setEngine(QObject *engine);
    void setCalendar(const vavi::Calendar &calendar) { m_calendar = calendar; }

    // The spans in order, each { value, title }: "lastHour", "Clear the last hour" …
    Q_INVOKABLE QVariantList clearChoices() const;
    // The clear confirmation's message, by the keep-pins switch as it is now.
    Q_INVOKABLE QString clearMessage() const;
    // Clears the span named (an unknown name clears nothing).
    Q_INVOKABLE void clear(const QString &range);
    Q_INVOKABLE void deleteAllData();

Q_SIGNALS:
    void engineChanged();

private:
    bool keepsPins() const;

    QPointer<vavi::VaviEngine> m_engine;
    vavi::Calendar m_calendar;
};

} // namespace app
