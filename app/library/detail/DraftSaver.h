#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/CompactText.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kit {
class Scheduler;
class Worker;
}

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {


// The state behind the detail pane's text editor of one copy: the text in the editor (the
// draft), its counts line, and when what was typed is saved. Every change hands the text to the
// view model, which holds it as the copy's pending edit; a save follows 0.6 s after the last
// change while that edit is held, and leaving the editor saves at once, so typing is never lost.
// A change of the copy's text from elsewhere replaces the editor's text, unless the person is
// typing (focused, a save pending): their text wins and is saved over it.
//
// The counts of a text longer than `countedAtOnce` are worked out on `counter`, one count at a
// time and always of the newest text, and the last count made is shown meanwhile. Main thread
// only; the view model, scheduler and counter must outlive it or be null when they go.
class DraftSaver final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the detail pane for its editor")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // "12 characters · 2 words · 1 line".
    Q_PROPERTY(QString counts READ counts NOTIFY countsChanged)
    Q_PROPERTY(bool pending READ isPending NOTIFY pendingChanged)
    // The saver's own copy, whatever the pane shows meanwhile: its kind's case name ("code"),
    // and whether it was edited and keeps what was first copied.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool edited READ isEdited NOTIFY editedChanged)

public:
    static constexpr double saveDelay = 0.6;
    static constexpr qsizetype countedAtOnce = 200'000;

    struct Services {
        vavi::VaviLibraryViewModel &model;
        kit::Scheduler &scheduler;
        QLocale locale;
        // Counts long texts; null counts every text at once. Shared: a saver may outlive the
        // one that gave it, with a count of its text still to come back and start the next.
        std::shared_ptr<kit::Worker> counter;
    };

    DraftSaver(Services services, const QUuid &id, QObject *parent = nullptr);
    // Saves what is pending, as leaving the editor does.
    ~DraftSaver() override;

    const QUuid &id() const { return m_id; }
    const QString &text() const { return m_text; }
    const QString &counts() const { return m_counts; }
    bool isPending() const { return m_pending.isActive(); }
    const QString &kind() const { return m_kind; }
    bool isEdited() const { return m_edited; }

    // The editor is shown: its text becomes the copy's text.
    Q_INVOKABLE void appear();
    // The editor's text is now `text` (typing, a paste, the view setting the text it was given).
    Q_INVOKABLE void edit(const QString &text);
    Q_INVOKABLE void setFocused(bool focused);
    // The editor goes: what is pending is saved at once.
    Q_INVOKABLE void leave();
    // Back to what was copied: the pending save is dropped and the copy's original restored.
    Q_INVOKABLE void revert();

Q_SIGNALS:
    void textChanged();
    void countsChanged();
    void pendingChanged();
    void editedChanged();

private:
    void followCopy();
    void changed(const QString &text);
    void cancelPending();
    void save();
    void count();
    void setCounts(const QString &counts);

    QPointer<vavi::VaviLibraryViewModel> m_model;
    kit::Scheduler &m_scheduler;
    QLocale m_locale;
    std::shared_ptr<kit::Worker> m_counter;
    QUuid m_id;
    QString m_text;
    // The copy's text last seen, so a change from elsewhere is told from an unchanged one.
    QString m_seen;
    // What `m_seen` was read from: every change of the library asks again, and an unchanged
    // copy shares this buffer, so it is told unchanged without converting its whole text.
    std::optional<kit::CompactText> m_seenSource;
    QString m_counts;
    QString m_kind;
    bool m_edited = false;
    kit::ScheduledWork m_pending;
    bool m_appeared = false;
    bool m_focused = false;
    // Long-text counts: one in flight at a time, tagged with the change it counted.
    quint64 m_generation = 0;
    bool m_counting = false;
};

} // namespace app
