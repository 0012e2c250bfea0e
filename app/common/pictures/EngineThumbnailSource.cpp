/*
 * Passes a thumbnail request on to the engine and hands its answer, bytes or none, to the
 * callback.
 */
#include "app/common/pictures/EngineThumbnailSource.h"

#include "core/capture/engine/VaviEngine.h"

namespace app {

void EngineThumbnailSource::read(const QUuid &id, QObject *context, Done done)
{
    m_engine.pasting().thumbnail(id, context, [done = std::move(done)](std::optional<QByteArray> bytes) { done(std::move(bytes)); });
}

} // namespace app
