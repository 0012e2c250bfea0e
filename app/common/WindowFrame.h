#pragma once

#include <QList>
#include <QMargins>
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

    // What a window's own area may take of a screen's visible area `visible` once the window
    // manager has drawn its frame round it (`decoration`: the title bar and borders, none for a
    // frameless window): with the frame it fills the visible area at most.
    static QRect room(const QRect &visible, QMargins decoration);

    // Where a window opens: its frame and the least size it may be given.
    struct Placement {
        QRect frame;
        QSize minimum;

        friend bool operator==(const Placement &, const Placement &) = default;
    };
    // The frame a window opens at, from what was stored, the screens' visible areas and the
    // primary screen's (none without a screen), for a window of least size `least` and first
    // size `first`. A window never opens larger than the visible area of the screen it opens
    // on, nor with its title bar off it: a small screen, or a large scale factor, lowers the
    // least size to what the screen holds, and a stored frame (from another screen or scale)
    // is restored only on a screen at least its size; otherwise the window opens at its first
    // size, fitted and centred. The window manager's `decoration` round the window's own area
    // counts as part of the window: its title bar lies on the screen too.
    static Placement place(const QVariant &stored, const QList<QRect> &screens, const std::optional<QRect> &primary,
                           QSize least, QSize first, QMargins decoration = {});
};

} // namespace app
