// allowed: the companion stands on the layers below; refused: the main program's own folder
#include "common/core/Service.h"
#include "mainwindow/core/Principale.h"
