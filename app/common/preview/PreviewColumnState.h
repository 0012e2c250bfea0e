#pragma once

#include "app/common/preview/PreviewActions.h"
#include "app/common/preview/PreviewCopy.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vavi {
class VaviPanelModel;
}

namespace app {

class PreviewMaker;

// The state of the panel's preview column for the copy selected in the panel model: the copy
// as the header, body and statistics show it, the action row's buttons and titles, and the
// plain-text hint. It follows the model and the engine and publishes `changed` whenever what
// it shows differs. Its buttons end in a panel-model call or in an effect handed to the panel
// window through the previews' `perform`. Main thread only.
class PreviewColumnState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PreviewMaker.column")
    // The selected copy; null while none is selected.
    Q_PROPERTY(app::PreviewCopy *item READ item NOTIFY changed)
    Q_PROPERTY(bool showsAppIcon READ showsAppIcon NOTIFY changed)
    // The per-copy buttons as {title, key}: key is "" for none and written as core writes
    // keys ("⌘O"); views show it through KeyCaption.
    Q_PROPERTY(QVariantList actions READ actionList NOTIFY actionsChanged)
    // "Copy" shows beside the paste button.
    Q_PROPERTY(bool canPaste READ canPaste NOTIFY changed)
    Q_PROPERTY(QString pasteTitle READ pasteTitle NOTIFY changed)
    // The hint's key and words: "⇧↩" and "Plain text".
    Q_PROPERTY(QString hintKey READ hintKey CONSTANT)
    Q_PROPERTY(QString hintText READ hintText CONSTANT)

public:
    PreviewColumnState(vavi::VaviPanelModel &model, PreviewMaker &previews, QLocale locale,
                       QObject *parent = nullptr);
    ~PreviewColumnState() override;

    PreviewCopy *item() const { return m_item; }
    bool showsAppIcon() const { return m_showsAppIcon; }
    const QList<PreviewActions::Action> &actions() const { return m_actions; }
    QVariantList actionList() const;
    bool canPaste() const { return m_canPaste; }
    const QString &pasteTitle() const { return m_pasteTitle; }
    // Shift+Return always pastes plain text, whatever the setting, so the hint never names
    // the formatted form.
    static QString hintKey() { return QStringLiteral("⇧↩"); }
    static QString hintText() { return QStringLiteral("Plain text"); }

    // The per-copy button at `index`; nothing when there is none or no copy is selected.
    Q_INVOKABLE void run(int index);
    // "Copy": copies the selected copy through the panel model.
    Q_INVOKABLE void copy();
    // The paste button: pastes the selected copy, plain or formatted as the settings say.
    Q_INVOKABLE void paste();

    // The row variant for measured button widths: {count, captions}.
    Q_INVOKABLE QVariantMap fit(const QVariantList &withCaptions, const QVariantList &withoutCaptions,
                                double trailing, double available) const;

    // Works everything out again from the model and the engine.
    void refresh();

Q_SIGNALS:
    void changed();
    // The buttons differ; `changed` comes with it. Apart, because the row makes its buttons
    // again whenever it is told, and most copies one after another have the same ones.
    void actionsChanged();

private:
    void hand(const std::optional<vavi::VaviPanelEffect> &effect);

    QPointer<vavi::VaviPanelModel> m_model;
    QPointer<PreviewMaker> m_previews;
    QLocale m_locale;
    QPointer<PreviewCopy> m_item;
    bool m_showsAppIcon = true;
    QList<PreviewActions::Action> m_actions;
    bool m_canPaste = false;
    QString m_pasteTitle;
    bool m_refreshQueued = false;
};

} // namespace app
