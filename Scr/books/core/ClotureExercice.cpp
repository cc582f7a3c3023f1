#include "books/core/ClotureExercice.h"

#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Montants.h"
#include "common/core/VclDeriv.h"
#include "settings/objects/TParamEdt.h"

#include <cmath>

namespace {
// The paid documents of each step, in number order.
const QString kSqlFactures = QStringLiteral(
    "SELECT F.DF_NUM, CAST('' AS VARCHAR(15)) AS DF_FACT_ASS, F.CLI_CODE FROM FACTDEV F WHERE F.ID_EXERCICE = "
    ":EXERCICE AND F.DF_TYPE = :DF_TYPE AND F.DF_VALIDE = 'T' AND F.DF_REGLEE = 'T' ORDER BY F.DF_NUM");
const QString kSqlAcomptes = QStringLiteral(
    "SELECT A.DF_NUM, A.DF_FACT_ASS, F.CLI_CODE FROM FACTACT A JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS "
    "AND F.DF_TYPE = 'FA' WHERE A.DF_VALIDE = 'T' AND A.DF_REGLEE = 'T' AND F.ID_EXERCICE = :EXERCICE "
    "ORDER BY A.DF_NUM");

struct EtapeDocuments {
    EtapeCloture etape;
    const char* type; // FACTDEV type; nullptr: the deposits
};
const EtapeDocuments kEtapesDocuments[] = {{EtapeCloture::Factures, "FA"},
                                           {EtapeCloture::Acomptes, nullptr},
                                           {EtapeCloture::AvoirsFactures, "AV"},
                                           {EtapeCloture::AvoirsAcomptes, "AA"}};

void clOuvrir(TSQuery& q, int exercice, const char* type) {
    q.SetSQL(type ? kSqlFactures : kSqlAcomptes);
    q.ParamByName(QStringLiteral("EXERCICE")).SetValue(exercice);
    if (type)
        q.ParamByName(QStringLiteral("DF_TYPE")).SetValue(QString::fromLatin1(type));
    q.Open();
}

int clCompter(int exercice, const char* type) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM (%1)").arg((type ? kSqlFactures : kSqlAcomptes)
                                                                     .section(QStringLiteral(" ORDER BY"), 0, 0)));
    q.ParamByName(QStringLiteral("EXERCICE")).SetValue(exercice);
    if (type)
        q.ParamByName(QStringLiteral("DF_TYPE")).SetValue(QString::fromLatin1(type));
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger();
}
} // namespace

QString BilanCloture::Complement() const {
    QString t;
    if (sansMiseEnPage > 0)
        t += QStringLiteral("\n%1 acomptes et avoirs de la période n'ont pas été générés : leur mise en page "
                            "n'est pas encore disponible.")
                 .arg(sansMiseEnPage);
    if (!livreAchats)
        t += QStringLiteral("\nLe livre des achats n'a pas été généré : sa mise en page n'est pas encore disponible.");
    return t;
}

int DocumentsNonValides(int exercice) {
    return Bdd::CLOT_EXE_RECH_FACT_NV({.EXERCICE = exercice}).X;
}

int FacturesEnAttente(int exercice) {
    return Bdd::CLOT_EXE_FACT_NR({.EXERCICE = exercice}).X;
}

void ValiderDocumentsExercice(int exercice) {
    Bdd::VALID_FACT({.EXERCICE = exercice});
}

BilanCloture GenererDocumentsExercice(int exercice, const QDate& debut, const QDate& fin,
                                      IAttenteCloture& attente, IEditionsCloture& editions) {
    BilanCloture bilan;
    int nombres[4];
    for (int i = 0; i < 4; ++i) {
        const EtapeDocuments& e = kEtapesDocuments[i];
        nombres[i] = clCompter(exercice, e.type);
        const bool disponible = editions.Disponible(e.etape);
        if (!disponible)
            bilan.sansMiseEnPage += nombres[i];
        attente.Preparer(e.etape, nombres[i] == 0 || !disponible);
    }
    bilan.livreAchats = editions.Disponible(EtapeCloture::Achats);
    attente.Preparer(EtapeCloture::Achats, !bilan.livreAchats);
    attente.Preparer(EtapeCloture::Recettes, false);
    attente.Preparer(EtapeCloture::Tresorerie, false);

    for (int i = 0; i < 4; ++i) {
        const EtapeDocuments& e = kEtapesDocuments[i];
        if (nombres[i] > 0 && editions.Disponible(e.etape)) {
            attente.Progression(e.etape, 1);
            TSQuery q;
            clOuvrir(q, exercice, e.type);
            int n = 1;
            for (; !q.Eof(); q.Next(), ++n) {
                editions.Document(e.etape, q.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                                  q.FieldByName(QStringLiteral("DF_FACT_ASS")).AsString(),
                                  q.FieldByName(QStringLiteral("CLI_CODE")).AsString());
                ++bilan.documents;
                attente.Progression(e.etape, int(std::lround(n * 100.0 / nombres[i])));
            }
        }
        attente.Terminee(e.etape);
    }
    for (const EtapeCloture livre : {EtapeCloture::Achats, EtapeCloture::Recettes, EtapeCloture::Tresorerie}) {
        if (livre == EtapeCloture::Achats && !bilan.livreAchats) {
            attente.Terminee(livre);
            continue;
        }
        attente.Progression(livre, 33);
        editions.Livre(livre, debut, fin);
        attente.Progression(livre, 100);
        attente.Terminee(livre);
    }
    return bilan;
}

bool MarquerExerciceCloture(int exercice) {
    return Bdd::CLOTURER_EXERCICE({.EXERCICE = exercice}).FAIT == 1;
}

ImprimantePdfSuspendue::ImprimantePdfSuspendue() {
    if (!ParamEdt)
        return;
    nom_ = ParamEdt->ImprimantePdf();
    util_ = ParamEdt->UtilImpPdf();
    ParamEdt->SetUtilImpPdf(false);
    ParamEdt->SetImprimantePdf(QString());
}

ImprimantePdfSuspendue::~ImprimantePdfSuspendue() {
    if (!ParamEdt)
        return;
    ParamEdt->SetImprimantePdf(nom_);
    ParamEdt->SetUtilImpPdf(util_);
}
