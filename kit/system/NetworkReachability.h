#pragma once

#include <QObject>

namespace kit {

// Whether the machine has a usable network, and word when that changes. The platform answers
// from the system's network information; without a source it counts as always online.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    // The kind of link the system's default route goes over.
    enum class Medium { other, wifi, ethernet, cellular };
    // The network path as a network widget shows it: online only when sites can be reached,
    // and whether the link is metered.
    struct Path {
        bool online = true;
        Medium medium = Medium::other;
        bool metered = false;

        bool operator==(const Path &) const = default;
    };

    using QObject::QObject;
    ~NetworkReachability() override = default;

    virtual bool isOnline() const = 0;
    // A source that cannot tell the medium or the cost answers its online state over `other`.
    virtual Path path() const { return {.online = isOnline()}; }

Q_SIGNALS:
    void onlineChanged(bool online);
    // Any part of `path` may have changed.
    void pathChanged();
};

} // namespace kit
