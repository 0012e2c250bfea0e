#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

class ScreenTime;

// Screen time for views: the access state, today's summary and the recent days, as maps whose
// keys are the fields' names. A view asks with `refresh`; the values change when the answers
// arrive. Where there is no activity database (on Linux, always) `access` is "unavailable"
// and the summaries stay undefined, which the views show as not available.
class ScreenTimeSourceQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenTimeSource)
    QML_UNCREATABLE("made by the host around its screen-time reader")
    Q_PROPERTY(QString access READ access NOTIFY changed)
    Q_PROPERTY(QVariant today READ today NOTIFY changed)
    Q_PROPERTY(QVariant recentDays READ recentDays NOTIFY changed)
public:
    // `reader` must outlive this object.
    explicit ScreenTimeSourceQml(ScreenTime &reader, QObject *parent = nullptr);

    QString access() const { return m_access; }
    QVariant today() const { return m_today; }
    QVariant recentDays() const { return m_recentDays; }

    // Asks for today and the last `days` days (1 to 28).
    Q_INVOKABLE void refresh(int days = 7);
    // The settings panes of the reference platform; there are none here.
    Q_INVOKABLE void openFullDiskAccessSettings();
    Q_INVOKABLE void openScreenTimeSettings();

Q_SIGNALS:
    void changed();

private:
    ScreenTime &m_reader;
    QString m_access;
    QVariant m_today;
    QVariant m_recentDays;
};

} // namespace kit
