#pragma once

#include "app/panel/cards/NoticeFade.h"
#include "app/panel/cards/PanelBarLook.h"
#include "app/panel/cards/PanelResultsLook.h"
#include "app/common/style/GlassStyle.h"
#include "core/texts/VaviSettingsPage.h"
#include "core/models/panel/VaviPanelEffect.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vavi {
class VaviEngine;
class VaviPanelModel;
} // namespace vavi

namespace app {

class PanelMenus;

// The panel's two cards as their views read them: the sizes of the configured panel, what the
// search bar shows (token, field, prompt, trailing control), what the results card shows
// (pills, count line, banner, main area) and the menus' entries, all worked out from the panel
// model and the engine on every change they announce. The views' doings come back as calls:
// typing, the pills, the token, Back, the menus' choices, the banners' buttons. Effects for the
// panel window travel out through `effectRequested`. Main thread only; the model and the
// engine must outlive it.
class PanelCards final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel window over its model and the engine")

    // The size of the configured panel (changes with the settings).
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY metricsChanged)
    Q_PROPERTY(double resultsHeight READ resultsHeight NOTIFY metricsChanged)
    Q_PROPERTY(double listWidth READ listWidth NOTIFY metricsChanged)
    Q_PROPERTY(bool showsPreview READ showsPreview NOTIFY metricsChanged)

    // "browse" or "actions"; a change of it is what moves focus back to the field.
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)

    // The search bar. The field's text changes on every keystroke, the rest of the bar seldom.
    Q_PROPERTY(QString fieldText READ fieldText NOTIFY fieldTextChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY barChanged)
    Q_PROPERTY(QString token READ token NOTIFY barChanged) // "chip", "timeWord" or "none"
    Q_PROPERTY(QString chipTitle READ chipTitle NOTIFY barChanged)
    Q_PROPERTY(QString chipSymbol READ chipSymbol NOTIFY barChanged)
    Q_PROPERTY(QString timeWordText READ timeWordText NOTIFY barChanged)
    Q_PROPERTY(QString trailing READ trailing NOTIFY barChanged) // "back", "stack", "pause" or "apps"
    Q_PROPERTY(QString stackText READ stackText NOTIFY barChanged)
    Q_PROPERTY(QString pauseLabel READ pauseLabel NOTIFY barChanged)
    Q_PROPERTY(QString appLabel READ appLabel NOTIFY barChanged)
    Q_PROPERTY(bool appFiltered READ appFiltered NOTIFY barChanged)

    // The results card: pills as {key, title, symbol, isOn}; the count line; the banner kind
    // ("" for none, "problem", "paused", "pending", "denied") and its message; the main area ("actions",
    // "results" or "empty") and the preview column ("stack", "copy" or "none").
    Q_PROPERTY(QVariantList pills READ pills NOTIFY pillsChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY countChanged)
    Q_PROPERTY(bool countIsNotice READ countIsNotice NOTIFY countChanged)
    Q_PROPERTY(QString banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerSymbol READ bannerSymbol NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerMessage READ bannerMessage NOTIFY bannerChanged)
    Q_PROPERTY(QString mainArea READ mainArea NOTIFY mainChanged)
    Q_PROPERTY(QString previewColumn READ previewColumn NOTIFY mainChanged)
    // The selected copy's id ("" for none), for the preview column.
    Q_PROPERTY(QString selectedID READ selectedID NOTIFY mainChanged)

    // The live objects, for views that read them directly.
    Q_PROPERTY(QObject *panelModel READ panelModel CONSTANT)
    Q_PROPERTY(QObject *engine READ engine CONSTANT)

public:
    // Opens the application's settings at a page; unset until the settings window exists.
    using OpenSettings = std::function<void(vavi::VaviSettingsPage)>;

    PanelCards(vavi::VaviPanelModel &model, vavi::VaviEngine &engine, QObject *parent = nullptr);
    ~PanelCards() override;

    double cardWidth() const { return m_metrics.width; }
    double resultsHeight() const { return m_metrics.resultsHeight; }
    double listWidth() const { return m_metrics.listWidth; }
    bool showsPreview() const { return m_metrics.showsPreview; }

    QString mode() const;

    const PanelBarLook &bar() const { return m_bar; }
    QString fieldText() const { return m_bar.fieldText; }
    QString prompt() const { return m_bar.prompt; }
    QString token() const;
    QString chipTitle() const { return m_bar.chipTitle; }
    QString chipSymbol() const { return m_bar.chipSymbol; }
    QString timeWordText() const { return m_bar.timeWordText; }
    QString trailing() const;
    QString stackText() const { return m_bar.stackText; }
    QString pauseLabel() const { return m_bar.pauseLabel; }
    QString appLabel() const { return m_bar.appLabel; }
    bool appFiltered() const { return m_bar.appFiltered; }

    const PanelResultsLook &results() const { return m_results; }
    QVariantList pills() const;
    QString countLine() const { return m_results.countLine; }
    bool countIsNotice() const { return m_results.countIsNotice; }
    QString banner() const;
    QString bannerSymbol() const { return m_results.bannerSymbol; }
    QString bannerTitle() const { return m_results.bannerTitle; }
    QString bannerMessage() const { return m_results.bannerMessage; }
    QString mainArea() const;
    QString previewColumn() const;
    QString selectedID() const;

    QObject *panelModel() const;
    QObject *engine() const;
    PanelMenus &menus() { return *m_menus; }

    void setOpenSettings(OpenSettings open) { m_openSettings = std::move(open); }
    // The room the cards have on the screen the panel opens on; none for no limit.
    void setRoom(const std::optional<QSizeF> &room);
    // The locale of the counts and the pause texts; the system's unless set.
    void setLocale(const QLocale &locale);

    // Hands an effect to the panel window.
    Q_INVOKABLE void perform(const vavi::VaviPanelEffect &effect);

    // Calls of the views.
    // A click on the panel's transparent margin.
    Q_INVOKABLE void close();
    // The field was edited: the query in browse mode, the action query in actions mode.
    Q_INVOKABLE void setFieldText(const QString &text);
    Q_INVOKABLE void clearTimeWord();
    // Back from the action list to browsing.
    Q_INVOKABLE void back();
    // A pill by its key: a filter's or an action category's case name.
    Q_INVOKABLE void choosePill(const QString &key);
    // The menus' entries as {title, key}; an entry with an empty key is a separator. Each is
    // built when asked, so it shows the engine as it is at that moment.
    Q_INVOKABLE QVariantList pauseMenu() const;
    Q_INVOKABLE QVariantList bannerPauseMenu() const;
    Q_INVOKABLE QVariantList appMenu() const;
    // The choices of those menus, by the entry's key.
    Q_INVOKABLE void choosePause(const QString &key);
    Q_INVOKABLE void chooseApp(const QString &key);
    // The banners' buttons.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void capturePending();
    Q_INVOKABLE void openSettings();

Q_SIGNALS:
    void metricsChanged();
    void modeChanged();
    void barChanged();
    void fieldTextChanged();
    void pillsChanged();
    void countChanged();
    void bannerChanged();
    void mainChanged();
    // The panel window carries it out.
    void effectRequested(const vavi::VaviPanelEffect &effect);

private:
    // Works everything out again and announces the groups that changed.
    void update();


    vavi::VaviPanelModel &m_model;
    QPointer<vavi::VaviEngine> m_engine;
    std::unique_ptr<PanelMenus> m_menus;
    NoticeFade m_noticeFade;
    OpenSettings m_openSettings;
    QLocale m_locale;

    std::optional<QSizeF> m_room;
    GlassStyle::Metrics m_metrics;
    vavi::VaviPanelMode m_mode = vavi::VaviPanelMode::browse;
    PanelBarLook m_bar;
    PanelResultsLook m_results;
    std::optional<QUuid> m_selectedID;
};

} // namespace app
