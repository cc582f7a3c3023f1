#include "clients/core/MContactClient.h"

#include "clients/core/MClient.h"
#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "settings/core/ComposantsModule.h"

namespace {

// "%s": the conditions of the search, each beginning with " AND ".
const QString kModeleContacts = QStringLiteral(
    "SELECT C.CLI_CODE, C.CLI_INTERLOCUTEUR, C.CLI_FONCTION, C.CLI_MAIL, C.CLI_PREF_TEL, C.CLI_TEL, "
    "C.CLI_FAX, C.CLI_PREF_PORT, C.CLI_PORT, C.CLI_CIVILITE, C.ENVOI_FACT, L.CLI_RAISOC, L.ACTIF, "
    "COALESCE(S.STATUT_DP, '') AS INSCRIT FROM CLIENT L JOIN CONTACT_CLIENT C ON C.CLI_CODE = L.CLI_CODE "
    "LEFT JOIN CLI_SAP S ON S.CLI_CODE = L.CLI_CODE WHERE 1 = 1 %s ORDER BY C.CLI_CODE, C.CLI_INTERLOCUTEUR");
const char kColonnesContact[] = "CLI_CODE;CLI_INTERLOCUTEUR;CLI_FONCTION;CLI_MAIL;CLI_PREF_TEL;CLI_TEL;"
                                "CLI_FAX;CLI_PREF_PORT;CLI_PORT;CLI_CIVILITE;ENVOI_FACT";

} // namespace

TMDContactClient::TMDContactClient(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MDContactClient"));
    TblContactCli = CreerRequeteCache(this, "TblContactCli",
                                      QString(kModeleContacts).replace(QStringLiteral("%s"), QString()),
                                      "CONTACT_CLIENT", "CLI_CODE;CLI_INTERLOCUTEUR", kColonnesContact);
    DsContactCli = CreerSource(this, "DsContactCli", TblContactCli);
    TblContactCli->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).SetDisplayLabel(QStringLiteral("Interlocuteur"));
        ds.FieldByName(QStringLiteral("CLI_RAISOC")).SetDisplayLabel(QStringLiteral("Raison sociale"));
    };
    TblContactCli->OnNewRecord = [](TDataSet& ds) {
        for (const char* c : {"CLI_CODE", "CLI_INTERLOCUTEUR", "CLI_FONCTION", "CLI_MAIL", "CLI_PREF_TEL",
                              "CLI_TEL", "CLI_FAX", "CLI_PREF_PORT", "CLI_PORT", "CLI_RAISOC"})
            EcrireChamp(ds, c, QString());
        EcrireChamp(ds, "CLI_CIVILITE", -1);
        EcrireChamp(ds, "ENVOI_FACT", QStringLiteral("F"));
    };
    TblContactCli->BeforePost = [this](TDataSet&) {
        if (const Controle refus = ControleContact()) {
            for (const QString& m : refus->messages)
                MessageDlgErreur(m);
            if (MontrerControle && !refus->controle.isEmpty())
                MontrerControle(refus->controle);
            throw EAbort();
        }
    };
    TblContactCli->AfterPost = [this](TDataSet&) { ecrire(); };
    TblContactCli->AfterScroll = [this](TDataSet&) {
        if (RafraichirListe)
            RafraichirListe();
    };
    TblContactCli->AfterCancel = TblContactCli->AfterScroll;
}

TMDContactClient::~TMDContactClient() {
    RafraichirListe = nullptr;
}

void TMDContactClient::ouvrir(const QString& conditions, const QVariantMap& valeurs) {
    TblContactCli->Close();
    TblContactCli->SetSQL(QString(kModeleContacts).replace(QStringLiteral("%s"), conditions));
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        TblContactCli->ParamByName(it.key()).SetValue(it.value());
    TblContactCli->Open();
    TblContactCli->First();
}

void TMDContactClient::Filtrer(const TFiltreContacts& f) {
    QString conditions;
    QVariantMap valeurs;
    if (f.statut == TStatutContacts::Actifs)
        conditions += QStringLiteral(" AND L.ACTIF = 'T'");
    else if (f.statut == TStatutContacts::Inactifs)
        conditions += QStringLiteral(" AND L.ACTIF = 'F'");
    const auto ajouter = [&](const QString& texte, const char* expression, const char* parametre) {
        const QString t = texte.trimmed();
        if (t.isEmpty())
            return;
        conditions += QStringLiteral(" AND ") +
                      ConditionMotif(QString::fromLatin1(expression), QString::fromLatin1(parametre));
        valeurs.insert(QString::fromLatin1(parametre), MotifContient(t));
    };
    ajouter(f.code, "C.CLI_CODE", "RECH_CODE");
    ajouter(f.raisoc, "L.CLI_RAISOC", "RECH_RAISOC");
    ajouter(f.nom, "C.CLI_INTERLOCUTEUR", "RECH_NOM");
    ajouter(f.tel, "C.CLI_TEL", "RECH_TEL");
    ajouter(f.fax, "C.CLI_FAX", "RECH_FAX");
    ajouter(f.port, "C.CLI_PORT", "RECH_PORT");
    ouvrir(conditions, valeurs);
}

void TMDContactClient::FiltrerClient(const QString& codeClient) {
    ouvrir(QStringLiteral(" AND C.CLI_CODE = :CODE_CLIENT"), {{QStringLiteral("CODE_CLIENT"), codeClient}});
}

Controle TMDContactClient::ControleContact() {
    TDataSet& ct = *TblContactCli;
    if (TexteChamp(ct, "CLI_CODE").isEmpty())
        return Refus(QStringLiteral("La sélection d'un <B>client</B> est obligatoire"), {},
                     kBtnSelClientContact);
    return ControleContactClient(ct);
}

void TMDContactClient::ecrire() {
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblContactCli});
}

void TMDContactClient::Supprimer() {
    if (!TblContactCli->Active() || TblContactCli->IsEmpty())
        return;
    TblContactCli->Delete();
    try {
        ecrire();
    } catch (...) {
        TblContactCli->CancelUpdates();
        throw;
    }
}
