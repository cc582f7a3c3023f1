// The companion's registration and payment-request windows: a client's registration with its
// INSEE search and its manual commune, the payment requests (list, a request of three invoices,
// an invoice's answers), their invoice picker and their follow-up.
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/urssaf/MInfosDdePaiement.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/urssaf/FAjoutCommune.h"
#include "companion/ui/urssaf/FDdeLstFacturesSP.h"
#include "companion/ui/urssaf/FDdePaiement.h"
#include "companion/ui/urssaf/FInfosDdePaiement.h"
#include "companion/ui/urssaf/FInscrireClient.h"
#include "companion/ui/urssaf/FRechercheINSEE.h"
#include "gallery/Galerie.h"
#include "platform/os/Clock.h"

#include <QLineEdit>
#include <QTimer>

namespace {

// Fills the database with one linked set of clients, invoices and payment requests, then registers
// windows that open on chosen rows of it. Each factory calls demandesGalerie before it builds its
// window, and the first call of the run does the writing. The rows depend on each other by code:
// requests copy identity columns from CLI_SAP, so clients come first, and windows name CLDP1,
// CLDP3, request 1 or FA-GDP-02 literally. Modules made for a window are tied to its lifetime, by
// parenting or by its destroyed signal. gdJour gives a date as an SQL literal with its quotes,
// such as '2024-03-31', so templates leave its placeholder unquoted.
QString gdJour(const QDate& d) {
    return QStringLiteral("'%1'").arg(d.toString(Qt::ISODate));
}

// Two registered clients with invoices of this year and last month, three requests in several
// states and the URSSAF's answers about one invoice.
void demandesGalerie() {
    // Interventions and requests are written with plain INSERTs, so a second pass would add them
    // again or hit a key; the flag limits the writing to one pass per run. It is raised before the
    // first statement, so a pass that fails halfway is not started again.
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    const QDate mois = Clock::today().addMonths(-1);
    // Only the year and month of the shifted date are used. With today at 2024-04-15, mois is
    // 2024-03-15, debut 2024-03-01 and fin 2024-03-31; stepping a month and then back a day gives
    // the right last day for any month length.
    const QDate debut(mois.year(), mois.month(), 1);
    const QDate fin = debut.addMonths(1).addDays(-1);
    // An empty id marks the client not yet registered: CLDP3 gets an empty ID_CLIENT_URSSAF and a
    // NULL STATUT_DP below, which is why the registration windows open on it. The birth name also
    // serves as the name in use.
    const struct {
        const char *code, *nom, *naissance, *prenoms, *id;
    } clients[] = {{"CLDP1", "Martin Anne", "MARTIN", "Anne", "4f1c2a9e-1b7d-4c55-9a0e-2d5b8e7f6a01"},
                   {"CLDP2", "Bernard Paul", "BERNARD", "Paul", "8a3e5b71-6c2f-4d19-b0a4-7e9c1d3f5b02"},
                   {"CLDP3", "Leroy Hélène", "LEROY", "Hélène", ""}};
    for (const auto& c : clients) {
        SqlGalerie(QStringLiteral(
                       "UPDATE OR INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, "
                       "CLI_ADR_F, CLI_ADR_FACT) VALUES ('%1', 'PP', '%2', 2, 'T', 0, 0) MATCHING (CLI_CODE)")
                       .arg(QLatin1String(c.code), QString::fromUtf8(c.nom)));
        SqlGalerie(QStringLiteral(
                       "UPDATE OR INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('%1', "
                       "'12 rue des Lilas', '44000', 'NANTES') MATCHING (CLI_CODE)")
                       .arg(QLatin1String(c.code)));
        // The %5 placeholder has no quotes around it because its argument is either NULL or 'OK'
        // with its own quotes. All five values go through one arg call, which replaces them in a
        // single pass, so text brought in by one value is not searched for placeholders.
        SqlGalerie(QStringLiteral(
                       "UPDATE OR INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, CIVILITE, NOMNAISSANCE, "
                       "NOMUSAGE, PRENOMS, DATENAISSANCE, CODEPAYSNAISSANCE, LIBPAYSNAISSANCE, "
                       "DEPARTEMENTNAISSANCE, CODECOMMUNENAISSANCE, LIBELLECOMMUNENAISSANCE, "
                       "TELEPHONEPORTABLE, ADRESSEMAIL, NUMEROVOIE, CODETYPEVOIE, LIBELLEVOIE, CODEPOSTAL, "
                       "LIBELLECOMMUNE, CODECOMMUNE, STATUT_DP, DATE_DP, ACTIF, FORCER_CP) VALUES ('%1', "
                       "'%2', 2, '%3', '%3', '%4', '1958-04-12', '99100', 'FRANCE', '44', '109', 'NANTES', "
                       "'0612345678', 'anne.martin@exemple.fr', '12', 'R', 'DES LILAS', '44000', 'NANTES', "
                       "'44109', %5, '2024-01-05 10:12:30', 'T', 'F') MATCHING (CLI_CODE)")
                       .arg(QLatin1String(c.code), QLatin1String(c.id), QLatin1String(c.naissance),
                            QString::fromUtf8(c.prenoms),
                            *c.id ? QStringLiteral("'OK'") : QStringLiteral("NULL")));
    }
    // The invoices of last month, each of one or two service lines with their interventions.
    for (int i = 1; i <= 6; ++i) {
        // Padded to two digits, so 1 gives FA-GDP-01. The requests rebuild the same number from
        // their invoice index with the same padding, and the two must stay alike.
        const QString num = QStringLiteral("FA-GDP-%1").arg(i, 2, 10, QLatin1Char('0'));
        // Invoices 1 to 4 go to CLDP1, 5 and 6 to CLDP2; the client given to each request further
        // down has to follow this split.
        const QString client = i <= 4 ? QStringLiteral("CLDP1") : QStringLiteral("CLDP2");
        SqlGalerie(QStringLiteral(
                       "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_REF, "
                       "DF_REGLEE, DF_ANNULEE, DF_VALIDE, DF_TYPE_REMISE, DF_REMISE, REM_FID, DF_MONTANT) "
                       "VALUES ('%1', 'FA', '%2', %3, 'Aide à domicile du mois', 'F', 'F', 'T', 'A', 0, "
                       "'F', %4) MATCHING (DF_NUM, DF_TYPE)")
                       .arg(num, client, gdJour(fin))
                       .arg(50 * i));
        // Odd invoices have two lines and even ones a single line, and the shares add up to the
        // header's 50 * i. Invoice 3 has two lines of 3 hours at 25, so 75 each and 150 in all;
        // invoice 2 has one line of 4 hours, so 100.
        for (int l = 1; l <= (i % 2 ? 2 : 1); ++l) {
            SqlGalerie(QStringLiteral(
                           "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_LIBCOURT, "
                           "ART_QTE, ART_PU, DF_MNT_LIG, DF_REMISE, DF_TYPE_REMISE, UNITE, CODE_NATURE, "
                           "CODE_ACTIVITE, DF_NB_LIG, SERV_PERS) VALUES ('%1', 'FA', %2, 'AIDE', 'Aide à "
                           "domicile', %3, 25, %4, 0, 'A', 'HR', '10', '100A001', %2, 'T') MATCHING (DF_NUM, "
                           "DF_TYPE, DF_LIG)")
                           .arg(num)
                           .arg(l)
                           .arg(double(i) * 2 / (i % 2 ? 2 : 1))
                           .arg(50.0 * i / (i % 2 ? 2 : 1)));
            SqlGalerie(
                QStringLiteral(
                    "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, ART_CODE, DF_LIG, INT_CODE, CLI_CODE, "
                    "DATE_PRESTA, DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES "
                    "('%1', 'FA', 'AIDE', %2, 'IN001', '%3', %4, %5, 0, %6, 'F')")
                    .arg(num)
                    .arg(l)
                    .arg(client, gdJour(debut.addDays(7 * l)), gdJour(debut.addDays(7 * l)))
                    .arg(double(i) * 2 / (i % 2 ? 2 : 1) - (i == 3 ? 0.5 : 0)));
        }
    }
    // Request 1: three invoices, the first taken in by the URSSAF; request 2 paid; request 3 not sent.
    const auto demande = [&](int id, int ordre, int facture, const char* client, int statut,
                             const char* libelle, const char* idd, const char* envoi) {
        // The client's identifier, birth date and names are selected from CLI_SAP, so the client
        // must already be there: with no matching row the statement inserts nothing and raises no
        // error. Qt reads %10 and %11 as two-digit placeholders, not as %1 followed by a digit. An
        // empty idd or envoi becomes NULL, and the send date also fills DATEMISEAJOUR.
        SqlGalerie(
            QStringLiteral(
                "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, IDCLIENT, "
                "NUMFACTURECLIENT, IDTIERSFACTURATION, DATENAISSANCECLIENT, DATEFACTURE, "
                "DATEDEBUTEMPLOI, DATEFINEMPLOI, MNTFACTURETTC, MNTFACTUREHT, MNTACOMPTE, "
                "STATUTDEMANDE, LIBSTATUTDEMANDE, IDDEMANDEPAIEMENT, DATE_ENVOI_DEMANDE, "
                "DATEMISEAJOUR, NOMNAISSANCE, PRENOMS) SELECT %1, %2, C.CLI_CODE, C.ID_CLIENT_URSSAF, "
                "'FA-GDP-%3', 'Brevalis', C.DATENAISSANCE, %4, %5, %4, %6, %6, 0, %7, '%8', %9, %10, "
                "%10, C.NOMNAISSANCE, C.PRENOMS FROM CLI_SAP C WHERE C.CLI_CODE = '%11'")
                .arg(id)
                .arg(ordre)
                .arg(facture, 2, 10, QLatin1Char('0'))
                .arg(gdJour(fin), gdJour(debut))
                .arg(50 * facture)
                .arg(statut)
                .arg(QString::fromUtf8(libelle),
                     *idd ? QStringLiteral("'%1'").arg(QLatin1String(idd)) : "NULL",
                     *envoi ? QStringLiteral("'%1'").arg(QLatin1String(envoi)) : QStringLiteral("NULL"),
                     QLatin1String(client)));
    };
    // The first three calls share ID 1 and differ by ORDER_ID, so a single request shows three
    // states side by side. The refused invoice has a send date but no request identifier, and the
    // one just created has neither.
    demande(1, 1, 1, "CLDP1", 10, "Intégrée", "9d1e6c0a-2f4b-4e8a-b3c5-7a9d1e2f3b40", "2024-04-08 09:12:00");
    demande(1, 2, 2, "CLDP1", 2, "Refusée à la transmission", "", "2024-04-08 09:12:00");
    demande(1, 3, 3, "CLDP1", 1, "Création", "", "");
    // Invoice 5 amounts to 50 * 5 = 250, the sum that the next statement records as transferred,
    // so the payment covers it in full.
    demande(2, 1, 5, "CLDP2", 70, "Payée", "3b7f9e2d-8c1a-4d6f-a5b0-c2e4f6a8b051", "2024-03-11 16:40:00");
    SqlGalerie(QStringLiteral(
        "UPDATE SAP_DDE_PAIEMENT SET MNTVIREMENT = 250, DATEVIREMENT = '2024-03-18' WHERE ID = 2"));
    // Two answers are kept for the same refused invoice, for the history page. This one comes five
    // seconds after the request's send date; row 2 is dated the day before, so ID order and date
    // order are opposite. The doubled single quotes are SQL escapes, while the double quotes are
    // part of the stored text.
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO SAP_DDE_PAIEMENT_RETOUR (ID, IDCLIENT, IDDEMANDEDEPAIEMENT, "
        "NUMFACTURETIERS, STATUT, ERRCODE, ERRMESSAGE, ERRDESCRIPTION, STATUT_RETOUR, "
        "STATUT_RETOUR_LIB, DATE_RETOUR) VALUES (1, 'CLDP1', NULL, 'FA-GDP-02', '2', "
        "'\"ERR_PERIODE_EMPLOI_MOIS_NON_UNIQUE\"', '\"La période d''emploi est sur deux mois\"', "
        "'\"Les dates de début et de fin de la période d''emploi doivent être dans le même mois "
        "civil\"', 200, 'OK', '2024-04-08 09:12:05') MATCHING (ID)"));
    // A refusal by the service itself, status 429, with the three error columns left out, so the
    // history also has a row without error details.
    SqlGalerie(
        QStringLiteral("UPDATE OR INSERT INTO SAP_DDE_PAIEMENT_RETOUR (ID, IDCLIENT, IDDEMANDEDEPAIEMENT, "
                       "NUMFACTURETIERS, STATUT, STATUT_RETOUR, STATUT_RETOUR_LIB, DATE_RETOUR) VALUES (2, "
                       "'CLDP1', NULL, 'FA-GDP-02', '2', 429, 'Too Many Requests', '2024-04-07 18:02:00') "
                       "MATCHING (ID)"));
}

} // namespace

// CLDP3 is the client without an URSSAF identifier.
BRV_GALERIE(TFrmInscrireClient, [] {
    demandesGalerie();
    return std::make_unique<sap::TFrmInscrireClient>(QStringLiteral("Leroy Hélène"), QStringLiteral("CLDP3"));
});

// The search shows the communes of a search made before it opened.
BRV_GALERIE(TFrmRechercheINSEE, [] {
    demandesGalerie();
    auto* inscription = new TMdInscrireClient;
    inscription->Ouvrir(QStringLiteral("CLDP3"));
    // The client is built on the module, so it is deleted first. Neither is given a parent; both
    // are freed from the destroyed signal, which QObject emits once the window's own destructor
    // has run, so they outlast it.
    auto* module = new TModuleUrssafBase;
    auto* client = new TClientUrssaf(*module);
    auto w = std::make_unique<sap::TFrmRechercheINSEE>(*inscription, *client);
    inscription->setParent(w.get());
    QObject::connect(w.get(), &QObject::destroyed, [module, client] {
        delete client;
        delete module;
    });
    w->EdRechCommune->setText(QStringLiteral("Chênehutte"));
    w->EdDateDebut->setDate(QDate(1990, 5, 2));
    // Once shown (which empties the search's table), the communes a search gave.
    QTimer::singleShot(0, w.get(), [w = w.get(), inscription] {
        // Runs when control returns to the event loop. The window is the timer's context object,
        // so the call is dropped if the window dies first and the raw pointers are not used after
        // it.
        demandesGalerie();
        // This commune ends on 2016-01-01, the day the next one begins, so the list has both a
        // closed commune and a current one.
        SqlGalerie(
            QStringLiteral("INSERT INTO SAP_RECHINSEE (CODEINSEE, INTITULE, INTITULESANSARTICLE, TYPE, "
                           "DATECREATION, DATESUPPRESSION) VALUES ('49092', 'Chênehutte-Trèves-Cunault', "
                           "'Chênehutte-Trèves-Cunault', 'Commune', '1974-01-01', '2016-01-01')"));
        SqlGalerie(
            QStringLiteral("INSERT INTO SAP_RECHINSEE (CODEINSEE, INTITULE, INTITULESANSARTICLE, TYPE, "
                           "DATECREATION) VALUES ('49373', 'Gennes-Val-de-Loire', 'Gennes-Val-de-Loire', "
                           "'Commune', '2016-01-01')"));
        // The open dataset does not hold rows inserted by separate statements; reopening it reads
        // them. EtatNavigation comes last so that it works on the refilled table.
        inscription->QrRechINSEE->Close();
        inscription->QrRechINSEE->Open();
        w->EtatNavigation();
    });
    return w;
});

BRV_GALERIE(TFrmAjoutCommune, [] {
    demandesGalerie();
    auto* inscription = new TMdInscrireClient;
    // The module is opened on the client before the dialog is built on it, then handed to the
    // dialog as a child so that both end together.
    inscription->Ouvrir(QStringLiteral("CLDP3"));
    auto w = std::make_unique<sap::TFrmAjoutCommune>(*inscription);
    inscription->setParent(w.get());
    return w;
});

BRV_GALERIE_PAGES(TFrmDdePaiement, "TabPage", [] {
    demandesGalerie();
    auto w = std::make_unique<sap::TFrmDdePaiement>();
    // The detail page shows request 1, the history page the answers about its second invoice.
    w->_idDemandeModif = 1;
    w->WModification = true;
    // FA-GDP-02 is the invoice for which answers were written; another number would leave the
    // history empty.
    w->Donnees().LireHistorique(QStringLiteral("FA-GDP-02"));
    return w;
});

BRV_GALERIE(TFrmDdeLstFacturesSP, [] {
    demandesGalerie();
    auto w = std::make_unique<sap::TFrmDdeLstFacturesSP>(QStringLiteral("CLDP1"));
    // Invoices are dated last month, which in January belongs to the previous year: on 2025-01-10
    // they carry 2024-12-31, and a start at 2024-01-01 still takes them in. Of CLDP1's four
    // invoices, FA-GDP-04 is the one in no request.
    w->EdDateDebut->setDate(QDate(Clock::today().year() - 1, 1, 1));
    return w;
});

BRV_GALERIE(TFrmInfosDdePaiement, [] {
    demandesGalerie();
    auto w = std::make_unique<sap::TFrmInfosDdePaiement>();
    // The range is wide on purpose: requests have fixed dates in 2024 while their invoices move
    // with the clock, and both must fall inside it.
    w->EdDateDebut->setDate(QDate(2020, 1, 1));
    w->EdDateFin->setDate(Clock::today().addYears(1));
    return w;
});
