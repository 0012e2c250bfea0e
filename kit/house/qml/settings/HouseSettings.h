#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace kit {

// The values a settings page hands down its item tree, read and written as attached properties:
//   HouseSettings.settingTint: a colour for the setting rows below, or undefined (the default);
//   HouseSettings.moduleStackSpacing: the spacing of the module stack around (0 unless set).
// An item reads the value set on itself, else the one of its nearest item ancestor that set it,
// else the default; a value set on a subtree reaches only that subtree. The lookup follows the
// item parents, so content moved into a page's stack reads the page's values from then on.
class HouseSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("HouseSettings only has attached properties.")
    QML_ATTACHED(HouseSettings)
    Q_PROPERTY(QVariant settingTint READ settingTint WRITE setSettingTint RESET resetSettingTint NOTIFY
                   settingTintChanged)
    Q_PROPERTY(double moduleStackSpacing READ moduleStackSpacing WRITE setModuleStackSpacing RESET
                   resetModuleStackSpacing NOTIFY moduleStackSpacingChanged)
public:
    explicit HouseSettings(QObject *owner);

    static HouseSettings *qmlAttachedProperties(QObject *owner) { return new HouseSettings(owner); }

    // A colour, or an invalid QVariant (undefined in QML) for none.
    QVariant settingTint() const;
    // Anything but a valid colour sets none.
    void setSettingTint(const QVariant &tint);
    void resetSettingTint();

    double moduleStackSpacing() const;
    // A value that is not a number sets 0; a negative one is kept, as views subtract it.
    void setModuleStackSpacing(double spacing);
    void resetModuleStackSpacing();

Q_SIGNALS:
    void settingTintChanged();
    void moduleStackSpacingChanged();

private:
    // Finds the nearest ancestor's values again after the item or one of its ancestors moved.
    void follow();
    void inheritedChanged();
    static void refollowBelow(QQuickItem *item);

    QQuickItem *m_item = nullptr;
    QPointer<HouseSettings> m_inherited;
    QList<QMetaObject::Connection> m_watches;
    std::optional<QColor> m_tint;
    bool m_tintSet = false;
    std::optional<double> m_spacing;
    QVariant m_lastTint;
    double m_lastSpacing = 0;
};

} // namespace kit
