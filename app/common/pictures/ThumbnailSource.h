#pragma once

#include <QByteArray>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace app {

// Where the panel reads a copy's encoded thumbnail: the engine's store, whose reads run on its
// own thread. `read` returns at once; `done` runs later on the thread of `context`, never once
// `context` is gone, with the bytes, or nothing when the copy has no thumbnail or it could not
// be read.
class ThumbnailSource {
public:
    using Done = std::function<void(std::optional<QByteArray>)>;

    virtual ~ThumbnailSource() = default;
    virtual void read(const QUuid &id, QObject *context, Done done) = 0;
};

} // namespace app
