#pragma once

#include "core/records/VaviItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMimeData>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace app {

// The data of a copy dragged out of the library: the copy's own text, link, picture or files
// for other programs, and, for the library's own drop targets only, the copy's id. The id rides
// in this object, never as a format, so no other program is offered it over the X11 drag
// protocol; a target in this process receives this very object and reads it from there.
class LibraryCopyData final : public QMimeData {
    Q_OBJECT

public:
    // Each payload is a copy's id as text, in the order the drag offers them.
    explicit LibraryCopyData(QList<QByteArray> payloads);

    const QList<QByteArray> &payloads() const { return m_payloads; }

private:
    QList<QByteArray> m_payloads;
};

// The one way copies are dragged within the library, so that every drag source (the list's
// rows, the grid's and a pinboard's cards) and every drop target (the sidebar's pinboard rows,
// a pinboard's reorder) speak alike.
class LibraryCopyDrag {
public:
    // The name of the copy's reference; it never leaves the process.
    static constexpr QLatin1StringView copyType{"app.orlanthe.vavi.copy"};

    // What a drag of `item` carries: what a panel drag offers, and the item's id.
    static std::unique_ptr<QMimeData> mimeData(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes);

    // Whether `data` is one of our drags, the only kind a copy target takes.
    static bool carriesCopy(const QMimeData *data);

    // Takes a drop: false for anything but our drag. For ours, true at once; the first id it
    // carries is read and, when it is a UUID, `perform` is called with it one turn of the
    // event loop later, while `context` lives. A payload that is not a UUID is taken silently.
    static bool acceptCopyDrop(const QMimeData *data, QObject *context, std::function<void(const QUuid &)> perform);

    // A copy id as a drag carries it: a UUID as 36 characters, 8-4-4-4-12, in either case.
    static std::optional<QUuid> copyID(QByteArrayView payload);
};

} // namespace app
