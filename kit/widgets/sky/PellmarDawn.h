#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kit {

// The kit's own dawn landscape, for backdrops that should not depend on the user's desktop
// picture: a night-to-dawn sky with stars, a warm glow low on the right and five hills with
// mist between them, written as SVG and rendered once per process at its natural size.
class PellmarDawn {
public:
    PellmarDawn() = delete;

    static constexpr int width = 2560;
    static constexpr int height = 1664;

    // The picture, the same image on every call from any thread; none when the SVG cannot be
    // rendered, and then for good. Callers must not change it.
    static const std::optional<QImage> &image();
    // `image` as the desktop-picture source asks for its dawn: a null image when there is none.
    static QImage provide();
    // The SVG text the picture is rendered from.
    static const QByteArray &svg();
};

} // namespace kit
