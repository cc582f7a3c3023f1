#pragma once
// The settings object is in settings/objects, below the common services; the windows still
// include it by this name.
#include "settings/objects/LigneParametres.h"
