#pragma once

// Uses PlantedHelper without including its header: it compiles only where another header was
// included before it, as in PlantedTop.h, and so it must fail the check of its own.
namespace planted {

struct PlantedLoose {
    PlantedHelper helper;
};

} // namespace planted
