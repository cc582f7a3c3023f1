// The payment of one invoice: its checks and decision, and its recording operations, whose rows
// wait on this object's queries until ValiderPaiement writes them in one transaction.
#include "payments/core/EncaissementFacture.h"
#include "payments/core/CommissionPaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Montants.h"
#include "db/procedures/Reglements.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QDateTime>
#include <QtDebug>
#include <algorithm>

namespace {

double efR2(double v) {
    return arrondi(v, 2);
}
double efReel(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsFloat();
}
QDateTime efJour(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

void efOuvrir(TSQuery& q, std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
    q.Close();
    for (const auto& [nom, v] : valeurs)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(v);
    q.Open();
}

// The first value of a one-row query of the database, bound.
QVariant efValeur(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
    TSQuery q;
    q.SetSQL(sql);
    for (const auto& [nom, v] : valeurs)
        q.ParamByName(QString::fromLatin1(nom)).SetValue(v);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Field(0).Value();
}

bool reglesFidelite() {
    return ParamFid && (ParamFid->FidActif1() || ParamFid->FidActif2());
}

const char* const kColonnesRecette =
    "ID_EXERCICE;ID;ORDER_ID;TYPE_DF;RC_CLI_CODE;RC_NATURE;RC_MONTANT;RC_PAIEMENT;RC_DETAIL;RC_POINTE;"
    "RC_DATE;RC_REF;RBA_NOM;RC_NUM_PIECE;RC_TYP_REC;DF_NUM;ENTITE_RAISOC";
const char* const kColonnesAchat =
    "ID_EXERCICE;ID;AC_REF;AC_FOU_CODE;AC_NATURE;AC_MONTANT;AC_PAIEMENT;AC_DATE;"
    "AC_DETAIL;AC_POINTE;RBA_NOM;AC_NUM_PIECE;AC_TYPE_DEP;DF_NUM;DF_NUM_AV;"
    "DF_NUM_RBT;GEN_AUTO_ECH;ID_ECHEANCE;ENTITE_RAISOC";
const char* const kColonnesFidClient =
    "CLI_CODE;DF_TYPE;DF_NUM;ID_EXERCICE;ID_RECETTE;RC_DATE;DF_MONTANT;NB_POINTS;"
    "NB_POINTS_RESTE;PEREMPTION;REM_OBTENUE;REM_DF_NUM;FORCAGE_POINTS";

} // namespace

RecetteSaisie LireRecette(const TDataSet& cds) {
    RecetteSaisie r;
    r.exercice = cds.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
    r.id = cds.FieldByName(QStringLiteral("ID")).AsInteger();
    r.ordre = cds.FieldByName(QStringLiteral("ORDER_ID")).AsInteger();
    r.typeDf = TexteChamp(cds, "TYPE_DF");
    r.cliCode = TexteChamp(cds, "RC_CLI_CODE");
    r.cliRaisoc = TexteChamp(cds, "CLI_RAISOC");
    r.dfNum = TexteChamp(cds, "DF_NUM");
    r.nature = TexteChamp(cds, "RC_NATURE");
    r.reference = TexteChamp(cds, "RC_REF");
    r.paiement = TexteChamp(cds, "RC_PAIEMENT");
    r.banque = TexteChamp(cds, "RBA_NOM");
    r.detail = TexteChamp(cds, "RC_DETAIL");
    r.typeRecette = TexteChamp(cds, "RC_TYP_REC");
    r.remFid = TexteChamp(cds, "REM_FID");
    r.entite = TexteChamp(cds, "ENTITE_RAISOC");
    r.numBdcClient = TexteChamp(cds, "NUM_BDC_CLIENT");
    const TField& date = cds.FieldByName(QStringLiteral("RC_DATE"));
    r.date = date.IsNull() ? QDate() : date.AsDate();
    r.montant = efReel(cds, "RC_MONTANT");
    r.reste = efReel(cds, "DF_RESTE");
    r.totalFacture = efReel(cds, "MNT_TOT_FACT");
    r.avoir = efReel(cds, "MNT_AVOIR");
    return r;
}

std::optional<DecisionEncaissement> DeciderEncaissement(const MontantsEncaissement& m,
                                                        const QuestionsEncaissement& questions) {
    const auto ecartInferieur = [&] { return questions.ecartInferieur ? questions.ecartInferieur() : 0; };
    const double a = efR2(m.montant);
    const double q = efR2(m.credit);
    const double r = efR2(m.aCouvrir);
    DecisionEncaissement d;
    if (!m.avoirChoisi && a >= 0) {
        const double attendu = efR2(m.avoir + m.reste);
        if (a < attendu) {
            switch (ecartInferieur()) {
            case kChoixPaiementPartiel:
                d.cas = 7;
                return d;
            case kChoixRemise:
                d.cas = 8;
                d.remise = efR2(m.reste + m.avoir - a);
                return d;
            case kChoixEscompte:
                d.cas = 11;
                d.taux = (1 - a / (m.reste + m.avoir)) * 100;
                return d;
            default:
                return std::nullopt;
            }
        }
        if (a == attendu) {
            d.cas = 9;
            return d;
        }
        if ((questions.ecartSuperieur ? questions.ecartSuperieur() : 0) != kChoixAvoir)
            return std::nullopt;
        d.cas = 10;
        d.avoir = efR2(a - attendu);
        return d;
    }
    if (a > 0) {
        const double total = efR2(a + q);
        if (total < r || efR2(m.reste) > total) {
            switch (ecartInferieur()) {
            case kChoixPaiementPartiel:
                d.cas = 4;
                return d;
            case kChoixRemise:
                MessageDlgErreur(
                    QStringLiteral("Vous ne pouvez pas générer une remise globale sur cette facture"));
                return std::nullopt;
            case kChoixEscompte:
                MessageDlgErreur(QStringLiteral("Vous ne pouvez pas générer un escompte sur cette facture"));
                return std::nullopt;
            default:
                return std::nullopt;
            }
        }
        if (total == r) {
            d.cas = 5;
            return d;
        }
        if (a == efR2(m.reste)) {
            // The amount is exactly the rest: the credit notes cover only what it leaves.
            d.cas = 6;
            d.plafond = efR2(r - a);
            return d;
        }
        const bool confirme =
            questions.excedentAvoirs
                ? questions.excedentAvoirs()
                : MessageDlgInfoAsk(
                      QStringLiteral(
                          "ATTENTION, le montant du règlement saisi est supérieur à celui de la facture "
                          "déduction faite des avoirs sélectionnés"),
                      QStringLiteral("Confirmez vous votre saisie ?"));
        if (!confirme)
            return std::nullopt;
        const double nouveau = r > q ? efR2(r - q) : 0;
        if (nouveau <= 0) {
            // Nothing is left to pay in money: the credit notes alone settle the invoice.
            d.cas = 3;
            d.plafond = r;
            d.montant = 0;
            return d;
        }
        d.cas = 6;
        d.montant = nouveau;
        d.plafond = efR2(r - nouveau);
        return d;
    }
    if (r > q) {
        switch (ecartInferieur()) {
        case kChoixPaiementPartiel:
            d.cas = 1;
            return d;
        case kChoixRemise:
            MessageDlgErreur(QStringLiteral("Vous ne pouvez pas générer un remise sur cette facture"));
            return std::nullopt;
        case kChoixEscompte:
            MessageDlgErreur(QStringLiteral("Vous ne pouvez pas générer un escompte sur cette facture"));
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }
    if (r == q) {
        d.cas = 2;
        return d;
    }
    d.cas = 3;
    d.plafond = r;
    return d;
}

QString DesignationRiche(const QString& texte) {
    return TexteRiche().EnHtml(texte);
}

// --- the payment

namespace {
// The receipt of a multi-invoice payment's invoice until its transaction numbers it.
constexpr int kIdProvisoire = -1;
} // namespace

TEncaissementFacture::TEncaissementFacture(TClientDataSet& cdsRecette, TClientDataSet& cdsAvoir,
                                           bool seulReglement, QObject* parent)
    : QObject(parent), recette_(&cdsRecette), avoirs_(&cdsAvoir), seul_(seulReglement) {
    creerRequetes();
}

TEncaissementFacture::TEncaissementFacture(const RecetteSaisie& recette, const ReglesAssistant& regles,
                                           QObject* parent)
    : QObject(parent), r_(recette), assistant_(regles) {
    r_.id = kIdProvisoire;
    r_.ordre = 0;
    creerRequetes();
}

void TEncaissementFacture::creerRequetes() {
    QrNewRecette = CreerRequeteCache(
        this, "QrNewRecette",
        QStringLiteral(
            "SELECT * FROM RECETTE WHERE ID_EXERCICE = :ID_EXERCICE AND ID = :ID AND ORDER_ID < 0"),
        "RECETTE", "ID_EXERCICE;ID;ORDER_ID", kColonnesRecette);
    QrFacture = CreerRequeteCache(
        this, "QrFacture",
        QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"), "FACTDEV",
        "DF_NUM;DF_TYPE",
        "DF_REGLEE;DF_DATE_REGLEE;DF_TYPE_PAIEMENT;DF_VALIDE;RECETTE_ID;DF_TYPE_REMISE;DF_REMISE;MNT_REMISE;"
        "DF_MONTANT;DF_REMISE_FID;MNT_REMISE_FID;DF_UNIT_REM_FID;DF_TYPE_REMISE_FID;POINTS_FID;MNT_TOT_"
        "ESCOMPTE");
    QrFactureOpt = CreerRequeteCache(
        this, "QrFactureOpt",
        QStringLiteral("SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"), "FACTOPT",
        "DF_NUM;DF_TYPE", "DF_NUM;DF_TYPE;DF_ESCOMPTE;DF_FRAIS_PORT;DF_FRAIS_DOSSIER;REM_FDP;REM_FDD");
    QrTaxeSejour = CreerRequeteCache(
        this, "QrTaxeSejour",
        QStringLiteral("SELECT * FROM TAXE_SEJOUR WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE"),
        "TAXE_SEJOUR", "DF_NUM;DF_TYPE;ID_EXERCICE", "REGLEE;DATE_RGLT");
    QrTaxeSejourAV =
        CreerRequeteCache(this, "QrTaxeSejourAV",
                          QStringLiteral("SELECT T.* FROM TAXE_SEJOUR T WHERE T.DF_TYPE = 'AV' AND "
                                         "T.DF_NUM IN (SELECT C.DF_AVOIR FROM CLI_AVOIR C WHERE "
                                         "C.CLI_CODE = :CLI_CODE)"),
                          "TAXE_SEJOUR", "DF_NUM;DF_TYPE;ID_EXERCICE", "REGLEE;DATE_RGLT");
    QrCliAvoir = CreerRequeteCache(
        this, "QrCliAvoir", QStringLiteral("SELECT * FROM CLI_AVOIR WHERE CLI_CODE = :CLI_CODE"), "CLI_AVOIR",
        "CLI_CODE;DF_NUM;DF_AVOIR", "CLI_CODE;DF_NUM;DF_AVOIR;DF_RBT;MNT_AVOIR;MNT_REMBOURSE");
    // The client's credit notes of every fiscal year: one issued last year is settled this year.
    QrFactureAV = CreerRequeteCache(
        this, "QrFactureAV",
        QStringLiteral("SELECT * FROM FACTDEV WHERE DF_TYPE IN ('AV', 'AA') AND DF_NUM "
                       "IN (SELECT C.DF_AVOIR FROM CLI_AVOIR C WHERE C.CLI_CODE = "
                       ":CLI_CODE)"),
        "FACTDEV", "DF_NUM;DF_TYPE", "DF_REGLEE;DF_DATE_REGLEE;DF_TYPE_PAIEMENT;DF_VALIDE;RECETTE_ID");
    QrNouvelAvoir = CreerRequeteCache(
        this, "QrNouvelAvoir",
        QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'AV'"), "FACTDEV",
        "DF_NUM;DF_TYPE",
        "DF_NUM;DF_TYPE;DF_REF;DF_DATE;DF_REMISE;DF_ACOMPTE;CLI_CODE;CLI_RAISOC;CLI_ADR1;CLI_ADR2;CLI_BP;"
        "CLI_LIEU_DIT;CLI_CP;CLI_VILLE;CLI_PAYS;CLI_ADR_FACT;CLI_ADR1_FACT;CLI_ADR2_FACT;CLI_BP_FACT;"
        "CLI_LIEU_DIT_FACT;CLI_CP_FACT;CLI_VILLE_FACT;CLI_PAYS_FACT;DF_COM;DF_TYPE_REMISE;TVA_NON_APPLIC;COD_"
        "CIV;"
        "CIVILITE;DF_REGLEE;MNT_REMISE;DF_DATE_REGLEE;RECETTE_ID;DF_TYPE_PAIEMENT;ID_EXERCICE;DF_MONTANT;"
        "DF_VALIDE;DF_ANNULEE;DF_FA_AV_ASS;NUM_BDC_CLIENT;DF_DEV_FACT;DF_DEV_BDC;AVOIR_DEVIS;ACPT_DV_FORC;"
        "REM_FID;DF_DATE_ECHEANCE;DF_DEBOURS;INT_CODE;DF_TYPE_REMISE_FID;POINTS_FID;ENTITE_RAISOC");
    QrLigneDF = CreerRequeteCache(
        this, "QrLigneDF", QStringLiteral("SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'AV'"),
        "LIGNE_DF", "DF_NUM;DF_TYPE;DF_LIG",
        "DF_NUM;DF_TYPE;DF_LIG;DF_NB_LIG;ART_CODE;ART_QTE;ART_PU;DF_MNT_LIG;DF_TYPE_TVA;DF_REMISE;DF_TYPE_"
        "REMISE;"
        "DF_SAUT_LG;TYPE_ART;CODE_EP;MNT_EP;SERV_PERS;MNT_A_ZERO;UNITE;ART_DESIGNATION_TXT;ART_DESIGNATION");
    QrNewAchat = CreerRequeteCache(
        this, "QrNewAchat", QStringLiteral("SELECT * FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE AND ID < 0"),
        "ACHAT", "ID_EXERCICE;ID", kColonnesAchat);
    QrFidClient = CreerRequeteCache(
        this, "QrFidClient",
        QStringLiteral(
            "SELECT * FROM FID_CLIENT WHERE CLI_CODE = :CLI_CODE ORDER BY ID_EXERCICE, ID_RECETTE"),
        "FID_CLIENT", "CLI_CODE;DF_TYPE;DF_NUM;ID_EXERCICE;ID_RECETTE", kColonnesFidClient);
    QrFidClientTemp = CreerRequete(
        this, "QrFidClientTemp",
        QStringLiteral(
            "SELECT * FROM FID_CLIENT_TEMP WHERE CLI_CODE = :CLI_CODE ORDER BY ID_EXERCICE, ID_RECETTE"));
    QrRechCommission = CreerRequete(
        this, "QrRechCommission",
        QStringLiteral("SELECT CODE FROM COMMISSION_BQE WHERE CODE = CAST(:CODE AS VARCHAR(20))"));
}

TEncaissementFacture::~TEncaissementFacture() = default;

void TEncaissementFacture::Preparer() {
    r_ = LireRecette(*recette_);
    facture();
    RemplirAvoirsOuverts(*avoirs_, r_.cliCode);
}

void RemplirAvoirsOuverts(TClientDataSet& avoirs, const QString& cliCode) {
    if (!avoirs.Active())
        avoirs.CreateDataSet();
    avoirs.EmptyDataSet();
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE FROM CLI_AVOIR WHERE "
                       "CLI_CODE = :CLI_CODE AND DF_RBT = 'F' ORDER BY DF_AVOIR"));
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        avoirs.Append();
        EcrireChamp(avoirs, "CLI_CODE", TexteChamp(q, "CLI_CODE"));
        EcrireChamp(avoirs, "NUM_FACT", TexteChamp(q, "DF_NUM"));
        EcrireChamp(avoirs, "NUM_AVOIR", TexteChamp(q, "DF_AVOIR"));
        EcrireChamp(avoirs, "MNT_AVOIR", efReel(q, "MNT_AVOIR"));
        EcrireChamp(avoirs, "MNT_RBT", efReel(q, "MNT_REMBOURSE"));
        EcrireChamp(avoirs, "MNT_A_REGLER", efR2(efReel(q, "MNT_AVOIR") - efReel(q, "MNT_REMBOURSE")));
        EcrireChamp(avoirs, "SELECTION", QStringLiteral("F"));
        avoirs.Post();
    }
    avoirs.First();
}

bool TEncaissementFacture::AvoirsSelectionnables() const {
    return avoirs_ && avoirs_->Active() && !avoirs_->IsEmpty() &&
           TexteChamp(*QrFacture, "AVOIR_DEVIS") != QLatin1String("F");
}

std::vector<AvoirChoisi> TEncaissementFacture::AvoirsChoisis() const {
    std::vector<AvoirChoisi> l;
    if (!avoirs_ || !avoirs_->Active())
        return l;
    TClientDataSet& avoirs = *avoirs_;
    avoirs.CheckBrowseMode();
    const TBookmark position = avoirs.GetBookmark();
    for (avoirs.First(); !avoirs.Eof(); avoirs.Next())
        if (TexteChamp(avoirs, "SELECTION") == QLatin1String("T"))
            l.push_back({TexteChamp(avoirs, "NUM_FACT"), TexteChamp(avoirs, "NUM_AVOIR"),
                         efReel(avoirs, "MNT_A_REGLER")});
    if (avoirs.BookmarkValid(position))
        avoirs.GotoBookmark(position);
    return l;
}

TSQuery& TEncaissementFacture::facture() {
    if (!QrFacture->Active())
        efOuvrir(*QrFacture,
                 {{"DF_NUM", r_.dfNum}, {"DF_TYPE", r_.typeDf.isEmpty() ? QStringLiteral("FA") : r_.typeDf}});
    return *QrFacture;
}

std::optional<double> TEncaissementFacture::Encaisser(const QuestionsEncaissement& questions) {
    focus_.clear();
    recette_->CheckBrowseMode();
    r_ = LireRecette(*recette_);
    const auto refus = [this](const QString& message, const char* controle) -> std::optional<double> {
        if (!message.isEmpty())
            MessageDlgErreur(message);
        focus_ = QString::fromLatin1(controle);
        return std::nullopt;
    };
    const auto obligatoire = [](const char* libelle) {
        return QStringLiteral("Le champ \"%1\" est obligatoire")
            .arg(QStringLiteral("<B>") + QString::fromUtf8(libelle) + QStringLiteral("</B>"));
    };
    // The invoice as it stands now: the decision and the recording start from it.
    QrFacture->Close();
    TSQuery& f = facture();
    if (!r_.date.isValid())
        return refus(obligatoire("Date de réglement"), "EdDatePaiement");
    if (!f.IsEmpty() && r_.date < f.FieldByName(QStringLiteral("DF_DATE")).AsDate())
        return refus(
            QStringLiteral(
                "La date de paiement ne peut pas être antérieure à la date de la facture, veuillez vérifier "
                "votre saisie"),
            "EdDatePaiement");
    if (r_.paiement.trimmed().isEmpty())
        return refus(obligatoire("Mode de paiement"), "EdModePaiement");
    if (r_.banque.trimmed().isEmpty())
        return refus(obligatoire("Poste de trésorerie"), "EdBanque");
    if ((WDtDebEx.isValid() && r_.date < WDtDebEx) || (WDtFinEx.isValid() && r_.date > WDtFinEx)) {
        if (!MessageDlgInfoAsk(
                QStringLiteral(
                    "La date de paiement de la facture n'est pas comprise dans la période de l'exercice"),
                QStringLiteral("Confirmez-vous votre saisie ?")))
            return refus(QString(), "EdDatePaiement");
    }
    const std::vector<AvoirChoisi> choisis = AvoirsChoisis();
    const bool appliqueAvoirs = ChampVrai(f, "AVOIR_DEVIS");
    if (avoirs_->Active() && !avoirs_->IsEmpty() && choisis.empty() && appliqueAvoirs)
        return refus(
            QStringLiteral(
                "Si vous cochez la case \"Appliquer avoir(s)\" dans la facture, vous devez sélectionner le "
                "ou les avoirs à prendre en compte au niveau du règlement. Veuillez vérifier votre saisie."),
            "GrdAvoir");

    MontantsEncaissement m;
    m.montant = r_.montant;
    m.reste = r_.reste;
    m.avoir = r_.avoir;
    m.avoirChoisi = !choisis.empty();
    if (AvoirsSelectionnables())
        for (const AvoirChoisi& a : choisis)
            m.credit += a.aRegler;
    const bool debours = TexteChamp(f, "DF_DEBOURS") == QLatin1String("T");
    const double verse = efR2(debours ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = r_.dfNum}).MONTANT
                                      : Bdd::MNT_REGLE_AFF({.NUM_FACT = r_.dfNum}).MONTANT);
    m.aCouvrir = efR2(r_.totalFacture - verse - MdBaseFactDev->Mnt_Avoir_Remb(r_.dfNum));
    const std::optional<DecisionEncaissement> d = DeciderEncaissement(m, questions);
    if (!d)
        return refus(QString(), "EdMontant");
    try {
        Enregistrer(*d, choisis);
    } catch (const EAbort&) {
        // A credit-note number left unchosen: nothing written, the screen stays.
        reinitialiser();
        return refus(QString(), "EdMontant");
    }
    return r_.montant;
}

void TEncaissementFacture::reinitialiser() {
    escompte_.reset();
    for (TSQuery* q : {QrNewRecette, QrFacture, QrFactureOpt, QrTaxeSejour, QrTaxeSejourAV, QrCliAvoir,
                       QrFactureAV, QrNouvelAvoir, QrLigneDF, QrNewAchat, QrFidClient}) {
        if (q->Active())
            q->CancelUpdates();
        q->Close();
    }
}

void TEncaissementFacture::Enregistrer(const DecisionEncaissement& d,
                                       const std::vector<AvoirChoisi>& avoirs) {
    if (d.montant) {
        if (recette_) {
            recette_->Edit();
            EcrireChamp(*recette_, "RC_MONTANT", *d.montant);
            recette_->Post();
        }
        r_.montant = *d.montant;
    }
    reinitialiser();
    switch (d.cas) {
    case 1:
        MajFactureAvoirGlobal(avoirs);
        MajValidationFacture();
        break;
    case 2:
        MajFacture();
        MajFactureAvoirGlobal(avoirs);
        break;
    case 3:
        MajFacture();
        MajFactureAvoirPartiel(avoirs, d.plafond);
        break;
    case 4:
        GenererPaiement(0);
        MajFactureAvoirGlobal(avoirs);
        MajValidationFacture();
        break;
    case 5:
        GenererPaiement(0);
        MajFactureAvoirGlobal(avoirs);
        MajFacture();
        break;
    case 6:
        GenererPaiement(0);
        MajFacture();
        MajFactureAvoirPartiel(avoirs, d.plafond);
        break;
    case 7:
        GenererPaiement(0);
        MajValidationFacture();
        break;
    case 8:
        GenererPaiement(0);
        GenererRemise(d.remise);
        break;
    case 9:
        GenererPaiement(0);
        MajFacture();
        break;
    case 10:
        GenererPaiement(0);
        GenererAvoir(d.avoir);
        MajFacture();
        break;
    case 11:
        GenererPaiement(0);
        GenererEscompte(d.taux);
        MajFacture();
        break;
    default:
        return;
    }
    ValiderPaiement(d.cas);
}

// --- operations

int TEncaissementFacture::pointsFidelite(double montant) const {
    return TMdBaseFactDev::PointsFideliteDocument(ParamFid->FidNbPoints1(), ParamFid->FidMontant1(), montant,
                                                  ParamFid->FidRgArrondiSup1());
}

void TEncaissementFacture::GenererPaiement(double credit) {
    if (!QrNewRecette->Active())
        efOuvrir(*QrNewRecette, {{"ID_EXERCICE", WExercice}, {"ID", r_.id}});
    TSQuery& rc = *QrNewRecette;
    rc.Append();
    EcrireChamp(rc, "ID_EXERCICE", WExercice);
    EcrireChamp(rc, "ID", r_.id);
    EcrireChamp(rc, "ORDER_ID", r_.ordre + 1);
    EcrireChamp(rc, "TYPE_DF", r_.typeDf);
    EcrireChamp(rc, "RC_CLI_CODE", r_.cliCode);
    EcrireChamp(rc, "RC_NATURE", r_.nature);
    EcrireChamp(rc, "RC_MONTANT", r_.montant - credit);
    EcrireChamp(rc, "RC_PAIEMENT", r_.paiement);
    EcrireChamp(rc, "RC_DETAIL", QStringLiteral("F"));
    EcrireChamp(rc, "RC_POINTE", QStringLiteral("F"));
    EcrireChamp(rc, "RC_DATE", efJour(r_.date));
    EcrireChamp(rc, "RC_REF", r_.reference);
    EcrireChamp(rc, "RBA_NOM", r_.banque);
    EcrireChamp(rc, "RC_NUM_PIECE", QString());
    EcrireChamp(rc, "RC_TYP_REC",
                !assistant_ && MdBaseFactDev->Rech_Fact_Debours(r_.dfNum) ? QStringLiteral("DEBOURS")
                                                                          : QStringLiteral("RECETTE"));
    EcrireChamp(rc, "DF_NUM", r_.dfNum);
    EcrireChamp(rc, "ENTITE_RAISOC", r_.entite);
    rc.Post();

    // The loyalty rule: rows only while a rule is active and the client takes part.
    if (!reglesFidelite())
        return;
    TSQuery& f = facture();
    const bool recompense = r_.remFid == QLatin1String("T");
    if (!MdBaseFactDev->ClientFidelite(r_.cliCode, r_.remFid, TexteChamp(f, "COD_CIV")))
        return;
    if (recompense)
        MdBaseFactDev->NbPointsDroits(r_.cliCode, r_.dfNum); // refills the client's point rows
    efOuvrir(*QrFidClientTemp, {{"CLI_CODE", r_.cliCode}});
    efOuvrir(*QrFidClient, {{"CLI_CODE", r_.cliCode}});
    TSQuery& fid = *QrFidClient;
    const int seuil = ParamFid->FidNbTotPoints1();
    int cumul = 0;
    if (recompense) {
        for (QrFidClientTemp->First(); !QrFidClientTemp->Eof(); QrFidClientTemp->Next()) {
            const TSQuery& t = *QrFidClientTemp;
            if (!fid.Locate(QStringLiteral("CLI_CODE;DF_TYPE;DF_NUM;ID_EXERCICE;ID_RECETTE"),
                            QVariantList{t.FieldValue(QStringLiteral("CLI_CODE")),
                                         t.FieldValue(QStringLiteral("DF_TYPE")),
                                         t.FieldValue(QStringLiteral("DF_NUM")),
                                         t.FieldValue(QStringLiteral("ID_EXERCICE")),
                                         t.FieldValue(QStringLiteral("ID_RECETTE"))}))
                continue;
            cumul += fid.FieldByName(QStringLiteral("NB_POINTS_RESTE")).AsInteger();
            const int reste =
                cumul > seuil
                    ? std::min(fid.FieldByName(QStringLiteral("NB_POINTS")).AsInteger(), cumul - seuil)
                    : 0;
            fid.Edit();
            EcrireChamp(fid, "NB_POINTS_RESTE", reste);
            EcrireChamp(fid, "REM_OBTENUE", reste <= 0 ? QStringLiteral("T") : QStringLiteral("F"));
            EcrireChamp(fid, "REM_DF_NUM", reste <= 0 ? r_.dfNum : QString());
            fid.Post();
        }
    }
    // The points come from the invoice's own net total, after its global discount.
    const double net =
        MdBaseFactDev->Calcul_Montant_Fact(r_.dfNum, r_.typeDf.isEmpty() ? QStringLiteral("FA") : r_.typeDf);
    const auto nouvelleLigne = [&](double montant, int points, int reste, bool obtenue) {
        fid.Append();
        EcrireChamp(fid, "CLI_CODE", r_.cliCode);
        EcrireChamp(fid, "DF_TYPE", r_.typeDf);
        EcrireChamp(fid, "DF_NUM", r_.dfNum);
        EcrireChamp(fid, "ID_EXERCICE", WExercice);
        EcrireChamp(fid, "ID_RECETTE", r_.id);
        EcrireChamp(fid, "RC_DATE", efJour(r_.date));
        EcrireChamp(fid, "DF_MONTANT", montant);
        EcrireChamp(fid, "NB_POINTS", points);
        EcrireChamp(fid, "NB_POINTS_RESTE", reste);
        EcrireChamp(fid, "PEREMPTION", QStringLiteral("F"));
        EcrireChamp(fid, "REM_OBTENUE", obtenue ? QStringLiteral("T") : QStringLiteral("F"));
        EcrireChamp(fid, "REM_DF_NUM", obtenue ? r_.dfNum : QString());
        EcrireChamp(fid, "FORCAGE_POINTS", QStringLiteral("F"));
        fid.Post();
    };
    if (ParamFid->FidActif1()) {
        // The multi-invoice payment counts the amount each invoice received.
        const double base = assistant_ ? r_.montant - credit : net - credit;
        const int p = pointsFidelite(base);
        int reste = p;
        if (recompense)
            reste = cumul + p < seuil ? 0 : std::min(p, cumul + p - seuil);
        nouvelleLigne(assistant_ ? base : net, p, reste, recompense && reste <= 0);
    } else if (ParamFid->FidActif2()) {
        nouvelleLigne(r_.montant - credit, 0, 0, false);
    }
}

void TEncaissementFacture::marquerReglee(TSQuery& f) {
    EcrireChamp(f, "DF_REGLEE", QStringLiteral("T"));
    EcrireChamp(f, "DF_DATE_REGLEE", efJour(r_.date));
    EcrireChamp(f, "DF_TYPE_PAIEMENT", r_.paiement);
    EcrireChamp(f, "DF_VALIDE", QStringLiteral("T"));
    EcrireChamp(f, "RECETTE_ID", r_.id);
    // Only an early-payment discount fixes the total; any other payment leaves the column empty,
    // so that the total follows the lines.
    if (escompte_)
        EcrireChamp(f, "MNT_TOT_ESCOMPTE", *escompte_);
}

void TEncaissementFacture::taxeReglee(TSQuery& taxes, const QString& num, const QString& type) {
    if (!ParamGene || !ParamGene->GestionTs())
        return;
    if (!taxes.Active()) {
        if (&taxes == QrTaxeSejourAV)
            efOuvrir(taxes, {{"CLI_CODE", r_.cliCode}});
        else
            efOuvrir(taxes, {{"DF_NUM", num}, {"DF_TYPE", type}});
    }
    for (taxes.First(); !taxes.Eof(); taxes.Next()) {
        if (TexteChamp(taxes, "DF_NUM") != num || TexteChamp(taxes, "DF_TYPE") != type)
            continue;
        taxes.Edit();
        EcrireChamp(taxes, "REGLEE", QStringLiteral("T"));
        EcrireChamp(taxes, "DATE_RGLT", efJour(r_.date));
        taxes.Post();
    }
}

void TEncaissementFacture::GenererRemise(double montant) {
    TSQuery& f = facture();
    taxeReglee(*QrTaxeSejour, r_.dfNum, QStringLiteral("FA"));
    if (f.IsEmpty())
        return;
    // The discount the invoice had, as its total counts it: the new one adds the gap to it, so that
    // the total computed again from the lines is the total less the gap.
    const double avant =
        efValeur(QStringLiteral("SELECT REMISE_GLOBALE(F.DF_TYPE_REMISE, O.REM_FDD, O.REM_FDP, "
                                "O.DF_ESCOMPTE, O.DF_FRAIS_PORT, O.DF_FRAIS_DOSSIER, F.DF_REMISE, "
                                "FACTDEV_HT(F.DF_NUM, F.DF_TYPE)) FROM FACTDEV F LEFT JOIN FACTOPT O "
                                "ON O.DF_NUM = F.DF_NUM AND O.DF_TYPE = F.DF_TYPE WHERE F.DF_NUM = "
                                ":N AND F.DF_TYPE = 'FA'"),
                 {{"N", r_.dfNum}})
            .toDouble();
    // A loyalty discount is kept at what it gives now: as a percentage of a base that the new
    // discount lowers it would change the total again.
    const double fidelite =
        ChampVrai(f, "REM_FID")
            ? efValeur(QStringLiteral("SELECT FACTDEV_FIDELITE(:N, 'FA') FROM RDB$DATABASE"),
                       {{"N", r_.dfNum}})
                  .toDouble()
            : 0;
    f.Edit();
    marquerReglee(f);
    EcrireChamp(f, "DF_TYPE_REMISE", QStringLiteral("M"));
    EcrireChamp(f, "DF_REMISE", efR2(montant + avant));
    EcrireChamp(f, "MNT_REMISE", efR2(montant + avant));
    EcrireChamp(f, "DF_MONTANT", efR2(efReel(f, "DF_MONTANT") - montant));
    if (ChampVrai(f, "REM_FID")) {
        EcrireChamp(f, "DF_REMISE_FID", fidelite);
        EcrireChamp(f, "MNT_REMISE_FID", fidelite);
        EcrireChamp(f, "DF_UNIT_REM_FID", QStringLiteral("€"));
        EcrireChamp(f, "DF_TYPE_REMISE_FID", QStringLiteral("M"));
    }
    if (ParamFid && ParamFid->FidActif1() &&
        MdBaseFactDev->ClientFidelite(TexteChamp(f, "CLI_CODE"), TexteChamp(f, "REM_FID"),
                                      TexteChamp(f, "COD_CIV")))
        EcrireChamp(f, "POINTS_FID",
                    pointsFidelite(MdBaseFactDev->Calcul_Montant_HT(r_.dfNum, QStringLiteral("FA"))));
    f.Post();
}

void TEncaissementFacture::GenererEscompte(double taux) {
    TSQuery& o = *QrFactureOpt;
    if (!o.Active())
        efOuvrir(o, {{"DF_NUM", r_.dfNum}, {"DF_TYPE", QStringLiteral("FA")}});
    if (o.IsEmpty()) {
        o.Append();
        EcrireChamp(o, "DF_NUM", r_.dfNum);
        EcrireChamp(o, "DF_TYPE", QStringLiteral("FA"));
        EcrireChamp(o, "DF_FRAIS_PORT", 0.0);
        EcrireChamp(o, "DF_FRAIS_DOSSIER", 0.0);
    } else {
        o.Edit();
    }
    EcrireChamp(o, "DF_ESCOMPTE", taux);
    o.Post();
    TSQuery& f = facture();
    if (f.IsEmpty())
        return;
    // What the invoice received in all: its total less the gap the early-payment discount grants.
    const double ecart = efR2(r_.reste + r_.avoir - r_.montant);
    const double total = efR2(efReel(f, "DF_MONTANT") - ecart);
    f.Edit();
    EcrireChamp(f, "DF_MONTANT", total);
    if (ParamFid && ParamFid->FidActif1() &&
        MdBaseFactDev->ClientFidelite(r_.cliCode, TexteChamp(f, "REM_FID"), TexteChamp(f, "COD_CIV")))
        EcrireChamp(f, "POINTS_FID",
                    pointsFidelite(MdBaseFactDev->Calcul_Montant_HT(r_.dfNum, QStringLiteral("FA"))));
    f.Post();
    escompte_ = total; // MajFacture, which follows, fixes it
}

void TEncaissementFacture::GenererAvoir(double montant) {
    QString numero;
    if (!WSaisieManuelleAV)
        numero = MdBaseFactDev->Num_Fact_AV(Clock::today());
    if (numero.trimmed().isEmpty() && SaisieNumAvoir)
        numero = SaisieNumAvoir();
    numero = numero.trimmed();
    if (numero.isEmpty())
        throw EAbort();

    TSQuery& credits = *QrCliAvoir;
    if (!credits.Active())
        efOuvrir(credits, {{"CLI_CODE", r_.cliCode}});
    credits.Append();
    EcrireChamp(credits, "CLI_CODE", r_.cliCode);
    EcrireChamp(credits, "DF_AVOIR", numero);
    EcrireChamp(credits, "DF_NUM", r_.dfNum);
    EcrireChamp(credits, "DF_RBT", QStringLiteral("F"));
    EcrireChamp(credits, "MNT_AVOIR", montant);
    EcrireChamp(credits, "MNT_REMBOURSE", 0.0);
    credits.Post();

    TSQuery client;
    client.SetSQL(QStringLiteral(
        "SELECT C.COD_CIV, C.CIVILITE, C.CLI_ADR_FACT, S.CLI_ADR1, S.CLI_ADR2, S.CLI_BP, S.CLI_LIEU_DIT, "
        "S.CLI_CP, "
        "S.CLI_VILLE, S.CLI_PAYS, A.CLI_ADR1_FACT, A.CLI_ADR2_FACT, A.CLI_BP_FACT, A.CLI_LIEU_DIT_FACT, "
        "A.CLI_CP_FACT, A.CLI_VILLE_FACT, A.CLI_PAYS_FACT FROM CLIENT C LEFT JOIN CLI_ADR_SIEGE S ON "
        "S.CLI_CODE = "
        "C.CLI_CODE LEFT JOIN CLI_ADR_FACT A ON A.CLI_CODE = C.CLI_CODE WHERE C.CLI_CODE = :CLI_CODE"));
    client.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(r_.cliCode);
    client.Open();
    const TSQuery& f = facture();
    const QString debours = Bdd::REC_FACT_DEBOURS({.NUM_FACT = r_.dfNum}).RESULTAT;

    TSQuery& av = *QrNouvelAvoir;
    efOuvrir(av, {{"DF_NUM", numero}});
    av.Append();
    const auto champ = [&av](const char* c, const QVariant& v) { EcrireChamp(av, c, v); };
    champ("DF_NUM", numero);
    champ("DF_TYPE", QStringLiteral("AV"));
    champ("DF_REF", QStringLiteral("Avoir sur facture ") + r_.dfNum);
    champ("DF_DATE", Clock::now());
    champ("DF_REMISE", 0.0);
    champ("DF_ACOMPTE", 0.0);
    champ("CLI_CODE", r_.cliCode);
    champ("CLI_RAISOC", r_.cliRaisoc);
    static const char* const kAdresse[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_BP",  "CLI_LIEU_DIT",
                                           "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};
    const bool adresseFacturation =
        !client.IsEmpty() && client.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() == 1;
    for (const char* c : kAdresse) {
        const QString colonne = QString::fromLatin1(c);
        champ(c, client.IsEmpty() ? QVariant() : client.FieldValue(colonne));
        const QString facturation = colonne + QStringLiteral("_FACT");
        champ(facturation.toLatin1().constData(),
              client.IsEmpty() ? QVariant() : client.FieldValue(adresseFacturation ? facturation : colonne));
    }
    champ("CLI_ADR_FACT", adresseFacturation ? 1 : 0);
    champ("DF_COM", QString());
    champ("DF_TYPE_REMISE", QStringLiteral("A"));
    champ("TVA_NON_APPLIC", QStringLiteral("T"));
    champ("COD_CIV", client.IsEmpty() ? QVariant() : client.FieldValue(QStringLiteral("COD_CIV")));
    champ("CIVILITE", client.IsEmpty() ? QVariant() : client.FieldValue(QStringLiteral("CIVILITE")));
    champ("DF_REGLEE", QStringLiteral("F"));
    champ("MNT_REMISE", 0.0);
    champ("DF_DATE_REGLEE", QVariant());
    champ("RECETTE_ID", 0);
    champ("DF_TYPE_PAIEMENT", QString());
    champ("ID_EXERCICE", WExercice);
    champ("DF_MONTANT", montant);
    champ("DF_VALIDE", QStringLiteral("T"));
    champ("DF_ANNULEE", QStringLiteral("F"));
    champ("DF_FA_AV_ASS", r_.dfNum);
    champ("NUM_BDC_CLIENT", r_.numBdcClient);
    for (const char* c : {"DF_DEV_FACT", "DF_DEV_BDC", "AVOIR_DEVIS", "ACPT_DV_FORC", "REM_FID"})
        champ(c, QStringLiteral("F"));
    champ("DF_DATE_ECHEANCE", QVariant());
    champ("DF_DEBOURS", debours);
    champ("INT_CODE", QString());
    champ("DF_TYPE_REMISE_FID", QStringLiteral("A"));
    champ("POINTS_FID", 0);
    champ("ENTITE_RAISOC", r_.entite);
    av.Post();

    const auto parts =
        Bdd::MNT_BIENS_SERV({.NUM_FACT = r_.dfNum,
                             .TYPE_FACT = r_.typeDf.isEmpty() ? QStringLiteral("FA") : r_.typeDf,
                             .TYPE_REM_FACT = TexteChamp(f, "DF_TYPE_REMISE"),
                             .REM_FACT = efReel(f, "DF_REMISE")});
    // The services' share rounded, the goods taking the rest: the lines always add up to the
    // credit note's amount. An invoice with neither share (fees only) gives one services line,
    // so that the credit note's total computed from its lines is its amount.
    std::vector<std::pair<bool, double>> lignes; // goods?, amount
    if (parts.MNT_BIENS > 0 && parts.MNT_SERV > 0) {
        const double services = efR2(montant * parts.MNT_SERV / (parts.MNT_SERV + parts.MNT_BIENS));
        lignes = {{true, efR2(montant - services)}, {false, services}};
    } else {
        lignes = {{parts.MNT_BIENS > 0, montant}};
    }
    TSQuery& l = *QrLigneDF;
    efOuvrir(l, {{"DF_NUM", numero}});
    int rang = 0;
    for (const auto& [biens, valeur] : lignes) {
        ++rang;
        const QString texte = (biens ? QStringLiteral("Avoir sur facture (produits) - ")
                                     : QStringLiteral("Avoir sur facture (prestations) - ")) +
                              r_.dfNum;
        l.Append();
        EcrireChamp(l, "DF_NUM", numero);
        EcrireChamp(l, "DF_TYPE", QStringLiteral("AV"));
        EcrireChamp(l, "DF_LIG", rang);
        EcrireChamp(l, "DF_NB_LIG", rang);
        EcrireChamp(l, "ART_CODE", QString());
        EcrireChamp(l, "ART_QTE", 1.0);
        EcrireChamp(l, "ART_PU", valeur);
        EcrireChamp(l, "DF_MNT_LIG", valeur);
        EcrireChamp(l, "DF_TYPE_TVA", QStringLiteral("0"));
        EcrireChamp(l, "DF_REMISE", 0.0);
        EcrireChamp(l, "DF_TYPE_REMISE", QStringLiteral("A"));
        EcrireChamp(l, "DF_SAUT_LG", QStringLiteral("F"));
        EcrireChamp(l, "TYPE_ART", biens ? QStringLiteral("Biens") : QStringLiteral("Services"));
        EcrireChamp(l, "CODE_EP", QString());
        EcrireChamp(l, "MNT_EP", 0.0);
        EcrireChamp(l, "SERV_PERS", QStringLiteral("F"));
        EcrireChamp(l, "MNT_A_ZERO", QStringLiteral("F"));
        EcrireChamp(l, "UNITE", QString());
        EcrireChamp(l, "ART_DESIGNATION_TXT", texte);
        EcrireChamp(l, "ART_DESIGNATION", DesignationRiche(texte));
        l.Post();
    }
}

void TEncaissementFacture::MajFacture() {
    TSQuery& f = facture();
    if (!f.IsEmpty()) {
        f.Edit();
        marquerReglee(f);
        f.Post();
    }
    taxeReglee(*QrTaxeSejour, r_.dfNum, QStringLiteral("FA"));
}

void TEncaissementFacture::MajValidationFacture() {
    TSQuery& f = facture();
    if (f.IsEmpty())
        return;
    f.Edit();
    EcrireChamp(f, "DF_VALIDE", QStringLiteral("T"));
    f.Post();
}

void TEncaissementFacture::avoirReglee(const QString& numAvoir, bool solde) {
    TSQuery& av = *QrFactureAV;
    if (!av.Active())
        efOuvrir(av, {{"CLI_CODE", r_.cliCode}});
    if (!av.Locate(QStringLiteral("DF_NUM"), numAvoir))
        return;
    av.Edit();
    EcrireChamp(av, "DF_REGLEE", solde ? QStringLiteral("T") : QStringLiteral("F"));
    EcrireChamp(av, "DF_DATE_REGLEE", solde ? QVariant(efJour(r_.date)) : QVariant());
    EcrireChamp(av, "DF_TYPE_PAIEMENT", r_.paiement);
    EcrireChamp(av, "DF_VALIDE", QStringLiteral("T"));
    EcrireChamp(av, "RECETTE_ID", r_.id);
    av.Post();
}

void TEncaissementFacture::ligneRemboursement(const AvoirChoisi& a, double montant) {
    TSQuery& achat = *QrNewAchat;
    if (!achat.Active())
        efOuvrir(achat, {{"ID_EXERCICE", WExercice}});
    achat.Append();
    EcrireChamp(achat, "ID_EXERCICE", WExercice);
    EcrireChamp(achat, "ID", 0); // numbered inside the transaction that writes it
    EcrireChamp(achat, "AC_TYPE_DEP", QStringLiteral("AVOIR"));
    EcrireChamp(achat, "AC_REF",
                assistant_ ? assistant_->referenceRemboursement
                           : QStringLiteral("Remboursement avoir : ") + a.numAvoir);
    EcrireChamp(achat, "AC_FOU_CODE", QString());
    EcrireChamp(achat, "AC_NATURE", r_.nature);
    EcrireChamp(achat, "AC_MONTANT", montant);
    EcrireChamp(achat, "AC_PAIEMENT", r_.paiement);
    EcrireChamp(achat, "AC_DATE", efJour(r_.date));
    EcrireChamp(achat, "AC_DETAIL", QStringLiteral("F"));
    EcrireChamp(achat, "AC_POINTE", QStringLiteral("T"));
    EcrireChamp(achat, "RBA_NOM", r_.banque);
    EcrireChamp(achat, "AC_NUM_PIECE", QString());
    EcrireChamp(achat, "DF_NUM", a.numFacture);
    EcrireChamp(achat, "DF_NUM_AV", a.numAvoir);
    EcrireChamp(achat, "DF_NUM_RBT", r_.dfNum);
    EcrireChamp(achat, "ENTITE_RAISOC", r_.entite);
    EcrireChamp(achat, "GEN_AUTO_ECH", QStringLiteral("F"));
    EcrireChamp(achat, "ID_ECHEANCE", 0);
    achat.Post();
}

namespace {
// What the client's credit-note row becomes once `montant` more of it is used: true when it is
// used up.
bool efUtiliserAvoir(TSQuery& credits, double montant) {
    const double rembourse = efR2(credits.FieldByName(QStringLiteral("MNT_REMBOURSE")).AsFloat() + montant);
    const bool solde = rembourse >= efR2(credits.FieldByName(QStringLiteral("MNT_AVOIR")).AsFloat());
    credits.Edit();
    EcrireChamp(credits, "MNT_REMBOURSE", rembourse);
    EcrireChamp(credits, "DF_RBT", solde ? QStringLiteral("T") : QStringLiteral("F"));
    credits.Post();
    return solde;
}
} // namespace

void TEncaissementFacture::MajFactureAvoirGlobal(const std::vector<AvoirChoisi>& avoirs) {
    TSQuery& credits = *QrCliAvoir;
    if (!credits.Active())
        efOuvrir(credits, {{"CLI_CODE", r_.cliCode}});
    for (const AvoirChoisi& a : avoirs) {
        bool solde = true;
        if (credits.Locate(QStringLiteral("DF_AVOIR"), a.numAvoir)) {
            solde = efUtiliserAvoir(credits, a.aRegler);
            if (solde)
                taxeReglee(*QrTaxeSejourAV, a.numAvoir, QStringLiteral("AV"));
            ligneRemboursement(a, a.aRegler);
        }
        avoirReglee(a.numAvoir, solde);
    }
}

void TEncaissementFacture::MajFactureAvoirPartiel(const std::vector<AvoirChoisi>& avoirs, double plafond) {
    TSQuery& credits = *QrCliAvoir;
    if (!credits.Active())
        efOuvrir(credits, {{"CLI_CODE", r_.cliCode}});
    double total = 0;
    for (const AvoirChoisi& a : avoirs)
        total += a.aRegler;
    double budget = efR2(std::min(total, plafond));
    double restant = efR2(r_.totalFacture);
    for (const AvoirChoisi& a : avoirs) {
        // Once the budget is spent the credit notes after it stay as they are.
        if (restant <= 0 || budget <= 0)
            break;
        if (!credits.Locate(QStringLiteral("DF_AVOIR"), a.numAvoir))
            continue;
        const double utilise = efR2(a.aRegler <= budget ? a.aRegler : budget);
        const bool solde = efUtiliserAvoir(credits, utilise);
        if (solde)
            taxeReglee(*QrTaxeSejourAV, a.numAvoir, QStringLiteral("AV"));
        avoirReglee(a.numAvoir, solde);
        ligneRemboursement(a, utilise);
        budget = efR2(budget - utilise);
        restant = efR2(restant - utilise);
    }
}

void TEncaissementFacture::ValiderPaiement(int cas) {
    QList<TDataSet*> aEcrire;
    if (!seul_)
        aEcrire << &MdBaseFactDev->Requete(QStringLiteral("QrFactureAC"))
                << &MdBaseFactDev->Requete(QStringLiteral("QrNewRecette"));
    QList<TDataSet*> fidelite;
    if (reglesFidelite())
        fidelite << QrFidClient;
    const QList<TDataSet*> taxes = {QrTaxeSejour, QrTaxeSejourAV};
    const QList<TDataSet*> avoirs = {QrFactureAV, QrCliAvoir};
    switch (cas) {
    case 1:
        aEcrire << avoirs << taxes << QrNewAchat;
        break;
    case 2:
    case 3:
        aEcrire << QrFacture << avoirs << taxes << QrNewAchat;
        break;
    case 4:
    case 5:
    case 6:
        aEcrire << QrNewRecette << fidelite << QrFacture << taxes << avoirs << QrNewAchat;
        break;
    case 10:
        aEcrire << QrCliAvoir << taxes << QrNouvelAvoir << QrLigneDF << QrNewRecette << fidelite << QrFacture;
        break;
    case 11:
        aEcrire << QrNewRecette << fidelite << QrFactureOpt << QrFacture << taxes;
        break;
    default:
        aEcrire << QrNewRecette << fidelite << QrFacture << taxes;
        break;
    }

    CommissionPaiement commission;
    EtapesEnregistrement etapes;
    // The refund rows take their numbers inside the transaction that writes them.
    etapes.avant = [this] {
        if (assistant_)
            numeroterRecette();
        TSQuery& achat = *QrNewAchat;
        if (!achat.Active() || achat.IsEmpty())
            return;
        int id = MdBaseFactDev->ID_Achat();
        for (achat.First(); !achat.Eof(); achat.Next()) {
            achat.Edit();
            EcrireChamp(achat, "ID", id++);
            achat.Post();
        }
    };
    // The commission is booked with the payment, behind a savepoint.
    etapes.apres = [&] {
        if (assistant_)
            return;
        commission =
            CommissionDansTransaction({r_.paiement, r_.date, r_.dfNum, WExercice, r_.montant, r_.banque});
    };
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire, etapes);
    } catch (...) {
        // Nothing was stored: nothing of this attempt waits for another one.
        Annuler(aEcrire);
        reinitialiser();
        if (assistant_)
            r_.id = kIdProvisoire;
        throw;
    }
    AppContext.principale.WMajTdB = true;
    AnnoncerCommission(commission);
}

void TEncaissementFacture::numeroterRecette() {
    // Taken inside the invoice's transaction, once per receipt: two payments never share one.
    r_.id = MdBaseFactDev->ID_Recette();
    const auto remplacer = [this](TSQuery* q, const char* colonne) {
        if (!q->Active())
            return;
        for (q->First(); !q->Eof(); q->Next()) {
            if (q->FieldByName(QString::fromLatin1(colonne)).AsInteger() != kIdProvisoire)
                continue;
            q->Edit();
            EcrireChamp(*q, colonne, r_.id);
            q->Post();
        }
    };
    remplacer(QrNewRecette, "ID");
    remplacer(QrFidClient, "ID_RECETTE");
    remplacer(QrFacture, "RECETTE_ID");
    remplacer(QrFactureAV, "RECETTE_ID");
}
