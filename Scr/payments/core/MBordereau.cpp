#include "payments/core/MBordereau.h"
#include "payments/core/MListeBanque.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Identifiants.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

#include <QStringList>

namespace {
// The post's columns the slip shows and prints.
const char* const kBdColonnesPoste[] = {"RBA_LIB",    "RBA_DOMICI", "RBA_BANQUE", "RBA_GUICHET", "RBA_COMPTE",
                                        "RBA_CLERIB", "RBA_IBAN",   "RBA_BIC",    "RBA_TITU"};

QString bdColonne(const char* prefixe, int n) {
    return QString::fromLatin1(prefixe) + QString::number(n);
}

QString bdSqlBordereau() {
    QStringList colonnes = {QStringLiteral("B.ID"), QStringLiteral("B.RBA_CODE"),
                            QStringLiteral("B.DATE_REMISE")};
    for (int n = 1; n <= kNbChequesBordereau; ++n)
        for (const char* p : {"BQE_", "EMETTEUR_", "MNT_", "FACTURE_"})
            colonnes << QStringLiteral("B.") + bdColonne(p, n);
    colonnes << QStringLiteral("B.IMP_RIB_IBAN") << QStringLiteral("B.REMISE_BQE")
             << QStringLiteral("B.POINTE") << QStringLiteral("B.REMIS");
    for (const char* c : kBdColonnesPoste)
        colonnes << QStringLiteral("Q.") + QString::fromLatin1(c);
    return QStringLiteral("SELECT %1 FROM BORDEREAU B LEFT OUTER JOIN BANQUE Q ON Q.RBA_NOM = B.RBA_CODE "
                          "ORDER BY B.ID DESC")
        .arg(colonnes.join(QStringLiteral(", ")));
}

const QString kSqlBanqueBd = QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM");
const QString kSqlBanque2 = QStringLiteral("SELECT RBA_NOM, RBA_LIB, RBA_DOMICI, RBA_BANQUE, RBA_GUICHET, "
                                           "RBA_COMPTE, RBA_CLERIB, RBA_IBAN, RBA_BIC, RBA_TITU FROM BANQUE "
                                           "WHERE RBA_NOM = :RBA_NOM");
const QString kBdSeparateur = QStringLiteral(" - ");
} // namespace

TotauxBordereau CalculerTotauxBordereau(const std::array<ChequeBordereau, kNbChequesBordereau>& cheques) {
    TotauxBordereau t;
    for (int i = 0; i < kNbChequesBordereau; ++i) {
        const ChequeBordereau& c = cheques[size_t(i)];
        t.MntRemise += c.Montant;
        const bool avecBanque = !c.Banque.isEmpty();
        // A cheque is a slot that holds one: its bank, its drawer or its amount, any of them.
        if (avecBanque || !c.Emetteur.trimmed().isEmpty() || c.Montant != 0)
            ++t.NbrCheque;
        const QString bqe = avecBanque ? c.Banque + kBdSeparateur + c.Emetteur : c.Emetteur;
        t.BqeEmetteur[size_t(i)] = bqe;
        t.CliEmetteur[size_t(i)] = c.Facture.isEmpty() ? bqe : bqe + kBdSeparateur + c.Facture;
    }
    return t;
}

namespace {
const QString kSqlFacturesBordereau = QStringLiteral(
    "SELECT F.DF_NUM, F.CLI_RAISOC, F.DF_REF, F.DF_DATE, F.DF_MONTANT, "
    "(SELECT ARRONDI(SUM(R.RC_MONTANT), 2) FROM RECETTE R WHERE R.DF_NUM = F.DF_NUM) AS MNT_REGLE "
    "FROM FACTDEV F "
    "WHERE F.DF_TYPE = 'FA' AND F.DF_VALIDE = 'T' AND F.DF_ANNULEE = 'F' "
    "AND EXISTS (SELECT 1 FROM RECETTE R WHERE R.DF_NUM = F.DF_NUM)");
const QString kSqlFacturesOrdre = QStringLiteral(" ORDER BY F.DF_DATE DESC");
} // namespace

QString SqlFacturesBordereau() {
    return kSqlFacturesBordereau + kSqlFacturesOrdre;
}

void RechercherFacturesBordereau(TSQuery& q, const RechercheFactureBordereau& r) {
    QString sql = kSqlFacturesBordereau;
    QVariantMap valeurs;
    const auto condition = [&](const QString& texte, const char* colonne, const char* nom) {
        const QString t = texte.trimmed();
        if (t.isEmpty())
            return;
        sql +=
            QStringLiteral(" AND ") + ConditionMotif(QString::fromLatin1(colonne), QString::fromLatin1(nom));
        valeurs.insert(QString::fromLatin1(nom), MotifContient(t));
    };
    condition(r.Numero, "F.DF_NUM", "NUM");
    condition(r.Client, "F.CLI_RAISOC", "CLIENT");
    condition(r.Reference, "F.DF_REF", "REF");
    q.Close();
    q.SetSQL(sql + kSqlFacturesOrdre);
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        q.ParamByName(it.key()).SetAsString(it.value().toString());
    q.Open();
    q.First();
}

TMdBordereau::TMdBordereau(QObject* parent)
    : TMdReference("MdBordereau", "TblBordereau", bdSqlBordereau(), "BORDEREAU", "ID", parent) {
    TblBordereau = Tbl;
    UpdBordereau = static_cast<TSUpdateSQL*>(TblBordereau->UpdateObject());
    QrBanque = CreerRequete(this, "QrBanque", kSqlBanqueBd);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);
    QrBanque2 = CreerRequete(this, "QrBanque2", kSqlBanque2);
    QrListeBanque = CreerRequete(this, "QrListeBanque", kSqlNomsBanques);
    DsListeBanque = CreerSource(this, "DsListeBanque", QrListeBanque);
    CdsBordereau = new TClientDataSet(this);
    CdsBordereau->setObjectName(QStringLiteral("CdsBordereau"));
    DsCdsBordereau = CreerSource(this, "DsCdsBordereau", CdsBordereau);

    TblBordereau->CreateField(QStringLiteral("NBR_CHEQUE"), TFieldType::ftInteger, 0,
                              TFieldKind::fkCalculated);
    TblBordereau->CreateField(QStringLiteral("MNT_REMISE"), TFieldType::ftFloat, 0, TFieldKind::fkCalculated)
        .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
    for (int n = 1; n <= kNbChequesBordereau; ++n)
        for (const char* p : {"BQE_EMETTEUR_", "CLI_EMETTEUR_"})
            TblBordereau->CreateField(bdColonne(p, n), TFieldType::ftString, 70, TFieldKind::fkCalculated);

    TblBordereau->AfterOpen = [this](TDataSet& ds) {
        for (int n = 1; n <= kNbChequesBordereau; ++n)
            ds.FieldByName(bdColonne("MNT_", n)).SetDisplayFormat(kMontantVideSiNul);
        ds.FieldByName(QStringLiteral("RBA_CODE")).OnChange = [this](TField& f) { CopierPoste(f.DataSet()); };
    };
    TblBordereau->OnNewRecord = [this](TDataSet& ds) { TblBordereauNewRecord(ds); };
    TblBordereau->OnCalcFields = [this](TDataSet& ds) { TblBordereauCalcFields(ds); };
}

void TMdBordereau::TblBordereauNewRecord(TDataSet& ds) {
    EcrireChamp(ds, "ID", Bdd::ID_NEW_BORDEREAU().X);
    EcrireChamp(ds, "RBA_CODE", QString());
    ds.FieldByName(QStringLiteral("DATE_REMISE")).Clear();
    for (int n = 1; n <= kNbChequesBordereau; ++n) {
        ds.FieldByName(bdColonne("BQE_", n)).SetAsString(QString());
        ds.FieldByName(bdColonne("EMETTEUR_", n)).SetAsString(QString());
        ds.FieldByName(bdColonne("MNT_", n)).SetAsFloat(0);
    }
    EcrireChamp(ds, "IMP_RIB_IBAN", 0);
    EcrireChamp(ds, "REMISE_BQE", QStringLiteral("F"));
    EcrireChamp(ds, "POINTE", QStringLiteral("F"));
}

std::array<ChequeBordereau, kNbChequesBordereau> TMdBordereau::Cheques(const TDataSet& ds) {
    std::array<ChequeBordereau, kNbChequesBordereau> cheques;
    for (int n = 1; n <= kNbChequesBordereau; ++n)
        cheques[size_t(n - 1)] = {ds.FieldByName(bdColonne("BQE_", n)).AsString(),
                                  ds.FieldByName(bdColonne("EMETTEUR_", n)).AsString(),
                                  ds.FieldByName(bdColonne("MNT_", n)).AsFloat(),
                                  ds.FieldByName(bdColonne("FACTURE_", n)).AsString()};
    return cheques;
}

void TMdBordereau::TblBordereauCalcFields(TDataSet& ds) {
    const TotauxBordereau t = CalculerTotauxBordereau(Cheques(ds));
    ds.FieldByName(QStringLiteral("NBR_CHEQUE")).SetAsInteger(t.NbrCheque);
    ds.FieldByName(QStringLiteral("MNT_REMISE")).SetAsFloat(t.MntRemise);
    for (int n = 1; n <= kNbChequesBordereau; ++n) {
        ds.FieldByName(bdColonne("BQE_EMETTEUR_", n)).SetAsString(t.BqeEmetteur[size_t(n - 1)]);
        ds.FieldByName(bdColonne("CLI_EMETTEUR_", n)).SetAsString(t.CliEmetteur[size_t(n - 1)]);
    }
}

void TMdBordereau::CopierPoste(TDataSet& ds) {
    // The header, and a print made before the save, show the post chosen.
    QrBanque2->Close();
    QrBanque2->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(TexteChamp(ds, "RBA_CODE"));
    QrBanque2->Open();
    const bool trouve = !QrBanque2->IsEmpty();
    for (const char* c : kBdColonnesPoste) {
        const QString nom = QString::fromLatin1(c);
        ds.FieldByName(nom).SetValue(trouve ? QrBanque2->FieldByName(nom).Value() : QVariant());
    }
    QrBanque2->Close();
}

Controle TMdBordereau::Controler(TDataSet& ds) {
    const TField& date = ds.FieldByName(QStringLiteral("DATE_REMISE"));
    if (date.IsNull() || !date.AsDate().isValid())
        return Refus(QStringLiteral("La date de remise du bordereau est obligatoire"), {}, kDtpDateRemise);
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("RBA_CODE")), {}, kCbPosteBordereau);
}

bool TMdBordereau::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    SupprimerLigne();
    return true;
}

void TMdBordereau::CopierBordereau() {
    TClientDataSet& cds = *CdsBordereau;
    cds.Close();
    cds.FieldDefs().Clear();
    const auto ajouter = [&cds](const QString& nom, TFieldType type, int taille) {
        cds.FieldDefs().Add(nom, type, taille);
    };
    ajouter(QStringLiteral("ID"), TFieldType::ftInteger, 0);
    ajouter(QStringLiteral("RBA_CODE"), TFieldType::ftString, 20);
    ajouter(QStringLiteral("DATE_REMISE"), TFieldType::ftDate, 0);
    ajouter(QStringLiteral("RBA_NOM"), TFieldType::ftString, 20);
    for (const char* c : kBdColonnesPoste)
        ajouter(QString::fromLatin1(c), TFieldType::ftString,
                Tbl->FieldByName(QString::fromLatin1(c)).Size());
    for (int n = 1; n <= kNbChequesBordereau; ++n) {
        ajouter(bdColonne("BQE_", n), TFieldType::ftString, 30);
        ajouter(bdColonne("EMETTEUR_", n), TFieldType::ftString, 40);
        ajouter(bdColonne("MNT_", n), TFieldType::ftFloat, 0);
        ajouter(bdColonne("FACTURE_", n), TFieldType::ftString, 15);
        ajouter(bdColonne("BQE_EMETTEUR_", n), TFieldType::ftString, 70);
        ajouter(bdColonne("CLI_EMETTEUR_", n), TFieldType::ftString, 70);
    }
    ajouter(QStringLiteral("IMP_RIB_IBAN"), TFieldType::ftInteger, 0);
    ajouter(QStringLiteral("REMISE_BQE"), TFieldType::ftString, 1);
    ajouter(QStringLiteral("POINTE"), TFieldType::ftString, 1);
    ajouter(QStringLiteral("REMIS"), TFieldType::ftString, 1);
    ajouter(QStringLiteral("NBR_CHEQUE"), TFieldType::ftInteger, 0);
    ajouter(QStringLiteral("MNT_REMISE"), TFieldType::ftFloat, 0);
    cds.CreateDataSet();
    cds.Append();
    for (TField* f : cds.Fields()) {
        const QString source =
            f->FieldName() == QLatin1String("RBA_NOM") ? QStringLiteral("RBA_CODE") : f->FieldName();
        const QVariant v = Tbl->FieldByName(source).Value();
        if (f->FieldName() == QLatin1String("DATE_REMISE"))
            f->SetValue(v.isValid() ? QVariant(Tbl->FieldByName(source).AsDate()) : QVariant());
        else
            f->SetValue(v);
    }
    cds.Post();
}
