#pragma once

#include "app/onboarding/VaviWelcomeWords.h"
#include "core/records/settings/VaviPanelTrigger.h"
#include "core/records/settings/VaviShortcut.h"
#include "core/texts/VaviWelcomeStep.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace app {

// What the welcome window shows and what its controller has seen: the step on screen, the two
// permissions as last seen, the try-it step's progress and the last step's login switch. The
// controller writes it (the switch is the view's); the views bind to it. Main thread only.
class VaviWelcomeState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int step READ stepValue NOTIFY stepChanged)
    Q_PROPERTY(bool accessibilityOn READ accessibilityOn NOTIFY accessibilityOnChanged)
    Q_PROPERTY(bool clipboardAllowed READ clipboardAllowed NOTIFY clipboardAllowedChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(bool panelOpened READ panelOpened NOTIFY panelOpenedChanged)
    Q_PROPERTY(int keysDown READ keysDown NOTIFY keysDownChanged)
    Q_PROPERTY(bool opensAtLogin READ opensAtLogin WRITE setOpensAtLogin NOTIFY opensAtLoginChanged)
    Q_PROPERTY(bool doubleTapAvailable READ doubleTapAvailable NOTIFY doubleTapAvailableChanged)
    Q_PROPERTY(QString triggerSymbol READ triggerSymbolText NOTIFY triggerChanged)
    Q_PROPERTY(QString panelHint READ panelHint NOTIFY triggerChanged)
    Q_PROPERTY(QString accessibilityName READ accessibilityName CONSTANT)
    // The steps' words as shown here: the greeting's search hint and sentence, the last step's
    // sentence and tips, and the try-it step's (see VaviWelcomeWords::tryItMap).
    Q_PROPERTY(QString helloHint READ helloHint NOTIFY triggerChanged)
    Q_PROPERTY(QString helloText READ helloText NOTIFY triggerChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY triggerChanged)
    Q_PROPERTY(QVariantList doneTips READ doneTips CONSTANT)
    Q_PROPERTY(QVariantMap tryIt READ tryIt NOTIFY tryItChanged)
    // The row of the greeting's picture that is lit: 0, 1 or 2.
    Q_PROPERTY(int highlight READ highlight NOTIFY highlightChanged)
    // The footer's buttons on this step, each a map of title, style ("primary", "plain") and
    // action ("next", "finish", "openClipboardSettings"); and whether "Back" shows.
    Q_PROPERTY(QVariantList footerButtons READ footerButtons NOTIFY footerChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY stepChanged)
    // The card content's width and least height on this step.
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY stepChanged)
public:
    // On X11 the permission to type keys is the server's XTest extension.
    static constexpr QLatin1StringView xAccessibilityName{"XTest"};
    static constexpr int mostKeysDown = 2;

    explicit VaviWelcomeState(QObject *parent = nullptr);

    vavi::VaviWelcomeStep step() const { return m_step; }
    int stepValue() const { return vavi::rawValue(m_step); }
    bool accessibilityOn() const { return m_accessibilityOn; }
    bool clipboardAllowed() const { return m_clipboardAllowed; }
    bool copied() const { return m_copied; }
    bool panelOpened() const { return m_panelOpened; }
    int keysDown() const { return m_keysDown; }
    bool opensAtLogin() const { return m_opensAtLogin; }
    bool doubleTapAvailable() const { return m_doubleTapAvailable; }
    vavi::VaviPanelTrigger trigger() const { return m_trigger; }
    const std::optional<vavi::VaviShortcut> &fallback() const { return m_fallback; }
    QString accessibilityName() const { return xAccessibilityName; }
    QVariantList footerButtons() const;
    bool showsBack() const;
    QSizeF cardSize() const;

    // "⌘" for a double tap of ⌘ and so on; none when the trigger is off.
    std::optional<QString> triggerSymbol() const;
    QString helloHint() const;
    QString helloText() const;
    QString doneText() const;
    QVariantList doneTips() const;
    VaviWelcomeWords::TryItFacts tryItFacts() const;
    QVariantMap tryIt() const;
    int highlight() const { return m_highlight; }
    QString triggerSymbolText() const { return triggerSymbol().value_or(QString()); }
    // How the panel opens: "Double-tap ⌘", "Press ⌃⌘V" for the fallback when the trigger is off,
    // else "Open Pellmar Clipboard". Captions are the stored ones; views show them through
    // the key-caption table.
    QString panelHint() const;

    // The step a forward or backward move reaches from the present one.
    vavi::VaviWelcomeStep nextStep() const;
    vavi::VaviWelcomeStep previousStep() const;

    void setStep(vavi::VaviWelcomeStep step);
    void setAccessibilityOn(bool on);
    void setClipboardAllowed(bool allowed);
    void setCopied(bool copied);
    void setPanelOpened(bool opened);
    void setKeysDown(int count);
    void setOpensAtLogin(bool opens);
    void setDoubleTapAvailable(bool available);
    void setHighlight(int row);
    void setTrigger(vavi::VaviPanelTrigger trigger, std::optional<vavi::VaviShortcut> fallback);

Q_SIGNALS:
    void stepChanged();
    void accessibilityOnChanged();
    void clipboardAllowedChanged();
    void copiedChanged();
    void panelOpenedChanged();
    void keysDownChanged();
    void opensAtLoginChanged();
    void doubleTapAvailableChanged();
    void triggerChanged();
    void footerChanged();
    void tryItChanged();
    void highlightChanged();

private:
    vavi::ClipboardReading reading() const;

    vavi::VaviWelcomeStep m_step = vavi::VaviWelcomeStep::hello;
    bool m_accessibilityOn = false;
    bool m_clipboardAllowed = false;
    bool m_copied = false;
    bool m_panelOpened = false;
    int m_keysDown = 0;
    bool m_opensAtLogin = true;
    bool m_doubleTapAvailable = true;
    int m_highlight = 0;
    vavi::VaviPanelTrigger m_trigger = vavi::VaviPanelTrigger::doubleCommand;
    std::optional<vavi::VaviShortcut> m_fallback = vavi::VaviShortcut::panelDefault;
};

} // namespace app
