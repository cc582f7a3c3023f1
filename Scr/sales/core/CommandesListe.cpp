/*
 * Carries out the commands on sales documents: state changes, invoicing, credit notes, cash-in,
 * deletion, copies, exports and reminders. Many of them work on the current row of TblFactures and
 * copy its key into local values first. A new document's number is settled in two stages:
 * DemanderNumero runs beforehand and may ask the user, then AttribuerNumero runs inside
 * EnUneTransaction, after VerrouillerNumerotation, and fixes the number or throws. The queries
 * fetched by name are shared objects, so each use closes them, sets the parameters and opens them
 * again.
 */
#include "sales/core/CommandesListe.h"

#include "common/core/Enregistrement.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/ServicesReglements.h"
#include "common/core/TexteRiche.h"
#include "common/core/UCommun.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamFidelite.h"

#include <QVariantMap>

using namespace FacturesInterne;

// The static local is built on the first call and the same object is handed out by reference
// afterwards, so what one caller sets in it stays set for the next.
DialoguesListe& DialoguesListeFenetres() {
    static DialoguesListe d;
    return d;
}

namespace {

void clEnUneTransaction(const std::function<void()>& travail) {
    EnUneTransaction(travail);
}

using SaisieNumero = std::function<QString(const QString& type)>;

// A missing callback and an answer made only of spaces both come back as an empty string, which
// clDemanderNumero reads as no number given.
QString clSaisir(const SaisieNumero& saisie, const QString& type) {
    return saisie ? saisie(type).trimmed() : QString();
}

// There are three ways through. Manual numbering asks for the number; automatic numbering with a
// next number available asks nothing; automatic numbering with none available shows the error,
// then asks for a number by hand.
std::optional<NumeroNouveau> clDemanderNumero(const SaisieNumero& saisie, const QString& type,
                                              const QDate& date) {
    NumeroNouveau n{type, date, {}};
    if (NumerotationManuelle(type)) {
        n.saisi = clSaisir(saisie, type);
    } else if (!MdBaseFactDev->NumeroSuivantType(type, date)) {
        MessageDlgErreur(TMdBaseFactDev::MessageNumeroImpossible(type));
        n.saisi = clSaisir(saisie, type);
    } else {
        // The number just found is dropped on purpose: it only proved that the series can supply
        // one. With saisi left empty, AttribuerNumero looks it up again at the moment of use.
        return n;
    }
    // Giving up has to be nullopt and not an empty saisi, because AttribuerNumero takes an empty
    // saisi as a request for the next automatic number.
    if (n.saisi.isEmpty())
        return std::nullopt;
    return n;
}

// Turns a day into the instant at midnight, the form in which the stored procedures called here
// take their dates.
Bdd::Instant clJour(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// Enregistrer gets an empty second argument, so the caller's work, passed as the "avant" step, is
// all there is to run. An exception is the way for that work to refuse, as AttribuerNumero does.
void EnUneTransaction(const std::function<void()>& travail) {
    EtapesEnregistrement etapes;
    etapes.avant = travail;
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {}, etapes);
}

// Takes the typing callback from the document's own context; the overload below lets a caller that
// has no TMdFactures supply one.
std::optional<NumeroNouveau> DemanderNumero(TMdFactures& md, const QString& type, const QDate& date) {
    return clDemanderNumero(md.Contexte().SaisieNumFact, type, date);
}

std::optional<NumeroNouveau> DemanderNumero(const std::function<QString(const QString& type)>& saisie,
                                            const QString& type, const QDate& date) {
    return clDemanderNumero(saisie, type, date);
}

// Call this inside the transaction, after VerrouillerNumerotation, and before the procedure that
// uses the number. The list pris must be shared by all the numbers given in one operation: each
// success adds to it, each refusal throws EDatabaseError and leaves it as it was.
QString AttribuerNumero(const NumeroNouveau& n, QStringList& pris) {
    if (!n.saisi.isEmpty()) {
        // NumeroDejaUtilise answers with the text of the refusal, and an empty text means the
        // number is free.
        QString refus = NumeroDejaUtilise(n.type, n.saisi);
        // Catches what the first check cannot see: a number given earlier in this operation and
        // not yet written. If "F12" is typed for both an invoice and its deposit, the second call
        // is refused here.
        if (refus.isEmpty() && pris.contains(n.saisi))
            refus = QStringLiteral("Le numéro %1 est donné deux fois, veuillez vérifier votre saisie")
                        .arg(n.saisi);
        if (!refus.isEmpty())
            throw EDatabaseError(refus);
        pris << n.saisi;
        return n.saisi;
    }
    // Passing pris tells the series which numbers this operation already holds, so that the second
    // automatic number is not the first one again.
    const auto suivant = MdBaseFactDev->NumeroSuivantType(n.type, n.date, pris);
    if (!suivant)
        throw EDatabaseError(TMdBaseFactDev::MessageNumeroImpossible(n.type));
    pris << *suivant;
    return *suivant;
}

// The STOCK row with the highest ID counts as the last movement of the document.
QString DernierMouvementStock(const QString& numero) {
    return ValeurParametree(
               QStringLiteral("SELECT FIRST 1 TYPE_MAJ FROM STOCK WHERE DF_NUM = :DF_NUM ORDER BY ID DESC"),
               {{QStringLiteral("DF_NUM"), numero}})
        .toString();
}

// No movement at all gives false, and so does a last movement labelled "Facture"; any other label
// gives true. Only the latest row matters, so goods returned and then invoiced again count as not
// restocked.
bool DejaRestocke(const QString& numero) {
    const QString dernier = DernierMouvementStock(numero);
    return !dernier.isEmpty() && dernier != QLatin1String("Facture");
}

// A draft is accepted at once, without a query. A validated invoice that has received money or is
// not plainly uncancelled must be settled and have no DF_FA_AV_ASS; after that, a partial credit
// note still refuses it. For example, 50 received with DF_REGLEE false gives false, while nothing
// received, DF_ANNULEE at "F" and NOMBRE at 0 gives true.
bool AvoirPossible(TMdFactures& md) {
    const TDataSet& doc = md.TblFactures();
    if (!vrai(doc, "DF_VALIDE"))
        return true;
    const QString numero = texte(doc, "DF_NUM");
    TSQuery& recette = MdBaseFactDev->Requete(QStringLiteral("QrRecette"));
    recette.Close();
    recette.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    recette.ParamByName(QStringLiteral("TYPE_DF")).SetAsString(QStringLiteral("FA"));
    recette.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
    recette.Open();
    const double recu = recette.IsEmpty() ? 0 : reel(recette, "MONTANT");
    // The test is "different from F" and not "equal to T", so a value that is neither also leads
    // to the stricter checks.
    if (recu != 0 || texte(doc, "DF_ANNULEE") != QLatin1String("F")) {
        if (!vrai(doc, "DF_REGLEE"))
            return false;
        if (!texte(doc, "DF_FA_AV_ASS").isEmpty())
            return false;
    }
    TSQuery& partiel = md.Requete(QStringLiteral("QrRechAvoirPartiel"));
    partiel.Close();
    partiel.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    partiel.Open();
    return entier(partiel, "NOMBRE") == 0;
}

// "TOUTES" is always the first entry, and the only one when several entities are not in use or the
// general settings are not loaded. The main company then comes before those of QrListeEntites.
QStringList EntitesListe() {
    QStringList l{QStringLiteral("TOUTES")};
    if (!ParamGene || !ParamGene->MultiEntites())
        return l;
    if (ParamEnt)
        l << ParamEnt->EntRaisoc();
    TSQuery& entites = MdBaseFactDev->Requete(QStringLiteral("QrListeEntites"));
    entites.Close();
    entites.Open();
    for (entites.First(); !entites.Eof(); entites.Next())
        l << texte(entites, "ENTITE_RAISOC");
    return l;
}

// --- quotes and orders

void AccepterDocument(TMdFactures& md, const QDate& date) {
    const TDataSet& doc = md.TblFactures();
    md.Contexte().ChangementEtat = true;
    // Number and type are both needed: the update matches on the pair, so DF_NUM alone would also
    // reach a document of another type bearing the same number.
    const QVariantMap cle{{QStringLiteral("DF_NUM"), texte(doc, "DF_NUM")},
                          {QStringLiteral("DF_TYPE"), texte(doc, "DF_TYPE")},
                          {QStringLiteral("DATE_REGLEE"), QDateTime(date, QTime(0, 0))}};
    clEnUneTransaction([&] {
        // An accepted quote or order is marked by three flags that move together, plus the date.
        // RefuserDocument writes the exact opposite and clears the date, so a flag added to one
        // belongs in the other.
        ExecuterParametree(
            QStringLiteral("UPDATE FACTDEV SET DF_VALIDE = 'T', DF_REGLEE = 'T', DF_ANNULEE = 'F', "
                           "DF_DATE_REGLEE = :DATE_REGLEE WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"),
            cle);
    });
    // Raised once the work is over: if the transaction throws, this line is not reached and the
    // flag keeps its value.
    AppContext.principale.WMajTdB = true;
}

// The numbers are copied out of the shared query, so the result stays usable after
// QrRechLienDevFact2 is reopened for another quote. A quote without links gives an empty list.
QStringList FacturesDuDevis(TMdFactures& md, const QString& numDevis) {
    TSQuery& liens = md.Requete(QStringLiteral("QrRechLienDevFact2"));
    liens.Close();
    liens.ParamByName(QStringLiteral("NUM_DEVIS")).SetAsString(numDevis);
    liens.Open();
    QStringList l;
    for (liens.First(); !liens.Eof(); liens.Next())
        l << texte(liens, "NUM_FACT");
    return l;
}

void RefuserDocument(TMdFactures& md, bool supprimerLiens) {
    const TDataSet& doc = md.TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    // The links are read before the transaction starts. When supprimerLiens is false the list is
    // empty, the loop below does nothing and the links stay.
    const QStringList factures = supprimerLiens ? FacturesDuDevis(md, numero) : QStringList();
    md.Contexte().ChangementEtat = true;
    clEnUneTransaction([&] {
        ExecuterParametree(
            QStringLiteral("UPDATE FACTDEV SET DF_VALIDE = 'F', DF_REGLEE = 'F', DF_ANNULEE = 'T', "
                           "DF_DATE_REGLEE = NULL WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"),
            {{QStringLiteral("DF_NUM"), numero}, {QStringLiteral("DF_TYPE"), texte(doc, "DF_TYPE")}});
        for (const QString& facture : factures)
            Bdd::SUPP_LIEN_DEV_FACT({.NUM_DEVIS = numero, .NUM_FACT = facture});
    });
    AppContext.principale.WMajTdB = true;
}

// Opens no transaction itself; CreerFactureDepuisDevis calls it inside its own, after the deposit
// invoice has been created.
void DaterFactureAcompte(const QString& numero, const QDate& date) {
    ExecuterParametree(
        QStringLiteral("UPDATE FACTACT SET DF_DATE_ACT = :DF_DATE_ACT WHERE DF_NUM = :DF_NUM"),
        {{QStringLiteral("DF_DATE_ACT"), QDateTime(date, QTime(0, 0))}, {QStringLiteral("DF_NUM"), numero}});
}

// Gathers the entries of CREATION_FACTURE from the source row, its FACTOPT options, its payment
// mode and either the loyalty or the TAXE_SEJOUR data, then numbers, creates and links the invoice
// in one transaction. Reads are finished before that transaction opens. Returns the new invoice
// number.
QString CreerFactureDepuisDevis(TMdFactures& md, const CreationFacture& c) {
    const TDataSet& src = md.TblFactures();
    const QString source = texte(src, "DF_NUM"), typeSource = texte(src, "DF_TYPE");
    const auto champ = [&src](const char* nom) -> const TField& {
        return src.FieldByName(QString::fromLatin1(nom));
    };

    Bdd::CREATION_FACTURE_Entrees e;
    e.DF_NUM_ORIGINE = source;
    e.DF_TYPE_ORIGINE = typeSource;
    e.ID_EXERCICE = WExercice;
    e.DF_REF = champ("DF_REF").AsString();
    e.DF_REMISE = champ("DF_REMISE").AsFloat();
    e.CLI_CODE = champ("CLI_CODE").AsString();
    e.CLI_RAISOC = champ("CLI_RAISOC").AsString();
    e.CLI_ADR1 = champ("CLI_ADR1").AsString();
    e.CLI_ADR2 = champ("CLI_ADR2").AsString();
    e.CLI_LIEU_DIT = champ("CLI_LIEU_DIT").AsString();
    e.CLI_BP = champ("CLI_BP").AsString();
    e.CLI_CP = champ("CLI_CP").AsString();
    e.CLI_VILLE = champ("CLI_VILLE").AsString();
    e.CLI_PAYS = champ("CLI_PAYS").AsString();
    e.CLI_ADR_FACT = champ("CLI_ADR_FACT").AsInteger();
    e.CLI_ADR1_FACT = champ("CLI_ADR1_FACT").AsString();
    e.CLI_ADR2_FACT = champ("CLI_ADR2_FACT").AsString();
    e.CLI_LIEU_DIT_FACT = champ("CLI_LIEU_DIT_FACT").AsString();
    e.CLI_BP_FACT = champ("CLI_BP_FACT").AsString();
    e.CLI_CP_FACT = champ("CLI_CP_FACT").AsString();
    e.CLI_VILLE_FACT = champ("CLI_VILLE_FACT").AsString();
    e.CLI_PAYS_FACT = champ("CLI_PAYS_FACT").AsString();
    e.NUM_BDC_CLIENT = champ("NUM_BDC_CLIENT").AsString();
    e.COD_CIV = champ("COD_CIV").AsString();
    e.DF_TYPE_PAIEMENT = champ("DF_TYPE_PAIEMENT").AsString();
    e.DF_MONTANT = champ("DF_MONTANT").AsFloat();
    e.CIVILITE = champ("CIVILITE").AsInteger();
    e.AVOIR_DEVIS = champ("AVOIR_DEVIS").AsString();
    e.ENTITE_RAISOC = champ("ENTITE_RAISOC").AsString();
    e.DF_TYPE_REMISE = champ("DF_TYPE_REMISE").AsString();
    e.MNT_REMISE = champ("MNT_REMISE").AsFloat();
    e.DEVBDC_FACTCOM = flag(ParamGene->DevToFactCom());
    e.DF_DATE = clJour(c.date);
    e.NUM_ADHERENT = 0;
    const double acompte = champ("DF_ACOMPTE").AsFloat();
    // The deposit is kept only if the source has one above zero and the caller asked for it: 300
    // with c.acompte true gives 300, with false 0. The same condition decides below whether a
    // deposit number is taken, so the two must change together.
    e.DF_ACOMPTE = acompte > 0 && c.acompte ? acompte : 0.0;

    // Fees, ESCOMPTE and the REM_FDD and REM_FDP codes are not on the document row; they are read
    // from FACTOPT under the source's number and type.
    TSQuery options;
    options.SetSQL(QStringLiteral("SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"));
    options.ParamByName(QStringLiteral("DF_NUM")).SetAsString(source);
    options.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(typeSource);
    options.Open();
    e.FRAIS_PORT = reel(options, "DF_FRAIS_PORT");
    e.FRAIS_DOSS = reel(options, "DF_FRAIS_DOSSIER");
    e.ESCOMPTE = reel(options, "DF_ESCOMPTE");
    e.REM_GLO_FDD = texte(options, "REM_FDD");
    e.REM_GLO_FDP = texte(options, "REM_FDP");

    // The due date counts from the invoice's own date.
    TSQuery& mode = md.Requete(QStringLiteral("QrModePaiement"));
    mode.Close();
    mode.ParamByName(QStringLiteral("DF_TYPE_PAIEMENT")).SetAsString(champ("DF_TYPE_PAIEMENT").AsString());
    mode.Open();
    e.DF_DATE_ECHEANCE = clJour(
        CalculDateEcheance(texte(mode, "FIN_MOIS"), entier(mode, "JOURS"), entier(mode, "CHOIX"), c.date));

    // The two branches exclude each other: an invoice made with c.fidelite does not read
    // TAXE_SEJOUR, and one made without it leaves the loyalty entries unset.
    if (c.fidelite) {
        // Neutral values go in first, so an invoice with no active rule is still complete: "A" is
        // the code LigneExportLignes shows as "Aucune", and there is no amount, reward or point.
        e.DF_TYPE_REMISE_FID = QStringLiteral("A");
        e.DF_REMISE_FID = 0.0;
        e.MNT_REMISE_FID = 0.0;
        e.REM_FID = QStringLiteral("F");
        e.NB_POINTS = 0;
        // The reward is computed only while a loyalty rule is on.
        if (ParamFid && (ParamFid->FidActif1() || ParamFid->FidActif2())) {
            // These start from the source's own discount and are passed on as variables, because
            // the calculation can replace them with the reward's type and value.
            QString typeRemise = champ("DF_TYPE_REMISE").AsString();
            double valeurRemise = champ("MNT_REMISE").AsFloat();
            bool acquis = false;
            int pointsDocument = 0, pointsDetenus = 0;
            MdBaseFactDev->CalculPointsFidelite(champ("CLI_CODE").AsString(), source, md.MontantBrutFacture(),
                                                champ("DF_TYPE_REMISE").AsString(),
                                                champ("DF_REMISE").AsFloat(), WTypeDoc, typeRemise,
                                                valeurRemise, acquis, pointsDocument, pointsDetenus);
            // The discount of the document is replaced only when the reward is earned. Otherwise
            // the type and amount copied earlier from the source row stand.
            if (acquis) {
                e.DF_TYPE_REMISE = typeRemise;
                e.MNT_REMISE = valeurRemise;
            }
            e.REM_FID = flag(acquis);
            e.NB_POINTS = pointsDetenus;
        }
    } else {
        TSQuery taxe;
        taxe.SetSQL(
            QStringLiteral("SELECT * FROM TAXE_SEJOUR WHERE ID_EXERCICE = :ID_EXERCICE AND DF_NUM = :DF_NUM "
                           "AND DF_TYPE = :DF_TYPE"));
        // The tax row is looked up under the exercise of the source document, which can differ
        // from WExercice, the one the new invoice is created in.
        taxe.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(champ("ID_EXERCICE").AsInteger());
        taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(source);
        taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(typeSource);
        taxe.Open();
        e.NB_ADULTES = entier(taxe, "NB_ADULTES");
        e.NB_MOINS_18 = entier(taxe, "NB_MOINS_18");
        e.NB_SAISONNIER = entier(taxe, "NB_SAISONNIER");
        e.NB_URGENCE = entier(taxe, "NB_URGENCE");
        e.NB_AUTRES_EXO = entier(taxe, "NB_AUTRES_EXO");
        e.MNT_TS = reel(taxe, "MNT_TS");
        e.MNT_TOT_TS = reel(taxe, "MNT_TOT_TS");
        e.MNT_TAXE_ADITIONNELLE = reel(taxe, "MNT_TAXE_ADITIONNELLE");
    }

    // Declared outside the work so that the number fixed inside the transaction can be returned
    // after it.
    QString numero;
    clEnUneTransaction([&] {
        // Comes before any number is read. Between reading the next number and using it, another
        // workstation could otherwise be given the same one.
        md.VerrouillerNumerotation();
        QStringList pris;
        // One list serves both the invoice and its deposit, which is what stops them from getting
        // the same number.
        numero = AttribuerNumero(c.numero, pris);
        e.NUM_FACTURE = numero;
        // The deposit number is drawn second. Without a deposit the entry is an empty string,
        // which the test after the creation reads as "no deposit invoice to date".
        e.DF_FACT_AC = acompte > 0 && c.acompte ? AttribuerNumero(c.numeroAcompte, pris) : QString();
        ExecuterParametree(
            QStringLiteral(
                "UPDATE FACTDEV SET DF_DEV_FACT = 'T' WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"),
            {{QStringLiteral("DF_NUM"), source}, {QStringLiteral("DF_TYPE"), typeSource}});
        Bdd::CREATION_FACTURE(e);
        // The deposit invoice carries the date asked for it, the invoice's when it is the same.
        const QString acompteCree = e.DF_FACT_AC.value_or(QString());
        // An invalid date or one equal to the invoice's needs no extra update. A deposit dated the
        // day before the invoice does, and can only get it once CREATION_FACTURE has run.
        if (!acompteCree.isEmpty() && c.numeroAcompte.date.isValid() && c.numeroAcompte.date != c.date)
            DaterFactureAcompte(acompteCree, c.numeroAcompte.date);
        MdBaseFactDev->Dupli_Devis(source, numero, WExercice);
        // Records the quote and invoice as a pair, the same pair RefuserDocument hands to
        // SUPP_LIEN_DEV_FACT when the links are to go.
        ExecuterParametree(
            QStringLiteral(
                "INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (:ID, :NUM_DEVIS, :NUM_FACT)"),
            {{QStringLiteral("ID"), MdBaseFactDev->ID_Lien_Dev_Fact()},
             {QStringLiteral("NUM_DEVIS"), source},
             {QStringLiteral("NUM_FACT"), numero}});
    });
    AppContext.principale.WMajTdB = true;
    return numero;
}

// --- credit notes

bool ArticlesStockes(TMdFactures& md, const QString& numero) {
    // One row returned by QrRechStock is enough for true; the quantities are not looked at.
    TSQuery& q = md.Requete(QStringLiteral("QrRechStock"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.Open();
    return !q.IsEmpty();
}

// Credits the deposits first, then the invoice, in one transaction and with one list of numbers.
// With two deposits three numbers are drawn, the last one for the invoice, so a refused number at
// any point throws before the invoice's own credit is made.
void CreerAvoirFacture(TMdFactures& md, const AvoirFacture& a) {
    const TDataSet& doc = md.TblFactures();
    const QString facture = texte(doc, "DF_NUM");
    const QString type = WTypeDoc;
    clEnUneTransaction([&] {
        md.VerrouillerNumerotation();
        QStringList pris;
        // Each deposit gets a credit note with its own number and its own date, ac.date and not
        // a.date. Whether it was paid decides between AVOIR_FACT_AC and AVOIR_FACT_AA, which take
        // the same entries.
        for (const AvoirAcompte& ac : a.acomptes) {
            const QString numero = AttribuerNumero(ac.avoir, pris);
            const Bdd::Instant date = clJour(ac.date);
            if (ac.paye)
                Bdd::AVOIR_FACT_AC(
                    {.NUM_FACT = ac.numero, .NUM_AVOIR = numero, .EXERCICE = WExercice, .DATE_FACT = date});
            else
                Bdd::AVOIR_FACT_AA(
                    {.NUM_FACT = ac.numero, .NUM_AVOIR = numero, .EXERCICE = WExercice, .DATE_FACT = date});
        }
        const QString avoir = AttribuerNumero(a.avoir, pris);
        // Restocking is optional and is given the credit note's number, so it has to follow the
        // allotment of that number.
        if (a.restocker)
            Bdd::RESTOCKER({.DF_NUM = facture,
                            .NUM_AVOIR = avoir,
                            .OPERATION = u("Annulation facture"),
                            .DEVALID_FACT = QStringLiteral("F"),
                            .DF_TYPE = type});
        // A settled invoice goes through AVOIR_FACT, an unsettled one through ANNUL_FACT; both
        // receive the same four entries.
        if (a.reglee)
            Bdd::AVOIR_FACT({.NUM_FACT = facture,
                             .NUM_AVOIR = avoir,
                             .EXERCICE = WExercice,
                             .DATE_FACT = clJour(a.date)});
        else
            Bdd::ANNUL_FACT({.NUM_FACT = facture,
                             .NUM_AVOIR = avoir,
                             .EXERCICE = WExercice,
                             .DATE_FACT = clJour(a.date)});
    });
    AppContext.principale.WMajTdB = true;
}

// --- cash-in

double ReglementsEnAttente(const QString& cliCode) {
    // The amount is read by position, so it must remain the first column of QrRechRgltNAff. No row
    // means nothing is waiting and gives 0.
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrRechRgltNAff"));
    q.Close();
    q.ParamByName(QStringLiteral("RC_CLI_CODE")).SetAsString(cliCode);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields().at(0)->AsFloat();
}

namespace {

// A fresh pending receipt: its identifier and order number.
std::pair<int, int> clNouvelleRecette() {
    // The data set is created on first use and emptied every time, so lines left by an earlier
    // cash-in cannot mix with the new one.
    TClientDataSet& r = MdBaseFactDev->Cds(QStringLiteral("CdsRecette"));
    if (!r.Active())
        r.CreateDataSet();
    r.EmptyDataSet();
    const int id = MdBaseFactDev->ID_Recette();
    // The order number is computed from the identifier, which must therefore be drawn first.
    return {id, MdBaseFactDev->ID_Rec_Enca(id)};
}

// Leaves the shared QrFacture open on this invoice for the steps that follow. It looks for type
// "FA" only, and has to be called again after a change for the query to show it.
void clOuvrirFacture(const QString& numero) {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrFacture"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("FA"));
    q.Open();
}

} // namespace

// True means the waiting payments were taken up and the cash-in ends there; false means there are
// none or the user declined, and the normal route goes on. The question is not asked when the
// total is zero or less.
bool AffecterReglementsEnAttente(TMdFactures& md) {
    const TDataSet& doc = md.TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    const QString cli = texte(doc, "CLI_CODE");
    if (ReglementsEnAttente(cli) <= 0 ||
        !MessageDlgInfoAsk(u("Des règlements de votre client sont en attente d’affectation"),
                           u("Voulez-vous les affecter au règlement de cette facture ?")))
        return false;
    const auto [id, ordre] = clNouvelleRecette();
    // The receipt is set up and QrFacture opened before RgltAAffecter is called with the client
    // and invoice.
    md.ReglerFacture(id, ordre, 0, true, true);
    clOuvrirFacture(numero);
    ServicesReglements().RgltAAffecter(cli, numero, QString(), QStringLiteral("FA"), false);
    return true;
}

// Offers the waiting payments first, then asks for the kind of cash-in, validates a draft, and
// only then settles. Abandonne is returned only when no kind is chosen; a refused or failed
// validation returns Traite, so that result does not prove that money was recorded.
Encaissement EncaisserFactureCourante(TMdFactures& md) {
    IServicesReglements& services = ServicesReglements();
    const TDataSet& doc = md.TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    const QString cli = texte(doc, "CLI_CODE");
    // The client's loyalty points follow what the document brings, while a rule is on.
    if (ParamFid && (ParamFid->FidActif1() || ParamFid->FidActif2()))
        MdBaseFactDev->NbPointsDroits(cli, numero);
    if (AffecterReglementsEnAttente(md))
        return Encaissement::Affectation;
    const auto choix = services.ChoisirEncaissement();
    if (!choix)
        return Encaissement::Abandonne;
    clOuvrirFacture(numero);
    if (!vrai(doc, "DF_VALIDE")) {
        if (!MessageDlgInfoAsk(
                u("La facture est toujours à l'état \"brouillon\", vous devez la valider avant de "
                  "générer l'encaissement de la facture"),
                u("Voulez vous valider la facture (attention, cette opération est irréversible) ?")))
            return Encaissement::Traite;
        if (!md.ValiderAvantEncaissement())
            return Encaissement::Traite;
        // The query was opened while the invoice was still a draft, so it is opened again to show
        // the validated row.
        clOuvrirFacture(numero);
    }
    // Drawn after validation, so giving up at one of the earlier questions uses no receipt
    // identifier.
    const auto [id, ordre] = clNouvelleRecette();
    TSQuery& verses = md.Requete(QStringLiteral("QrRechAcptRegle"));
    verses.Close();
    verses.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numero);
    verses.Open();
    // The deposits already paid for this invoice, which matter only when the invoice is settled
    // without a new deposit.
    const double acomptesPayes = verses.IsEmpty() ? 0 : reel(verses, "DF_MONTANT");
    // Asking for a deposit is not enough: the services must also have one available, otherwise the
    // choice comes down to the settlement alone, if that was asked.
    const bool acompte = choix->acompte && services.AcompteDisponible();
    // The flag tells ReglerAcompte whether the deposit is the whole cash-in (true) or the invoice
    // is settled right after it on the same receipt (false).
    const auto reglerAcompte = [&](bool seul) {
        return md.ReglerAcompte(id, ordre, seul, QString(), numero, cli, texte(doc, "CLI_RAISOC"),
                                texte(doc, "DF_REF"), texte(doc, "DF_TYPE_PAIEMENT"), QString(), 0, QDate(),
                                true);
    };
    // With both chosen, the deposit goes first and the amount it returns is passed on: a deposit
    // of 100 makes ReglerFacture start from 100. If it returns nothing, the invoice is not settled
    // either. With the settlement alone, the deposits paid earlier take that place.
    if (acompte && choix->reglement) {
        if (const std::optional<double> paye = reglerAcompte(false))
            md.ReglerFacture(id, ordre, *paye, false, false);
    } else if (acompte) {
        reglerAcompte(true);
    } else if (choix->reglement) {
        md.ReglerFacture(id, ordre, acomptesPayes, true, false);
    }
    return Encaissement::Traite;
}

// --- deletion, renumbering, client

bool AcomptePaye(const QString& numFacture) {
    // One paid deposit is enough: with two deposits of which one has DF_REGLEE at 'T', the count
    // is 1 and the answer true.
    return ValeurParametree(
               QStringLiteral("SELECT COUNT(*) FROM FACTACT WHERE DF_FACT_ASS = :DF_FACT_ASS AND "
                              "DF_REGLEE = 'T'"),
               {{QStringLiteral("DF_FACT_ASS"), numFacture}})
               .toInt() > 0;
}

// The closed-exercise check returns nothing, so it can stop the deletion only by throwing, and it
// runs before any write. Quotes and orders have their own procedures; every other type goes to
// SUPP_FACT, which is told the type.
void SupprimerDocument(const QString& type, const QString& numero) {
    RefuserSiDocumentExerciceCloture(numero, type);
    clEnUneTransaction([&] {
        if (type == QLatin1String("DV"))
            Bdd::SUPP_DEVIS({.NUM_DEVIS = numero, .EXERCICE = WExercice});
        else if (type == QLatin1String("BC"))
            Bdd::SUPP_BDC({.NUM_BDC = numero, .EXERCICE = WExercice});
        else
            Bdd::SUPP_FACT({.NUM_FACT = numero, .DF_TYPE = type, .EXERCICE = WExercice});
    });
    AppContext.principale.WMajTdB = true;
}

// Takes the number before the type, the reverse of SupprimerDocument. Both are QString, so swapped
// arguments would still compile.
void ChangerClientDocument(const QString& numero, const QString& type, const QString& cliCode) {
    RefuserSiDocumentExerciceCloture(numero, type);
    clEnUneTransaction(
        [&] { Bdd::MOD_CLIENT_FACTURE({.DF_NUM = numero, .DF_TYPE = type, .CLI_CODE = cliCode}); });
    AppContext.principale.WMajTdB = true;
}

// --- correction

bool DemandePaiementUrssaf(const QString& numero, const QString& cliCode) {
    // The personal-services requests have their table once that subsystem is installed.
    static const char* const kTable =
        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SAP_DDE_PAIEMENT'";
    // The system catalogue is asked first because a query on a table that does not exist fails
    // instead of returning zero.
    if (ValeurParametree(QString::fromLatin1(kTable), {}).toInt() == 0)
        return false;
    // Only requests that have received an IDDEMANDEPAIEMENT count; COALESCE treats a null one like
    // an empty one, so a request still without it does not block a correction.
    return ValeurParametree(
               QStringLiteral("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT WHERE NUMFACTURECLIENT = :DF_NUM "
                              "AND CLI_CODE = :CLI_CODE AND COALESCE(IDDEMANDEPAIEMENT, '') <> ''"),
               {{QStringLiteral("DF_NUM"), numero}, {QStringLiteral("CLI_CODE"), cliCode}})
               .toInt() > 0;
}

// Returns the reason for the refusal, or an empty text when the invoice may be corrected. The
// checks stop at the first hit, so an invoice with both a credited deposit and a credit note shows
// the deposit message.
QString RefusCorrection(TMdFactures& md) {
    const TDataSet& doc = md.TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    if (DemandePaiementUrssaf(numero, texte(doc, "CLI_CODE")))
        return u(
            "Une facture liée à une demande de paiement transmise à l'Urssaf ne peut pas faire l'objet d'une "
            "correction");
    TSQuery& acomptes = md.Requete(QStringLiteral("QrFactActAV"));
    acomptes.Close();
    acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numero);
    acomptes.Open();
    if (!acomptes.IsEmpty())
        return u(
            "Un acompte avec un avoir d'acompte existe pour cette facture, correction impossible, vous devez "
            "annuler cette facture par un avoir et recréer une facture");
    TSQuery& avoir = md.Requete(QStringLiteral("QrFactAV"));
    avoir.Close();
    avoir.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    avoir.Open();
    if (!avoir.IsEmpty())
        return u(
            "Un avoir existe pour cette facture, correction impossible, vous devez annuler cette facture par "
            "un avoir et recréer une facture");
    return {};
}

// --- exports and reminders

QStringList EntetesExportLignes() {
    // The twelve headings stand in the same order as the values of LigneExportLignes; a column
    // added or moved here must be added or moved there too.
    return {u("N° Facture"),  u("N° ligne"),       u("Article/Prestation"),
            u("Désignation"), u("Biens/Services"), u("Quantité"),
            u("Unité"),       u("Prix Unitaire"),  u("Total Brut"),
            u("Type Remise"), u("Remise"),         u("Montant ligne")};
}

QStringList LigneExportLignes(const TDataSet& l, const QString& numero) {
    const QString typeRemise = texte(l, "DF_TYPE_REMISE");
    // Stays empty for a code other than A, P or M.
    QString remise;
    if (typeRemise == QLatin1String("A"))
        remise = u("Aucune");
    else if (typeRemise == QLatin1String("P"))
        remise = u("En %");
    else if (typeRemise == QLatin1String("M"))
        remise = u("En €");
    // The plain text is preferred; the rich text is converted only when there is none, so the
    // export does not show formatting codes.
    QString designation = texte(l, "ART_DESIGNATION_TXT");
    if (designation.isEmpty())
        designation = TexteRiche().TexteBrut(texte(l, "ART_DESIGNATION"));
    // Fifteen significant digits hide the rounding noise of doubles and drop trailing zeros: 3
    // times 19.9 is written 59.7. The decimal separator is a point whatever the locale.
    const auto nombre = [](double v) { return QString::number(v, 'g', 15); };
    return {numero,
            texte(l, "DF_LIG"),
            texte(l, "ART_CODE"),
            designation,
            texte(l, "TYPE_ART"),
            nombre(reel(l, "ART_QTE")),
            texte(l, "UNITE"),
            nombre(reel(l, "ART_PU")),
            nombre(reel(l, "ART_QTE") * reel(l, "ART_PU")),
            remise,
            nombre(reel(l, "DF_REMISE")),
            nombre(reel(l, "DF_MNT_LIG"))};
}

QStringList EntetesExportFactures() {
    // Eleven headings, in the order of the values returned by LigneExportFactures.
    return {u("N° Facture"),    u("Code Client"), u("Raison Sociale / Nom prénom"),
            u("Référence"),     u("Date"),        u("Montant"),
            u("Validée"),       u("Réglée"),      u("Réglée le..."),
            u("Montant réglé"), u("Annulée")};
}

QStringList LigneExportFactures(const TDataSet& d) {
    // Decides two things below: which procedure gives the settled amount, and the sign of the
    // document's amount.
    const bool avoir = texte(d, "DF_TYPE") == QLatin1String("AV");
    const QString numero = texte(d, "DF_NUM");
    const auto oui = [&d](const char* c) { return vrai(d, c) ? u("Oui") : u("Non"); };
    const auto date = [&d](const char* c) {
        const TField& f = d.FieldByName(QString::fromLatin1(c));
        // A null date, such as that of an invoice not yet settled, gives an empty cell.
        return f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    // This text remains when the procedure returns no amount or raises a database error, so one
    // failing document does not stop the whole export.
    QString regle = QStringLiteral("0,00");
    try {
        const std::optional<double> m = avoir ? Bdd::MNT_AVOIR_REMB_2({.NUM_FACT = numero}).MONTANT
                                              : Bdd::CALCUL_MONTANT_REGLE({.DF_NUM = numero}).MONTANT;
        if (m)
            regle = QString::number(*m, 'g', 15);
    } catch (const EDatabaseError&) {
    }
    // Stored as read, then negated for a credit note when the row is built, so 120 is exported as
    // -120 and a total over the column nets out.
    const double montant = reel(d, "DF_MONTANT");
    return {numero,
            texte(d, "CLI_CODE"),
            texte(d, "CLI_RAISOC"),
            texte(d, "DF_REF"),
            date("DF_DATE"),
            QString::number(avoir ? -montant : montant, 'g', 15),
            oui("DF_VALIDE"),
            oui("DF_REGLEE"),
            date("DF_DATE_REGLEE"),
            regle,
            oui("DF_ANNULEE")};
}

void HistoriserRelance(const QString& numero, const QString& raisonSociale, bool mail, int niveau) {
    // The note identifier is padded with zeros to seven characters: task 42 becomes "0000042". A
    // longer number is not cut.
    Bdd::VALIDE_RELANCE(
        {.ID_NOTE = QStringLiteral("%1").arg(MdBaseFactDev->Num_Tache(), 7, 10, QLatin1Char('0')),
         .LIB_NOTE = u("relance facture N°") + numero + u(" Client : ") + raisonSociale,
         .MAIL = flag(mail),
         .NUM_FACT = numero,
         .NUM_RELANCE = niveau,
         .OBJET = u("relance facture")});
}

QString SujetMailDocument(const QString& type, const QString& numero, const QString& reference) {
    // The bracket opened here is closed by the text each branch adds, so a new document type must
    // start its text with "]" as well. Without company settings the brackets stay empty.
    const QString societe = QStringLiteral("[") + (ParamEnt ? ParamEnt->EntRaisoc() : QString());
    QString sujet;
    if (type == QLatin1String("DV"))
        sujet = societe + u("] - Devis N° ") + numero;
    else if (type == QLatin1String("BC"))
        sujet = societe + u("] - Bon de commande N° ") + numero;
    else if (type == QLatin1String("AV"))
        sujet = societe + u("] - Avoir N°") + numero;
    else if (type == QLatin1String("CO"))
        sujet = societe + u("] - Contrat d'abonnement N°") + numero;
    else
        sujet = societe + u("] - Facture N°") + numero;
    // The reference is added only when its entry is switched on in the general settings, whereas
    // SujetMailRelance puts it in regardless.
    if (ParamGene && ParamGene->SaisieReference())
        sujet += QStringLiteral(" - ") + reference;
    return sujet;
}

QString SujetMailRelance(const QString& numero, const QString& reference, int niveau) {
    static const char* const kNiveaux[3] = {"PREMIERE RELANCE IMPAYE", "DEUXIEME RELANCE IMPAYE",
                                            "DERNIERE RELANCE IMPAYE"};
    // The level is brought into 1 to 3 before it becomes an index, so 0 gives the first reminder's
    // wording and 5 the last one's, and the table is not read outside its bounds.
    return QStringLiteral("[") + (ParamEnt ? ParamEnt->EntRaisoc() : QString()) + u("] - Facture N°") +
           numero + QStringLiteral(" - ") + reference + QStringLiteral(" - ") +
           QString::fromLatin1(kNiveaux[std::clamp(niveau, 1, 3) - 1]);
}

// The source is found by its own exercise, number and type, while the copy is created in WExercice
// with the date and number of n. Returns the number given to the copy.
QString DupliquerSurServeur(TMdFactures& md, const QString& numero, const QString& type, int exercice,
                            const NumeroNouveau& n) {
    QString nouveau;
    clEnUneTransaction([&] {
        md.VerrouillerNumerotation();
        QStringList pris;
        nouveau = AttribuerNumero(n, pris);
        Bdd::DUPLIQUER_FACTURE({.ID_EXERCICE = exercice,
                                .DF_NUM = numero,
                                .DF_TYPE = type,
                                .DF_NUM_NEW = nouveau,
                                .DF_DATE = clJour(n.date),
                                .ID_EXERCICE_NEW = WExercice});
    });
    return nouveau;
}

// Fills CdsRbtAvoir with a single row describing the refund of an "AA" credit note. It reads the
// data set it is given and not TblFactures, and that set must supply the AC, DF_DEBOURS and
// ENTITE_RAISOC columns.
void PreparerRemboursementAA(TMdFactures& md, const TDataSet& avoir) {
    TClientDataSet& r = md.Cds(QStringLiteral("CdsRbtAvoir"));
    if (!r.Active())
        r.CreateDataSet();
    r.EmptyDataSet();
    // Used twice, as the row's identifier and in its label: identifier 15, client C01 and credit
    // note A7 give "Règlement N°15 - Client : C01 - Avoir : A7".
    const int id = MdBaseFactDev->ID_Achat();
    const QString numero = texte(avoir, "DF_NUM");
    const QString cli = texte(avoir, "CLI_CODE");
    const double montant = reel(avoir, "DF_MONTANT");
    r.Append();
    ecrire(r, "ID_EXERCICE", WExercice);
    ecrire(r, "ID", id);
    ecrire(r, "TYPE_DF", QStringLiteral("AA"));
    ecrire(r, "AV_CLI_CODE", cli);
    ecrire(r, "AV_NATURE",
           u("Règlement N°") + QString::number(id) + u(" - Client : ") + cli + u(" - Avoir : ") + numero);
    // The full amount is both the payment and the total, and nothing is marked as refunded yet:
    // for a credit note of 80, AV_MONTANT, MNT_TOT_AVOIR and DF_RESTE hold 80 and MNT_REMBOURSER
    // holds 0.
    ecrire(r, "AV_MONTANT", montant);
    ecrire(r, "MNT_TOT_AVOIR", montant);
    ecrire(r, "MNT_REMBOURSER", 0.0);
    ecrire(r, "AV_PAIEMENT", QString());
    ecrire(r, "AV_DETAIL", QStringLiteral("F"));
    ecrire(r, "AV_POINTE", QStringLiteral("F"));
    ecrire(r, "AV_DATE", Clock::today());
    ecrire(r, "AV_REF", u("Avoir N°") + numero);
    ecrire(r, "RBA_NOM", ParamEnt ? ParamEnt->BanqueDefaut() : QString());
    ecrire(r, "AV_NUM_PIECE", QString());
    ecrire(r, "AV_TYP_REC", QStringLiteral("AVOIR"));
    ecrire(r, "DF_NUM", numero);
    // The list holds no document in the module: what is left to refund is the credit note.
    ecrire(r, "DF_RESTE", montant);
    ecrire(r, "CLI_RAISOC", texte(avoir, "CLI_RAISOC"));
    ecrire(r, "REF_RBT", QString());
    ecrire(r, "FACT_ASS", texte(avoir, "AC"));
    ecrire(r, "DF_DEBOURS", texte(avoir, "DF_DEBOURS"));
    ecrire(r, "ENTITE_RAISOC", texte(avoir, "ENTITE_RAISOC"));
    // Posts the row to the client data set; no statement is sent to the database here.
    r.Post();
}

bool RembourserAvoirCourant(TMdFactures& md) {
    const TDataSet& doc = md.TblFactures();
    // The question is put only for a draft. Declining returns false before CdsRbtAvoir is emptied,
    // so the data set is left as it was.
    if (!vrai(doc, "DF_VALIDE") &&
        !MessageDlgInfoAsk(u("L'avoir est toujours à l'état \"brouillon\", vous devez le valider avant de "
                             "générer le remboursement de l'avoir"),
                           u("Voulez vous valider l'avoir (Attention, cette opération est irréversible) ?")))
        return false;
    TClientDataSet& r = md.Cds(QStringLiteral("CdsRbtAvoir"));
    if (!r.Active())
        r.CreateDataSet();
    // Clears the row of an earlier refund, whether it came from here or from
    // PreparerRemboursementAA, which fills the same data set.
    r.EmptyDataSet();
    // QrFactAss is opened on the invoices before the amount to refund is worked out and
    // RembourserAvoir is called, and it stays open for them.
    TSQuery& factures = md.Requete(QStringLiteral("QrFactAss"));
    factures.Close();
    factures.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("FA"));
    factures.Open();
    return md.RembourserAvoir(MdBaseFactDev->ID_Achat(), md.MontantARembourser());
}
