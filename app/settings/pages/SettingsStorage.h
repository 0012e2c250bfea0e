#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/texts/VaviStorageBreakdown.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vavi {
class VaviEngine;
}

namespace kit {
class Worker;
}

namespace app {

// The History page's storage block and its clearing: the bytes the sealed history takes,
// measured on the store's thread when the engine is given, when the number of copies changes
// (pins alone changing measure nothing) and after a clear; the split into four parts for the bar
// and the legend; and the range to clear with the texts of its confirmation. The UI never waits
// for a measurement: the last answer shows until the next comes. Main thread only.
class SettingsStorage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(qint64 used READ used NOTIFY measured)
    // "12.3 MB"; zero as a number.
    Q_PROPERTY(QString usedText READ usedText NOTIFY measured)
    // "on this computer · 1,234 copies, encrypted".
    Q_PROPERTY(QString summary READ summary NOTIFY measured)
    // The four parts in order, each { label, colour, bytes, text, fraction }.
    Q_PROPERTY(QVariantList parts READ parts NOTIFY measured)
    // The width of the bar's track, which the view sets; the segments are laid out in it.
    Q_PROPERTY(double barWidth READ barWidth WRITE setBarWidth NOTIFY barChanged)
    // The bar's segments in the track: each part above zero, left to right, 2 apart,
    // max((width − 6) × fraction, 2) wide; each { x, width, colour }. They change with every
    // measurement, which comes from the store's thread after the page is drawn, and with the
    // track's width.
    Q_PROPERTY(QVariantList barSegments READ barSegments NOTIFY barChanged)
    // "lastHour", "today" or "everything"; "today" at first.
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY rangeChanged)
    Q_PROPERTY(QString confirmationButton READ confirmationButton NOTIFY rangeChanged)

public:
    explicit SettingsStorage(QObject *parent = nullptr);
    ~SettingsStorage() override;

    QObject *engine() const;
    void setEngine(QObject *engine);
    qint64 used() const { return m_used; }
    QString usedText() const;
    QString summary() const;
    QVariantList parts() const;
    QString range() const;
    void setRange(const QString &range);
    QString confirmationTitle() const;
    QString confirmationButton() const;
    void setCalendar(const vavi::Calendar &calendar) { m_calendar = calendar; }
    double barWidth() const { return m_barWidth; }
    void setBarWidth(double width);
    QVariantList barSegments() const;
    // The confirmation's message, by the keep-pins switch as it is now.
    Q_INVOKABLE QString confirmationMessage() const;
    // Clears the range, pins too exactly when the keep-pins switch is off at this moment, then
    // measures again.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void measure();

    // A byte count as the storage block writes it.
    static QString bytesText(qint64 bytes);
    // The segments' left edges and widths for the fractions, zero parts left out.
    static QList<std::pair<int, std::pair<double, double>>> layOut(const std::array<double, 4> &fractions, double width);

Q_SIGNALS:
    void engineChanged();
    void measured();
    void barChanged();
    void rangeChanged();

private:
    void historyCountMayHaveChanged();
    void split(QList<vavi::VaviItem> items);

    QPointer<vavi::VaviEngine> m_engine;
    vavi::Calendar m_calendar;
    qint64 m_used = 0;
    double m_barWidth = 0;
    qsizetype m_count = -1;
    int m_range = 1;
    vavi::VaviStorageBreakdown m_breakdown;
    quint64 m_splits = 0;
    // Last, so it ends first: its tasks only post to this object, which is still whole then.
    std::unique_ptr<kit::Worker> m_splitter;
};

} // namespace app
