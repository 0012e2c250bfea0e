#pragma once

#include "platform/ShareService.h"

namespace platform {

// X11 desktops have no sharing service to hand copies to: this reports "not available" and
// does nothing.
class UnavailableShareService final : public ShareService {
public:
    bool isAvailable() const override { return false; }
    void share(const QVariantList &, QWindow *) override {}
};

} // namespace platform
