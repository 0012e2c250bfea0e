#pragma once

#include "app/common/style/StyleTokenMap.h"

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

class QJSEngine;
class QQmlEngine;

namespace app {

// The palette of the library, settings and welcome windows: 40 colour and 15 font tokens. Views
// read it as the singleton `AppStyle` (`AppStyle.ink`, `AppStyle.buttonFont`), whose
// colours follow the engine's appearance; C++ reads the tables. The text and accent colours are
// the panel's own tokens of the same role, so the two palettes cannot drift apart.
class AppStyle final : public StyleTokenMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppStyle)
    QML_SINGLETON
public:
    static std::span<const StyleColorToken> colorTokens();
    static std::span<const StyleFontToken> fontTokens();
    // Absent for a name that is no token.
    static std::optional<kit::HouseDynamicColor> color(QStringView name);
    static std::optional<QFont> font(QStringView name);

    // Follows `appearance` when given, else stays light until `isDark` is set.
    explicit AppStyle(kit::HouseAppearance *appearance, QObject *parent = nullptr);
    static AppStyle *create(QQmlEngine *engine, QJSEngine *);

    // For views: the colour a pinboard with the stored colour `name` is drawn in.
    Q_INVOKABLE QColor pinboardColour(const QString &name) const;
};

} // namespace app
