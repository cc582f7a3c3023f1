// The options record, the tourist tax and the contacts of a client typed in the document.
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TParamGeneraux.h"

using namespace FacturesInterne;

namespace {
// Text of a contact's row, trimmed.
QString champ(const TDataSet& ds, const char* nom) {
    return texte(ds, nom).trimmed();
}
} // namespace

void TMdFactures::brancherOptions(TSQuery& q) {
    q.CreateField(QStringLiteral("DF_MNT_ESC"), TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    q.OnNewRecord = [this](TDataSet& ds) {
        const TDataSet& doc = TblFactures();
        ecrire(ds, "DF_NUM", texte(doc, "DF_NUM"));
        ecrire(ds, "DF_TYPE", texte(doc, "DF_TYPE"));
        for (const char* c : {"DF_FRAIS_DOSSIER", "DF_ESCOMPTE", "DF_FRAIS_PORT"})
            ecrire(ds, c, 0.0);
        ecrire(ds, "REM_FDD", flag(ParamGene->RemFdd()));
        ecrire(ds, "REM_FDP", flag(ParamGene->RemFdp()));
    };
    q.OnCalcFields = [this](TDataSet& ds) {
        ecrire(ds, "DF_MNT_ESC", -MontantEscompte(MntFactHT(), reel(ds, "DF_ESCOMPTE")));
    };
    q.AfterOpen = [this](TDataSet& ds) {
        const std::pair<const char*, const char*> libelles[] = {{"DF_FRAIS_PORT", "FRAIS DE PORT"},
                                                                {"DF_FRAIS_DOSSIER", "FRAIS DE DOSSIER"},
                                                                {"DF_ESCOMPTE", "ESCOMPTE"}};
        for (const auto& [c, l] : libelles)
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayLabel(QString::fromLatin1(l));
        ds.FieldByName(QStringLiteral("DF_ESCOMPTE")).SetDisplayFormat(QStringLiteral("##0.00;-##0.00;0.00"));
        for (const char* c : {"DF_MNT_ESC", "DF_FRAIS_PORT", "DF_FRAIS_DOSSIER"})
            ds.FieldByName(QString::fromLatin1(c))
                .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
        for (const char* c : {"DF_FRAIS_PORT", "DF_FRAIS_DOSSIER", "DF_ESCOMPTE"})
            ds.FieldByName(QString::fromLatin1(c)).OnChange = [this](TField&) { optionsChangees(); };
    };
    // Any change of the options is a change of the document.
    q.AfterEdit = [this](TDataSet&) { mettreDocumentEnSaisie(); };
    q.AfterPost = q.AfterEdit;
}

void TMdFactures::optionsChangees() {
    if (contexte_.Options)
        contexte_.Options->AfficherTotalOptions(MontantOptions());
}

void TMdFactures::brancherTaxeSejour(TSQuery& q) {
    q.CreateField(QStringLiteral("NB_NUITEES_TOT"), TFieldType::ftSmallint, 0, TFieldKind::fkCalculated);
    q.CreateField(QStringLiteral("NB_NUITEES_EXO"), TFieldType::ftSmallint, 0, TFieldKind::fkCalculated);
    q.CreateField(QStringLiteral("MNT_TOTAL"), TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    q.OnNewRecord = [this](TDataSet& ds) {
        const TDataSet& doc = TblFactures();
        ecrire(ds, "ID_EXERCICE", entier(doc, "ID_EXERCICE"));
        ecrire(ds, "DF_NUM", texte(doc, "DF_NUM"));
        ecrire(ds, "DF_TYPE", texte(doc, "DF_TYPE"));
        for (const char* c : {"NB_ADULTES", "NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE", "NB_AUTRES_EXO"})
            ecrire(ds, c, 0);
        ecrire(ds, "MNT_TS", ParamGene->MontantTs());
        ds.FieldByName(QStringLiteral("DATE_RGLT")).Clear();
        ecrire(ds, "REGLEE", QStringLiteral("F"));
        ecrire(ds, "REVERSEE", QStringLiteral("F"));
        ecrire(ds, "MNT_TAXE_ADITIONNELLE", ParamGene->MontantTa());
        ecrire(ds, "MNT_TOT_TS", 0.0);
    };
    q.OnCalcFields = [](TDataSet& ds) {
        const int exoneres = entier(ds, "NB_MOINS_18") + entier(ds, "NB_SAISONNIER") +
                             entier(ds, "NB_URGENCE") + entier(ds, "NB_AUTRES_EXO");
        ecrire(ds, "NB_NUITEES_TOT", entier(ds, "NB_ADULTES") + exoneres);
        ecrire(ds, "NB_NUITEES_EXO", exoneres);
        ecrire(ds, "MNT_TOTAL",
               TaxeSejourDocument(reel(ds, "MNT_TOT_TS"), reel(ds, "MNT_TAXE_ADITIONNELLE"), true));
    };
    q.AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"MNT_TS", "MNT_TOT_TS", "MNT_TAXE_ADITIONNELLE", "MNT_TOTAL"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u("### ##0.00 €;-### ##0.00 €;0.00 €"));
        const auto taxe = [](TField& f) {
            TDataSet& t = f.DataSet();
            ecrire(t, "MNT_TOT_TS", TaxeSejourCollectee(entier(t, "NB_ADULTES"), reel(t, "MNT_TS")));
        };
        ds.FieldByName(QStringLiteral("NB_ADULTES")).OnChange = taxe;
        ds.FieldByName(QStringLiteral("MNT_TS")).OnChange = taxe;
    };
    // The tourist tax is part of the document's total: a change of it is a change of the document.
    q.AfterEdit = [this](TDataSet&) { mettreDocumentEnSaisie(); };
    q.AfterPost = q.AfterEdit;
}

void FacturesInterne::ValeursContact(TDataSet& ds) {
    for (TField* f : ds.Fields())
        if (f->DataType() == TFieldType::ftString)
            f->SetAsString(QString());
    ecrire(ds, "CLI_CIVILITE", -1);
    ecrire(ds, "ENVOI_FACT", QStringLiteral("F"));
}

void TMdFactures::brancherContacts(TClientDataSet& cds) {
    cds.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).SetDisplayLabel(QStringLiteral("INTERLOCUTEUR"));
    cds.OnNewRecord = ValeursContact;
    cds.BeforePost = [this](TDataSet&) {
        if (const Controle echec = ControleContact()) {
            montrer(*echec, contexte_.SaisieContact);
            throw EAbort();
        }
    };
}

Controle TMdFactures::ControleContact() {
    return FacturesInterne::ControleContact(CdsContactCli());
}

Controle FacturesInterne::ControleContact(TDataSet& c) {
    if (entier(c, "CLI_CIVILITE") == -1)
        return Refus(u("Le champ <B>CIVILITE</B> est obligatoire"), {}, kRgCivilite);
    if (Controle r =
            ChampTexteRequis(c.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")), {}, kEdInterlocuteur))
        return r;
    const QString mail = champ(c, "CLI_MAIL");
    if (!mail.isEmpty() && !EmailValide(mail))
        return Refus(
            u("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"), {},
            kEdMail);
    const QString prefTel = champ(c, "CLI_PREF_TEL"), prefPort = champ(c, "CLI_PREF_PORT");
    const QString premierPlus =
        u("Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie");
    if (!prefTel.isEmpty() && !prefTel.startsWith(QLatin1Char('+')))
        return Refus(premierPlus, {}, kEdPrefTel);
    if (!prefPort.isEmpty() && !prefPort.startsWith(QLatin1Char('+')))
        return Refus(premierPlus, {}, kEdPrefPort);
    const QString tel = champ(c, "CLI_TEL");
    if (!tel.isEmpty() && prefTel == QLatin1String("+33")) {
        if (tel.size() != 9)
            return Refus(
                u("Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                  "(France), veuillez vérifier votre saisie"),
                {}, kEdTel);
        if (!QStringLiteral("1234589").contains(tel.at(0)))
            return Refus(
                u("Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou "
                  "09, veuillez vérifier votre saisie"),
                {}, kEdTel);
    }
    const QString port = champ(c, "CLI_PORT");
    if (!port.isEmpty() && prefPort == QLatin1String("+33")) {
        if (port.size() != 9)
            return Refus(
                u("Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 "
                  "(France), veuillez vérifier votre saisie"),
                {}, kEdPort);
        if (port.at(0) != QLatin1Char('6') && port.at(0) != QLatin1Char('7'))
            return Refus(
                u("Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez "
                  "vérifier votre saisie"),
                {}, kEdPort);
    }
    if (vrai(c, "ENVOI_FACT") && mail.isEmpty())
        return Refus(
            u("Si vous cochez la case \"destinataire devis/factures par mail\", vous devez saisir une "
              "adresse e-mail pour ce contact"),
            {}, kEdMail);
    return std::nullopt;
}
