// refused: the subsystems are below mainwindow
#include "mainwindow/core/Principale.h"
