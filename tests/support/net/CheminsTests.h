#pragma once
#include <QString>

// The folder of the stand-in vendor services library that has none of the real one's exports.
QString DossierKelvostSansExport();
