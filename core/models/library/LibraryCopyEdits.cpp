#include "core/models/library/LibraryCopyEdits.h"

#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/VaviTitle.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace vavi {

LibraryCopyEdits::LibraryCopyEdits(VaviEngine &engine, const QLocale &locale, std::function<void(const QString &)> say)
    : m_engine(engine), m_locale(locale), m_say(std::move(say))
{
}

void LibraryCopyEdits::setDraftValue(std::optional<Draft> draft)
{
    if (draft == m_draft)
        return;
    m_draft = std::move(draft);
    Q_EMIT draftChanged();
}

VaviItem LibraryCopyEdits::current(const VaviItem &item) const
{
    return m_engine.item(item.id).value_or(item);
}

void LibraryCopyEdits::rename(const VaviItem &item, const QString &title)
{
    m_engine.edits().rename(item.id, title);
}

void LibraryCopyEdits::edit(const VaviItem &item, const QString &text)
{
    if (item.text == text)
        return;
    m_engine.edits().edit(item, text);
}

void LibraryCopyEdits::setDraft(const QString &text, const VaviItem &item)
{
    // A draft of another copy is stored, not lost, when the editor moves on.
    if (m_draft && m_draft->id != item.id)
        keepDraft();
    const VaviItem copy = current(item);
    // A copy without text reads as empty in the editor: leaving it empty is no edit.
    if (copy.plainText() == text)
        setDraftValue(std::nullopt);
    else
        setDraftValue(Draft{.id = copy.id, .text = text});
}

void LibraryCopyEdits::keepDraft()
{
    if (!m_draft)
        return;
    // Taken before anything else, so a call the engine's change leads to finds nothing.
    const Draft draft = *m_draft;
    setDraftValue(std::nullopt);
    const std::optional<VaviItem> copy = m_engine.item(draft.id);
    if (!copy)
        return;
    if (copy->text != draft.text)
        m_engine.edits().edit(*copy, draft.text);
}

void LibraryCopyEdits::revert(const VaviItem &item)
{
    if (hasDraft(item.id))
        setDraftValue(std::nullopt);
    m_engine.edits().revert(current(item).id);
}

void LibraryCopyEdits::apply(VaviTransform transform, const VaviItem &item)
{
    keepDraft();
    const VaviItem copy = current(item);
    if (copy.text) {
        const QString text = copy.text->toString();
        const std::optional<QString> result = vavi::apply(transform, text, m_locale);
        if (result && *result != text) {
            m_engine.edits().edit(copy, *result);
            m_say(vavi::title(transform));
            return;
        }
    }
    m_say(u"That doesn\u2019t change this copy"_s);
}

} // namespace vavi
