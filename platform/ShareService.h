#pragma once

#include <QVariantList>

class QWindow;

namespace platform {

// Hands copies to the desktop's sharing services (mail, messages, nearby devices). Views offer
// Share only while it is available.
class ShareService {
public:
    virtual ~ShareService() = default;

    virtual bool isAvailable() const = 0;
    // Offers `items` (addresses, texts, images) over `window`.
    virtual void share(const QVariantList &items, QWindow *window) = 0;
};

} // namespace platform
