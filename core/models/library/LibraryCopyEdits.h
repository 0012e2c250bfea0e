#pragma once

#include "core/analysis/transforms/VaviTransform.h"
#include "core/records/VaviItem.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

class VaviEngine;

// The library's edits of one copy, a part of `VaviLibraryViewModel` that callers hold through
// `edits()`: renaming, editing its text at once or through the one pending draft the detail
// pane's editor keeps, reverting to the copy's first text and transforming it in place. Main
// thread only.
class LibraryCopyEdits final : public QObject {
    Q_OBJECT
public:
    // A pending text edit of one copy: its id and the editor's text.
    struct Draft {
        QUuid id;
        QString text;

        friend bool operator==(const Draft &, const Draft &) = default;
    };

    // The engine and `locale` (which transforms read) must outlive the part; `say` puts a line
    // in the library's notice.
    LibraryCopyEdits(VaviEngine &engine, const QLocale &locale, std::function<void(const QString &)> say);

    void rename(const VaviItem &item, const QString &title);
    void edit(const VaviItem &item, const QString &text);
    const std::optional<Draft> &draft() const { return m_draft; }
    void setDraft(const QString &text, const VaviItem &item);
    bool hasDraft(const QUuid &id) const { return m_draft && m_draft->id == id; }
    // Stores the pending edit, if any, and forgets it.
    void keepDraft();
    void revert(const VaviItem &item);
    void apply(VaviTransform transform, const VaviItem &item);

Q_SIGNALS:
    void draftChanged();

private:
    void setDraftValue(std::optional<Draft> draft);
    // The engine's current copy with the id of `item`, else `item` itself.
    VaviItem current(const VaviItem &item) const;

    VaviEngine &m_engine;
    const QLocale &m_locale;
    std::function<void(const QString &)> m_say;
    std::optional<Draft> m_draft;
};

} // namespace vavi
