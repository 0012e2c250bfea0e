#pragma once

#include "core/records/settings/VaviSettingsChoices.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <optional>

namespace app {

// Where the panel's card goes when it opens. Screen coordinates grow downwards, as X11 gives
// them; the card is `w` by `h` and its window has transparent margins around it for the
// shadows. Pure: the controller reads the screens, the pointer and the stored corner and hands
// them in.
struct PanelPlacement {
    // The card's transparent margins inside the window.
    static constexpr double leftMargin = 72;
    static constexpr double rightMargin = 72;
    static constexpr double topMargin = 30;
    static constexpr double bottomMargin = 104;
    // The card keeps this gap to the edges of the screen's work area when it fits.
    static constexpr double edgeGap = 8;

    struct Screen {
        QRectF frame;     // the whole screen
        QRectF available; // its work area: without panels and docks
    };

    struct Input {
        // In the system's order.
        QList<Screen> screens;
        // Index into `screens` of the primary screen; none when there is none.
        std::optional<qsizetype> primary;
        QPointF mouse;
        QSizeF card;
        vavi::VaviPanelPosition position = vavi::VaviPanelPosition::centre;
        // The corner stored under "vaviPanelTopLeft", already parsed.
        std::optional<QPointF> stored;
    };

    // The card's top-left corner; none when there is no screen at all (the window then keeps
    // its frame).
    static std::optional<QPointF> place(const Input &input);
    // The work area of the screen the panel opens on: the one under the pointer, else the
    // primary one; none without a screen.
    static std::optional<QRectF> workArea(const Input &input);
    // The room the cards have in `workArea`: all of it but the gap to its edges.
    static QSizeF room(const QRectF &workArea);

    // The window's frame for a card at `topLeft`.
    static QRectF windowFrame(QPointF topLeft, QSizeF card);
    // The card's top-left corner inside a window at `frame`.
    static QPointF cardTopLeft(QRectF frame);

    // The stored corner: exactly two finite numbers, given as numbers or as texts that read
    // fully as numbers. Anything else is none.
    static std::optional<QPointF> parseStored(const QVariant &value);
    // The value stored for a corner: two number texts, which read back the same.
    static QVariant storedValue(QPointF topLeft);
};

} // namespace app
