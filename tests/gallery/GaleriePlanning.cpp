// The companion's planning windows: the planner's week with single appointments and a series, the
// appointment dialog on a weekly series, the service picker, the period to invoice and the review
// of a month's rows.
#include "common/core/QrSigma.h"
#include "companion/core/planning/FacturationPlanning.h"
#include "companion/core/planning/MPlanning.h"
#include "companion/ui/planning/FAidePrestation.h"
#include "companion/ui/planning/FPlanning.h"
#include "companion/ui/planning/FRendezVousSimple.h"
#include "companion/ui/planning/FSAPDataFact.h"
#include "companion/ui/planning/FSelFacturationRdV.h"
#include "gallery/Galerie.h"
#include "platform/os/Clock.h"

#include <QCheckBox>

namespace {

QString horodatage(const QDate& d, int h, int m = 0) {
    return QStringLiteral("'%1 %2:%3'")
        .arg(d.toString(Qt::ISODate))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'));
}

// A worker, two services and two clients of their own, and the appointments of this week.
void planningGalerie() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    SqlGalerie(QStringLiteral("UPDATE OR INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES "
                              "('INGAL', 'Morel', 'Julie') MATCHING (INT_CODE)"));
    SqlGalerie(
        QStringLiteral("UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, UNIT_J_H, "
                       "INT_CODE, ACTIF, SERV_PERS, TYPE_ART) VALUES ('SAP-AIDE', 'Aide à domicile', 'Aide à "
                       "domicile', 0, 'INGAL', 'T', 'T', 'Services') MATCHING (ART_CODE)"));
    SqlGalerie(
        QStringLiteral("UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, UNIT_J_H, "
                       "INT_CODE, ACTIF, SERV_PERS, TYPE_ART) VALUES ('SAP-JARDIN', 'Petits travaux de "
                       "jardinage', 'Jardinage', 0, 'INGAL', 'T', 'T', 'Services') MATCHING (ART_CODE)"));
    SqlGalerie(
        QStringLiteral("UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, "
                       "ART_TAR_DEFAUT) VALUES ('SAP-AIDE', 1, 'Semaine', 25, 'T') MATCHING (ART_CODE, "
                       "ART_TAR_ID)"));
    SqlGalerie(
        QStringLiteral("UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, "
                       "ART_TAR_DEFAUT) VALUES ('SAP-AIDE', 2, 'Dimanche', 32, 'F') MATCHING (ART_CODE, "
                       "ART_TAR_ID)"));
    for (const auto& [code, nom] :
         {std::pair{"CLGAL1", "Martin Anne"}, std::pair{"CLGAL2", "Bernard Paul"}}) {
        SqlGalerie(
            QStringLiteral("UPDATE OR INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, "
                           "CLI_ADR_F, CLI_ADR_FACT) VALUES ('%1', 'PP', '%2', 2, 'T', 0, 0) MATCHING "
                           "(CLI_CODE)")
                .arg(QLatin1String(code), QLatin1String(nom)));
        SqlGalerie(
            QStringLiteral("UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, "
                           "CLI_PAYS) VALUES ('%1', '4 rue Haute', '69001', 'LYON', 'FRANCE') MATCHING "
                           "(CLI_CODE)")
                .arg(QLatin1String(code)));
    }
    const QDate lundi = Clock::today().addDays(1 - Clock::today().dayOfWeek());
    const auto rdv = [](const char* cle, const QString& debut, const QString& fin, const char* client,
                        const char* article, const char* sujet, int couleur, const char* regle) {
        SqlGalerie(
            QStringLiteral("UPDATE OR INSERT INTO PLANNING (KEY_FIELD, STARTTIME, ENDTIME, ART_CODE, "
                           "ART_TARIF, INT_CODE, CLI_CODE, SUBJECT, NOTES, RECURRENCY, COLOR) VALUES ('%1', "
                           "%2, %3, '%4', 25, 'INGAL', '%5', '%6', '%6', %7, %8) MATCHING (KEY_FIELD)")
                .arg(QLatin1String(cle), debut, fin, QLatin1String(article), QLatin1String(client),
                     QLatin1String(sujet),
                     regle ? QStringLiteral("'%1'").arg(QLatin1String(regle)) : QStringLiteral("NULL"))
                .arg(couleur));
    };
    rdv("{GAL-0001}", horodatage(lundi, 9), horodatage(lundi, 10, 30), "CLGAL1", "SAP-AIDE", "AIDE AU LEVER",
        0xF0C8A0, "RRULE:FREQ=WEEKLY;BYDAY=MO,TH");
    rdv("{GAL-0002}", horodatage(lundi.addDays(1), 14), horodatage(lundi.addDays(1), 16), "CLGAL2",
        "SAP-JARDIN", "TAILLE DES HAIES", 0x2F6B2F, nullptr);
    rdv("{GAL-0003}", horodatage(lundi.addDays(2), 10), horodatage(lundi.addDays(2), 11), "CLGAL1",
        "SAP-AIDE", "COURSES", 0xC0C0FF, nullptr);
    rdv("{GAL-0004}", horodatage(lundi.addDays(2), 10, 30), horodatage(lundi.addDays(2), 12), "CLGAL2",
        "SAP-AIDE", "MENAGE", 0xFFFFFF, nullptr);
}

} // namespace

BRV_GALERIE(TFrmPlanning, [] {
    planningGalerie();
    auto w = std::make_unique<sap::TFrmPlanning>();
    w->resize(1300, 720);
    return w;
});

BRV_GALERIE(TFrmRendezVousSimple, [] {
    planningGalerie();
    // the module lives with the window
    auto* md = new TMdPlanning;
    md->OuvrirPlanning();
    md->TblPlanning->Locate(QStringLiteral("KEY_FIELD"), QStringLiteral("{GAL-0001}"));
    md->TblPlanning->Edit();
    const QDateTime d = md->TblPlanning->FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
    auto w = std::make_unique<sap::TFrmRendezVousSimple>(
        *md, sap::SaisieRendezVous{d.date(), QTime(9, 0), QTime(10, 30)});
    md->setParent(w.get());
    return w;
});

BRV_GALERIE(TFrmAidePrestation, [] {
    planningGalerie();
    return std::make_unique<sap::TFrmAidePrestation>();
});

BRV_GALERIE(TFrmSelFacturationRdV, [] {
    auto w = std::make_unique<sap::TFrmSelFacturationRdV>();
    w->CbxMoisPrecedent->setChecked(true);
    return w;
});

BRV_GALERIE(TFrmSAPDataFact, [] {
    // The review rows of March as the preparation leaves them, one found invoiced already, written
    // through the gallery's own connection, which the window reads.
    SqlGalerie(QStringLiteral("DELETE FROM SAP_DATA_FACT_TEMP"));
    const auto ligne = [](const char* client, const char* nom, const char* jour, const char* debut,
                          const char* fin, double duree, const char* selection, const char* deja) {
        SqlGalerie(QStringLiteral(
                       "INSERT INTO SAP_DATA_FACT_TEMP (ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, "
                       "DATE_PRESTA, DATE_PRESTA_DEBUT, HEURE_DEBUT, HEURE_FIN, UNIT_J_H, INT_DUREE, "
                       "TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, DEJA_FACTURE, ART_LIBCOURT, "
                       "INTERVENANT) VALUES ('SAP-AIDE', 'INGAL', '%1', '%2', '%3 %5', '%3 %4', '%4', '%5', "
                       "0, %6, 25, %7, 'F', '%8', '%9', 'Aide à domicile', 'Julie - Morel')")
                       .arg(QLatin1String(client), QLatin1String(nom), QLatin1String(jour),
                            QLatin1String(debut), QLatin1String(fin))
                       .arg(duree)
                       .arg(duree * 25)
                       .arg(QLatin1String(selection), QLatin1String(deja)));
    };
    ligne("CLGAL1", "Martin Anne", "2024-03-04", "09:00", "10:30", 1.5, "F", "T");
    ligne("CLGAL1", "Martin Anne", "2024-03-07", "09:00", "10:30", 1.5, "T", "F");
    ligne("CLGAL2", "Bernard Paul", "2024-03-05", "14:00", "16:00", 2, "T", "F");
    PeriodeFacturation p;
    p.debut = QDate(2024, 3, 1);
    p.fin = QDate(2024, 3, 31);
    static DialoguesFacturationPlanning dialogues;
    return std::make_unique<sap::TFrmSAPDataFact>(p, dialogues);
});
