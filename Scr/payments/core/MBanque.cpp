#include "payments/core/MBanque.h"
#include "payments/core/MListeBanque.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

namespace {
const QString kSqlBanque = QStringLiteral(
    "SELECT RBA_NOM, RBA_LIB, RBA_DEFAUT, BANQUE, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, RBA_CLERIB, "
    "RBA_DOMICI, RBA_IBAN, RBA_BIC, RBA_TITU, RBA_NOM_CONS, RBA_ADR1, RBA_ADR2, RBA_LIEU_DIT, RBA_BP, "
    "RBA_CP, RBA_VILLE, ADR_FORCEE, RBA_PAYS, RBA_PREF_TEL_FIXE, RBA_TEL_FIXE, RBA_PREF_FAX_FIXE, "
    "RBA_FAX_FIXE, SOLDE_INITIAL FROM BANQUE ORDER BY RBA_NOM");
const QString kSqlCptDefaut =
    QStringLiteral("SELECT RBA_NOM, RBA_DEFAUT FROM BANQUE WHERE RBA_NOM <> :RBA_NOM AND RBA_DEFAUT = 'T'");
const QString kSqlTestBanque = QStringLiteral("SELECT RBA_NOM FROM BANQUE WHERE RBA_NOM = :RBA_NOM");
const QString kSqlDefaut =
    QStringLiteral("SELECT RBA_NOM FROM BANQUE WHERE RBA_DEFAUT = 'T' ORDER BY RBA_NOM");

const QStringList kDebutsFixe = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("8"),
                                 QStringLiteral("9")};

const RegleTelephone kBqTelephone{
    "RBA_PREF_TEL_FIXE",
    "RBA_TEL_FIXE",
    kEdPrefTel,
    kEdTel,
    9,
    kDebutsFixe,
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                   "(France), veuillez vérifier votre saisie"),
    QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                   "veuillez vérifier votre saisie")};
const RegleTelephone kBqFax{
    "RBA_PREF_FAX_FIXE",
    "RBA_FAX_FIXE",
    kEdPrefFax,
    kEdFax,
    9,
    kDebutsFixe,
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de fax lorsque le préfixe est +33 (France), "
                   "veuillez vérifier votre saisie"),
    QStringLiteral("Un numéro de téléphone fax français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                   "veuillez vérifier votre saisie"),
    QStringLiteral("Le premier caractère du prefixe téléphonique (Fax) doit être un +, veuillez vérifier "
                   "votre saisie")};

// The letters of the account number as RIB digits, from A.
constexpr char kBqLettres[] = "12345678912345678923456789";

// A code typed as a whole number (blanks around it allowed), as the key computation reads it.
std::optional<int> bqEntier(const QString& texte) {
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

QString CompteRIBEnChiffres(const QString& compte) {
    QString chiffres(11, QLatin1Char('0'));
    int position = 10;
    for (int i = 10; i >= 0; --i) {
        if (i >= compte.size())
            continue;
        const QChar c = compte.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            chiffres[position--] = c;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            chiffres[position--] = QLatin1Char(kBqLettres[c.unicode() - 'A']);
    }
    return chiffres;
}

std::optional<int> CalculCleRIB(int banque, int guichet, const QString& compte, int cle) {
    const QString rib = StrFillEntier(banque, 5) + StrFillEntier(guichet, 5) + CompteRIBEnChiffres(compte) +
                        StrFillEntier(cle, 2);
    int reste = 0;
    for (const QChar c : rib) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        reste = (reste * 10 + (c.unicode() - '0')) % 97;
    }
    return reste;
}

TMdBanque::TMdBanque(QObject* parent)
    : TMdReference("MdBanque", "TblBanque", kSqlBanque, "BANQUE", "RBA_NOM", parent) {
    TblBanque = Tbl;
    UpdBanque = static_cast<TSUpdateSQL*>(TblBanque->UpdateObject());
    QrCptDefaut =
        CreerRequeteCache(this, "QrCptDefaut", kSqlCptDefaut, "BANQUE", "RBA_NOM", "RBA_NOM;RBA_DEFAUT");
    UpdCptDefaut = static_cast<TSUpdateSQL*>(QrCptDefaut->UpdateObject());
    QrTestBanque = CreerRequete(this, "QrTestBanque", kSqlTestBanque);
    QrListeBanque = CreerRequete(this, "QrListeBanque", kSqlNomsBanques);
    DsListeBanque = CreerSource(this, "DsListeBanque", QrListeBanque);
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);

    TblBanque->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("RBA_NOM")).SetDisplayLabel(QStringLiteral("Poste de trésorerie"));
        ds.FieldByName(QStringLiteral("RBA_LIB")).SetDisplayLabel(QStringLiteral("Libellé"));
        ds.FieldByName(QStringLiteral("SOLDE_INITIAL"))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    };
    TblBanque->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "RBA_DEFAUT", QStringLiteral("F"));
        EcrireChamp(ds, "ADR_FORCEE", QStringLiteral("F"));
        EcrireChamp(ds, "SOLDE_INITIAL", 0.0);
    };
}

Controle TMdBanque::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("RBA_NOM"));
    if (EnCreation(ds) && !Vierge(code.AsString()) &&
        Existe(kSqlTestBanque, {{QStringLiteral("RBA_NOM"), code.AsString().trimmed()}}))
        return Refus(
            QStringLiteral("<B>Ce poste de trésorerie existe déjà</B>, veuillez vérifier votre saisie"), {},
            kEdRbaNom);
    if (auto c = ChampTexteRequis(code, {}, kEdRbaNom))
        return c;
    if (EnCreation(ds))
        code.SetAsString(code.AsString().trimmed());
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("RBA_LIB")), {}, kEdRbaLib))
        return c;

    struct Longueur {
        const char* colonne;
        const QString& controle;
        const char* message;
    };
    const Longueur longueurs[] = {
        {"RBA_BANQUE", kEdRbaBanque,
         "Si vous saisissez le code banque, tous les caractères doivent être saisis"},
        {"RBA_GUICHET", kEdRbaGuichet,
         "Si vous saisissez le code guichet, tous les caractères doivent être saisis"},
        {"RBA_COMPTE", kEdRbaCompte,
         "Si vous saisissez le numéro de compte, tous les caractères doivent être saisis"},
    };
    for (const Longueur& l : longueurs) {
        const TField& f = ds.FieldByName(QString::fromLatin1(l.colonne));
        if (!Vierge(f.AsString()) && !SaisieLongueurMax(f, f.AsString()))
            return Refus(QString::fromUtf8(l.message), {}, l.controle);
    }

    const QString cle = TexteChamp(ds, "RBA_CLERIB");
    if (!Vierge(cle)) {
        const auto banque = bqEntier(TexteChamp(ds, "RBA_BANQUE"));
        const auto guichet = bqEntier(TexteChamp(ds, "RBA_GUICHET"));
        const auto valeurCle = bqEntier(cle);
        if (!banque || !guichet || !valeurCle)
            return Refus(
                QStringLiteral("Le code banque, le code guichet et la clé RIB doivent être numériques, "
                               "veuillez vérifier votre saisie"),
                {},
                !banque    ? kEdRbaBanque
                : !guichet ? kEdRbaGuichet
                           : kEdRbaCleRib);
        const auto reste = CalculCleRIB(*banque, *guichet, TexteChamp(ds, "RBA_COMPTE"), *valeurCle);
        if (!reste)
            MessageDlgErreur(QStringLiteral("Problème lors du calcul de la clé RIB"));
        else if (*reste != 0 &&
                 !MessageDlgInfoAsk(
                     QStringLiteral("La clé RIB saisie ne correspond pas au code banque, au code "
                                    "guichet et au numéro de compte"),
                     kConfirmez))
            return Refus(QStringList(), {}, kEdRbaCleRib);
    }

    if (auto c = ControleTelephone(ds, kBqTelephone))
        return c;
    return ControleTelephone(ds, kBqFax);
}

void TMdBanque::ControleAccepte(TDataSet& ds) {
    FCptDefautModifie = false;
    QrCptDefaut->Close();
    if (!ChampVrai(ds, "RBA_DEFAUT"))
        return;
    // Every other flagged post loses its flag: one default, whatever was stored before.
    QrCptDefaut->ParamByName(QStringLiteral("RBA_NOM")).SetAsString(TexteChamp(ds, "RBA_NOM"));
    QrCptDefaut->Open();
    for (QrCptDefaut->First(); !QrCptDefaut->Eof(); QrCptDefaut->Next()) {
        QrCptDefaut->Edit();
        EcrireChamp(*QrCptDefaut, "RBA_DEFAUT", QStringLiteral("F"));
        QrCptDefaut->Post();
        FCptDefautModifie = true;
    }
}

void TMdBanque::Ecrire() {
    QList<TDataSet*> datasets;
    if (FCptDefautModifie)
        datasets << QrCptDefaut;
    datasets << TblBanque;
    ::Enregistrer(MdBaseFactDev->DbFactDev(), datasets);
    FCptDefautModifie = false;
    MajBanqueDefaut();
}

void TMdBanque::MajBanqueDefaut() {
    if (!ParamEnt)
        return;
    TSQuery q;
    q.SetSQL(kSqlDefaut);
    q.Open();
    ParamEnt->SetBanqueDefaut(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("RBA_NOM")).AsString());
}

bool TMdBanque::Supprimer() {
    if (!TblBanque->Active() || TblBanque->IsEmpty())
        return false;
    if (Bdd::SUPP_BANQUE({.RBA_NOM = TexteChamp(*TblBanque, "RBA_NOM")}).SUPP_POSSIBLE ==
        QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral(
            "Ce poste de trésorerie est utilisé dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    FCptDefautModifie = false;
    SupprimerLigne();
    return true;
}

void TMdBanque::AnnulerSaisie() {
    FCptDefautModifie = false;
    TblBanque->Cancel();
    Annuler({QrCptDefaut, TblBanque});
}
