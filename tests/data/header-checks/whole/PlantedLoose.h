#pragma once

#include "PlantedHelper.h"

// The same as its twin in loose/, but including what it uses.
namespace planted {

struct PlantedLoose {
    PlantedHelper helper;
};

} // namespace planted
