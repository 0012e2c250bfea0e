#pragma once

#include "app/panel/list/PanelModelBinding.h"
#include "core/models/panel/VaviPanelEffect.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviPanelModel;
} // namespace vavi

namespace app {

// What the preview beside the action list shows of the selected action: for a transform or a
// colour conversion its result with a summary of the change and the buttons that keep or
// paste it; for any other action the copy itself and one button that runs it; with no action
// selected nothing to run. Made by the view over the model it is given (`panelModel`, a
// VaviPanelModel). Main thread only.
class PanelActionPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *panelModel READ panelModel WRITE setPanelModel NOTIFY panelModelChanged)
    // The id of the copy the actions act on; empty without one.
    Q_PROPERTY(QString itemID READ itemID NOTIFY changed)
    Q_PROPERTY(bool hasAction READ hasAction NOTIFY changed)
    // A transform or colour conversion is selected, whether or not it made a result.
    Q_PROPERTY(bool makesText READ makesText NOTIFY changed)
    // "Uppercase · preview".
    Q_PROPERTY(QString badgeTitle READ badgeTitle NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString wordsText READ wordsText NOTIFY changed)
    Q_PROPERTY(QString charactersText READ charactersText NOTIFY changed)
    Q_PROPERTY(QString linesText READ linesText NOTIFY changed)
    // The button row by case name: "result" (keep or paste the result), "action" (run the
    // action) or "none".
    Q_PROPERTY(QString buttons READ buttons NOTIFY changed)
    // The title of the Return button.
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)

public:
    // The result's counts are taken over no more than this many characters.
    static constexpr qsizetype countLimit = 200'000;

    // How a result differs from the copy's text, as the summary under it reads.
    struct Summary {
        QString words;
        QString characters;
        QString lines;

        friend bool operator==(const Summary &, const Summary &) = default;
    };
    // "3 words changed", "1,204 characters", "1 line": counts in the locale's digits with its
    // grouping. There is no singular of the first: one changed word reads "1 words changed".
    static Summary summary(QStringView before, QStringView result, const QLocale &locale);

    explicit PanelActionPreviewModel(QObject *parent = nullptr);

    QObject *panelModel() const;
    void setPanelModel(QObject *model);

    QString itemID() const;
    bool hasAction() const { return m_hasAction; }
    bool makesText() const { return m_makesText; }
    const QString &badgeTitle() const { return m_badgeTitle; }
    bool hasResult() const { return m_result.has_value(); }
    QString result() const { return m_result.value_or(QString()); }
    const QString &wordsText() const { return m_summary.words; }
    const QString &charactersText() const { return m_summary.characters; }
    const QString &linesText() const { return m_summary.lines; }
    QString buttons() const;
    const QString &primaryTitle() const { return m_primaryTitle; }

    // Return: runs the selected action; a result is pasted or copied. The effect is answered,
    // not sent, since running may close the view; the caller hands it on.
    Q_INVOKABLE vavi::VaviPanelEffect run();
    // Ctrl+Return: keeps a transform's or conversion's result as a new copy.
    Q_INVOKABLE vavi::VaviPanelEffect saveAsNewCopy();

Q_SIGNALS:
    void panelModelChanged();
    void changed();

private:
    void update();

    PanelModelBinding m_binding;
    // The followed model, none before one is given.
    vavi::VaviPanelModel *followed() const { return m_binding.model(); }
    bool m_hasAction = false;
    bool m_makesText = false;
    QString m_badgeTitle;
    std::optional<QString> m_result;
    QString m_primaryTitle;
    Summary m_summary;
    // What the summary was counted for, so a redraw does not count again.
    QString m_countedBefore;
    std::optional<QString> m_countedResult;
};

} // namespace app
