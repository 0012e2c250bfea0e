#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kit {

// The symbols the settings views draw by name ("info.circle", "checkmark"): one table of the
// names with a bundled line drawing, each drawn in one colour. A name outside the table
// (a caller's typo, a symbol no drawing exists for) draws nothing.
class HouseSymbols final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseSymbols)
    QML_SINGLETON
public:
    static constexpr QLatin1StringView imageProviderName{"housesymbol"};

    using QObject::QObject;

    // The resource path of the drawing of `name`, or nothing for a name outside the table.
    static std::optional<QString> drawing(QStringView name);
    // The SVG drawing at `path` at `size` pixels, every painted pixel in `colour` (its opacity
    // kept); a null image when it cannot be drawn.
    static QImage renderFile(const QString &path, QSize size, const QColor &colour);
    // The drawing of `name` so; a null image for a name outside the table.
    static QImage render(QStringView name, QSize size, const QColor &colour);

    Q_INVOKABLE bool has(const QString &name) const;
    // The image address of the drawing of `name` in `colour`, empty for an unknown name.
    Q_INVOKABLE QString source(const QString &name, const QColor &colour) const;
};

} // namespace kit
