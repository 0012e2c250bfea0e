#include "kit/house/qml/settings/HouseSettings.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

#include <cmath>

namespace kit {

HouseSettings::HouseSettings(QObject *owner)
    : QObject(owner)
    , m_item(qobject_cast<QQuickItem *>(owner))
{
    follow();
    // Items below may have looked for values before this item had any: those with values of
    // their own look again, and through them the items below them.
    if (m_item)
        refollowBelow(m_item);
}

void HouseSettings::refollowBelow(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (auto *values = qobject_cast<HouseSettings *>(qmlAttachedPropertiesObject<HouseSettings>(child, false)))
            values->follow();
        else
            refollowBelow(child);
    }
}

QVariant HouseSettings::settingTint() const
{
    if (m_tintSet)
        return m_tint ? QVariant::fromValue(*m_tint) : QVariant();
    return m_inherited ? m_inherited->settingTint() : QVariant();
}

void HouseSettings::setSettingTint(const QVariant &tint)
{
    // QML hands colours over as QColor; a string such as "red" becomes one too.
    std::optional<QColor> colour;
    if (tint.canConvert<QColor>()) {
        const QColor converted = tint.value<QColor>();
        if (converted.isValid())
            colour = converted;
    }
    m_tint = colour;
    m_tintSet = true;
    inheritedChanged();
}

void HouseSettings::resetSettingTint()
{
    m_tint.reset();
    m_tintSet = false;
    inheritedChanged();
}

double HouseSettings::moduleStackSpacing() const
{
    if (m_spacing)
        return *m_spacing;
    return m_inherited ? m_inherited->moduleStackSpacing() : 0.0;
}

void HouseSettings::setModuleStackSpacing(double spacing)
{
    m_spacing = std::isfinite(spacing) ? spacing : 0.0;
    inheritedChanged();
}

void HouseSettings::resetModuleStackSpacing()
{
    m_spacing.reset();
    inheritedChanged();
}

void HouseSettings::follow()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    m_inherited = nullptr;
    if (!m_item) {
        inheritedChanged();
        return;
    }
    // Every item up to the nearest one with values of its own may move; each move can change
    // which values reach this item. Above that one, its own object watches.
    m_watches.append(connect(m_item, &QQuickItem::parentChanged, this, &HouseSettings::follow));
    for (QQuickItem *ancestor = m_item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        auto *values = qobject_cast<HouseSettings *>(qmlAttachedPropertiesObject<HouseSettings>(ancestor, false));
        if (values) {
            m_inherited = values;
            m_watches.append(connect(values, &HouseSettings::settingTintChanged, this, &HouseSettings::inheritedChanged));
            m_watches.append(
                connect(values, &HouseSettings::moduleStackSpacingChanged, this, &HouseSettings::inheritedChanged));
            break;
        }
        m_watches.append(connect(ancestor, &QQuickItem::parentChanged, this, &HouseSettings::follow));
    }
    inheritedChanged();
}

void HouseSettings::inheritedChanged()
{
    // Signals only on a real change, so a subtree re-evaluates its bindings once per change.
    const QVariant tint = settingTint();
    if (tint != m_lastTint) {
        m_lastTint = tint;
        Q_EMIT settingTintChanged();
    }
    const double spacing = moduleStackSpacing();
    if (spacing != m_lastSpacing) {
        m_lastSpacing = spacing;
        Q_EMIT moduleStackSpacingChanged();
    }
}

} // namespace kit
