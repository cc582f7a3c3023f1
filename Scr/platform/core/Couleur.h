#pragma once
#include <QtGlobal>

// Colours as Windows values 0x00BBGGRR, as stored in the settings.
using TColor = quint32;
