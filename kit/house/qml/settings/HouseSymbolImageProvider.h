#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>

namespace kit {

// Serves symbol addresses ("image://<provider>/<name>/<aarrggbb>") as tinted drawings at the
// size the view asks for, drawn by the given function. Drawings are a few lines each, so they
// render on the spot. The settings kit's symbols and the clipboard panel's are served so.
class HouseSymbolImageProvider final : public QQuickImageProvider {
public:
    // The address of the drawing of `name` in `colour` from the provider named `provider`.
    static QString address(QLatin1StringView provider, const QString &name, const QColor &colour);

    using Render = std::function<QImage(QStringView name, QSize size, const QColor &colour)>;

    // The side of a drawing when a view asks for no size.
    static constexpr int naturalSize = 24;

    explicit HouseSymbolImageProvider(Render render);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    Render m_render;
};

} // namespace kit
