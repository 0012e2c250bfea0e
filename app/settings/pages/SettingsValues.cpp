/*
 * Carries single settings between the pages and the engine by way of the settings' JSON form.
 * Reads walk a dotted path through that JSON; a write replaces one field in a copy, turns the copy
 * back into settings and keeps them only if nothing was altered on the way. The engine holds the
 * settings, and `m_values` is a snapshot renewed by `refresh` on each settings change. The binding
 * helper is shared with other objects that take an engine.
 */
#include "app/settings/pages/SettingsValues.h"

#include "core/capture/engine/VaviEngine.h"
#include "kit/foundation/EnumNames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Goes one object deeper per step: "panel.trigger" arrives as "panel" and "trigger". A missing
// name, or a step into something that is no object, gives undefined, which differs from a stored
// null.
QJsonValue valueAt(const QJsonObject &object, const QStringList &path)
{
    QJsonValue current(object);
    for (const QString &name : path) {
        if (!current.isObject() || !current.toObject().contains(name))
            return QJsonValue(QJsonValue::Undefined);
        current = current.toObject().value(name);
    }
    return current;
}

// Replaces the value at `path` inside `object`; false when a step of the path is missing, so a
// write never invents a field.
bool replaceAt(QJsonObject &object, QStringList path, const QJsonValue &value)
{
    if (path.isEmpty() || !object.contains(path.constFirst()))
        return false;
    const QString name = path.takeFirst();
    if (path.isEmpty()) {
        object.insert(name, value);
        return true;
    }
    QJsonValue inner = object.value(name);
    if (!inner.isObject())
        return false;
    // JSON objects are values, so this is a copy. The change made in it reaches `object` only
    // through the insert below, at each level on the way back up.
    QJsonObject innerObject = inner.toObject();
    if (!replaceAt(innerObject, path, value))
        return false;
    object.insert(name, innerObject);
    return true;
}

// JSON keeps whole numbers and fractions apart (a page writes 5 where the settings hold 5.0),
// and a stored NaN is still the same NaN.
bool sameValue(const QJsonValue &a, const QJsonValue &b)
{
    if (a.isDouble() && b.isDouble()) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (a.isObject() && b.isObject()) {
        const QJsonObject first = a.toObject();
        const QJsonObject second = b.toObject();
        // Both key lists come sorted, so the order in which fields were written doesn't matter.
        // Once they match, looking up the first object's keys covers the second as well.
        if (first.keys() != second.keys())
            return false;
        for (auto it = first.begin(); it != first.end(); ++it) {
            if (!sameValue(it.value(), second.value(it.key())))
                return false;
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray first = a.toArray();
        const QJsonArray second = b.toArray();
        if (first.size() != second.size())
            return false;
        for (qsizetype i = 0; i < first.size(); ++i) {
            if (!sameValue(first.at(i), second.at(i)))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

// Anything that is no engine, null included, casts to null and unbinds. The disconnect takes away
// every connection from the old engine to `receiver`, also those the caller made itself, so a
// caller adds its own again after a true result.
bool bindSettingsEngine(QPointer<vavi::VaviEngine> &held, QObject *given, QObject *receiver,
                        const std::function<void()> &changed)
{
    auto *typed = qobject_cast<vavi::VaviEngine *>(given);
    if (typed == held)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = typed;
    if (held)
        QObject::connect(held, &vavi::VaviEngine::settingsChanged, receiver, changed);
    return true;
}

QObject *SettingsValues::engine() const
{
    return m_engine.data();
}

void SettingsValues::setEngine(QObject *engine)
{
    if (!bindSettingsEngine(m_engine, engine, this, [this] { refresh(); }))
        return;
    // Renewed before `engineChanged`, so a handler of that signal already finds the new engine's
    // values.
    refresh();
    Q_EMIT engineChanged();
}

void SettingsValues::refresh()
{
    m_values = m_engine ? m_engine->settings().toJson().toVariantMap() : QVariantMap();
    Q_EMIT valuesChanged();
}

// Reads the engine's settings directly, not the `m_values` snapshot.
QVariant SettingsValues::value(const QString &path) const
{
    if (!m_engine)
        return {};
    return valueAt(m_engine->settings().toJson(), path.split(u'.')).toVariant();
}

// True only when the new settings were handed over. `held` is set inside the closure and read
// straight after the call, so this relies on `updateSettings` running the closure before it
// returns. Each early return leaves `settings` untouched.
bool SettingsValues::write(const QString &path, const QVariant &value)
{
    if (!m_engine)
        return false;
    const QStringList steps = path.split(u'.');
    const QJsonValue wanted = QJsonValue::fromVariant(value);
    bool held = false;
    m_engine->updateSettings([&](vavi::VaviSettings &settings) {
        QJsonObject json = settings.toJson();
        if (!replaceAt(json, steps, wanted))
            return;
        // Reading is tolerant: a value the settings cannot hold would come back as the field's
        // default. Only settings that read back exactly as written are kept, so nothing but the
        // one field ever changes.
        vavi::VaviSettings changed = vavi::VaviSettings::fromJson(json);
        // Compares the whole JSON, not just the written field, so a field that reading alters
        // elsewhere refuses the write as well. A 5 written where 5.0 comes back still counts as
        // the same.
        if (!sameValue(QJsonValue(changed.toJson()), QJsonValue(json)))
            return;
        settings = std::move(changed);
        held = true;
    });
    return held;
}

// Zero without an engine, the same number that the choices title "Keep every length".
qint64 SettingsValues::shortestCopyLength() const
{
    return m_engine ? m_engine->settings().shortestCopyLength() : 0;
}

void SettingsValues::writeShortestCopyLength(qint64 length)
{
    if (m_engine)
        m_engine->updateSettings([length](vavi::VaviSettings &settings) { settings.setShortestCopyLength(length); });
}

// The engine is checked again for every name, since each change can run handlers that let go of
// it.
void SettingsValues::keepKinds(const QStringList &kinds, bool kept)
{
    for (const QString &name : kinds) {
        const std::optional<vavi::VaviKind> kind = kit::enumFromName<vavi::VaviKind>(name);
        if (!kind || !m_engine)
            continue;
        m_engine->updateSettings([&](vavi::VaviSettings &settings) {
            if (kept)
                settings.keptKinds.insert(*kind);
            else
                settings.keptKinds.erase(*kind);
        });
    }
}

} // namespace app
