#include "mainwindow/core/ControlesDemarrage.h"

#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/UStdDate.h"
#include "common/core/VclDeriv.h"
#include "contracts/core/FacturationContrat.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Parametres.h"
#include "db/procedures/Reglements.h"
#include "db/procedures/Suppressions.h"
#include "mainwindow/core/ChoixExercice.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/data/StoredProc.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QFile>
#include <cmath>

namespace {

const QString kFormatMontant = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");

TSQuery& Rouvrir(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QString::fromLatin1(nom));
    q.Close();
    q.Open();
    return q;
}

// The rows due no later than three days from the clock's today.
int CompteEcheances(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QString::fromLatin1(nom));
    q.Close();
    q.ParamByName(QStringLiteral("LIMITE"))
        .SetValue(QDateTime(Clock::today().addDays(4), QTime(0, 0), Qt::UTC));
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields().front()->AsInteger();
}

QString Texte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QLatin1String(champ)).AsString();
}

// Step 3: the printers the documents may be printed on, as the database lists them.
void ListeImprimantes() {
    const auto& imprimantes = FenetresControlesDemarrage().imprimantes;
    if (!imprimantes)
        return;
    Bdd::SUPP_LISTE_IMPRIMANTE();
    for (const QString& nom : imprimantes())
        Bdd::ADD_IMPRIMANTE({.IMPRIMANTE = nom});
}

// Step 4: the backups older than the days kept. Only a backup file of the backup folder is ever
// deleted; a row whose file cannot go stays, so that the next start tries again.
void PurgeSauvegardes() {
    if (!ParamGene->SvgLimit())
        return;
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrFicRestoSupp"));
    q.Close();
    q.ParamByName("DATE_SUPP")
        .SetValue(QDateTime(Clock::today().addDays(-ParamGene->SvgLimitJours()), QTime(0, 0), Qt::UTC));
    q.Open();
    q.First();
    while (!q.Eof()) {
        if (SupprimerFichierSauvegarde(Texte(q, "CHEMIN"), Texte(q, "NOM_FIC")))
            q.Delete(); // the cursor moves on to the next row
        else
            q.Next();
    }
}

// Steps 9 and 10: the tasks and client notes falling due.
void RappelsEcheances() {
    auto& f = FenetresControlesDemarrage();
    if (f.listeTaches && CompteEcheances("QrNotes") > 0 &&
        MessageDlgInfoAsk(QStringLiteral("Une ou plusieurs tâches arrivent à échéance dans moins de 3 jours"),
                          QStringLiteral("Voulez-vous ouvrir la liste des tâches ?")))
        f.listeTaches();
    if (!f.notesClients)
        return;
    try {
        if (CompteEcheances("QrClientNote") > 0 &&
            MessageDlgInfoAsk(QStringLiteral("Le rappel est activé pour une ou plusieurs notes clients"),
                              QStringLiteral("Voulez-vous ouvrir la liste de ces notes ?")))
            f.notesClients(QStringLiteral(" Select N.*, C.CLI_RAISOC , C.CIVILITE  From CLI_NOTES N, CLIENT "
                                          "C  Where N.CLI_CODE = C.CLI_CODE  "
                                          "And CLI_NOTE_RAPPEL = 'T' %s  order By CLI_NOTE_DATE_ECHEANCE "));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlgErreur(
            QStringLiteral("Une erreur s'est produite lors de la recherche des notes arrivées à échéance"));
    }
}

// Steps 13 and 14: the ACRE rates and the contribution profile from the company record. The
// profile's rewrite is one transaction of its own, so that it reaches the database whole or not
// at all.
void TauxEtProfilCotisations(TSQuery& ent) {
    const int activite = ParamEnt->Activite();
    TSQuery& accre = Rouvrir("QrAccre");
    for (accre.First(); !accre.Eof(); accre.Next())
        Bdd::ACCRE_DEF({.ACTIVITE = activite,
                        .ENT_CIPAV_PRINC = Texte(ent, "ENT_CIPAV_PRINC"),
                        .ENT_CAISSE = Texte(ent, "ENT_CAISSE")});
    if (ent.IsEmpty())
        return;
    const ProfilCotisations profil = ProfilCotisationsEntreprise(ent, activite);
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    IServicesCotisations& cotisations = ServicesCotisations();
    cotisations.MajProfilCotisations(profil);
    db.StartTransaction();
    try {
        cotisations.AppliquerProfilCotisations();
        db.Commit();
    } catch (...) {
        db.Rollback();
        cotisations.AbandonnerProfilCotisations();
        throw;
    }
    cotisations.AbandonnerProfilCotisations();
}

} // namespace

// Step 15: the subscription contracts whose next invoice falls due. Without a current year or a
// number no invoice can be made: the contract is left for the next start.
void FacturationContrats() {
    auto& f = FenetresControlesDemarrage();
    if (!ParamGene->GenContrat() || !f.questionContrat || WExercice == 0)
        return;
    const QDateTime maintenant = Clock::now();
    const QDateTime debut = maintenant.addDays(-ParamGene->GenContratDebut());
    const QDateTime fin = maintenant.addDays(ParamGene->GenContratFin());
    // The contracts due are read whole first: each invoice commits on its own.
    struct Echu {
        QString numero, client;
        QDateTime date;
    };
    QList<Echu> echus;
    TSQuery& contrats = Rouvrir("TblContrats_Facture");
    for (contrats.First(); !contrats.Eof(); contrats.Next()) {
        const QDateTime d = contrats.FieldByName("DATE_PROCHAINE_FACTURE").AsDateTime();
        if (d.isValid() && debut < d && d < fin)
            echus.append({Texte(contrats, "DF_NUM_CO"), Texte(contrats, "CLI_RAISOC"), d});
    }
    contrats.Close();
    for (const Echu& e : echus) {
        const QString& numContrat = e.numero;
        const QDateTime& d = e.date;
        if (!f.questionContrat(
                QStringLiteral("le contrat ") + numContrat + QStringLiteral(" pour le client ") + e.client +
                    QStringLiteral(" est arrivé à échéance. "),
                QStringLiteral("Voulez-vous générer la facture automatiquement, clore le contrat "
                               "ou avoir un rappel ?"),
                numContrat))
            continue;
        // The term announced is the one invoiced: a term invoiced meanwhile (another workstation)
        // is refused with its own text.
        DialoguesFacturation dialogues;
        dialogues.SaisieNumFact = f.saisieNumFact;
        FacturerEcheanceContrat(numContrat, OrigineFacturation::Demarrage, dialogues, d.date());
    }
}

namespace {

// The step between two instalments of a periodicity code, and the divisor of its count.
struct Periodicite {
    int jours = 0; // 0: months
    int mois = 0;
    int diviseur = 1;
};
std::optional<Periodicite> LirePeriodicite(const QString& code) {
    static const std::pair<const char*, Periodicite> kCodes[] = {
        {"01", {1, 0, 1}}, {"02", {7, 0, 1}}, {"03", {14, 0, 2}}, {"04", {0, 1, 1}},
        {"05", {0, 2, 2}}, {"06", {0, 3, 3}}, {"07", {0, 6, 6}},  {"08", {0, 12, 12}},
    };
    for (const auto& [c, p] : kCodes)
        if (code == QLatin1String(c))
            return p;
    return std::nullopt;
}
QDate Avancer(const QDate& d, const Periodicite& p) {
    return p.jours ? AdditionJoursDate(p.jours, d) : AdditionMoisDate(p.mois, d);
}
int CompteEcheances(const QDate& de, const QDate& a, const Periodicite& p) {
    if (p.jours == 1)
        return NbreJoursEntre2Dates(de, a);
    const int n = p.jours ? NbreSemainesEntre2Dates(de, a) : NbreMoisEntre2Dates(de, a);
    return p.diviseur == 1 ? n : int(std::nearbyint(double(n) / p.diviseur)); // halves to even
}

QDate DateSansZero(const TDataSet& ds, const char* champ) {
    const TField& f = ds.FieldByName(QLatin1String(champ));
    if (f.IsNull())
        return {};
    const QDate d = f.AsDate();
    // The zero date of older editions means none.
    return d.isValid() && d > QDate(1899, 12, 30) ? d : QDate();
}

} // namespace

FenetresControles& FenetresControlesDemarrage() {
    static FenetresControles f;
    return f;
}

void CalculRatiosEcran() {
    AppContext.principale.WRatioHauteur = AppContext.principale.WHauteurEcran / 600.0;
    AppContext.principale.WRatioLargeur = AppContext.principale.WLargeurEcran / 1024.0;
}

bool AlerteStock() {
    const auto& fenetre = FenetresControlesDemarrage().alerteStock;
    if (!fenetre || Rouvrir("QrAlerteStock").IsEmpty())
        return false;
    fenetre();
    return true;
}

void ListeFacturesEchues() {
    const auto& fenetre = FenetresControlesDemarrage().alerteFactures;
    if (!fenetre)
        return;
    const QDate aujourdhui = Clock::today();
    TClientDataSet& factures = MdBaseFactDev->Cds(QStringLiteral("CdsFactures"));
    TClientDataSet& devis = MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV"));
    TClientDataSet& imp = MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp"));
    // Overdue is after the due date: a document due today is not late yet.
    // Each list is one query: the totals, what was paid (the refunded credit counted as paid on
    // an invoice) and the last reminder computed by the server for every row at once.
    static const char* const kSqlFactures = R"(
SELECT F.DF_NUM, F.DF_TYPE, F.DF_REF, F.DF_DATE, F.CLI_RAISOC, F.DF_DATE_ECHEANCE,
       COALESCE(FACTDEV_NET(F.DF_NUM, F.DF_TYPE), 0) AS MONTANT,
       RECU_DOCUMENT(F.DF_NUM) + RECU_ACOMPTES(F.DF_NUM) + ARRONDI(REMBOURSE_AVOIRS(F.DF_NUM), 2) AS REGLE,
       R.NUMERO_ENVOI, R.DATE_RELANCE
FROM FACTDEV F
LEFT JOIN RELANCE R ON R.DF_NUM = F.DF_NUM
  AND R.NUMERO_ENVOI = (SELECT MAX(R2.NUMERO_ENVOI) FROM RELANCE R2 WHERE R2.DF_NUM = F.DF_NUM)
WHERE F.DF_TYPE = 'FA' AND F.DF_VALIDE = 'T' AND F.DF_ANNULEE = 'F' AND F.DF_REGLEE = 'F'
  AND CAST(F.DF_DATE_ECHEANCE AS DATE) < :AUJOURDHUI
ORDER BY F.DF_NUM)";
    static const char* const kSqlDevis = R"(
SELECT F.DF_NUM, F.DF_TYPE, F.DF_REF, F.DF_DATE, F.CLI_RAISOC, F.DF_DATE_ECHEANCE,
       COALESCE(FACTDEV_NET(F.DF_NUM, F.DF_TYPE), 0) AS MONTANT,
       RECU_DOCUMENT(F.DF_NUM) + RECU_ACOMPTES(F.DF_NUM) AS REGLE,
       CAST(NULL AS SMALLINT) AS NUMERO_ENVOI, CAST(NULL AS TIMESTAMP) AS DATE_RELANCE
FROM FACTDEV F
WHERE F.DF_TYPE = 'DV' AND F.DF_ANNULEE = 'F' AND F.DF_DEV_FACT = 'F' AND F.DF_REGLEE = 'F'
  AND CAST(F.DF_DATE_ECHEANCE AS DATE) < :AUJOURDHUI
ORDER BY F.DF_NUM)";
    const auto remplir = [&](TClientDataSet& cds, const char* sql, bool avecRelances) {
        if (!cds.Active())
            cds.Open();
        cds.EmptyDataSet();
        TSQuery q;
        q.SetSQL(QString::fromUtf8(sql));
        q.ParamByName("AUJOURDHUI").SetAsDate(aujourdhui);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const double montant = q.FieldByName("MONTANT").AsFloat();
            const double regle = q.FieldByName("REGLE").AsFloat();
            cds.Append();
            for (const char* c : {"DF_NUM", "DF_TYPE", "DF_REF", "DF_DATE", "CLI_RAISOC"})
                cds.FieldByName(c).SetValue(q.FieldByName(c).Value());
            cds.FieldByName("DF_DATE_ECHE").SetAsDate(q.FieldByName("DF_DATE_ECHEANCE").AsDate());
            cds.FieldByName("DF_MONTANT").SetAsFloat(montant);
            cds.FieldByName("DF_DEJA_REGLE").SetAsFloat(regle);
            cds.FieldByName("DF_RESTE").SetAsFloat(montant - regle);
            if (avecRelances) {
                const bool relance = !q.FieldByName("NUMERO_ENVOI").IsNull();
                cds.FieldByName("NB_RELANCE")
                    .SetAsInteger(relance ? q.FieldByName("NUMERO_ENVOI").AsInteger() : 0);
                if (relance)
                    cds.FieldByName("DATE_RELANCE").SetAsDate(q.FieldByName("DATE_RELANCE").AsDate());
            }
            cds.Post();
        }
    };
    remplir(factures, kSqlFactures, true);
    remplir(devis, kSqlDevis, false);
    if (factures.IsEmpty() && devis.IsEmpty())
        return;
    if (!imp.Active())
        imp.Open();
    imp.EmptyDataSet();
    for (auto [cds, libelle] :
         {std::pair<TClientDataSet*, const char*>{&factures, "Facture"}, {&devis, "Devis"}})
        for (cds->First(); !cds->Eof(); cds->Next()) {
            imp.Append();
            imp.FieldByName("DF_TYPE").SetAsString(QString::fromLatin1(libelle));
            for (const char* c : {"DF_NUM", "CLI_RAISOC", "DF_DATE", "DF_REF", "DF_MONTANT", "DF_DATE_ECHE"})
                imp.FieldByName(c).SetValue(cds->FieldByName(c).Value());
            imp.Post();
        }
    factures.First();
    devis.First();
    fenetre();
}

void ImportEcheancesDepenses() {
    TSQuery& echeancier = Rouvrir("TblEcheancier");
    if (echeancier.IsEmpty())
        return;
    const QDateTime debutTraitement = Clock::now();
    const QString log = NomLogTache(QString::fromLatin1(NomsLogTaches::ImportEcheance), debutTraitement);
    const QString tirets83(83, '-'), tirets73(73, '-');
    const auto ligne = [&](const QString& texte) { LogLineArticle(log, texte); };
    ligne(tirets83);
    ligne(
        debutTraitement.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
        QStringLiteral(" DEBUT DU TRAITEMENT D'IMPORT DES ECHEANCES DE PAIEMENT DANS LE LIVRE DES DEPENSES"));
    ligne(tirets83);
    int crees = 0, erreurs = 0, traitees = 0;
    double total = 0;
    TSQuery& exercice = MdBaseFactDev->Requete(QStringLiteral("QrRechExercice"));
    for (echeancier.First(); !echeancier.Eof(); echeancier.Next()) {
        const std::optional<Periodicite> p = LirePeriodicite(Texte(echeancier, "PERIODE"));
        if (!p)
            continue;
        const QDate aujourdhui = Clock::today();
        const QDate debut = DateSansZero(echeancier, "DATE_DEBUT");
        const QDate derniere = DateSansZero(echeancier, "DATE_DERN_ECHEANCE");
        const QDate finEch = DateSansZero(echeancier, "DATE_FIN");
        if (!debut.isValid())
            continue;
        const QDate s = derniere.isValid() && debut < derniere ? derniere : debut;
        const QDate l = finEch.isValid() && finEch < aujourdhui ? finEch : aujourdhui;
        if (s > l)
            continue;
        QDate e;
        int c = 0;
        if (derniere.isValid()) {
            e = Avancer(s, *p);
            c = e > l ? 0 : e == l ? 1 : CompteEcheances(p->jours == 1 || p->jours == 7 ? e : s, l, *p);
        } else {
            e = s;
            c = s == l ? 1 : CompteEcheances(s, l, *p) + 1;
        }
        const QString libelle = Texte(echeancier, "LIBELLE"), ref = Texte(echeancier, "AC_REF");
        const double montant = echeancier.FieldByName("AC_MONTANT").AsFloat();
        for (int i = 0; i < c; ++i) {
            ++traitees;
            exercice.Close();
            exercice.ParamByName("DAT_EXE").SetValue(QDateTime(e, QTime(0, 0), Qt::UTC));
            exercice.Open();
            const QString date = e.toString(QStringLiteral("dd/MM/yyyy"));
            if (exercice.IsEmpty()) {
                ++erreurs;
                ligne(QStringLiteral("Insertion impossible de l'échéance ") + libelle + ' ' + '"' + ref +
                      '"' + QStringLiteral(" : La date de l'échéance ") + date +
                      QStringLiteral(" n'est pas comprise dans un exercice ouvert"));
            } else {
                Bdd::AJOUT_ECHEANCE({.EXERCICE = exercice.FieldByName("ID").AsInteger(),
                                     .AC_TYPE_DEP = Texte(echeancier, "AC_TYPE_DEP"),
                                     .AC_REF = ref,
                                     .AC_FOU_CODE = Texte(echeancier, "AC_FOU_CODE"),
                                     .AC_NATURE = Texte(echeancier, "AC_NATURE"),
                                     .RBA_NOM = Texte(echeancier, "RBA_NOM"),
                                     .AC_PAIEMENT = Texte(echeancier, "AC_PAIEMENT"),
                                     .AC_MONTANT = montant,
                                     .ID_ECHEANCE = echeancier.FieldByName("ID").AsInteger(),
                                     .DATE_ECHEANCE = QDateTime(e, QTime(0, 0), Qt::UTC),
                                     .PERIODE = Texte(echeancier, "PERIODE"),
                                     .AC_NUM_PIECE = QStringLiteral("Ech. du ") + date,
                                     .ENTITE_RAISOC = Texte(echeancier, "ENTITE_RAISOC")});
                ++crees;
                ligne(QStringLiteral("Insertion de l'échéance ") + libelle + ' ' + '"' + ref + '"' +
                      QStringLiteral(" en date du ") + date + QStringLiteral(" pour un montant de ") +
                      core::formatFloat(kFormatMontant, montant));
                total += montant;
            }
            e = Avancer(e, *p);
            if (e > l)
                break;
        }
    }
    ligne(QString());
    ligne(QStringLiteral("Nombre d'échéances créées dans le livre des dépenses : ") + QString::number(crees));
    ligne(QStringLiteral("Nombre d'échéances en erreur                         : ") +
          QString::number(erreurs));
    ligne(QStringLiteral("Nombre total d'échéances traitées                    : ") +
          QString::number(traitees));
    ligne(QStringLiteral("Montant total des échéances insérées                 : ") +
          core::formatFloat(kFormatMontant, total));
    ligne(QString());
    ligne(tirets73);
    ligne(Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
          QStringLiteral(" FIN DU TRAITEMENT D'IMPORTATION DES ECHEANCES DANS LE LIVRE DES DEPENSES"));
    ligne(tirets73);
    if (crees > 0 &&
        MessageDlgInfoAsk(
            QStringLiteral("<B>") + QString::number(crees) +
                QStringLiteral(" échéances de paiement </B> ont été insérées dans le livre de dépenses"),
            QStringLiteral("Cliquez sur \"OUI\" pour visualiser le fichier résultat du traitement")) &&
        FenetresControlesDemarrage().memoImport)
        FenetresControlesDemarrage().memoImport(
            QStringLiteral("Résultat de l'importation des échéances de paiement dans le livre des dépenses"),
            log);
    SupprimerFichier(log);
}

void ControlesDemarrage() {
    AppContext.principale.WTdbMasque = false;
    CalculRatiosEcran();
    ListeImprimantes();
    PurgeSauvegardes();
    ChoixExercice();
    Bdd::DELETE_FACTURE();
    AlerteStock();
    if (ParamGene->AppAlerteFact())
        ListeFacturesEchues();
    RappelsEcheances();
    ImportEcheancesDepenses();
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    try {
        ent.Close();
        ent.Open();
    } catch (const EAbort&) {
        throw;
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
    }
    TauxEtProfilCotisations(ent);
    FacturationContrats();
}
