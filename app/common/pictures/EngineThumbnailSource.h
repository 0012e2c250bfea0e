#pragma once

#include "app/common/pictures/ThumbnailSource.h"

namespace vavi {
class VaviEngine;
}

namespace app {

// The thumbnails the engine gives: the sealed one read on the store's thread, else one made
// from a shared pin's picture. The engine answers on the UI thread and drops the answer of a
// context that is gone, as `read` promises.
class EngineThumbnailSource final : public ThumbnailSource {
public:
    explicit EngineThumbnailSource(vavi::VaviEngine &engine) : m_engine(engine) {}

    void read(const QUuid &id, QObject *context, Done done) override;

private:
    vavi::VaviEngine &m_engine;
};

} // namespace app
