// refused: common is below settings
#include "common/core/Service.h"
#include "settings/core/Reglage.h"
