#pragma once

#include "core/records/VaviItem.h"
#include "core/records/settings/VaviStackMode.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace vavi {

// The copies stacked in the panel to be pasted together. Only ids are held: texts are looked
// up when the stack is pasted, so a copy forgotten in the meantime simply drops out.
struct PasteStack {
    // How the texts of a stack are joined into one paste.
    enum class Separator { newLine, comma, space };

    QList<QUuid> ids;

    // Removes the first occurrence of the id, or appends it when it is not stacked.
    void toggle(const QUuid &id);
    void clear();

    // The texts of the stacked copies found in `items`, in stack order, joined by the
    // separator. Copies without a text and ids without a copy are skipped; when two items
    // share an id the first one counts.
    QString text(const QList<VaviItem> &items, Separator separator) const;

    // Appends the id unless it is stacked already.
    void add(const QUuid &id);
    // Removes every occurrence of the id.
    void remove(const QUuid &id);
    // Takes the id out and puts it back at `index`, clamped to 0 … the number of remaining ids,
    // so a large index puts it last and a negative one first. An absent id changes nothing.
    void move(const QUuid &id, qsizetype index);

    // The stacked copies found in `items`, in stack order. Ids without a copy are skipped; when
    // two items share an id the first one counts.
    QList<VaviItem> items(const QList<VaviItem> &items) const;
    // The 1-based place of the id in the stack, the badge the panel shows on the copy.
    std::optional<qsizetype> number(const QUuid &id) const;

    // What goes between two joined texts.
    static QString string(Separator separator);

    friend bool operator==(const PasteStack &, const PasteStack &) = default;
};

// The joiner of the stack's texts under a stack mode; nothing when each paste takes the next
// copy.
std::optional<PasteStack::Separator> separator(VaviStackMode mode);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::PasteStack::Separator> {
    static constexpr std::array<std::string_view, 3> names{"newLine", "comma", "space"};
};
