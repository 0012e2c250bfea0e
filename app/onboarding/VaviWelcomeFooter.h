#pragma once

#include "core/texts/VaviWelcomeStep.h"

#include <QList>
#include <QSizeF>
#include <QString>

namespace app {

// What the welcome window's footer and card look like on each step: the buttons after the
// spacer (and whether "Back" shows), and the card's width and least height.
namespace VaviWelcomeFooter {

struct Button {
    enum class Style { primary, plain, ghost };
    enum class Action { next, back, finish, openClipboardSettings };

    QString title;
    Style style = Style::primary;
    Action action = Action::next;

    friend bool operator==(const Button &, const Button &) = default;
};

struct Facts {
    bool accessibilityOn = false;
    bool clipboardAllowed = false;
    bool panelOpened = false;
};

// "Back" on every step but the first.
bool showsBack(vavi::VaviWelcomeStep step);
// The step's own buttons, left to right. Nothing on X11 can open the desktop's Accessibility
// settings, so that step offers only the move on.
QList<Button> buttons(vavi::VaviWelcomeStep step, Facts facts);
// The card content's width and least height.
QSizeF cardSize(vavi::VaviWelcomeStep step);

} // namespace VaviWelcomeFooter

} // namespace app
