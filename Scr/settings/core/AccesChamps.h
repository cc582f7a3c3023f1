#pragma once
// The short forms of the columns are in common/core, below the settings and the window kit; the
// settings modules and windows still include them by this name.
#include "common/core/AccesChamps.h"
