#pragma once

#include "core/records/settings/VaviPanelTrigger.h"
#include "core/records/settings/VaviShortcut.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace app {

// What the welcome steps say, worked out from the flow's state and shown as a Linux user reads
// it: the panel's trigger named by the keys pressed here (platform::keyCaption) and the phrases
// of the other platform put through the application's words table (viewText).
namespace VaviWelcomeWords {

// "⌘" for a double tap of ⌘ and so on, in the stored symbols; none when the trigger is off.
std::optional<QString> triggerSymbol(vavi::VaviPanelTrigger trigger);

// The facts the try-it step's title, text and key caps depend on.
struct TryItFacts {
    vavi::VaviPanelTrigger trigger = vavi::VaviPanelTrigger::doubleCommand;
    std::optional<vavi::VaviShortcut> fallback;
    // A double tap is seen here through the X Input extension.
    bool doubleTapAvailable = true;
    bool copied = false;
    bool panelOpened = false;
    int keysDown = 0;
};

struct KeyCap {
    QString text;
    bool down = false;
    // A "+" stands before the cap: the caps of a shortcut pressed together.
    bool joined = false;

    friend bool operator==(const KeyCap &, const KeyCap &) = default;
};

struct TryIt {
    // The modifier to tap twice, in its stored symbol; none when the double tap cannot be seen
    // and a shortcut can be offered instead, or when the trigger is off.
    std::optional<QString> tapSymbol;
    QString heading;
    QString detail;
    QList<KeyCap> keys;
    // The key row read out as one element.
    QString keysLabel;
};

TryIt tryIt(const TryItFacts &facts);
// The same for the view: { tapSymbol, heading, detail, keysLabel, keys: [{ text, down, joined }] }.
QVariantMap tryItMap(const TryItFacts &facts);

// The hint at the end of the greeting's search field: the trigger's key twice ("Ctrl Ctrl"),
// the fallback shortcut ("Super+Ctrl+V"), or nothing.
QString helloHint(vavi::VaviPanelTrigger trigger, const std::optional<vavi::VaviShortcut> &fallback);
// The greeting's sentence around `panelHint` (in stored symbols).
QString helloText(const QString &panelHint);
// The last step's sentence around `panelHint` (in stored symbols).
QString doneText(const QString &panelHint);
// The last step's three tips, in order: each { keys: [chip texts], label }.
QVariantList doneTips();

} // namespace VaviWelcomeWords

} // namespace app
