#pragma once

#include <QQuickImageProvider>

namespace app {

// Serves `PanelSymbols::source` addresses ("<name>/<aarrggbb>") as tinted drawings at the size
// the view asks for. Drawings are a few lines each, so they render on the spot.
class PanelSymbolImageProvider final : public QQuickImageProvider {
public:
    // The size a drawing has when a view asks for none.
    static constexpr int naturalSize = 24;

    PanelSymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace app
