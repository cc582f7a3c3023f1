#include "printing/core/ChoixEdition.h"

#include <algorithm>
#include <array>

bool ActiviteBiensEtServices(int activite) {
    static constexpr std::array<int, 26> kCodes = {1,  2,  3,  4,  6,  7,  11, 12, 13, 14, 16, 17, 21,
                                                   22, 23, 24, 31, 32, 33, 34, 46, 47, 56, 57, 66, 67};
    return std::find(kCodes.begin(), kCodes.end(), activite) != kCodes.end();
}

GenreEdition GenreEditionDocument(bool sousTotFact, int activite) {
    return sousTotFact && ActiviteBiensEtServices(activite) ? GenreEdition::BiensServices
                                                            : GenreEdition::Simple;
}

ClasseEdition ClasseEditionDocument(GenreEdition genre, SortieEdition sortie, bool pdfMentions) {
    const bool bs = genre == GenreEdition::BiensServices;
    switch (sortie) {
    case SortieEdition::Impression:
        return bs ? ClasseEdition::AE3 : ClasseEdition::AE2;
    case SortieEdition::Pdf:
        if (pdfMentions)
            return bs ? ClasseEdition::AE3_IMPPDF : ClasseEdition::AE2_IMPPDF;
        return bs ? ClasseEdition::AE3_PDF : ClasseEdition::AE2_PDF;
    case SortieEdition::PdfLot:
        break;
    }
    return bs ? ClasseEdition::AE3_PDF : ClasseEdition::AE2_PDF;
}

QString IndexLignesEdition(GenreEdition genre) {
    return genre == GenreEdition::BiensServices ? QStringLiteral("Biens") : QStringLiteral("Ligne");
}

bool EditionBiensEtServices(ClasseEdition classe) {
    return classe == ClasseEdition::AE3 || classe == ClasseEdition::AE3_PDF ||
           classe == ClasseEdition::AE3_IMPPDF;
}

bool EditionJumellePdf(ClasseEdition classe) {
    return classe == ClasseEdition::AE2_PDF || classe == ClasseEdition::AE3_PDF;
}

QString NomClasseEdition(ClasseEdition classe) {
    switch (classe) {
    case ClasseEdition::AE2:
        return QStringLiteral("TFrmEFactureAE2");
    case ClasseEdition::AE3:
        return QStringLiteral("TFrmEFactureAE3");
    case ClasseEdition::AE2_PDF:
        return QStringLiteral("TFrmEFactureAE2_PDF");
    case ClasseEdition::AE3_PDF:
        return QStringLiteral("TFrmFacturesAE3_PDF");
    case ClasseEdition::AE2_IMPPDF:
        return QStringLiteral("TFrmEFactureAE2_IMPPDF");
    case ClasseEdition::AE3_IMPPDF:
        return QStringLiteral("TFrmEFactureAE3IMPPDF");
    }
    return {};
}
