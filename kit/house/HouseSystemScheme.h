#pragma once

#include "kit/house/HouseScheme.h"

#include <functional>

namespace kit {

// The desktop's own light or dark preference. On Linux the desktop portal answers; without
// one the desktop counts as light.
class HouseSystemScheme {
public:
    using Handler = std::function<void(HouseScheme scheme)>;

    virtual ~HouseSystemScheme() = default;

    // Starts following the preference: `handler` is told on the main thread once the current
    // value is known and after each change, never from inside this call and never after this
    // object is destroyed.
    virtual void follow(Handler handler) = 0;
};

} // namespace kit
