#pragma once
#include "common/core/ExportClasseur.h"

// The workbook exports of the article list and of the yearly sales.
TExportClasseur ExportListeArticles();
TExportClasseur ExportVentesAnnuelles();
