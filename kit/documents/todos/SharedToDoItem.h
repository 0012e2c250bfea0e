#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// One to-do of a shared to-do list; its id never changes once it is made.
struct SharedToDoItem {
    QUuid id;
    QString title;
    bool done = false;

    // Nothing when the element has no UUID text under "id" or no text under "title"; a done
    // mark that is no boolean reads as not done.
    static std::optional<SharedToDoItem> fromJson(const QJsonValue &element);
    QJsonObject toJson() const;

    friend bool operator==(const SharedToDoItem &, const SharedToDoItem &) = default;
};

size_t qHash(const SharedToDoItem &item, size_t seed = 0);

} // namespace kit
