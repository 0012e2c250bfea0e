#pragma once

#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/ChunkedList.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>

namespace kit::json {
class StreamWriter;
struct MemberArray;
}

namespace vavi {

// The entries of a history. Ten thousand entries of some 650 bytes each would make a QList
// that every change copies whole while a snapshot of it is held (and one always is: the
// published history, a save in flight); runs of shared entries keep a change to the cost of
// the run it touches.
using VaviItems = kit::ChunkedList<VaviItem>;

// The whole history as one document: the entries, newest first, and the pinboards.
struct VaviLibrary {
    qint64 version = 1;
    VaviItems items;
    QList<Pinboard> pinboards;

    friend bool operator==(const VaviLibrary &, const VaviLibrary &) = default;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &library)
    {
        using namespace Qt::StringLiterals;
        f.required("version"_L1, library.version);
        f.required(itemsMember, library.items);
        f.required("pinboards"_L1, library.pinboards);
    }

    QJsonObject toJson() const;
    static kit::json::Result<VaviLibrary> fromJson(const QJsonObject &object);

    // The document as stored: compact JSON bytes. Reading is strict: one bad entry or
    // pinboard fails the whole document.
    // Fails when a number of the library is not finite; nothing should be stored then.
    kit::json::Result<QByteArray> encode() const;
    // Writes the document into `out`, which may pass it on in chunks; `out.failed()` then tells
    // whether a number was not finite.
    void encode(kit::json::StreamWriter &out) const;

    // The reader reads ahead past the end of a document: this many bytes after it must be
    // readable, whatever they hold.
    static constexpr qsizetype decodePadding = 64;
    static kit::json::Result<VaviLibrary> decode(QByteArrayView bytes);
    // Reads a document that is followed in its buffer by at least `decodePadding` readable
    // bytes, without copying it first.
    static kit::json::Result<VaviLibrary> decodePadded(QByteArrayView bytes);
    // The same, where a scan found the entries' array ("items"): the entries are read straight
    // from its slices, with no pass over the whole document first.
    static kit::json::Result<VaviLibrary> decodePadded(QByteArrayView bytes, const kit::json::MemberArray &items);
    // The member whose array `decodePadded` can be given.
    static constexpr QLatin1StringView itemsMember{"items"};
};

} // namespace vavi
