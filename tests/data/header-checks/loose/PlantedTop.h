/*
 * Compiles only because PlantedHelper.h comes before PlantedLoose.h; swapping the includes breaks
 * it.
 */
#pragma once

#include "PlantedHelper.h"
#include "PlantedLoose.h"

namespace planted {

struct PlantedTop {
    PlantedLoose loose;
};

} // namespace planted
