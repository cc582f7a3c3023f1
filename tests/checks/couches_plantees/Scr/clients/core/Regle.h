#pragma once
// refused: rules without windows include no window
#include "clients/ui/Fenetre.h"
