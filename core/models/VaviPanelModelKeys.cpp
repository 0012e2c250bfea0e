// The panel's keys in browse mode and the operations they run on the selection.
#include "core/models/VaviPanelModel.h"

#include "core/analysis/text/OpenableLink.h"
#include "core/capture/VaviEngine.h"

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

using KeyCase = VaviPanelKey::Case;

} // namespace

QString VaviPanelModel::pinnedNotice()
{
    return u"Pinned, and in Pellmar Corvel too"_s;
}

VaviPanelModel::Effect VaviPanelModel::handle(const Key &key)
{
    setNotice(std::nullopt);
    if (m_mode == Mode::actions)
        return handleInActions(key);

    const std::optional<VaviItem> current = selected();
    switch (key.kind()) {
    case KeyCase::up:
    case KeyCase::down:
        moveSelection(key.kind() == KeyCase::up ? -1 : 1);
        return Effect::none();
    case KeyCase::shiftUp:
    case KeyCase::shiftDown:
        if (m_selectedID) {
            addToStack(*m_selectedID);
            moveSelection(key.kind() == KeyCase::shiftUp ? -1 : 1);
            if (m_selectedID)
                addToStack(*m_selectedID);
        }
        return Effect::none();
    case KeyCase::commandClick:
        if (key.itemID())
            toggleInStack(*key.itemID());
        return Effect::none();
    case KeyCase::returnKey:
    case KeyCase::shiftReturn:
        if (!m_stack.ids.isEmpty())
            return pasteStack();
        if (!current)
            return Effect::none();
        return paste(*current, key.kind() == KeyCase::shiftReturn ? std::optional(VaviPayload::Form::plainText)
                                                                  : std::nullopt);
    case KeyCase::commandNumber: {
        const int number = key.number().value_or(0);
        if (number < 1 || number > 9 || number > m_results.size())
            return Effect::none();
        return paste(m_results[number - 1], std::nullopt);
    }
    case KeyCase::escape:
        if (m_query.isEmpty() && !m_timeWord)
            return Effect::close();
        setQuery(QString());
        setTimeWord(std::nullopt);
        return Effect::none();
    case KeyCase::deleteOnEmpty:
        if (m_timeWord)
            setTimeWord(std::nullopt);
        else if (m_appFilter)
            setAppFilter(std::nullopt);
        return Effect::none();
    case KeyCase::tab:
    case KeyCase::shiftTab:
        setFilter(step(m_filter, kit::allCases<VaviFilter>(), key.kind() == KeyCase::tab ? 1 : -1));
        return Effect::none();
    case KeyCase::commandK:
        openActions();
        return Effect::none();
    case KeyCase::commandO:
        return current ? openLink(*current) : Effect::none();
    case KeyCase::commandS:
        return current && current->kind == VaviKind::image ? Effect::saveImage(*current) : Effect::none();
    case KeyCase::space:
    case KeyCase::commandY:
        return current && canQuickLook(*current) ? Effect::quickLook(*current) : Effect::none();
    case KeyCase::commandP:
        if (current) {
            m_engine.togglePin(*current);
            say(m_engine.isPinned(current->id) ? pinnedNotice() : u"Unpinned"_s, NoticeFade::stays);
        }
        return Effect::none();
    case KeyCase::commandC:
        return current ? copy(*current) : Effect::none();
    case KeyCase::commandDelete:
        if (current)
            deleteSelected(*current);
        return Effect::none();
    case KeyCase::commandReturn:
        return Effect::none();
    }
    return Effect::none();
}

void VaviPanelModel::moveSelection(int delta)
{
    if (m_results.isEmpty())
        return;
    const qsizetype current = selectedIndex().value_or(-1);
    const qsizetype next = std::clamp<qsizetype>(current + delta, 0, m_results.size() - 1);
    setSelectedID(m_results[next].id);
}

void VaviPanelModel::deleteSelected(const VaviItem &item)
{
    const auto found = std::find_if(m_results.cbegin(), m_results.cend(),
                                    [&](const VaviItem &candidate) { return candidate.id == item.id; });
    const std::optional<qsizetype> position =
        found == m_results.cend() ? std::nullopt : std::optional<qsizetype>(found - m_results.cbegin());
    m_engine.forget(item.id);
    if (m_stack.ids.contains(item.id))
        editStack([&](PasteStack &stack) { stack.remove(item.id); });
    refresh(KeepSelection::no);
    if (position && !m_results.isEmpty())
        setSelectedID(m_results[std::min(*position, m_results.size() - 1)].id);
}

VaviPanelModel::Effect VaviPanelModel::openLink(const VaviItem &item)
{
    if (item.kind == VaviKind::file)
        return Effect::reveal(item.fileURLs());
    if (item.kind != VaviKind::link || !item.text)
        return Effect::none();
    const QUrl url(item.text->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return Effect::none();
    // A file link is shown in the file manager rather than run.
    if (url.isLocalFile())
        return Effect::reveal({url});
    return isOpenableLink(url) ? Effect::open(url) : Effect::none();
}

bool VaviPanelModel::canQuickLook(const VaviItem &item)
{
    return item.kind != VaviKind::color && !item.isSensitive;
}

} // namespace vavi
