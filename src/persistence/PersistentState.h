#pragma once

#include "persistence/SavedPlacement.h"
#include "persistence/Settings.h"

namespace VORLIX
{

/** Everything the settings file holds: the settings and the two remembered placements. */
struct PersistentState
{
    Settings settings;
    SavedPlacement visible;
    SavedPlacement ghost;
};

} // namespace VORLIX
