#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vavi {
class VaviEngine;
}

namespace app {

// The engine's settings as a settings page reads and writes them: `values` is the settings'
// stored JSON form (field names, enumeration cases by name), renewed whenever the engine
// publishes a change, and `write` changes one field, by its dotted path, in one settings change
// of its own. A value the settings cannot hold ("maxItems" of 3, an unknown case) is refused
// whole, so a bad value never puts a field back to its default. Main thread only.
// Points `held` at `given` when that is an engine (else at none) and has `settingsChanged` of the
// engine held call `changed` on `receiver`; false when it already pointed there. For the views'
// objects that take the engine as a QML property.
bool bindSettingsEngine(QPointer<vavi::VaviEngine> &held, QObject *given, QObject *receiver,
                        const std::function<void()> &changed);

class SettingsValues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)
    // The shortest copy capture keeps, the older short-copies switch taken into account.
    Q_PROPERTY(qint64 shortestCopyLength READ shortestCopyLength NOTIFY valuesChanged)

public:
    using QObject::QObject;

    QObject *engine() const;
    void setEngine(QObject *engine);
    QVariantMap values() const { return m_values; }
    qint64 shortestCopyLength() const;

    // The value at a dotted path ("panel.trigger"); undefined when there is none.
    Q_INVOKABLE QVariant value(const QString &path) const;
    // Stores `value` at `path` through one settings change. False, changing nothing, when there
    // is no engine, no such field, or the settings cannot hold the value.
    Q_INVOKABLE bool write(const QString &path, const QVariant &value);
    // Sets the shortest copy kept, retiring the older switch, in one settings change.
    Q_INVOKABLE void writeShortestCopyLength(qint64 length);
    // Keeps or stops keeping each kind named ("text", "richText" …), one settings change per
    // kind in the order given; names of no kind are skipped.
    Q_INVOKABLE void keepKinds(const QStringList &kinds, bool kept);

Q_SIGNALS:
    void engineChanged();
    void valuesChanged();

private:
    void refresh();

    QPointer<vavi::VaviEngine> m_engine;
    QVariantMap m_values;
};

} // namespace app
