#include "deposits/core/EncaissementAcompte.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Documents.h"
#include "deposits/core/MFactures_AC.h"
#include "payments/core/CommissionPaiement.h"
#include "payments/core/EncaissementFacture.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"

#include <QDateTime>

namespace {

QString eaU(const char* s) {
    return QString::fromUtf8(s);
}
double eaR2(double v) {
    return arrondi(v, 2);
}
QString eaTexte(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsString();
}
double eaReel(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsFloat();
}
QDateTime eaJour(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}
QString eaObligatoire(const char* libelle) {
    return eaU("Le champ \"<B>%1</B>\" est obligatoire").arg(eaU(libelle));
}

} // namespace

std::vector<UsageAvoir> RepartirAvoirs(const std::vector<AvoirOuvert>& choisis, double montant) {
    std::vector<UsageAvoir> usages;
    double total = 0;
    for (const AvoirOuvert& a : choisis)
        total += a.aRegler;
    total = eaR2(total);
    if (eaR2(montant) <= 0)
        return usages;
    if (eaR2(montant) >= total) {
        for (const AvoirOuvert& a : choisis)
            usages.push_back({a.numFacture, a.numAvoir, eaR2(a.aRegler), true});
        return usages;
    }
    // The part still to take from the credit notes; a deposit of no invoice is not bounded by an
    // invoice total.
    double reste = eaR2(montant);
    for (const AvoirOuvert& a : choisis) {
        if (reste <= 0)
            break;
        const double pris = eaR2(std::min(a.aRegler, reste));
        usages.push_back({a.numFacture, a.numAvoir, pris, eaR2(a.aRegler) <= reste});
        reste = eaR2(reste - pris);
    }
    return usages;
}

TEncaissementAcompte::TEncaissementAcompte(TClientDataSet& recette, TClientDataSet& avoirs, bool seul)
    : recette_(&recette), avoirs_(&avoirs), seul_(seul) {}

void TEncaissementAcompte::Preparer() {
    TClientDataSet& a = *avoirs_;
    if (!a.Active())
        a.CreateDataSet();
    a.EmptyDataSet();
    // The invoice's payment that follows takes the client's credit notes itself.
    if (!seul_)
        return;
    RemplirAvoirsOuverts(a, eaTexte(*recette_, "RC_CLI_CODE"));
}

bool TEncaissementAcompte::AvoirsSelectionnables() const {
    return avoirs_->Active() && !avoirs_->IsEmpty();
}

std::optional<double> TEncaissementAcompte::refuser(const QString& message, const QString& controle) {
    focus_ = controle;
    if (!message.isEmpty())
        MessageDlgErreur(message);
    return std::nullopt;
}

std::optional<double> TEncaissementAcompte::Encaisser(const Questions& questions) {
    TClientDataSet& r = *recette_;
    if (r.State() == TDataSetState::dsEdit || r.State() == TDataSetState::dsInsert)
        r.Post();
    focus_.clear();
    const QDate date = r.FieldByName(QStringLiteral("RC_DATE")).AsDate();
    const QString facture = eaTexte(r, "DF_FACT_ASS");
    const bool attache = !facture.isEmpty() && facture != kSansFacture;
    const std::optional<FactureDeLAcompte> inv = attache ? [&]() -> std::optional<FactureDeLAcompte> {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT DF_DATE FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'"));
        q.ParamByName(QStringLiteral("N")).SetAsString(facture);
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        FactureDeLAcompte f;
        f.numero = facture;
        f.date = q.FieldByName(QStringLiteral("DF_DATE")).AsDate();
        return f;
    }()
        : std::nullopt;
    if (!date.isValid())
        return refuser(eaObligatoire("Date de réglement"), kEdDatePaiement);
    if (inv && inv->date.isValid() && date < inv->date)
        return refuser(
            eaU("La date de paiement ne peut pas être antérieure à la date de la facture, veuillez "
                "vérifier votre saisie"),
            kEdDatePaiement);
    if (eaTexte(r, "RC_PAIEMENT").trimmed().isEmpty())
        return refuser(eaObligatoire("Mode de paiement"), kEdModePaiementAC);
    if (eaTexte(r, "RBA_NOM").trimmed().isEmpty())
        return refuser(eaObligatoire("Poste de trésorerie"), kEdBanqueAC);
    const double montant = eaR2(eaReel(r, "RC_MONTANT"));
    if (montant == 0)
        return refuser(eaObligatoire("Montant du règlement"), kEdRcMontant);
    // A negative cash-in would mark the deposit paid for less than nothing and spend the credit
    // notes ticked: refused.
    if (montant < 0)
        return refuser(eaU("Le montant du règlement ne peut être négatif, veuillez vérifier votre saisie"),
                       kEdRcMontant);
    const QDate debut = AppContext.livres.WDtDebEx, fin = AppContext.livres.WDtFinEx;
    if ((date < debut || date > fin) && !(questions.horsExercice && questions.horsExercice()))
        return refuser({}, kEdDatePaiement);

    std::vector<AvoirOuvert> choisis;
    if (AvoirsSelectionnables()) {
        TClientDataSet& a = *avoirs_;
        for (a.First(); !a.Eof(); a.Next())
            if (eaTexte(a, "SELECTION") == QLatin1String("T"))
                choisis.push_back({eaTexte(a, "NUM_FACT"), eaTexte(a, "NUM_AVOIR"),
                                   eaR2(eaReel(a, "MNT_AVOIR") - eaReel(a, "MNT_RBT"))});
    }

    bool factureReglee = false;
    if (attache) {
        // Credit notes are not counted: the payments and this amount against the invoice's total.
        const double total = eaR2(eaReel(r, "MNT_TOT_FACT"));
        const double cumul = eaR2(montant + MdBaseFactDev->Calcul_Montant_Regle(facture));
        if (total < cumul)
            return refuser(
                eaU("Le montant de l'acompte saisi cumulé aux règlements déjà effectués est supérieur au "
                    "montant de la facture, veuillez vérifier votre saisie "),
                kEdRcMontant);
        if (total == cumul) {
            if (!(questions.factureReglee && questions.factureReglee()))
                return refuser({}, kEdRcMontant);
            factureReglee = true;
        }
    }
    ecrire(montant, choisis.empty() ? std::vector<UsageAvoir>{} : RepartirAvoirs(choisis, montant),
           factureReglee);
    return montant;
}

void TEncaissementAcompte::ecrire(double montant, const std::vector<UsageAvoir>& usages, bool factureReglee) {
    TClientDataSet& r = *recette_;
    const int exercice = AppContext.livres.WExercice;
    const QString client = eaTexte(r, "RC_CLI_CODE");
    const QString facture = eaTexte(r, "DF_FACT_ASS");
    const QString mode = eaTexte(r, "RC_PAIEMENT");
    const QString banque = eaTexte(r, "RBA_NOM");
    const QString entite = eaTexte(r, "ENTITE_RAISOC");
    const QDate date = r.FieldByName(QStringLiteral("RC_DATE")).AsDate();
    const QString numeroPrevu = eaTexte(r, "DF_NUM");
    TSQuery& acompte = MdBaseFactDev->Requete(QStringLiteral("QrFactureAC"));
    TSQuery& recu = MdBaseFactDev->Requete(QStringLiteral("QrNewRecette"));
    int idRecette = r.FieldByName(QStringLiteral("ID")).AsInteger();
    QString nature;

    // The rows of the deposit and of its receipt, pending in the central queries.
    const auto preparer = [&](bool dansTransaction) {
        acompte.Close();
        acompte.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numeroPrevu);
        acompte.Open();
        numero_ = numeroPrevu;
        if (acompte.IsEmpty() || eaTexte(acompte, "DF_REGLEE") == QLatin1String("T")) {
            // A new deposit: the number shown, or the next free one when it is taken meanwhile.
            NumeroNouveau n{QStringLiteral("AC"), date, {}};
            const bool libre = numeroPrevu != QLatin1String("NUM_TEMPORAIRE") && acompte.IsEmpty();
            if (libre)
                n.saisi = numeroPrevu;
            if (dansTransaction && !VerrouillerNumerotation())
                throw EDatabaseError(
                    eaU("La numérotation est occupée par un autre poste, veuillez réessayer"));
            QStringList pris;
            try {
                numero_ = AttribuerNumero(n, pris);
            } catch (const EDatabaseError&) {
                n.saisi.clear();
                numero_ = AttribuerNumero(n, pris);
            }
            acompte.Append();
            EcrireChamp(acompte, "DF_NUM", numero_);
            EcrireChamp(acompte, "DF_FACT_ASS", facture);
            EcrireChamp(acompte, "CLI_CODE", client);
            EcrireChamp(acompte, "DF_DATE_ACT", eaJour(date));
            EcrireChamp(acompte, "ENTITE_RAISOC", RaisonSocialeMd());
            EcrireChamp(acompte, "ID_EXERCICE", exercice);
            EcrireChamp(acompte, "NUM_BDC_CLIENT", eaTexte(r, "NUM_BDC_CLIENT"));
            EcrireChamp(acompte, "DESCRIPTION", eaU("Acompte sur facture ") + facture);
            EcrireChamp(acompte, "CREATION", QStringLiteral("A"));
            TSQuery adr;
            adr.SetSQL(QStringLiteral(
                "SELECT CLI_ADR_FACT, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS, "
                "CLI_ADR1_FACT, CLI_ADR2_FACT, CLI_LIEU_DIT_FACT, CLI_BP_FACT, CLI_CP_FACT, CLI_VILLE_FACT, "
                "CLI_PAYS_FACT FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'"));
            adr.ParamByName(QStringLiteral("N")).SetAsString(facture);
            adr.Open();
            if (adr.IsEmpty()) {
                adr.Close();
                adr.SetSQL(QStringLiteral(
                    "SELECT C.CLI_ADR_FACT, S.CLI_ADR1, S.CLI_ADR2, S.CLI_LIEU_DIT, S.CLI_BP, S.CLI_CP, "
                    "S.CLI_VILLE, "
                    "S.CLI_PAYS, IIF(C.CLI_ADR_FACT = 1, F.CLI_ADR1_FACT, S.CLI_ADR1) AS CLI_ADR1_FACT, "
                    "IIF(C.CLI_ADR_FACT = 1, F.CLI_ADR2_FACT, S.CLI_ADR2) AS CLI_ADR2_FACT, "
                    "IIF(C.CLI_ADR_FACT = 1, "
                    "F.CLI_LIEU_DIT_FACT, S.CLI_LIEU_DIT) AS CLI_LIEU_DIT_FACT, IIF(C.CLI_ADR_FACT = 1, "
                    "F.CLI_BP_FACT, S.CLI_BP) AS CLI_BP_FACT, IIF(C.CLI_ADR_FACT = 1, F.CLI_CP_FACT, "
                    "S.CLI_CP) AS "
                    "CLI_CP_FACT, IIF(C.CLI_ADR_FACT = 1, F.CLI_VILLE_FACT, S.CLI_VILLE) AS CLI_VILLE_FACT, "
                    "IIF(C.CLI_ADR_FACT = 1, F.CLI_PAYS_FACT, S.CLI_PAYS) AS CLI_PAYS_FACT FROM CLIENT C "
                    "LEFT "
                    "OUTER JOIN CLI_ADR_SIEGE S ON S.CLI_CODE = C.CLI_CODE LEFT OUTER JOIN CLI_ADR_FACT F ON "
                    "F.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = :N"));
                adr.ParamByName(QStringLiteral("N")).SetAsString(client);
                adr.Open();
            }
            if (!adr.IsEmpty())
                for (const char* c :
                     {"CLI_ADR_FACT", "CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE",
                      "CLI_PAYS", "CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_BP_FACT",
                      "CLI_CP_FACT", "CLI_VILLE_FACT", "CLI_PAYS_FACT"})
                    EcrireChamp(acompte, c, adr.FieldByName(QString::fromLatin1(c)).Value());
        } else {
            acompte.Edit();
        }
        if (dansTransaction) {
            idRecette = MdBaseFactDev->ID_Recette();
        }
        const int ordre = dansTransaction ? MdBaseFactDev->ID_Rec_Enca(idRecette)
                                          : r.FieldByName(QStringLiteral("ORDER_ID")).AsInteger();
        nature = eaU("Règlement N°") + QString::number(idRecette) + eaU(" - Client : ") + client +
                 eaU(" - Acompte : ") + numero_;
        EcrireChamp(acompte, "DF_REGLEE", QStringLiteral("T"));
        EcrireChamp(acompte, "DF_DATE_REGLEE", eaJour(date));
        EcrireChamp(acompte, "DF_MODE_PAIEMENT", mode);
        EcrireChamp(acompte, "BANQUE", banque);
        EcrireChamp(acompte, "DF_VALIDE", QStringLiteral("T"));
        EcrireChamp(acompte, "RECETTE_ID", idRecette);
        // The deposit takes the amount actually cashed.
        EcrireChamp(acompte, "DF_MONTANT", montant);
        EcrireChamp(acompte, "DF_ANNULEE", QStringLiteral("F"));
        EcrireChamp(acompte, "DF_AC_AV_ASS", QString());
        acompte.Post();

        if (!recu.Active()) {
            recu.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(-1);
            recu.Open();
        }
        const bool debours =
            MdBaseFactDev->Rech_Fact_Debours_Acpt(numero_) ||
            ValeurParametree(QStringLiteral("SELECT DF_DEBOURS FROM FACTDEV WHERE DF_NUM = :N AND "
                                            "DF_TYPE = 'FA'"),
                             {{QStringLiteral("N"), facture}})
                    .toString() == QLatin1String("T");
        recu.Append();
        EcrireChamp(recu, "ID_EXERCICE", exercice);
        EcrireChamp(recu, "ID", idRecette);
        EcrireChamp(recu, "ORDER_ID", ordre);
        EcrireChamp(recu, "TYPE_DF", QStringLiteral("AC"));
        EcrireChamp(recu, "RC_CLI_CODE", client);
        EcrireChamp(recu, "RC_NATURE", nature);
        EcrireChamp(recu, "RC_MONTANT", montant);
        EcrireChamp(recu, "RC_PAIEMENT", mode);
        EcrireChamp(recu, "RC_DATE", eaJour(date));
        EcrireChamp(recu, "RC_REF", eaU("Acompte N°") + numero_);
        EcrireChamp(recu, "RBA_NOM", banque);
        EcrireChamp(recu, "DF_NUM", numero_);
        EcrireChamp(recu, "ENTITE_RAISOC", entite);
        EcrireChamp(recu, "RC_DETAIL", QStringLiteral("F"));
        EcrireChamp(recu, "RC_POINTE", QStringLiteral("F"));
        EcrireChamp(recu, "RC_NUM_PIECE", QString());
        EcrireChamp(recu, "RC_TYP_REC", debours ? QStringLiteral("DEBOURS") : QStringLiteral("RECETTE"));
        recu.Post();
        r.Edit();
        EcrireChamp(r, "ID", idRecette);
        EcrireChamp(r, "DF_NUM", numero_);
        EcrireChamp(r, "RC_NATURE", nature);
        EcrireChamp(r, "RC_REF", eaU("Acompte N°") + numero_);
        r.Post();
    };

    const QList<TDataSet*> lignes = {&acompte, &recu};
    if (!seul_) {
        try {
            preparer(false);
        } catch (...) {
            Annuler(lignes);
            throw;
        }
        return;
    }

    CommissionPaiement commission;
    EtapesEnregistrement etapes;
    etapes.avant = [&] { preparer(true); };
    etapes.apres = [&] {
        const QDateTime jour = eaJour(date);
        if (factureReglee)
            ExecuterParametree(QStringLiteral("UPDATE FACTDEV SET DF_REGLEE = 'T', DF_DATE_REGLEE = :D, "
                                              "DF_TYPE_PAIEMENT = :M, DF_VALIDE = 'T', RECETTE_ID = :R WHERE "
                                              "DF_NUM = :N AND DF_TYPE = 'FA'"),
                               {{QStringLiteral("D"), jour},
                                {QStringLiteral("M"), mode},
                                {QStringLiteral("R"), idRecette},
                                {QStringLiteral("N"), facture}});
        for (const UsageAvoir& a : usages) {
            ExecuterParametree(
                QStringLiteral(
                    "UPDATE CLI_AVOIR SET MNT_REMBOURSE = COALESCE(MNT_REMBOURSE, 0) + :U, DF_RBT = :S "
                    "WHERE CLI_CODE = :C AND DF_AVOIR = :A"),
                {{QStringLiteral("U"), a.utilise},
                 {QStringLiteral("S"), a.solde ? QStringLiteral("T") : QStringLiteral("F")},
                 {QStringLiteral("C"), client},
                 {QStringLiteral("A"), a.numAvoir}});
            ExecuterParametree(QStringLiteral("UPDATE FACTDEV SET DF_REGLEE = :S, DF_DATE_REGLEE = :D, "
                                              "DF_TYPE_PAIEMENT = :M, DF_VALIDE = 'T', RECETTE_ID = :R WHERE "
                                              "DF_NUM = :A AND DF_TYPE IN ('AV', 'AA') AND ID_EXERCICE = :E"),
                               {{QStringLiteral("S"), a.solde ? QStringLiteral("T") : QStringLiteral("F")},
                                {QStringLiteral("D"), a.solde ? QVariant(jour) : QVariant()},
                                {QStringLiteral("M"), mode},
                                {QStringLiteral("R"), idRecette},
                                {QStringLiteral("A"), a.numAvoir},
                                {QStringLiteral("E"), exercice}});
            // One identifier per expense row, from the database: two cash-ins never share one.
            ExecuterParametree(
                QStringLiteral(
                    "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_TYPE_DEP, AC_REF, AC_FOU_CODE, AC_NATURE, "
                    "AC_MONTANT, "
                    "AC_PAIEMENT, AC_DATE, AC_DETAIL, AC_POINTE, RBA_NOM, AC_NUM_PIECE, DF_NUM, DF_NUM_AV, "
                    "DF_NUM_RBT, GEN_AUTO_ECH, ENTITE_RAISOC, ID_ECHEANCE) VALUES (:E, :I, 'AVOIR', :REF, "
                    "'', :NAT, "
                    ":U, :M, :D, 'F', 'T', :B, '', :F, :A, :AC, 'F', :ENT, 0)"),
                {{QStringLiteral("E"), exercice},
                 {QStringLiteral("I"), MdBaseFactDev->ID_Achat()},
                 {QStringLiteral("REF"), eaU("Remboursement avoir : ") + a.numAvoir},
                 {QStringLiteral("NAT"), nature},
                 {QStringLiteral("U"), a.utilise},
                 {QStringLiteral("M"), mode},
                 {QStringLiteral("D"), jour},
                 {QStringLiteral("B"), banque},
                 {QStringLiteral("F"), a.numFacture},
                 {QStringLiteral("A"), a.numAvoir},
                 {QStringLiteral("AC"), numero_},
                 {QStringLiteral("ENT"), entite}});
        }
        if (facture != kSansFacture)
            Bdd::MAJ_ACOMPTE_FACTURE({.NUM_FACTURE = facture});
        commission = CommissionDansTransaction({mode, date, numero_, exercice, montant, banque});
    };
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), lignes, etapes);
    } catch (...) {
        // Nothing was stored: nothing of this attempt waits for another one.
        Annuler(lignes);
        throw;
    }
    AppContext.principale.WMajTdB = true;
    AnnoncerCommission(commission);
}

void TEncaissementAcompte::AbandonnerRecette() {
    TClientDataSet& r = *recette_;
    if (r.State() == TDataSetState::dsEdit || r.State() == TDataSetState::dsInsert)
        r.Cancel();
    if (r.Active())
        r.EmptyDataSet();
}
