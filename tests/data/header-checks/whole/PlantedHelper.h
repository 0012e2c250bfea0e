#pragma once

namespace planted {

struct PlantedHelper {
    int value = 0;
};

} // namespace planted
