// accepted: a window includes its rules and the common services
#include "clients/core/Client.h"
#include "clients/ui/Fenetre.h"
#include "common/core/Service.h"
