#pragma once

#include "kit/documents/todos/SharedToDoItem.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QUuid>

#include <optional>

namespace kit {

// One shared to-do list: its items in stored order, open ones shown before done ones. Every
// operation given an id the list does not hold changes nothing.
struct SharedToDoList {
    static constexpr qsizetype maxTitleLength = 200;
    static constexpr qsizetype maxItems = 500;

    QUuid id;
    QList<SharedToDoItem> items;
    // The sibling application's widget this list was imported from.
    std::optional<QUuid> ownerWidget;

    QList<SharedToDoItem> openItems() const;
    QList<SharedToDoItem> doneItems() const;
    QList<SharedToDoItem> orderedItems() const;

    // Puts a new open item right behind the last open one (first when none is open). Nothing
    // is added, and the result is none, for a blank title, a full list (500), or an id the
    // list already holds: stored twice, the next read would keep only the first of the two.
    std::optional<SharedToDoItem> add(QStringView title, const QUuid &itemID);
    void setDone(bool done, const QUuid &itemID);
    // A blank title changes nothing.
    void rename(const QUuid &itemID, QStringView title);
    void remove(const QUuid &itemID);
    void clearDone();
    // Moves an open item to `position` among the other open items (held to their range);
    // the list then holds every open item followed by every done one. A done item stays.
    void move(const QUuid &itemID, qsizetype position);

    // The title a to-do keeps: trimmed, at most 200 characters; may be empty.
    static QString cleanTitle(QStringView title);

    // Nothing when the element has no UUID text under "id". Items that do not read are
    // skipped, and so is a later item with an id already read.
    static std::optional<SharedToDoList> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;

    friend bool operator==(const SharedToDoList &, const SharedToDoList &) = default;
};

} // namespace kit
