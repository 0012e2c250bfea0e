#include "core/models/PasteStack.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

void PasteStack::toggle(const QUuid &id)
{
    const qsizetype at = ids.indexOf(id);
    if (at >= 0)
        ids.removeAt(at);
    else
        ids.append(id);
}

void PasteStack::clear()
{
    ids.clear();
}

void PasteStack::add(const QUuid &id)
{
    if (!ids.contains(id))
        ids.append(id);
}

void PasteStack::remove(const QUuid &id)
{
    ids.removeAll(id);
}

void PasteStack::move(const QUuid &id, qsizetype index)
{
    const qsizetype at = ids.indexOf(id);
    if (at < 0)
        return;
    ids.removeAt(at);
    ids.insert(std::clamp<qsizetype>(index, 0, ids.size()), id);
}

QList<VaviItem> PasteStack::items(const QList<VaviItem> &items) const
{
    if (ids.isEmpty())
        return {};
    // Index only what the stack asks for; the history can hold thousands of copies.
    QHash<QUuid, const VaviItem *> byId;
    byId.reserve(ids.size());
    for (const QUuid &id : ids)
        byId.insert(id, nullptr);
    for (const VaviItem &item : items) {
        const auto found = byId.find(item.id);
        if (found != byId.end() && *found == nullptr)
            *found = &item;
    }

    QList<VaviItem> stacked;
    stacked.reserve(ids.size());
    for (const QUuid &id : ids) {
        if (const VaviItem *item = byId.value(id))
            stacked.append(*item);
    }
    return stacked;
}

std::optional<qsizetype> PasteStack::number(const QUuid &id) const
{
    const qsizetype at = ids.indexOf(id);
    if (at < 0)
        return std::nullopt;
    return at + 1;
}

QString PasteStack::text(const QList<VaviItem> &items, Separator separator) const
{
    const QString between = string(separator);
    QString joined;
    bool first = true;
    for (const VaviItem &item : this->items(items)) {
        if (!item.text)
            continue;
        if (!first)
            joined += between;
        joined += item.text->toString();
        first = false;
    }
    return joined;
}

QString PasteStack::string(Separator separator)
{
    switch (separator) {
    case Separator::newLine: return u"\n"_s;
    case Separator::comma: return u", "_s;
    case Separator::space: return u" "_s;
    }
    return {};
}

std::optional<PasteStack::Separator> separator(VaviStackMode mode)
{
    switch (mode) {
    case VaviStackMode::onePerPaste: return std::nullopt;
    case VaviStackMode::newLines: return PasteStack::Separator::newLine;
    case VaviStackMode::commas: return PasteStack::Separator::comma;
    case VaviStackMode::spaces: return PasteStack::Separator::space;
    }
    return std::nullopt;
}

} // namespace vavi
