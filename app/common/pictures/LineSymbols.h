#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

// The symbols views draw by name ("doc.on.doc", "chevron.down"): one line drawing per name in
// the module's symbols/ folder, drawn in one colour. Names come from core's tables and from
// stored pinboards, so a name is only ever looked up among the bundled drawings: anything but
// dot-separated lower-case words and digits names no drawing.
class LineSymbols final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LineSymbols)
    QML_SINGLETON
public:
    static constexpr QLatin1StringView imageProviderName{"panelsymbol"};

    using QObject::QObject;

    // The resource path of the drawing, or nothing for a name without one.
    static std::optional<QString> drawing(QStringView name);
    // The drawing of `name` at `size` pixels, every painted pixel in `colour` (its opacity kept);
    // a null image for a name without a drawing.
    static QImage render(QStringView name, QSize size, const QColor &colour);

    // For views: whether `name` has a drawing, and the image address of it in `colour`.
    Q_INVOKABLE bool has(const QString &name) const;
    Q_INVOKABLE QString source(const QString &name, const QColor &colour) const;
};

} // namespace app
