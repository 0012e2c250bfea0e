#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace platform {
class DesktopEntryIndex;
}

namespace vavi {
class VaviEngine;
}

namespace app {

class SettingsContext;

// The Privacy page's list of applications whose copies are never saved. Applications are known
// by their desktop-entry ids: one is installed when the installed entries know its id, and is
// named by the entry's Name, else by the id. The built-in password managers that are not
// installed are not listed but counted in one sentence; every id the user added is listed,
// installed or not. Adding appends one id through one settings change and selects it; removing
// takes every copy of the selected id. Follows the settings and the installed applications
// wherever they change. Main thread only.
class SettingsExcludedApps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QObject *context READ context WRITE setContext NOTIFY contextChanged)
    // The listed applications in their stored order, each { id, name, byDefault }.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY rowsChanged)
    // "And 3 more password managers, if they’re ever installed."; empty with none hidden.
    Q_PROPERTY(QString hiddenSentence READ hiddenSentence NOTIFY rowsChanged)
    // The id of the chosen row; empty with none.
    Q_PROPERTY(QString selected READ selected WRITE select NOTIFY selectedChanged)

public:
    struct Row {
        QString id;
        QString name;
        // One of the built-in password managers, however it came into the list.
        bool byDefault = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    using QObject::QObject;

    // The rows for the stored ids over the installed applications.
    static QList<Row> shownApps(const QStringList &excluded, const platform::DesktopEntryIndex &installed);
    static QString hiddenSentence(qsizetype hidden);

    QObject *engine() const;
    void setEngine(QObject *engine);
    QObject *context() const;
    void setContext(QObject *context);
    QVariantList rows() const;
    int hiddenCount() const { return static_cast<int>(m_hidden); }
    QString hiddenSentence() const { return hiddenSentence(m_hidden); }
    QString selected() const { return m_selected; }
    void select(const QString &id);

    // The installed applications whose name or id holds `search` (any case), by name, each
    // { id, name }; for the picker that adds one.
    Q_INVOKABLE QVariantList applications(const QString &search) const;
    // Appends `id` and selects it; false, changing nothing, for an empty id, one already in the
    // list, or without an engine.
    Q_INVOKABLE bool add(const QString &id);
    // Removes every entry of the selected id, then selects nothing.
    Q_INVOKABLE void removeSelected();

Q_SIGNALS:
    void engineChanged();
    void contextChanged();
    void rowsChanged();
    void selectedChanged();

private:
    void refresh();

    QPointer<vavi::VaviEngine> m_engine;
    QPointer<SettingsContext> m_context;
    QList<Row> m_rows;
    qsizetype m_hidden = 0;
    QString m_selected;
};

} // namespace app
