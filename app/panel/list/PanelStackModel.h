#pragma once

#include "app/panel/list/PanelModelBinding.h"
#include "core/models/PasteStack.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/VaviStackSequence.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/VaviItem.h"
#include "core/records/settings/VaviStackMode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviPanelModel;
} // namespace vavi

namespace app {

// The paste stack as the panel's stack view reads it: the stacked copies with their numbers,
// titles and captions, the list's height, the sentence that says what the next paste does and
// the paste button's title; and the view's doings (reorder by drag, take out, clear, change
// the mode, paste) turned into the panel model's calls. Every one of them ends a running
// one-per-paste sequence. Made by the view over the model it is given (`panelModel`, a
// VaviPanelModel). Main thread only.
class PanelStackModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *panelModel READ panelModel WRITE setPanelModel NOTIFY panelModelChanged)
    // One map per stacked copy that still exists, in stack order: id, number, title, caption.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(double listHeight READ listHeight NOTIFY changed)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY changed)
    // The stack mode by case name; setting it stores the setting.
    Q_PROPERTY(QString stackMode READ stackMode WRITE setStackMode NOTIFY changed)
    Q_PROPERTY(QStringList modes READ modes CONSTANT)
    Q_PROPERTY(QStringList modeTitles READ modeTitles CONSTANT)
    Q_PROPERTY(QString explanation READ explanation NOTIFY changed)
    Q_PROPERTY(QString pasteTitle READ pasteTitle NOTIFY changed)

public:
    // The height of one row; a drag moves a copy by one place per row it crosses.
    static constexpr double rowHeight = 46;

    // The places a drag of `dy` points moves a copy: dy / 46, rounded half away from zero, so
    // 23 moves one place and 22.9 none. Offsets that are not numbers move nothing; huge ones
    // are kept to a number of places no stack reaches.
    static qsizetype dragSteps(double dy);
    // The stack index a copy shown at row `row` of `shown` goes to when dragged by `dy`: the
    // place in the stack of the copy shown at row `row` + steps (within the list), so that the
    // copy lands on that row whatever forgotten copies the stack still holds.
    static qsizetype dropIndex(const vavi::PasteStack &stack, const QList<vavi::VaviItem> &shown, qsizetype row,
                               double dy);
    // "Email address" for text with an e-mail in it, else the kind's label; then " · " and the
    // source application's name when there is one.
    static QString caption(const vavi::VaviItem &item);
    // What the next paste does: the sequence's progress while one runs, else the mode's way.
    // The application is the target's name, or "the app".
    static QString explanation(const std::optional<vavi::VaviStackSequence> &sequence, vavi::VaviStackMode mode,
                               const std::optional<vavi::VaviTargetApp> &target);
    // "Paste 2 of 3" in a sequence, "Paste 1 of 3" one per paste, else "Paste All 3"; "Copy"
    // in place of "Paste" where Return only copies.
    enum class Verb { paste, copy };
    static QString pasteTitle(const std::optional<vavi::VaviStackSequence> &sequence, vavi::VaviStackMode mode,
                              qsizetype count, Verb verb);
    // min(count, 3) rows of 46 and the list's padding of 8.
    static double listHeight(qsizetype count);

    explicit PanelStackModel(QObject *parent = nullptr);

    QObject *panelModel() const;
    void setPanelModel(QObject *model);

    const QVariantList &rows() const { return m_rows; }
    double listHeight() const { return listHeight(m_rows.size()); }
    bool scrolls() const { return m_rows.size() > 3; }
    QString stackMode() const;
    void setStackMode(const QString &mode);
    static QStringList modes();
    static QStringList modeTitles();
    const QString &explanation() const { return m_explanation; }
    const QString &pasteTitle() const { return m_pasteTitle; }

    // A drag of row `row`'s handle ended `dy` points from where it started.
    Q_INVOKABLE void drop(int row, double dy);
    // The copy with this id (upper-case text) goes out of the stack.
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void clear();
    // Pastes the stack as Return does. The effect is answered, not sent: pasting empties the
    // stack and so closes the view; the caller hands it on.
    Q_INVOKABLE vavi::VaviPanelEffect paste();

Q_SIGNALS:
    void panelModelChanged();
    void changed();

private:
    void update();

    PanelModelBinding m_binding;
    // The followed model, none before one is given.
    vavi::VaviPanelModel *followed() const { return m_binding.model(); }
    QList<vavi::VaviItem> m_items;
    QVariantList m_rows;
    QString m_explanation;
    QString m_pasteTitle;
};

} // namespace app
