#pragma once
#include <QString>

// The layouts of quotes, orders and invoices: the plain one prints the lines in entry order, the
// goods and services one groups them into goods then services, each group with its subtotal.
// Each exists for print and preview (AE2, AE3), for PDF (the twins AE2_PDF, AE3_PDF), and for a
// PDF that looks like the paper print (AE2_IMPPDF, AE3_IMPPDF, the print layouts themselves).
enum class GenreEdition { Simple, BiensServices };
enum class ClasseEdition { AE2, AE3, AE2_PDF, AE3_PDF, AE2_IMPPDF, AE3_IMPPDF };
// What the layout is made for: print or preview; a PDF (the look chosen by the PDF settings);
// the PDF of a batch, always the twin.
enum class SortieEdition { Impression, Pdf, PdfLot };

// The activity codes of the companies that sell goods and services (exactly these 26).
bool ActiviteBiensEtServices(int activite);
// The goods and services kind when the subtotals are asked for and the activity sells both.
GenreEdition GenreEditionDocument(bool sousTotFact, int activite);
ClasseEdition ClasseEditionDocument(GenreEdition genre, SortieEdition sortie, bool pdfMentions);
// The index of the line set that the layout reads: "Biens" (grouped) or "Ligne" (entry order).
QString IndexLignesEdition(GenreEdition genre);

bool EditionBiensEtServices(ClasseEdition classe);
// The PDF twins, which print the company block, logo and mentions whatever the paper settings.
bool EditionJumellePdf(ClasseEdition classe);
// The class name of the layout (TFrmEFactureAE2…).
QString NomClasseEdition(ClasseEdition classe);
