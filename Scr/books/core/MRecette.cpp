#include "books/core/MRecette.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "db/procedures/Identifiants.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

namespace {
const QString kSqlTypePaiement = QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE");
const QString kSqlClient = QStringLiteral("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT ORDER BY CLI_CODE");
const QString kSqlBanque = QStringLiteral("SELECT RBA_NOM, RBA_DOMICI, RBA_LIB FROM BANQUE ORDER BY RBA_NOM");
const QString kSqlRechRecette =
    QStringLiteral("SELECT ID FROM DOCUMENTS WHERE ID_EXERCICE = :ID_EXERCICE AND ID_RECETTE = :ID_RECETTE");
// The one expense row of a credit-note row: its number may stand on rows of other years too.
const QString kSqlAchat = QStringLiteral(
    "SELECT ID_EXERCICE, ID, AC_POINTE FROM ACHAT WHERE ID_EXERCICE = :ID_EXERCICE AND ID = :ID");
const char* const kColonnesRecette = "ID_EXERCICE;ID;ORDER_ID;TYPE_DF;DF_NUM;RC_DATE;RC_TYP_REC;RC_REF;"
                                     "RC_NATURE;RC_CLI_CODE;RC_MONTANT;RC_PAIEMENT;RC_NUM_PIECE;RBA_NOM;"
                                     "RC_DETAIL;RC_POINTE;ENTITE_RAISOC";

void refuser(const std::function<void(const QString&)>& montrer, const Controle& c) {
    if (!c)
        return;
    for (const QString& m : c->messages)
        MessageDlgErreur(m);
    if (montrer && !c->controle.isEmpty())
        montrer(c->controle);
    throw EAbort();
}
} // namespace

TMdRecette::TMdRecette(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdRecette"));
    TblRecette = CreerRequeteCache(this, "TblRecette", SqlLivreRecettes({}), "RECETTE",
                                   "ID_EXERCICE;ID;ORDER_ID", kColonnesRecette);
    DsRecette = CreerSource(this, "DsRecette", TblRecette);
    QrTypePaiement = CreerRequete(this, "QrTypePaiement", kSqlTypePaiement);
    QrClient = CreerRequete(this, "QrClient", kSqlClient);
    QrBanque = CreerRequete(this, "QrBanque", kSqlBanque);
    QrTypeRecette = CreerRequete(this, "QrTypeRecette", TexteTypesRecette(false));
    QrRechRecette = CreerRequete(this, "QrRechRecette", kSqlRechRecette);
    TblAchat = CreerRequeteCache(this, "TblAchat", kSqlAchat, "ACHAT", "ID_EXERCICE;ID", "AC_POINTE");
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    DsClient = CreerSource(this, "DsClient", QrClient);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);
    DsTypeRecette = CreerSource(this, "DsTypeRecette", QrTypeRecette);

    TblRecette->AfterOpen = [](TDataSet& ds) {
        for (const auto& [colonne, libelle] :
             std::initializer_list<std::pair<const char*, const char*>>{{"RC_DATE", "Date opération"},
                                                                        {"RC_DETAIL", "Détail"},
                                                                        {"RC_REF", "Référence opération"},
                                                                        {"RC_NATURE", "Nature opération"},
                                                                        {"RC_CLI_CODE", "Code client"},
                                                                        {"RC_TYP_REC", "Type recette"},
                                                                        {"RC_MONTANT", "Montant"},
                                                                        {"RBA_NOM", "Compte bancaire"},
                                                                        {"RC_PAIEMENT", "Mode de paiement"},
                                                                        {"ENTITE_RAISOC", "Entité"}})
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        // A zero shows as "-".
        ds.FieldByName(kChampSomme).SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
        ds.FieldByName(QStringLiteral("NB_DOC")).SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
    };
    TblRecette->OnNewRecord = [this](TDataSet& ds) { NouvelleRecette(ds); };
    TblRecette->BeforePost = [this](TDataSet& ds) { Controler(ds); };
    TblRecette->AfterPost = [](TDataSet& ds) { ::Enregistrer(MdBaseFactDev->DbFactDev(), {&ds}); };
    TblRecette->AfterScroll = [this](TDataSet&) {
        if (EtatBoutons)
            EtatBoutons();
    };
    TblRecette->AfterCancel = TblRecette->AfterScroll;
}

double TMdRecette::Charger(const FiltreLivreRecettes& filtre) {
    filtre_ = filtre;
    PreparerLivreRecettes(*TblRecette, filtre);
    TblRecette->Open();
    return SommeLivre(*TblRecette);
}

int TMdRecette::ProchainIdRecette() {
    return Bdd::ID_RECETTE({.ID_EXERCICE = WExercice}).X;
}

QString TMdRecette::TexteTypesRecette(bool creation) {
    return creation
               ? QStringLiteral("SELECT CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS FROM TYPE_RECETTE WHERE "
                                "SUPP_POSS = 'T' ORDER BY CODE_TYP_REC")
               : QStringLiteral(
                     "SELECT CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS FROM TYPE_RECETTE ORDER BY CODE_TYP_REC");
}

bool TMdRecette::LigneAvoir(const TDataSet& ds) {
    return TexteChamp(ds, "TYPE_DF") == QLatin1String("AV");
}

bool TMdRecette::SaisieManuelle(const TDataSet& ds) {
    return TexteChamp(ds, "TYPE_DF") == QLatin1String("SA");
}

void TMdRecette::NouvelleRecette(TDataSet& ds) {
    EcrireChamp(ds, "ID_EXERCICE", WExercice);
    EcrireChamp(ds, "ID", ProchainIdRecette());
    EcrireChamp(ds, "RC_DETAIL", QStringLiteral("F"));
    for (const char* c :
         {"RC_REF", "RC_NATURE", "RC_CLI_CODE", "RC_PAIEMENT", "RC_NUM_PIECE", "RC_TYP_REC", "DF_NUM"})
        EcrireChamp(ds, c, QString());
    EcrireChamp(ds, "RC_MONTANT", 0.0);
    EcrireChamp(ds, "RC_POINTE", QStringLiteral("F"));
    EcrireChamp(ds, "RBA_NOM", ParamEnt->BanqueDefaut());
    EcrireChamp(ds, "TYPE_DF", QStringLiteral("SA"));
    EcrireChamp(ds, "ORDER_ID", 1);
    QString entite = ParamEnt->EntRaisoc();
    if (ParamGene->MultiEntites()) {
        const QString choisie = ServicesPrincipale().EntiteCourante();
        if (choisie != QLatin1String("TOUTES") && !choisie.isEmpty())
            entite = choisie;
    }
    EcrireChamp(ds, "ENTITE_RAISOC", entite);
}

void TMdRecette::Controler(TDataSet& ds) {
    // a receipt of a closed year stays as it is
    RefuserSiLigneExerciceCloture(ds, "RC_DATE");
    TField& date = ds.FieldByName(QStringLiteral("RC_DATE"));
    if (date.IsNull())
        refuser(MontrerControle,
                Refus(QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(date.DisplayLabel()), {},
                      QStringLiteral("EdRcDate")));
    const QDate jour = date.AsDateTime().date();
    if (jour > WDtFinEx || jour < WDtDebEx)
        refuser(MontrerControle,
                Refus(QStringLiteral(
                          "La date de recette doit être comprise dans la période de l'exercice comptable"),
                      {}, QStringLiteral("EdRcDate")));
    for (const auto& [colonne, controle] :
         std::initializer_list<std::pair<const char*, const char*>>{{"RC_TYP_REC", "EdRcTypRec"},
                                                                    {"RC_REF", "EdReference"},
                                                                    {"RC_NATURE", "EdRcNature"},
                                                                    {"RBA_NOM", "EdRbaNom"},
                                                                    {"RC_PAIEMENT", "EdModePaiement"}}) {
        TField& champ = ds.FieldByName(QString::fromLatin1(colonne));
        // A value of blanks only is left empty, as the message says.
        if (Vierge(champ.AsString()) && !champ.IsNull())
            champ.SetAsString(QString());
        refuser(MontrerControle, ChampTexteRequis(champ, {}, QString::fromLatin1(controle)));
    }
    if (ds.FieldByName(QStringLiteral("RC_MONTANT")).AsFloat() == 0)
        refuser(MontrerControle, Refus(QStringLiteral("Le champ \"<B>Montant</B>\" est obligatoire"), {},
                                       QStringLiteral("EdRcMontant")));
}

bool TMdRecette::Supprimer() {
    if (!TblRecette->Active() || TblRecette->IsEmpty())
        return false;
    if (!SaisieManuelle(*TblRecette)) {
        MessageDlgErreur(QStringLiteral("Suppression de cette opération interdite"));
        return false;
    }
    RefuserSiExerciceCloture(TblRecette->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                             TblRecette->FieldByName(QStringLiteral("RC_DATE")).AsDateTime().date());
    TblRecette->Delete();
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblRecette});
    } catch (...) {
        TblRecette->CancelUpdates();
        throw;
    }
    AppContext.principale.WMajTdB = true;
    return true;
}

void TMdRecette::Pointer() {
    if (!TblRecette->Active() || TblRecette->IsEmpty())
        return;
    RefuserSiExerciceCloture(TblRecette->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                             TblRecette->FieldByName(QStringLiteral("RC_DATE")).AsDateTime().date());
    if (!LigneAvoir(*TblRecette)) {
        TblRecette->Edit();
        EcrireChamp(*TblRecette, "RC_POINTE", QStringLiteral("T"));
        TblRecette->Post();
        return;
    }
    TblAchat->Close();
    TblAchat->ParamByName(QStringLiteral("ID_EXERCICE"))
        .SetValue(TblRecette->FieldByName(QStringLiteral("ID_EXERCICE")).Value());
    TblAchat->ParamByName(QStringLiteral("ID"))
        .SetValue(TblRecette->FieldByName(QStringLiteral("ID")).Value());
    TblAchat->Open();
    while (!TblAchat->Eof()) {
        TblAchat->Edit();
        EcrireChamp(*TblAchat, "AC_POINTE", QStringLiteral("T"));
        TblAchat->Post();
        TblAchat->Next();
    }
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblAchat});
    } catch (...) {
        TblAchat->CancelUpdates();
        throw;
    }
    Charger(filtre_);
}
