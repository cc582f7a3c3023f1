// The supplier-order module: its datasets, the list, the lines the editor works on with their
// article, price, quantity and discount rules, the running totals, the supplier and the delivery
// address of the order.
#include "purchases/core/MBdcFournisseur.h"

#include "common/core/ChampsMemoire.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/data/Query.h"
#include "platform/os/Clock.h"
#include "purchases/core/AchatsInterne.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <algorithm>

using namespace AchatsInterne;

namespace {
// The slot %s takes the list's extra conditions.
const QString kSqlBdc = QStringLiteral(
    "SELECT B.*, (SELECT COUNT(*) FROM DOCUMENTS D WHERE D.DF_NUM = B.DF_NUM) AS NB_DOC FROM FOU_BDC B "
    "WHERE B.DF_DATE >= :DATE_DEBUT AND B.DF_DATE < :DATE_FIN %s ORDER BY B.DF_DATE DESC, B.DF_NUM DESC");

QString texteRemiseNegative(double remise, double brut) {
    const QString format = QStringLiteral("### ##0.00");
    return u("En appliquant une remise d'un montant de ") + core::formatFloat(format, remise) +
           u("€ pour un montant brut TTC de ") + core::formatFloat(format, brut) +
           u("€, le montant de la ligne de facture serait négatif. Opération impossible");
}

double brutLigne(const TDataSet& l) {
    return reel(l, "ARt_QTE") * reel(l, "ART_PU");
}
} // namespace

DialoguesBdc& DialoguesBdcFenetres() {
    static DialoguesBdc dialogues;
    return dialogues;
}

TMdBdcFournisseur::TMdBdcFournisseur(QObject* parent) : QObject(parent), modele_(kSqlBdc) {
    setObjectName(u("MdBdcFournisseur"));
    TblBdc = CreerRequeteCache(this, "TblBdc", QString(modele_).replace(u("%s"), QString()), "FOU_BDC",
                               "DF_NUM", kColonnesBdc);
    TblLigCF = CreerRequeteCache(
        this, "TblLigCF",
        u("SELECT * FROM LIGNE_CF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_NB_LIG"),
        "LIGNE_CF", "DF_NUM;DF_TYPE;DF_LIG");
    CdsLigFactAff = new TClientDataSet(this);
    CdsLigFactAff->setObjectName(u("CdsLigFactAff"));
    CreerChampsMemoire(*CdsLigFactAff, u(kChampsLignes));
    CdsLigFactAff->AddIndex(u("Ordre"), u("DF_NB_LIG"));
    TblBdcLIV = CreerRequeteCache(this, "TblBdcLIV", u("SELECT * FROM BDC_LIV WHERE DF_NUM = :DF_NUM"),
                                  "BDC_LIV", "DF_NUM");
    TblAchat = CreerRequeteCache(this, "TblAchat",
                                 u("SELECT ") + QString::fromLatin1(kColonnesAchat).replace(u(";"), u(", ")) +
                                     u(" FROM ACHAT WHERE DF_NUM = :DF_NUM ORDER BY ID_EXERCICE, ID"),
                                 "ACHAT", "ID_EXERCICE;ID", kColonnesAchat);
    CdsFouMail = new TClientDataSet(this);
    CdsFouMail->setObjectName(u("CdsFouMail"));
    CreerChampsMemoire(*CdsFouMail, u("FOU_MAIL:S100;FOU_INTERLOCUTEUR:S50;FOU_SELECTION:S1"));

    QrArticle = CreerRequete(this, "QrArticle",
                             u("SELECT * FROM ARTICLES WHERE FOU_CODE = :FOU_CODE AND ART_CODE = :ART_CODE"));
    QrArticle2 =
        CreerRequete(this, "QrArticle2",
                     u("SELECT ART_CODE, ART_LIBCOURT FROM ARTICLES WHERE FOU_CODE = :FOU_CODE ORDER BY "
                       "ART_CODE"));
    QrFournisseur =
        CreerRequete(this, "QrFournisseur",
                     u("SELECT FOU_CODE, COD_CIV, FOU_RAISOC, NUM_CLIENT FROM FOURNISSEUR ORDER BY "
                       "FOU_CODE"));
    QrFouAdr = CreerRequete(this, "QrFouAdr", u("SELECT * FROM FOU_ADR WHERE FOU_CODE = :FOU_CODE"));
    QrCliAdr =
        CreerRequete(this, "QrCliADr",
                     u("SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_ADR1, A.CLI_ADR2, A.CLI_LIEU_DIT, A.CLI_BP, "
                       "A.CLI_CP, A.CLI_VILLE, A.CLI_PAYS FROM CLIENT C LEFT JOIN CLI_ADR A ON A.CLI_CODE = "
                       "C.CLI_CODE WHERE C.CLI_CODE = :CLI_CODE"));
    QrFouMail = CreerRequete(this, "QrFouMail",
                             u("SELECT FOU_INTERLOCUTEUR, FOU_MAIL, ENVOI_BDC FROM CONTACT_FOURNISSEUR WHERE "
                               "FOU_CODE = :FOU_CODE AND FOU_MAIL IS NOT NULL AND FOU_MAIL <> '' ORDER BY "
                               "FOU_INTERLOCUTEUR"));
    QrRechDejaRegle =
        CreerRequete(this, "QrRechDejaRegle",
                     u("SELECT COALESCE(SUM(AC_MONTANT), 0) AS MONTANT FROM ACHAT WHERE DF_NUM = :DF_NUM"));
    QrPays = CreerRequete(this, "QrPays", u("SELECT CODE_ISO, LIB_PAYS FROM PAYS ORDER BY LIB_PAYS"));
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    QrUnite = CreerRequete(this, "QrUnite", u("SELECT CODE, LIBELLE FROM UNITE ORDER BY CODE"));
    QrTypeRemise = CreerRequete(
        this, "QrTypeRemise", u("SELECT DF_TYPE_REMISE, DF_REMISE_LIB FROM REMISE ORDER BY DF_TYPE_REMISE"));
    QrTypeArt = CreerRequete(this, "QrTypeArt",
                             u("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' ORDER BY DIF_LIB"));
    QrTypePaiement =
        CreerRequete(this, "QrTypePaiement", u("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrTypDepense =
        CreerRequete(this, "QrTypDepense",
                     u("SELECT CODE_TYP_DEP, LIB_TYP_DEP FROM TYPE_DEPENSE WHERE SAISIE_ACHAT = 'T' "
                       "ORDER BY CODE_TYP_DEP"));
    QrBanque = CreerRequete(this, "QrBanque", u("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));

    DsBdc = CreerSource(this, "DsBdc", TblBdc);
    DsLigFactAff = CreerSource(this, "DsLigFactAff", CdsLigFactAff);
    DsBdcLIV = CreerSource(this, "DsBdcLIV", TblBdcLIV);
    DsAchat = CreerSource(this, "DsAchat", TblAchat);
    DsFouMail = CreerSource(this, "DsFouMail", CdsFouMail);
    DsPays = CreerSource(this, "DsPays", QrPays);
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);
    DsUnite = CreerSource(this, "DsUnite", QrUnite);
    DsTypeRemise = CreerSource(this, "DsTypeRemise", QrTypeRemise);
    DsTypeArt = CreerSource(this, "DsTypeArt", QrTypeArt);
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    DsTypDepense = CreerSource(this, "DsTypDepense", QrTypDepense);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);

    // The business's customer number at the supplier is shown, never written.
    TField& client = TblBdc->CreateField(u("NUM_CLIENT"), TFieldType::ftString, 15, TFieldKind::fkLookup);
    client.LookupDataSet = QrFournisseur;
    client.KeyFields = u("FOU_CODE");
    client.LookupKeyFields = u("FOU_CODE");
    client.LookupResultField = u("NUM_CLIENT");

    brancherEntete();
    brancherLignes();
    brancherErreurs();
    CdsLigFactAff->CreateDataSet();
    CdsLigFactAff->SetIndexName(u("Ordre"));
    CdsFouMail->CreateDataSet();
}

TMdBdcFournisseur::~TMdBdcFournisseur() = default;

// ---------------------------------------------------------------------------------------------
// The header

void TMdBdcFournisseur::brancherEntete() {
    TblBdc->AfterOpen = [this](TDataSet& ds) {
        ds.FieldByName(u("DF_REF")).SetDisplayLabel(u("Référence du bon de commande fournisseur"));
        ds.FieldByName(u("DF_REMISE")).OnChange = [this](TField&) { remiseGlobaleChange(); };
        ds.FieldByName(u("DF_TYPE_REMISE")).OnChange = [this](TField&) { typeRemiseGlobaleChange(); };
    };
    TblBdc->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "DF_NUM", kNumTemporaire);
        EcrireChamp(ds, "DF_TYPE", u("CF"));
        EcrireChamp(ds, "DF_DATE", Clock::today());
        for (const char* c : {"DF_CONFIRME", "DF_ANNULEE", "DF_RECEP_PART", "DF_RECEP_TOT", "DF_REGLEE"})
            EcrireChamp(ds, c, u("F"));
        EcrireChamp(ds, "DF_TYPE_REMISE", u("A"));
        EcrireChamp(ds, "DF_REMISE", 0.0);
        EcrireChamp(ds, "MNT_REMISE", 0.0);
    };
    TblBdc->BeforePost = [this](TDataSet&) {
        if (FEnregistrement || FSansControle)
            return;
        AppliquerControle(ControleBdc(), Observateurs.MontrerControle);
    };
    TblBdc->AfterPost = [this](TDataSet&) {
        if (!FEnregistrement)
            ecrire();
    };
    TblBdc->AfterScroll = [this](TDataSet&) {
        if (Observateurs.MajBoutons)
            Observateurs.MajBoutons();
    };
    TblBdc->AfterCancel = TblBdc->AfterScroll;
    TblBdcLIV->OnNewRecord = [this](TDataSet& ds) { EcrireChamp(ds, "DF_NUM", NumeroCourant()); };
    TblBdcLIV->AfterEdit = [this](TDataSet&) { mettreEnteteEnSaisie(); };
    TblBdcLIV->AfterInsert = TblBdcLIV->AfterEdit;
    TblAchat->AfterPost = [this](TDataSet&) { mettreEnteteEnSaisie(); };
    TblAchat->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(u("AC_MONTANT")).SetDisplayFormat(u(kFormatMontant));
    };
}

void TMdBdcFournisseur::remiseGlobaleChange() {
    if (FSansRegles)
        return;
    TDataSet& b = *TblBdc;
    const QString type = TexteChamp(b, "DF_TYPE_REMISE");
    const double valeur = reel(b, "DF_REMISE");
    double montant = 0;
    if (type == QLatin1String("M"))
        montant = valeur;
    else if (type == QLatin1String("P"))
        montant = MdBaseFactDev->CalculMontantRemise(TotalLignes(), u("P"), u("F"), u("F"), 0, 0, 0, valeur);
    EcrireChamp(b, "MNT_REMISE", montant);
    if (Observateurs.AfficherTotaux)
        Observateurs.AfficherTotaux();
}

void TMdBdcFournisseur::typeRemiseGlobaleChange() {
    if (FSansRegles)
        return;
    // A new type starts from no discount.
    TDataSet& b = *TblBdc;
    {
        const Drapeau d(FSansRegles);
        EcrireChamp(b, "DF_REMISE", 0.0);
        EcrireChamp(b, "MNT_REMISE", 0.0);
    }
    if (Observateurs.MontrerTypeRemise)
        Observateurs.MontrerTypeRemise(LireTypeRemise(TexteChamp(b, "DF_TYPE_REMISE")));
    if (Observateurs.AfficherTotaux)
        Observateurs.AfficherTotaux();
}

void TMdBdcFournisseur::mettreEnteteEnSaisie() {
    if (FEnregistrement || FVisualisation || !TblBdc->Active() || TblBdc->IsEmpty())
        return;
    if (TblBdc->State() == TDataSetState::dsBrowse)
        TblBdc->Edit();
}

QString TMdBdcFournisseur::NumeroCourant() const {
    return TblBdc->Active() ? TexteChamp(*TblBdc, "DF_NUM") : QString();
}

// ---------------------------------------------------------------------------------------------
// The list

void TMdBdcFournisseur::OuvrirListe(const QDate& debut, const QDate& fin, const QStringList& conditions,
                                    const QVariantMap& parametres) {
    TblBdc->Close();
    TblBdc->SetSQL(QString(modele_).replace(
        u("%s"), conditions.isEmpty() ? QString() : u("AND ") + conditions.join(u(" AND "))));
    TblBdc->ParamByName(u("DATE_DEBUT")).SetValue(QDateTime(debut, QTime(0, 0)));
    TblBdc->ParamByName(u("DATE_FIN")).SetValue(QDateTime(fin.addDays(1), QTime(0, 0)));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        TblBdc->ParamByName(it.key()).SetValue(it.value());
    QrFournisseur->Close();
    QrFournisseur->Open();
    TblBdc->Open();
    TblBdc->First();
}

void TMdBdcFournisseur::Filtrer(const QDate& debut, const QDate& fin, const QString& numero,
                                const QString& nom, const QString& reference) {
    QStringList conditions;
    QVariantMap parametres;
    if (!Vierge(numero)) {
        conditions << ConditionMotif(u("B.DF_NUM"), u("NUMERO"));
        parametres.insert(u("NUMERO"), MotifContient(numero));
    }
    if (!Vierge(nom)) {
        conditions << ConditionMotif(u("B.FOU_RAISOC"), u("NOM"));
        parametres.insert(u("NOM"), MotifContient(nom.trimmed()));
    }
    if (!Vierge(reference)) {
        conditions << ConditionMotif(u("B.DF_REF"), u("REFERENCE"));
        parametres.insert(u("REFERENCE"), MotifContient(reference.trimmed()));
    }
    OuvrirListe(debut, fin, conditions, parametres);
}

void TMdBdcFournisseur::Rafraichir() {
    QrFournisseur->Close();
    QrFournisseur->Open();
    Refreshe(*TblBdc, {u("DF_NUM")});
}

// ---------------------------------------------------------------------------------------------
// The lines

void TMdBdcFournisseur::brancherLignes() {
    TClientDataSet& l = *CdsLigFactAff;
    const std::pair<const char*, const char*> libelles[] = {{"ARt_QTE", "Quantité"},
                                                            {"ART_PU", "Prix unitaire"},
                                                            {"ART_DESIGNATION", "Désignation"},
                                                            {"TYPE_ART", "Type article"},
                                                            {"ART_CODE", "Produit"}};
    for (const auto& [champ, libelle] : libelles)
        l.FieldByName(QString::fromLatin1(champ)).SetDisplayLabel(u(libelle));
    for (const char* champ : {"DF_MNT_LIG", "DF_MNT_REMISE", "DF_MNT_HT_REMISE", "DF_MNT_LIG_TTC"})
        l.FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(u(kFormatMontant));
    // The discount columns show nothing for no discount.
    for (const char* champ : {"DF_REMISE", "DF_MNT_REMISE"})
        l.FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(u("### ##0.00;-### ##0.00;"));

    l.OnNewRecord = [this](TDataSet& ds) { nouvelleLigne(ds); };
    l.BeforePost = [this](TDataSet& ds) { avantPostLigne(ds); };
    l.OnCalcFields = [](TDataSet& ds) {
        const double brut = brutLigne(ds);
        const double mntLig = reel(ds, "DF_MNT_LIG");
        const double net = MontantLigneNet(reel(ds, "ART_PU"), reel(ds, "ARt_QTE"),
                                           TexteChamp(ds, "DF_TYPE_REMISE"), reel(ds, "DF_REMISE"));
        const TypeRemise type = LireTypeRemise(TexteChamp(ds, "DF_TYPE_REMISE"));
        const double remise =
            type == TypeRemise::Pourcentage || type == TypeRemise::Montant ? mntLig - net : 0;
        EcrireChamp(ds, "DF_MNT_HT_REMISE",
                    type == TypeRemise::Pourcentage || type == TypeRemise::Montant ? net : brut);
        EcrireChamp(ds, "DF_MNT_REMISE", remise);
        EcrireChamp(ds, "DF_MNT_LIG_TTC", arrondi(mntLig - remise, 2));
    };
    l.AfterInsert = [this](TDataSet&) {
        if (TblBdc->Active() && TblBdc->State() == TDataSetState::dsBrowse)
            mettreEnteteEnSaisie();
    };
    l.AfterEdit = [this](TDataSet&) { mettreEnteteEnSaisie(); };
    l.AfterPost = [this](TDataSet&) {
        mettreEnteteEnSaisie();
        MajTotalLignes();
        if (Observateurs.EtatLignes)
            Observateurs.EtatLignes();
    };
    l.AfterScroll = [this](TDataSet&) {
        if (Observateurs.EtatLignes)
            Observateurs.EtatLignes();
    };
    l.AfterCancel = l.AfterScroll;
    l.AfterDelete = [this](TDataSet&) {
        mettreEnteteEnSaisie();
        MajTotalLignes();
    };

    l.FieldByName(u("ART_CODE")).OnValidate = [this](TField& f) {
        if (FSansRegles || Vierge(f.AsString()))
            return;
        if (!trouverArticle(f.AsString())) {
            MessageDlgErreur(u("Cet Article n'existe pas"));
            throw EAbort();
        }
    };
    l.FieldByName(u("ART_CODE")).OnChange = [this](TField& f) { articleChange(f); };
    l.FieldByName(u("ARt_QTE")).OnChange = [this](TField& f) { quantiteChange(f); };
    l.FieldByName(u("ART_PU")).OnChange = [this](TField& f) {
        if (!FSansRegles)
            EcrireChamp(f.DataSet(), "DF_MNT_LIG",
                        MontantLigneBrut(reel(f.DataSet(), "ART_PU"), reel(f.DataSet(), "ARt_QTE")));
    };
    TField& typeRemise = l.FieldByName(u("DF_TYPE_REMISE"));
    typeRemise.OnGetText = [](TField& f, QString& t, bool) {
        const QString v = f.AsString();
        t = v == QLatin1String("A")   ? u("Aucune")
            : v == QLatin1String("M") ? u("En €uros")
            : v == QLatin1String("P") ? u("En %")
                                      : v;
    };
    typeRemise.OnSetText = [](TField& f, const QString& t) {
        if (t == u("Aucune"))
            f.SetAsString(u("A"));
        else if (t == u("En €uros"))
            f.SetAsString(u("M"));
        else if (t == u("En %"))
            f.SetAsString(u("P"));
        // any other text leaves the type as it was
    };
    typeRemise.OnValidate = [this](TField& f) { typeRemiseLigneValide(f); };
    typeRemise.OnChange = [this](TField&) { mettreEnteteEnSaisie(); };
    l.FieldByName(u("DF_REMISE")).OnChange = [this](TField&) {
        if (Observateurs.AfficherTotaux)
            Observateurs.AfficherTotaux();
    };
}

void TMdBdcFournisseur::nouvelleLigne(TDataSet& ds) {
    EcrireChamp(ds, "DF_NUM", NumeroCourant().isEmpty() ? kNumTemporaire : NumeroCourant());
    EcrireChamp(ds, "DF_TYPE", u("CF"));
    EcrireChamp(ds, "DF_LIG", FLigneSuivante++);
    for (const char* c : {"ARt_QTE", "ART_PU", "DF_MNT_LIG", "ART_NB_RECU", "OLD_ART_NB_RECU", "DF_REMISE"})
        EcrireChamp(ds, c, 0.0);
    // After the last line, the one being added not yet among them.
    TClientDataSet& l = *CdsLigFactAff;
    const TField& rang = l.FieldByName(u("DF_NB_LIG"));
    int dernier = 0;
    for (int i = 0; i < l.DisplayRowCount(); ++i)
        dernier = std::max(dernier, l.DisplayValue(i, rang).toInt());
    EcrireChamp(ds, "DF_NB_LIG", dernier + 1);
    EcrireChamp(ds, "DF_TYPE_REMISE", u("A"));
}

double TMdBdcFournisseur::prixArticle(double prixAchat) const {
    return arrondi(prixAchat, ParamGene && ParamGene->Get3Dec() ? 3 : 2);
}

bool TMdBdcFournisseur::trouverArticle(const QString& code) {
    QrArticle->Close();
    QrArticle->ParamByName(u("FOU_CODE"))
        .SetAsString(TblBdc->Active() ? TexteChamp(*TblBdc, "FOU_CODE") : QString());
    QrArticle->ParamByName(u("ART_CODE")).SetAsString(code);
    QrArticle->Open();
    return !QrArticle->IsEmpty();
}

void TMdBdcFournisseur::articleChange(TField& f) {
    if (FSansRegles || Vierge(f.AsString()) || !trouverArticle(f.AsString()))
        return;
    TDataSet& l = f.DataSet();
    const QString designation = TexteChamp(*QrArticle, "ART_DESIGNATION");
    EcrireChamp(l, "ART_DESIGNATION", designation);
    EcrireChamp(l, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(designation));
    EcrireChamp(l, "ART_REF_FOURNISSEUR", TexteChamp(*QrArticle, "ART_REF_FOURNISSEUR"));
    EcrireChamp(l, "ART_UNITE", TexteChamp(*QrArticle, "UNITE"));
    EcrireChamp(l, "TYPE_ART", TexteChamp(*QrArticle, "TYPE_ART"));
    EcrireChamp(l, "ART_PU", prixArticle(reel(*QrArticle, "ART_PRIX_ACHAT")));
    if (Observateurs.ActualiserDesignation)
        Observateurs.ActualiserDesignation();
}

void TMdBdcFournisseur::quantiteChange(TField& f) {
    if (FSansRegles)
        return;
    TDataSet& l = f.DataSet();
    // An article's line comes back to the article's purchase price.
    const QString code = TexteChamp(l, "ART_CODE");
    if (!Vierge(code) && trouverArticle(code)) {
        const Drapeau d(FSansRegles);
        EcrireChamp(l, "ART_PU", prixArticle(reel(*QrArticle, "ART_PRIX_ACHAT")));
    }
    EcrireChamp(l, "DF_MNT_LIG", MontantLigneBrut(reel(l, "ART_PU"), reel(l, "ARt_QTE")));
}

void TMdBdcFournisseur::typeRemiseLigneValide(TField& f) {
    if (FSansRegles)
        return;
    TDataSet& l = f.DataSet();
    const TypeRemise type = LireTypeRemise(f.AsString());
    if (type == TypeRemise::Montant && reel(l, "DF_REMISE") > brutLigne(l)) {
        MessageDlgErreur(texteRemiseNegative(reel(l, "DF_REMISE"), brutLigne(l)));
        throw EAbort();
    }
    if (type == TypeRemise::Aucune && reel(l, "DF_REMISE") != 0) {
        const Drapeau d(FSansRegles);
        EcrireChamp(l, "DF_REMISE", 0.0);
    }
    if (Observateurs.RemiseLigne)
        Observateurs.RemiseLigne(type != TypeRemise::Aucune);
}

void TMdBdcFournisseur::avantPostLigne(TDataSet& l) {
    if (FSansRegles)
        return;
    const auto refus = [this](const QString& message, const QString& controle) {
        AppliquerControle(Refus(message, {}, controle), Observateurs.MontrerControle);
    };
    const QString code = TexteChamp(l, "ART_CODE");
    if (!Vierge(code) && !trouverArticle(code))
        refus(u("Cet Article n'existe pas"), ControlesBdc::EdArtCode);
    if (Vierge(TexteRiche().TexteBrut(TexteChamp(l, "ART_DESIGNATION"))) &&
        !TexteChamp(l, "ART_DESIGNATION").contains(u("<img")))
        refus(u("Le champ <B>\"Désignation\"</B> est obligatoire"), ControlesBdc::Rve);
    AppliquerControle(ChampNumRequis(l.FieldByName(u("ARt_QTE")), {}, ControlesBdc::EdArtQte),
                      Observateurs.MontrerControle);
    AppliquerControle(ChampNumRequis(l.FieldByName(u("ART_PU")), {}, ControlesBdc::EdArtPU),
                      Observateurs.MontrerControle);
    // An amount discount above the gross is refused whenever it is typed.
    if (LireTypeRemise(TexteChamp(l, "DF_TYPE_REMISE")) == TypeRemise::Montant &&
        reel(l, "DF_REMISE") > brutLigne(l))
        refus(texteRemiseNegative(reel(l, "DF_REMISE"), brutLigne(l)), u("EdMntRemise"));
    const QString designation = TexteChamp(l, "ART_DESIGNATION");
    if (TexteChamp(l, "ART_DESIGNATION_TXT").isEmpty())
        EcrireChamp(l, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(designation));
}

double TMdBdcFournisseur::TotalLignes() const {
    const TClientDataSet& l = *CdsLigFactAff;
    if (!l.Active())
        return 0;
    auto& cds = const_cast<TClientDataSet&>(l);
    const TField& pu = l.FieldByName(u("ART_PU"));
    const TField& qte = l.FieldByName(u("ARt_QTE"));
    const TField& type = l.FieldByName(u("DF_TYPE_REMISE"));
    const TField& remise = l.FieldByName(u("DF_REMISE"));
    double total = 0;
    for (int i = 0; i < cds.DisplayRowCount(); ++i)
        total +=
            MontantLigneNet(cds.DisplayValue(i, pu).toDouble(), cds.DisplayValue(i, qte).toDouble(),
                            cds.DisplayValue(i, type).toString(), cds.DisplayValue(i, remise).toDouble());
    return SommeMontants(total);
}

void TMdBdcFournisseur::MajTotalLignes() {
    if (MdBaseFactDev)
        MdBaseFactDev->FTotalLignes = TotalLignes();
    if (Observateurs.AfficherTotaux)
        Observateurs.AfficherTotaux();
}

double TMdBdcFournisseur::MontantNetBdc() const {
    const double total = TotalLignes();
    if (!TblBdc->Active() || TblBdc->IsEmpty())
        return total;
    return SommeMontants(
        total - MdBaseFactDev->CalculMontantRemise(total, TexteChamp(*TblBdc, "DF_TYPE_REMISE"), u("F"),
                                                   u("F"), 0, 0, 0, reel(*TblBdc, "DF_REMISE")));
}

double TMdBdcFournisseur::CalculerMontantLigne() const {
    const TDataSet& l = *CdsLigFactAff;
    if (reel(l, "ARt_QTE") <= 0 || reel(l, "ART_PU") <= 0)
        return 0;
    return MontantLigneNet(reel(l, "ART_PU"), reel(l, "ARt_QTE"), TexteChamp(l, "DF_TYPE_REMISE"),
                           reel(l, "DF_REMISE"));
}

void TMdBdcFournisseur::ChargerLignesBdc() {
    const QString numero = NumeroCourant();
    TblLigCF->Close();
    TblLigCF->ParamByName(u("DF_NUM")).SetAsString(numero);
    TblLigCF->ParamByName(u("DF_TYPE")).SetAsString(u("CF"));
    TblLigCF->Open();
    FLigneSuivante = 1;
    for (TblLigCF->First(); !TblLigCF->Eof(); TblLigCF->Next())
        FLigneSuivante = std::max(FLigneSuivante, TblLigCF->FieldByName(u("DF_LIG")).AsInteger() + 1);

    TClientDataSet& l = *CdsLigFactAff;
    const QString format3 = u("### ##0.000;### ##0.000;0.000");
    l.FieldByName(u("ART_PU"))
        .SetDisplayFormat(ParamGene && ParamGene->Get3Dec() ? format3 : u("### ##0.00;### ##0.00;0.00"));
    {
        THandlerGuard garde;
        garde.DisableControls(l);
        garde.Detach(l.BeforePost);
        garde.Detach(l.OnNewRecord);
        garde.Detach(l.BeforeDelete);
        garde.Detach(l.AfterPost);
        garde.Detach(l.AfterInsert);
        garde.Detach(l.AfterEdit);
        garde.Detach(l.AfterScroll);
        const Drapeau regles(FSansRegles);
        l.EmptyDataSet();
        for (TblLigCF->First(); !TblLigCF->Eof(); TblLigCF->Next()) {
            const TDataSet& s = *TblLigCF;
            l.Append();
            for (const char* c :
                 {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE", "ART_QTE", "ART_PU", "DF_MNT_LIG",
                  "ART_DESIGNATION", "DF_NB_LIG", "ART_NB_RECU", "DF_REMISE", "DF_TYPE_REMISE"}) {
                const QString nom =
                    QString::fromLatin1(c) == u("ART_QTE") ? u("ARt_QTE") : QString::fromLatin1(c);
                l.FieldByName(nom).SetValue(s.FieldByName(QString::fromLatin1(c)).Value());
            }
            EcrireChamp(l, "ART_UNITE", TexteChamp(s, "UNITE"));
            EcrireChamp(l, "ART_REF_FOURNISSEUR", TexteChamp(s, "REF_FOURNISSEUR"));
            EcrireChamp(l, "OLD_ART_NB_RECU", reel(s, "ART_NB_RECU"));
            // The plain twin is made in memory from the rich designation.
            EcrireChamp(l, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(TexteChamp(s, "ART_DESIGNATION")));
            l.Post();
        }
        l.MergeChangeLog();
        l.First();
    }
    MajTotalLignes();
    if (Observateurs.EtatLignes)
        Observateurs.EtatLignes();
}

void TMdBdcFournisseur::PreparerEdition(bool creation) {
    ChargerLignesBdc();
    TblBdcLIV->Close();
    TblBdcLIV->ParamByName(u("DF_NUM")).SetAsString(NumeroCourant());
    TblBdcLIV->Open();
    const Drapeau d(FEnregistrement); // opening the address is no change of the order
    if (creation || TblBdcLIV->IsEmpty())
        TblBdcLIV->Insert();
    else
        TblBdcLIV->Edit();
}

// ---------------------------------------------------------------------------------------------
// Supplier and delivery

Controle TMdBdcFournisseur::ControleChangementFournisseur() const {
    if (CdsLigFactAff->DisplayRowCount() > 0)
        return Refus(
            u("Vous ne pouvez pas changer le fournisseur lorsque des lignes sur le bon de commande ont été "
              "saisies"));
    return std::nullopt;
}

Controle TMdBdcFournisseur::ChoisirFournisseur(const QString& fouCode) {
    if (auto c = ControleChangementFournisseur())
        return c;
    TDataSet& b = *TblBdc;
    if (!enSaisie(b))
        b.Edit();
    EcrireChamp(b, "FOU_CODE", fouCode);
    QrFournisseur->Close();
    QrFournisseur->Open();
    if (!QrFournisseur->Locate(u("FOU_CODE"), fouCode)) {
        MessageDlgErreur(u("Aucun fournisseur sélectionné, veuillez le saisir manuellement"));
        return std::nullopt;
    }
    EcrireChamp(b, "COD_CIV", TexteChamp(*QrFournisseur, "COD_CIV"));
    EcrireChamp(b, "FOU_RAISOC", TexteChamp(*QrFournisseur, "FOU_RAISOC"));
    QrFouAdr->Close();
    QrFouAdr->ParamByName(u("FOU_CODE")).SetAsString(fouCode);
    QrFouAdr->Open();
    for (const char* c : kAdresseFournisseur)
        EcrireChamp(b, c, QrFouAdr->IsEmpty() ? QString() : TexteChamp(*QrFouAdr, c));
    return std::nullopt;
}

void TMdBdcFournisseur::MarquerEnvoye(const QDate& dateEnvoi) {
    TDataSet& b = *TblBdc;
    if (!enSaisie(b))
        b.Edit();
    EcrireChamp(b, "DF_CONFIRME", u("T"));
    EcrireChamp(b, "DF_DATE_CONF", dateEnvoi);
}

void TMdBdcFournisseur::ChoisirLivraison(const QString& choix, const std::optional<QString>& cliCode) {
    TSQuery& a = *TblBdcLIV;
    if (!a.Active()) {
        a.ParamByName(u("DF_NUM")).SetAsString(NumeroCourant());
        a.Open();
    }
    if (!enSaisie(a)) {
        if (a.IsEmpty())
            a.Insert();
        else
            a.Edit();
    }
    EcrireChamp(a, "DF_NUM", NumeroCourant());
    const auto vider = [&a] {
        for (const char* c : kChampsLivraison)
            EcrireChamp(a, c, QString());
    };
    TDataSet& b = *TblBdc;
    if (!enSaisie(b))
        b.Edit();
    if (choix == QLatin1String("E")) {
        EcrireChamp(b, "BDC_LIV", u("E"));
        TSQuery* ent = CreerRequete(nullptr, "QrEntreprise", u("SELECT * FROM ENTREPRISE"));
        const std::unique_ptr<TSQuery> garde(ent);
        ent->Open();
        EcrireChamp(a, "BDC_LIV_RAISOC", TexteChamp(*ent, "ENT_RAISOC"));
        EcrireChamp(a, "BDC_LIV_CLI_CODE", QString());
        for (const char* c : {"ADR1", "ADR2", "LIEU_DIT", "BP", "CP", "VILLE", "PAYS"})
            a.FieldByName(u("BDC_LIV_") + QString::fromLatin1(c))
                .SetValue(ent->FieldByName(u("ENT_") + QString::fromLatin1(c)).AsString());
    } else if (choix == QLatin1String("C")) {
        if (!cliCode) {
            vider();
            return;
        }
        EcrireChamp(b, "BDC_LIV", u("C"));
        QrCliAdr->Close();
        QrCliAdr->ParamByName(u("CLI_CODE")).SetAsString(*cliCode);
        QrCliAdr->Open();
        EcrireChamp(a, "BDC_LIV_RAISOC", TexteChamp(*QrCliAdr, "CLI_RAISOC"));
        EcrireChamp(a, "BDC_LIV_CLI_CODE", *cliCode);
        for (const char* c : {"ADR1", "ADR2", "LIEU_DIT", "BP", "CP", "VILLE", "PAYS"})
            a.FieldByName(u("BDC_LIV_") + QString::fromLatin1(c))
                .SetValue(QrCliAdr->FieldByName(u("CLI_") + QString::fromLatin1(c)).AsString());
        a.Post();
    } else if (choix == QLatin1String("S")) {
        EcrireChamp(b, "BDC_LIV", u("S"));
        EcrireChamp(a, "BDC_LIV_RAISOC", TexteChamp(b, "FOU_RAISOC"));
        EcrireChamp(a, "BDC_LIV_CLI_CODE", QString());
        for (const char* c : {"ADR1", "ADR2", "LIEU_DIT", "BP", "CP", "VILLE", "PAYS"})
            a.FieldByName(u("BDC_LIV_") + QString::fromLatin1(c))
                .SetValue(b.FieldByName(u("FOU_") + QString::fromLatin1(c)).AsString());
    } else if (choix == QLatin1String("A")) {
        vider();
        EcrireChamp(b, "BDC_LIV", u("A"));
    }
}

Controle TMdBdcFournisseur::ControleAdresseLivraison() {
    TDataSet& a = *TblBdcLIV;
    for (const char* c : kChampsLivraison)
        a.FieldByName(QString::fromLatin1(c)).SetDisplayLabel(QString::fromLatin1(c));
    if (auto c = ChampTexteRequis(a.FieldByName(u("BDC_LIV_RAISOC")), {}, ControlesBdc::EdCliRaisoc))
        return c;
    if (Vierge(TexteChamp(a, "BDC_LIV_ADR1")) && Vierge(TexteChamp(a, "BDC_LIV_ADR2")) &&
        Vierge(TexteChamp(a, "BDC_LIV_LIEU_DIT")))
        return Refus(u("Le champ <B>ADRESSE</B> est obligatoire"), {}, ControlesBdc::EdAdresseLig1);
    if (auto c = ChampTexteRequis(a.FieldByName(u("BDC_LIV_CP")), {}, ControlesBdc::EdCodePostal))
        return c;
    return ChampTexteRequis(a.FieldByName(u("BDC_LIV_VILLE")), {}, ControlesBdc::EdVille);
}

void TMdBdcFournisseur::EffacerAdresseLivraison() {
    TDataSet& a = *TblBdcLIV;
    if (!enSaisie(a))
        a.Edit();
    for (const char* c : {"BDC_LIV_RAISOC", "BDC_LIV_ADR1", "BDC_LIV_ADR2", "BDC_LIV_LIEU_DIT", "BDC_LIV_BP",
                          "BDC_LIV_CP", "BDC_LIV_VILLE", "BDC_LIV_PAYS"})
        EcrireChamp(a, c, QString());
}

// ---------------------------------------------------------------------------------------------
// Line actions

Controle TMdBdcFournisseur::ControleActionLigne(ActionLigne action) const {
    const TDataSet& b = *TblBdc;
    const char* recue[] = {
        "La réception des articles de ce bon de commande a été réalisée, pour ajouter de nouveaux article, "
        "vous devez "
        "créer un nouveau bon de commande fournisseur",
        "La réception des articles de ce bon de commande a été réalisée, modification impossible",
        "La réception des articles de ce bon de commande a été réalisée, suppression impossible"};
    const char* reglee[] = {
        "Le règlement a été effectué sur ce bon de commande, ajout d'un nouvel article impossible, "
        "vous devez créer un nouveau bon de commande fournisseur",
        "Le règlement a été effectué sur ce bon de commande, modification impossible",
        "Le règlement a été effectué sur ce bon de commande, suppression impossible"};
    const char* fournisseur[] = {
        "Vous devez renseigner votre fournisseur avant l'ajout de lignes de commandes",
        "Vous devez renseigner votre fournisseur avant la modification d'une ligne de commandes",
        "Vous devez renseigner votre fournisseur avant la suppression d'une ligne de commandes"};
    const int i = int(action);
    if (ChampVrai(b, "DF_RECEP_TOT"))
        return Refus(u(recue[i]));
    if (ChampVrai(b, "DF_REGLEE"))
        return Refus(u(reglee[i]));
    if (Vierge(TexteChamp(b, "FOU_CODE")))
        return Refus(u(fournisseur[i]));
    return std::nullopt;
}

bool TMdBdcFournisseur::FournisseurAArticles() {
    QrArticle2->Close();
    QrArticle2->ParamByName(u("FOU_CODE")).SetAsString(TexteChamp(*TblBdc, "FOU_CODE"));
    QrArticle2->Open();
    return !QrArticle2->IsEmpty();
}

double TMdBdcFournisseur::QuantiteRecueLigne() const {
    return CdsLigFactAff->IsEmpty() ? 0 : reel(*CdsLigFactAff, "ART_NB_RECU");
}

Controle TMdBdcFournisseur::ControleQuantiteLigne(double recue) const {
    if (reel(*CdsLigFactAff, "ARt_QTE") < recue)
        return Refus(
            u("La quantité saisie pour cet article est inférieur à la quantité reçue, <B> veuillez vérifier "
              "votre saisie </B>"),
            {}, ControlesBdc::EdArtQte);
    return std::nullopt;
}

void TMdBdcFournisseur::SupprimerLigne() {
    TClientDataSet& l = *CdsLigFactAff;
    if (l.IsEmpty())
        return;
    l.Delete();
    // The lines left are numbered again in their order.
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.BeforePost);
    garde.Detach(l.AfterPost);
    const TBookmark marque = l.GetBookmark();
    int rang = 1;
    for (l.First(); !l.Eof(); l.Next(), ++rang) {
        if (l.FieldByName(u("DF_NB_LIG")).AsInteger() == rang)
            continue;
        l.Edit();
        EcrireChamp(l, "DF_NB_LIG", rang);
        l.Post();
    }
    if (l.BookmarkValid(marque))
        l.GotoBookmark(marque);
    MajTotalLignes();
}

void TMdBdcFournisseur::DeplacerLigne(int sens) {
    TClientDataSet& l = *CdsLigFactAff;
    if (l.IsEmpty())
        return;
    const int nb = l.DisplayRowCount();
    const int rang = l.FieldByName(u("DF_NB_LIG")).AsInteger();
    const int voisin = rang + sens;
    if (voisin < 1 || voisin > nb)
        return;
    const int ligne = l.FieldByName(u("DF_LIG")).AsInteger();
    THandlerGuard garde;
    garde.DisableControls(l);
    garde.Detach(l.BeforePost);
    garde.Detach(l.AfterPost);
    garde.Detach(l.BeforeDelete);
    garde.Detach(l.AfterScroll);
    l.SetIndexName(QString());
    garde.AtExit([&l] { l.SetIndexName(u("Ordre")); });
    // The line moved waits on a rank no line can hold while its neighbour takes its place.
    const int attente = -1;
    const auto rangDe = [&l](int dfLig, int nouveau) {
        if (!l.Locate(u("DF_LIG"), dfLig))
            return;
        l.Edit();
        EcrireChamp(l, "DF_NB_LIG", nouveau);
        l.Post();
    };
    rangDe(ligne, attente);
    if (l.Locate(u("DF_NB_LIG"), voisin)) {
        l.Edit();
        EcrireChamp(l, "DF_NB_LIG", rang);
        l.Post();
    }
    rangDe(ligne, voisin);
    mettreEnteteEnSaisie();
    garde.RestoreNow();
    l.Locate(u("DF_LIG"), ligne);
    if (Observateurs.EtatLignes)
        Observateurs.EtatLignes();
}
