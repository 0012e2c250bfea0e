#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <optional>

namespace app {

// Where the library window opens and how big: its first size from the screen, and the frame the
// person left it at, kept in user defaults and restored only while a screen still shows it.
// Pure: screens and stored values come in as arguments.
class WindowFrame {
public:
    // The user-defaults key the frame is kept under, as "x y width height" in screen pixels.
    static constexpr QLatin1StringView key{"Pellmar Vavi Library Window"};
    static constexpr QSize largest{1320, 820};
    static constexpr QSize minimum{900, 560};
    // What the first size leaves of the screen's visible area.
    static constexpr int spareWidth = 80;
    static constexpr int spareHeight = 60;

    // The first size on a screen whose visible area is `visible`; the largest without a screen.
    static QSize firstSize(const std::optional<QRect> &visible);
    // `size` centred in `visible`.
    static QRect centred(QSize size, const QRect &visible);
    // The stored frame, when it reads as one and its title bar lies on one of `screens` (their
    // visible areas); its size is never below the minimum.
    static std::optional<QRect> restored(const QVariant &stored, const QList<QRect> &screens);
    // The same for a window whose size is never below `least` (the settings window's frame).
    static std::optional<QRect> restored(const QVariant &stored, const QList<QRect> &screens, QSize least);
    // The frame as it is stored.
    static QString stored(const QRect &frame);
};

} // namespace app
