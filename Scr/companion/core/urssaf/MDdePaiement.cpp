#include "companion/core/urssaf/MDdePaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Compagnon.h"
#include "db/procedures/Montants.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "settings/core/ComposantsModule.h"

namespace {

const QString kFormatMontant = QStringLiteral("### ##0.00;-### ##0.00;-");
const QString kCreation = QStringLiteral("Création");

QString champ(const char* nom, int n) {
    return QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(n);
}

double reel(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QLatin1String(nom)).AsFloat();
}

} // namespace

double TauxRemiseGlobale(const QString& typeRemise, double remise, bool fidelite, const QString& typeFidelite,
                         double remiseFidelite, const std::function<double()>& montantHT) {
    const double R = remise, F = remiseFidelite;
    const QString U = fidelite ? typeFidelite : QStringLiteral("A");
    if (U != QLatin1String("A") && U != QLatin1String("M") && U != QLatin1String("P"))
        return 0;
    // H is asked by the rows that use it, once; divided by 0 a rate means nothing: none.
    std::optional<double> h;
    const auto enPourcentDeH = [&](const std::function<double(double)>& montant) {
        if (!h)
            h = montantHT ? montantHT() : 0.0;
        return *h == 0 ? 0.0 : montant(*h) * 100 / *h;
    };
    if (typeRemise == QLatin1String("A")) {
        if (U == QLatin1String("M"))
            return enPourcentDeH([&](double) { return F; });
        return U == QLatin1String("P") ? F : 0;
    }
    if (typeRemise == QLatin1String("M")) {
        if (U == QLatin1String("M"))
            return enPourcentDeH([&](double) { return F + R; });
        if (U == QLatin1String("P"))
            return enPourcentDeH([&](double H) { return H - (1 - F / 100) * (H - R); });
        return enPourcentDeH([&](double) { return R; });
    }
    if (typeRemise == QLatin1String("P")) {
        if (U == QLatin1String("M"))
            return enPourcentDeH([&](double H) { return H - ((1 - R / 100) * H - F); });
        if (U == QLatin1String("P"))
            return enPourcentDeH([&](double H) { return H - (1 - F / 100) * ((1 - R / 100) * H); });
        return R;
    }
    return 0;
}

MontantsLigneDemande MontantsLigne(const QString& typeRemise, double quantite, double prixUnitaire,
                                   double remise, double montantLigne, double tauxGlobal) {
    const double k = 1 - tauxGlobal / 100;
    MontantsLigneDemande m;
    if (typeRemise == QLatin1String("P"))
        m.htRemise = quantite * prixUnitaire * ((100 - remise) / 100) * k;
    else if (typeRemise == QLatin1String("M"))
        m.htRemise = (quantite * prixUnitaire - remise) * k;
    else if (typeRemise == QLatin1String("A"))
        m.htRemise = quantite * prixUnitaire * k;
    else
        return m;
    m.remise = montantLigne - *m.htRemise;
    return m;
}

QString TexteDateEmplacement(const TField& f) {
    if (f.IsNull())
        return {};
    const QDate d = f.AsDateTime().date();
    if (!d.isValid() || d == QDate(1899, 12, 30))
        return {};
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool FocusApresFactureInconnue(int emplacement) {
    return emplacement == 1 || emplacement == 2 || emplacement == 3 || emplacement == 5 || emplacement == 10;
}

ActionModifier ActionModifierDemande(bool modifiable) {
    return modifiable ? ActionModifier{QStringLiteral("MODIFIER"), 6}
                      : ActionModifier{QStringLiteral("VISUALISER"), 28};
}

TMdDdePaiement::TMdDdePaiement(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdDdePaiement"));
    TblDdePaiement =
        CreerRequeteCache(this, "TblDdePaiement", SqlListe(QString()), "SAP_DDE_PAIEMENT", "ID;ORDER_ID");
    TblDdePaiementDetail = CreerRequeteCache(
        this, "TblDdePaiementDetail",
        QStringLiteral("SELECT * FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = :ID ORDER BY ORDER_ID, "
                       "ORDER_ID_DETAIL"),
        "SAP_DDE_PAIEMENT_DETAIL_2", "ID;ORDER_ID;ORDER_ID_DETAIL");
    TblLigneDF = CreerRequete(
        this, "TblLigneDF",
        QStringLiteral(
            "SELECT * FROM LIGNE_DF WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE ORDER BY DF_LIG"));
    const QString entete =
        QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE");
    TblFactures = CreerRequete(this, "TblFactures", entete);
    TblFacturesFID = CreerRequete(this, "TblFacturesFID", entete);
    TblInterventions = CreerRequete(
        this, "TblInterventions",
        QStringLiteral(
            "SELECT MIN(DATE_PRESTA_DEBUT) AS DATE_MIN, MAX(DATE_PRESTA) AS DATE_MAX FROM INTERVENTIONS "
            "WHERE DF_NUM = :DF_NUM AND DF_TYPE = :DF_TYPE AND ART_CODE = :ART_CODE"));
    // A paid or cancelled invoice is no longer one to ask the URSSAF for: typed, it is unknown.
    QrRechFacture = CreerRequete(
        this, "QrRechFacture",
        QStringLiteral(
            "SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA' AND CLI_CODE = :CLI_CODE "
            "AND DF_REGLEE IS DISTINCT FROM 'T' AND DF_ANNULEE IS DISTINCT FROM 'T'"));
    QrRechFactDDE =
        CreerRequete(this, "QrRechFactDDE",
                     QStringLiteral("SELECT F.* FROM FACTDEV F WHERE F.DF_NUM = :DF_NUM AND EXISTS "
                                    "(SELECT 1 FROM SAP_DDE_PAIEMENT S WHERE S.CLI_CODE = F.CLI_CODE "
                                    "AND S.NUMFACTURECLIENT = F.DF_NUM)"));
    QrRechFactureOuv = CreerRequete(
        this, "QrRechFactureOuv",
        QStringLiteral(
            "SELECT F.* FROM FACTDEV F WHERE F.CLI_CODE = :CLI_CODE AND F.DF_TYPE = 'FA' AND "
            "F.DF_REGLEE = 'F' AND F.DF_ANNULEE = 'F' AND NOT EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S "
            "WHERE S.CLI_CODE = F.CLI_CODE AND S.NUMFACTURECLIENT = F.DF_NUM) ORDER BY F.DF_NUM"));
    QrRechCliSAP = CreerRequete(this, "QrRechCliSAP",
                                QStringLiteral("SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"));
    QrCCCliSAP = CreerRequete(this, "QrCCCliSAP", QStringLiteral("SELECT * FROM CLI_SAP ORDER BY CLI_CODE"));
    QrSAPDdePaiementRetour = CreerRequete(
        this, "QrSAPDdePaiementRetour",
        QStringLiteral(
            "SELECT R.*, (SELECT FIRST 1 L.LIBELLE_STATUT FROM SAP_REF_STATUT_DDE_PAIEMENT L WHERE "
            "CAST(L.STATUT AS VARCHAR(11)) = TRIM(R.STATUT)) AS LIB_STATUT, C.NOMNAISSANCE, C.PRENOMS "
            "FROM SAP_DDE_PAIEMENT_RETOUR R LEFT JOIN CLI_SAP C ON C.CLI_CODE = R.IDCLIENT "
            "WHERE R.NUMFACTURETIERS = :NUMFACTURETIERS ORDER BY R.DATE_RETOUR DESC, R.ID DESC"));
    QrLibStatut = CreerRequete(this, "QrLibStatut",
                               QStringLiteral("SELECT * FROM SAP_REF_STATUT_DDE_PAIEMENT ORDER BY STATUT"));
    CdsDdePaiement = new TClientDataSet(this);
    CdsDdePaiement->setObjectName(QStringLiteral("CdsDdePaiement"));
    DsDdePaiement = CreerSource(this, "DsDdePaiement", TblDdePaiement);
    DsCdsDdePaiement = CreerSource(this, "DsCdsDdePaiement", CdsDdePaiement);
    DsSAPDdePaiementRetour = CreerSource(this, "DsSAPDdePaiementRetour", QrSAPDdePaiementRetour);

    for (TSQuery* q : {TblDdePaiement, TblDdePaiementDetail})
        q->AfterOpen = [](TDataSet& ds) {
            for (TField* f : ds.Fields())
                if (f->DataType() == TFieldType::ftFloat)
                    f->SetDisplayFormat(kFormatMontant);
        };
    TblDdePaiement->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "IDTIERSFACTURATION", QStringLiteral("Brevalis"));
        for (const char* c : {"IDCLIENT", "NUMFACTURECLIENT", "NOMNAISSANCE", "PRENOMS", "IDDEMANDEPAIEMENT"})
            EcrireChamp(ds, c, QString());
        for (const char* c : {"DATENAISSANCECLIENT", "DATEFACTURE", "DATEDEBUTEMPLOI", "DATEFINEMPLOI",
                              "DATEVERSEMENTACOMPTE", "DATE_ENVOI_DEMANDE"})
            ds.FieldByName(QLatin1String(c)).Clear();
        for (const char* c : {"MNTACOMPTE", "MNTFACTURETTC", "MNTFACTUREHT"})
            EcrireChamp(ds, c, 0.0);
        EcrireChamp(ds, "STATUTDEMANDE", 1);
        EcrireChamp(ds, "LIBSTATUTDEMANDE", kCreation);
    };
    const TDataSetNotifyEvent mode = [this](TDataSet& ds) {
        if (!OnModeModifier || ds.IsEmpty())
            return;
        OnModeModifier(
            ActionModifierDemande(ModificationPossible(ds.FieldByName(QStringLiteral("ID")).AsInteger())));
    };
    TblDdePaiement->AfterScroll = mode;
    TblDdePaiement->AfterCancel = mode;

    TblLigneDF->CreateField(QStringLiteral("DF_MNT_HT_REMISE"), TFieldType::ftFloat, 0,
                            TFieldKind::fkCalculated);
    TblLigneDF->CreateField(QStringLiteral("DF_MNT_REMISE"), TFieldType::ftFloat, 0,
                            TFieldKind::fkCalculated);
    TblLigneDF->OnCalcFields = [this](TDataSet& ds) { CalculerLigne(ds); };
    TblLigneDF->AfterOpen = [](TDataSet& ds) {
        // A line's discount shows as its type says: a percentage or an amount.
        ds.FieldByName(QStringLiteral("DF_REMISE")).OnGetText = [](TField& f, QString& t, bool) {
            const QString type = TexteChamp(f.DataSet(), "DF_TYPE_REMISE");
            if (type == QLatin1String("P"))
                t = core::formatFloat(QStringLiteral("##0.00%;-##0.00%;-"), f.AsFloat());
            else if (type == QLatin1String("M"))
                t = core::formatFloat(QStringLiteral("##0.00€;-##0.00€;-"), f.AsFloat());
            else
                t = f.IsNull() ? QString() : QString::number(f.AsFloat());
        };
    };
    CreerEnregistrement();
}

QString TMdDdePaiement::SqlListe(const QString& suite) {
    return QStringLiteral(
               "SELECT S.*, C.NOMUSAGE FROM SAP_DDE_PAIEMENT S LEFT JOIN CLI_SAP C ON S.CLI_CODE = "
               "C.CLI_CODE ") +
           suite;
}

void TMdDdePaiement::CreerEnregistrement() {
    TFieldDefs& d = CdsDdePaiement->FieldDefs();
    d.Add(QStringLiteral("CLI_CODE"), TFieldType::ftString, 7);
    d.Add(QStringLiteral("NOMNAISSANCE"), TFieldType::ftString, 100);
    d.Add(QStringLiteral("PRENOMS"), TFieldType::ftString, 64);
    d.Add(QStringLiteral("NOMUSAGE"), TFieldType::ftString, 80);
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        d.Add(champ("ORDER_ID", n), TFieldType::ftInteger);
        d.Add(champ("DF_NUM", n), TFieldType::ftString, 15);
        for (const char* c : {"DATE_FACT", "DATE_DEB_EMPLOI", "DATE_FIN_EMPLOI"})
            d.Add(champ(c, n), TFieldType::ftDate);
        d.Add(champ("MONTANT_TTC", n), TFieldType::ftFloat);
        d.Add(champ("ACPTE_VERSE", n), TFieldType::ftFloat);
        d.Add(champ("DATE_VERSEMENT_ACOMPTE", n), TFieldType::ftDate);
        d.Add(champ("CODE_STATUT", n), TFieldType::ftInteger);
        d.Add(champ("STATUT", n), TFieldType::ftString, 50);
        d.Add(champ("CONTROLE_DATA", n), TFieldType::ftString, 1);
    }
    CdsDdePaiement->CreateDataSet();
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        CdsDdePaiement->FieldByName(champ("DF_NUM", n)).OnValidate = [this, n](TField& f) {
            ControlerEmplacement(n, f);
        };
        for (const char* c : {"DATE_FACT", "DATE_DEB_EMPLOI", "DATE_FIN_EMPLOI"})
            CdsDdePaiement->FieldByName(champ(c, n)).OnGetText = [](TField& f, QString& t, bool) {
                t = TexteDateEmplacement(f);
            };
        for (const char* c : {"MONTANT_TTC", "ACPTE_VERSE"})
            CdsDdePaiement->FieldByName(champ(c, n)).SetDisplayFormat(kFormatMontant);
    }
    CdsDdePaiement->OnNewRecord = [](TDataSet& ds) {
        // Slot 1 is the window's, when it creates a request.
        for (int n = 2; n <= kEmplacementsDemande; ++n) {
            ds.FieldByName(champ("CODE_STATUT", n)).SetValue(1);
            ds.FieldByName(champ("STATUT", n)).SetValue(kCreation);
        }
    };
}

void TMdDdePaiement::ControlerEmplacement(int n, TField& f) {
    const QString v = f.AsString();
    if (v.isEmpty())
        return;
    const QString client = TexteChamp(*CdsDdePaiement, "CLI_CODE");
    QrRechFacture->Close();
    QrRechFacture->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(client);
    QrRechFacture->ParamByName(QStringLiteral("DF_NUM")).SetAsString(v);
    QrRechFacture->Open();
    if (QrRechFacture->IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucune référence à cette facture trouvée dans l'application de gestion, "
                           "utilisez le bouton \"Loupe\" pour sélectionner la facture à intégrer"));
        if (factures_ && FocusApresFactureInconnue(n))
            factures_->FocusNumFacture(n);
        throw EAbort();
    }
    QrRechFactDDE->Close();
    QrRechFactDDE->ParamByName(QStringLiteral("DF_NUM")).SetAsString(v);
    QrRechFactDDE->Open();
    if (!QrRechFactDDE->IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Cette facture est déjà présente dans une demande de paiement"));
        throw EAbort();
    }
    const QString num = TexteChamp(*QrRechFacture, "DF_NUM");
    TDataSet& e = *CdsDdePaiement;
    e.FieldByName(champ("DATE_FACT", n))
        .SetValue(QrRechFacture->FieldByName(QStringLiteral("DF_DATE")).Value());
    LireCliSAP(client);
    for (const char* c : {"NOMNAISSANCE", "NOMUSAGE", "PRENOMS"})
        EcrireChamp(e, c, TexteChamp(*QrRechCliSAP, c));
    if (!factures_)
        return;
    QDate debut, fin;
    factures_->RechercheDateMinDateMax(num, debut, fin);
    e.FieldByName(champ("DATE_DEB_EMPLOI", n)).SetValue(debut.isValid() ? QVariant(debut) : QVariant());
    e.FieldByName(champ("DATE_FIN_EMPLOI", n)).SetValue(fin.isValid() ? QVariant(fin) : QVariant());
    e.FieldByName(champ("MONTANT_TTC", n)).SetValue(factures_->CalculMontantFact(num, QStringLiteral("FA")));
    e.FieldByName(champ("ACPTE_VERSE", n)).SetValue(factures_->RechercheAcompteVerse(num));
    const QDate acompte = factures_->RechercheDateAcompteVerse(num);
    e.FieldByName(champ("DATE_VERSEMENT_ACOMPTE", n))
        .SetValue(acompte.isValid() && acompte != QDate(1899, 12, 30) ? QVariant(acompte) : QVariant());
}

void TMdDdePaiement::OuvrirListe(const QString& suite, const QVariantMap& parametres) {
    TblDdePaiement->Close();
    TblDdePaiement->SetSQL(SqlListe(suite));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        TblDdePaiement->ParamByName(it.key()).SetValue(it.value());
    TblDdePaiement->Open();
}

void TMdDdePaiement::OuvrirDetail(int id) {
    TblDdePaiementDetail->Close();
    TblDdePaiementDetail->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    TblDdePaiementDetail->Open();
}

void TMdDdePaiement::LireLignes(const QString& numFacture, const QString& type) {
    for (TSQuery* q : {TblFactures, TblLigneDF}) {
        q->Close();
        q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
        q->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(type);
        if (q == TblLigneDF) {
            // The header's rate once for all the lines.
            const TDataSet& h = *TblFactures;
            tauxGlobal_ =
                h.IsEmpty() ? 0
                            : TauxRemiseGlobale(TexteChamp(h, "DF_TYPE_REMISE"), reel(h, "DF_REMISE"),
                                                ChampVrai(h, "REM_FID"), TexteChamp(h, "DF_TYPE_REMISE_FID"),
                                                reel(h, "DF_REMISE_FID"),
                                                [&] { return MontantHT(numFacture, type); });
        }
        q->Open();
    }
}

void TMdDdePaiement::CalculerLigne(TDataSet& l) {
    const MontantsLigneDemande m =
        MontantsLigne(TexteChamp(l, "DF_TYPE_REMISE"), reel(l, "ART_QTE"), reel(l, "ART_PU"),
                      reel(l, "DF_REMISE"), reel(l, "DF_MNT_LIG"), tauxGlobal_);
    l.FieldByName(QStringLiteral("DF_MNT_HT_REMISE"))
        .SetValue(m.htRemise ? QVariant(*m.htRemise) : QVariant());
    l.FieldByName(QStringLiteral("DF_MNT_REMISE")).SetValue(m.remise ? QVariant(*m.remise) : QVariant());
}

void TMdDdePaiement::LireInterventions(const QString& numFacture, const QString& type,
                                       const QString& artCode) {
    TblInterventions->Close();
    TblInterventions->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
    TblInterventions->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(type);
    TblInterventions->ParamByName(QStringLiteral("ART_CODE")).SetAsString(artCode);
    TblInterventions->Open();
}

void TMdDdePaiement::OuvrirFacturesOuvertes(const QString& cliCode) {
    QrRechFactureOuv->Close();
    QrRechFactureOuv->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    QrRechFactureOuv->Open();
}

void TMdDdePaiement::LireCliSAP(const QString& cliCode) {
    QrRechCliSAP->Close();
    QrRechCliSAP->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    QrRechCliSAP->Open();
}

void TMdDdePaiement::LireHistorique(const QString& numFacture) {
    QrSAPDdePaiementRetour->Close();
    QrSAPDdePaiementRetour->ParamByName(QStringLiteral("NUMFACTURETIERS")).SetAsString(numFacture);
    QrSAPDdePaiementRetour->Open();
}

int TMdDdePaiement::ProchainIdDemande() {
    return Bdd::ID_SAP_DDE_PAIEMENT().X;
}

void TMdDdePaiement::SupprimerDemande(int id) {
    Bdd::SAP_SUPP_DDE_PAIEMENT({.IDENTIFIANT = id});
}

void TMdDdePaiement::SupprimerFactureDemande(int id, int ordre) {
    Bdd::SAP_SUPP_DDE_PAIEMENT_FACT({.IDENTIFIANT = id, .ORDER_ID = ordre});
}

bool TMdDdePaiement::ModificationPossible(int id) {
    return Bdd::SAP_MAJ_RECH_ETAT_DDE({.IDDEMANDEPAIEMENT = id}).MODIF_POSSIBLE == QLatin1String("T");
}

double TMdDdePaiement::MontantFacture(const QString& numFacture, const QString& type) {
    return Bdd::CALCUL_MONTANT_FACT({.DF_NUM = numFacture, .DF_TYPE = type}).MONTANT;
}

double TMdDdePaiement::MontantHT(const QString& numFacture, const QString& type) {
    return Bdd::CALCUL_MONTANT_HT({.DF_NUM = numFacture, .DF_TYPE = type}).MONTANT_HT;
}

double TMdDdePaiement::MontantPaye(const QString& numFacture) {
    return Bdd::MNT_REGLE_AFF({.NUM_FACT = numFacture}).MONTANT;
}

std::optional<QDate> TMdDdePaiement::DateAcompteVerse(const QString& numFacture) {
    const auto r = Bdd::SAP_RECH_DATE_ACOMPTE_VERSE({.NUM_FACT = numFacture});
    if (r.TROUVE != QLatin1String("T") || !r.DF_DATE_ACOMPTE_VERSE.isValid())
        return std::nullopt;
    return r.DF_DATE_ACOMPTE_VERSE.date();
}

void TMdDdePaiement::ValiderDdePaiement(const EtapesEnregistrement& etapes) {
    Enregistrer(MdBaseFactDev->DbFactDev(), {TblDdePaiement, TblDdePaiementDetail}, etapes);
}
