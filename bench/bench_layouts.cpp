// The supplier order's layout against the sales invoice's PDF twin on the same lines: the
// preparation of the pages and the PDF, on a one-page document (3 lines) and on 300 lines, median
// of 50 runs each, and the ratio of the order to the invoice (the program's target: at most 1.2).
// A plain program, on the sample business of a year of 200 documents.
//   BRV_RELEASE_DIR=$PWD/build-release bash scripts/build.sh --release --target bench_layouts -j3
//   QT_QPA_PLATFORM=offscreen build-release/bin/bench_layouts
#include "FichierDocuments.h"
#include "db/BasePrincipale.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "printing/other/FEBdCFournisseur.h"
#include "printing/other/SortiesBdcFournisseur.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/FEFacture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace ventes_banc;
using Horloge = std::chrono::steady_clock;
constexpr int kTours = 50;

void sql(const QString& texte) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(texte);
    q.ExecSQL();
}

// An order and an invoice of the same lines, numbered by their count.
void documents(int lignes) {
    const QString n = QString::number(lignes);
    sql(QStringLiteral("UPDATE OR INSERT INTO FOURNISSEUR (FOU_CODE, COD_CIV, FOU_RAISOC, DF_TYPE_PAIEMENT) VALUES "
                       "('BANCF', 'SARL', 'Fournisseur du banc', 'CB') MATCHING (FOU_CODE)"));
    sql(QStringLiteral("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, DF_DATE, FOU_CODE, FOU_RAISOC, FOU_ADR1, FOU_CP, "
                       "FOU_VILLE, DF_REF, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE) VALUES ('BANC-CF-%1', 'CF', "
                       "'2024-03-18', 'BANCF', 'Fournisseur du banc', '1 rue du Port', '44000', 'NANTES', "
                       "'Banc', 'P', 5, 0)")
            .arg(n));
    sql(QStringLiteral("INSERT INTO BDC_LIV (DF_NUM, BDC_LIV_RAISOC, BDC_LIV_ADR1, BDC_LIV_CP, BDC_LIV_VILLE) "
                       "VALUES ('BANC-CF-%1', 'Atelier', '3 rue des Lilas', '75011', 'PARIS')")
            .arg(n));
    sql(QStringLiteral("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_DATE_ECHEANCE, DF_REGLEE, "
                       "DF_VALIDE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, "
                       "CLI_ADR_FACT, DF_TYPE_PAIEMENT, DF_REF, AVOIR_DEVIS, REM_FID, DF_REMISE, DF_TYPE_REMISE, "
                       "DF_ACOMPTE) SELECT FIRST 1 'BANC-FA-%1', 'FA', %2, '2024-03-18', '2024-04-17', 'F', 'T', "
                       "CLI_CODE, CLI_RAISOC, 'SARL', 0, '8 place Bellecour', '69002', 'LYON', 0, 'CHQ', 'Banc', "
                       "'F', 'F', 5, 'P', 0 FROM CLIENT")
            .arg(n)
            .arg(WExercice));
    for (int i = 1; i <= lignes; ++i) {
        sql(QStringLiteral("INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
                           "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, "
                           "DF_REMISE, REF_FOURNISSEUR, UNITE) VALUES ('BANC-CF-%1', 'CF', %2, %2, '', "
                           "'Article n° %2', 'Article n° %2', 2, 12.5, 0, 25, 'A', 0, 'R-%2', 'U')")
                .arg(n)
                .arg(i));
        sql(QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, "
                           "ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART, ART_CODE, UNITE) VALUES "
                           "('BANC-FA-%1', 'FA', %2, %2, 'Article n° %2', 2, 12.5, 25, 'A', 0, 'Biens', "
                           "'R-%2', 'U')")
                .arg(n)
                .arg(i));
    }
}

double milli(Horloge::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Mesure {
    double preparation = 0, pdf = 0;
};

Mesure mesurer(rpt::Report& report, const QString& chemin) {
    std::vector<double> prep, pdf;
    for (int i = 0; i < kTours; ++i) {
        const auto t0 = Horloge::now();
        const rpt::PreparedReport& pages = report.prepare();
        const auto t1 = Horloge::now();
        rpt::writePdf(pages, chemin);
        const auto t2 = Horloge::now();
        prep.push_back(milli(t1 - t0));
        pdf.push_back(milli(t2 - t1));
    }
    return {mediane(prep), mediane(pdf)};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FichierDocuments fichier(200, 1);
    QTemporaryDir dossier;
    std::printf("%-10s %8s %12s %12s %12s %12s %8s\n", "lignes", "pages", "prep. CF", "PDF CF", "prep. FA",
                "PDF FA", "ratio");
    for (int lignes : {3, 300}) {
        documents(lignes);
        const QString n = QString::number(lignes);
        TBdcEdition bdc(QStringLiteral("BANC-CF-") + n, *MdBaseFactDev);
        TFrmEBdCFournisseur cf(nullptr, bdc.Entete(), bdc.Livraison(), false, *MdBaseFactDev);
        const Mesure m1 = mesurer(*cf.QRFactDev, dossier.filePath(QStringLiteral("cf.pdf")));
        const int pages = cf.QRFactDev->pageCount();
        WTypeDoc = QStringLiteral("FA");
        TDocumentEdition facture(TDocumentApercu{QStringLiteral("BANC-FA-") + n, QStringLiteral("FA"), WExercice, {}},
                                 *MdBaseFactDev);
        auto fa = CreerEditionDocument(SortieEdition::PdfLot, facture, false);
        const Mesure m2 = mesurer(*fa->QRFactDev, dossier.filePath(QStringLiteral("fa.pdf")));
        std::printf("%-10d %8d %10.2fms %10.2fms %10.2fms %10.2fms %8.2f\n", lignes, pages, m1.preparation, m1.pdf,
                    m2.preparation, m2.pdf, (m1.preparation + m1.pdf) / (m2.preparation + m2.pdf));
    }
    return 0;
}
