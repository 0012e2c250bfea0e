#pragma once

#include <QImage>
#include <QLatin1StringView>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace kit {

// Serves the kit's own pictures to views. "image://pellmar-dawn/dawn" is the dawn landscape,
// scaled to fill the size a view asks for (cropped, centred); "image://pellmar-mark/height/22"
// and "image://pellmar-mark/width/64" are the maker's mark as a template image of that height
// or width. An address it cannot read gives an empty image.
class SkyImageProvider final : public QQuickImageProvider {
public:
    static constexpr QLatin1StringView dawnProvider{"pellmar-dawn"};
    static constexpr QLatin1StringView markProvider{"pellmar-mark"};

    enum class Kind { dawn, mark };

    explicit SkyImageProvider(Kind kind);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    Kind m_kind;
};

} // namespace kit
