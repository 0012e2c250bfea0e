#pragma once

#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/documents/todos/SharedToDoList.h"
#include "kit/json/Json.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

// The value of the shared document "todos": to-do lists found by their ids, and the sources
// already imported. Operations change the value only; they reach the file when run inside
// SharedDocument::update.
struct SharedToDos {
    static constexpr QLatin1StringView name{"todos"};
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    QList<SharedToDoList> lists;
    QStringList imported;

    std::optional<SharedToDoList> list(const QUuid &id) const;
    // Changes the list with that id where it stands; without one, a new empty list with that
    // id is changed and appended, also when the change leaves it empty.
    void modifyList(const QUuid &id, const std::function<void(SharedToDoList &)> &change);

    // Makes a list for every to-do widget that has none yet (no list has its id as id or
    // owner) from the items of its option "items", and records `source` once. An item
    // without an id of its own gets one derived from the widget's id and its place, so every
    // run gives the same ids.
    void importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source);
    // The id of the n-th item (counting from 1) of a widget whose items carry no ids: the
    // widget's id with its last two bytes changed by n.
    static QUuid derivedItemID(const QUuid &widget, quint64 n);

    // Fails only when the value is not an object. Lists that do not read are skipped, and so
    // is a later one with an id already read; unknown keys are not kept.
    static json::Result<SharedToDos> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedToDos &, const SharedToDos &) = default;
};

} // namespace kit
