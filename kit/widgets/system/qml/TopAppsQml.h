#pragma once

#include "kit/widgets/system/TopAppsRunningApp.h"
#include "kit/widgets/system/TopAppsSample.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kit {

class Worker;
class TopAppsProbe;

// The applications using most processor time or memory, for views. It samples only when a view
// calls `refresh` (a view that shows it refreshes every few seconds), on a queue of its own.
// `rows` lists the first `limit` owners by `sort` ("cpu" or "memory") as maps of "key",
// "name", "bundlePath", "cpu", "memory", "processes", "cpuText", "memoryText" and "fraction"
// (the bar's length against the largest, at least 5 % or 64 MiB); `hasCPU` tells whether the
// processor shares mean anything yet. The host passes the windowed applications it sees.
class TopAppsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TopApps)
    QML_UNCREATABLE("made by the host, which knows the windowed applications")
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY rowsChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool hasCPU READ hasCPU NOTIFY rowsChanged)
    Q_PROPERTY(int processCount READ processCount NOTIFY rowsChanged)
public:
    // Reads /proc under `root`.
    explicit TopAppsQml(const QString &root = QStringLiteral("/"), QObject *parent = nullptr);
    ~TopAppsQml() override;

    // The executables and running processes of the windowed applications, for the next samples.
    void setApplications(const QSet<QString> &appPaths, const QList<TopAppsRunningApp> &running);

    QString sort() const;
    void setSort(const QString &sort);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    QVariantList rows() const;
    bool hasCPU() const { return m_sample.hasCPU; }
    int processCount() const { return m_sample.processCount; }

    // A request while one is under way is answered by that one.
    Q_INVOKABLE void refresh();
    // Forgets the last sample, so the next one starts the processor shares afresh.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void rowsChanged();

private:
    // Shared with the tasks on the queue, which alone use it.
    std::shared_ptr<TopAppsProbe> m_probe;
    QSet<QString> m_appPaths;
    QList<TopAppsRunningApp> m_running;
    TopAppsSample m_sample;
    int m_sortIndex = 0;
    int m_limit = 5;
    bool m_sampling = false;
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
