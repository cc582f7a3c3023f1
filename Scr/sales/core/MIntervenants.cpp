#include "sales/core/MIntervenants.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/ComposantsModule.h"

namespace {

const QString kSqlIntervenants = QStringLiteral(
    "SELECT INT_CODE, INT_CIV, INT_NOM, INT_PRENOM, INT_ADR1, INT_ADR2, INT_LIEU_DIT, INT_BP, INT_CP, "
    "INT_VILLE, INT_PAYS, INT_TEL, INT_PORTABLE, INT_FAX, INT_MAIL, INT_SIREN FROM INTERVENANT %s "
    "ORDER BY INT_CODE");

// The labels the required-field messages name.
const std::pair<const char*, const char*> kLibelles[] = {
    {"INT_CODE", "Code Intervenant"},
    {"INT_CIV", "Civilité"},
    {"INT_NOM", "Nom"},
    {"INT_PRENOM", "Prénom"},
    {"INT_ADR1", "Adresse ligne 1"},
    {"INT_ADR2", "Adresse Ligne 2"},
    {"INT_LIEU_DIT", "Lieu dit"},
    {"INT_BP", "Boite postale"},
    {"INT_CP", "Code Postal"},
    {"INT_VILLE", "Ville"},
    {"INT_TEL", "Téléphone"},
    {"INT_PORTABLE", "Portable"},
    {"INT_FAX", "Fax"},
    {"INT_MAIL", "Mail"},
    {"INT_SIREN", "SIREN"},
};

QString texteInt(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsString();
}

bool utilise(TSQuery& q, const QString& code) {
    q.Close();
    q.ParamByName(QStringLiteral("CODE")).SetAsString(code);
    q.Open();
    const bool r = !q.IsEmpty();
    q.Close();
    return r;
}

} // namespace

QStringList CivilitesIntervenant() {
    return {QStringLiteral("Mme"), QStringLiteral("Mle"), QStringLiteral("M."), QStringLiteral("Maître"),
            QStringLiteral("Docteur")};
}

TMdIntervenants::TMdIntervenants(QObject* parent) : QObject(parent), modele_(kSqlIntervenants) {
    setObjectName(QStringLiteral("MdIntervenants"));
    TblIntervenants =
        CreerRequeteCache(this, "TblIntervenants", QString(modele_).replace(QStringLiteral("%s"), QString()),
                          "INTERVENANT", "INT_CODE");
    QrPays = CreerRequete(this, "QrPays", QStringLiteral("SELECT LIB_PAYS FROM PAYS ORDER BY LIB_PAYS"));
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    QrCatJur = CreerRequete(
        this, "QrCatJur",
        QStringLiteral("SELECT CODE_CIV, LIB_CIV FROM CIVILITES WHERE CODE_CIV <> 'IMP' ORDER BY CODE_CIV"));
    QrRechInterventions =
        CreerRequete(this, "QrRechInterventions",
                     QStringLiteral("SELECT FIRST 1 INT_CODE FROM INTERVENTIONS WHERE INT_CODE = :CODE"));
    QrRechIntArticle =
        CreerRequete(this, "QrRechIntArticle",
                     QStringLiteral("SELECT FIRST 1 INT_CODE FROM ARTICLES WHERE INT_CODE = :CODE"));
    QrRechIntParamSP = CreerRequete(
        this, "QrRechIntParamSP",
        QStringLiteral("SELECT FIRST 1 SP_INTERVENANT FROM SERV_PERS WHERE SP_INTERVENANT = :CODE"));
    DsIntervenants = CreerSource(this, "DsIntervenants", TblIntervenants);
    DsPays = CreerSource(this, "DsPays", QrPays);

    TblIntervenants->AfterOpen = [](TDataSet& ds) {
        for (const auto& [colonne, libelle] : kLibelles)
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
    };
    TblIntervenants->OnNewRecord = [this](TDataSet& ds) { TblIntervenantsNewRecord(ds); };
    TblIntervenants->AfterPost = [this](TDataSet& ds) { TblIntervenantsAfterPost(ds); };
    TblIntervenants->AfterScroll = [this](TDataSet&) {
        if (EtatBoutons)
            EtatBoutons();
    };
    TblIntervenants->AfterCancel = TblIntervenants->AfterScroll;
}

TMdIntervenants::~TMdIntervenants() = default;

void TMdIntervenants::Filtrer(const Recherche& r) {
    QStringList conditions;
    QVariantMap parametres;
    const auto contient = [&](const QString& tape, const char* colonne) {
        if (Vierge(tape))
            return;
        const QString param = QStringLiteral("RECH%1").arg(conditions.size());
        conditions << ConditionMotif(QString::fromLatin1(colonne), param);
        parametres.insert(param, MotifContient(tape));
    };
    // In the list's order.
    contient(r.code, "INT_CODE");
    contient(r.nom, "INT_NOM");
    contient(r.codePostal, "INT_CP");
    contient(r.prenom, "INT_PRENOM");
    contient(r.ville, "INT_VILLE");
    RouvrirFiltree(*TblIntervenants, modele_, conditions, parametres);
    if (EtatBoutons)
        EtatBoutons();
}

void TMdIntervenants::TblIntervenantsNewRecord(TDataSet& ds) {
    for (TField* f : ds.Fields())
        f->SetAsString(QString());
    ds.FieldByName(QStringLiteral("INT_CODE")).SetAsString(MdBaseFactDev->NouveauCodeIntervenant());
    ds.FieldByName(QStringLiteral("INT_CIV")).SetAsString(QStringLiteral("-1"));
}

Controle TMdIntervenants::ControleIntervenant(const SaisieIntervenant& saisie) {
    TDataSet& ds = *TblIntervenants;
    const auto champ = [&ds](const char* c) -> TField& { return ds.FieldByName(QString::fromLatin1(c)); };
    if (saisie.civilite < 0)
        return Refus(QStringLiteral("La civilité de l'intervenant est obligatoire"), {}, kCbCivilite);
    champ("INT_CIV").SetAsString(QString::number(saisie.civilite));
    if (Controle c = ChampTexteRequis(champ("INT_NOM"), {}, kEdNomInt))
        return c;
    if (Controle c = ChampTexteRequis(champ("INT_PRENOM"), {}, kEdPrenomInt))
        return c;
    if (Vierge(texteInt(ds, "INT_ADR1")) && Vierge(texteInt(ds, "INT_ADR2")) &&
        Vierge(texteInt(ds, "INT_LIEU_DIT")))
        return Refus(QStringLiteral("Le champ <B>ADRESSE</B> est obligatoire"), {}, kEdAdresse1Int);
    if (Controle c = ChampTexteRequis(champ("INT_CP"), {}, kEdCPInt))
        return c;
    if (Controle c = ChampTexteRequis(champ("INT_VILLE"), {}, kEdVilleInt))
        return c;
    const QString mail = texteInt(ds, "INT_MAIL");
    if (!mail.isEmpty() && !EmailValide(mail))
        return Refus(
            QStringLiteral(
                "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"),
            {}, kEdMailInt);
    // SIRENValide takes an empty text for valid: an association must give one.
    const QString siren = texteInt(ds, "INT_SIREN");
    if (saisie.association && (Vierge(siren) || !SIRENValide(siren)))
        return Refus(
            QStringLiteral("Le SIREN saisi pour l'intervenant est incorrect, veuillez vérifier votre saisie"),
            {}, kEdSirenInt);
    return std::nullopt;
}

void TMdIntervenants::Enregistrer(const SaisieIntervenant& saisie) {
    TDataSet& ds = *TblIntervenants;
    if (ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit) {
        if (const Controle echec = ControleIntervenant(saisie)) {
            for (const QString& m : echec->messages)
                MessageDlgErreur(m);
            if (MontrerControle)
                MontrerControle(echec->controle);
            throw EAbort();
        }
        ds.Post();
    } else if (ds.UpdatesPending()) {
        ecrire();
    }
}

void TMdIntervenants::TblIntervenantsAfterPost(TDataSet&) {
    ecrire();
}

void TMdIntervenants::ecrire() {
    // A failure rolls the transaction back and raises; the row stays pending for another try.
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblIntervenants});
}

Controle TMdIntervenants::ControleSuppression() {
    const QString code = texteInt(*TblIntervenants, "INT_CODE");
    if (utilise(*QrRechInterventions, code))
        return Refus(QStringLiteral(
            "Cet intervenant est utilisé dans une ou plusieurs factures,<B> Suppression Impossible</B>"));
    if (utilise(*QrRechIntArticle, code))
        return Refus(QStringLiteral(
            "Cet intervenant est utilisé dans une ou plusieurs prestations,<B> Suppression Impossible</B>"));
    if (utilise(*QrRechIntParamSP, code))
        return Refus(
            QStringLiteral("Cet intervenant est utilisé dans le paramétrage du service à la personne,<B> "
                           "Suppression Impossible</B>"));
    return std::nullopt;
}

bool TMdIntervenants::Supprimer() {
    TDataSet& ds = *TblIntervenants;
    if (!ds.Active() || ds.IsEmpty())
        return false;
    if (const Controle refus = ControleSuppression()) {
        MessageDlgErreur(refus->messages.value(0));
        return false;
    }
    ds.Delete();
    try {
        ecrire();
    } catch (...) {
        // The row comes back in the list: nothing was deleted.
        ds.CancelUpdates();
        throw;
    }
    if (EtatBoutons)
        EtatBoutons();
    return true;
}
