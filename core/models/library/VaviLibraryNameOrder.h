#pragma once

#include "core/records/VaviItem.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/foundation/UuidHash.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

namespace vavi {

// Orders copies by title the way a file manager orders names: case-insensitive, runs of digits
// by their value, by the rules of the user's locale, and so in the C locale too. Sort keys are kept per copy and title between sorts,
// because making a key costs far more than comparing two, and a list is re-sorted after every
// change while its titles rarely change.
class VaviLibraryNameOrder {
public:
    // How copies whose titles compare equal are ordered.
    enum class Ties { newestFirst, asFound };
    using TitleOf = std::function<QString(const VaviItem &)>;

    explicit VaviLibraryNameOrder(const QLocale &locale);

    void setLocale(const QLocale &locale);
    // Sorts ascending by title; stable.
    void sort(QList<VaviItem> &items, const TitleOf &titleOf, Ties ties);

private:
    struct Key {
        QString title;
        QByteArray key;
    };

    QLocale m_locale;
    std::unique_ptr<kit::StandardOrder> m_order;
    kit::UuidMap<Key> m_keys;
};

} // namespace vavi
