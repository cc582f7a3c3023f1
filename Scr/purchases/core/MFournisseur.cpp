#include "purchases/core/MFournisseur.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Identifiants.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/Query.h"
#include "purchases/core/AchatsInterne.h"
#include "settings/core/ComposantsModule.h"

#include <memory>

using AchatsInterne::Drapeau;
using AchatsInterne::enSaisie;

namespace {
QString S(const char* s) {
    return QString::fromUtf8(s);
}

// The slot %s takes the search's WHERE clause.
const QString kSqlFournisseur = QStringLiteral(
    "SELECT F.FOU_CODE, F.COD_CIV, F.FOU_RAISOC, F.FOU_ACTIVITE, F.FOU_SITE_WEB, F.DF_TYPE_PAIEMENT, "
    "F.NUM_CLIENT, C.LIB_CIV, A.FOU_CP, A.FOU_VILLE FROM FOURNISSEUR F "
    "JOIN CIVILITES C ON C.CODE_CIV = F.COD_CIV JOIN FOU_ADR A ON A.FOU_CODE = F.FOU_CODE %s "
    "ORDER BY F.FOU_CODE");
const QString kSqlFouAdr =
    QStringLiteral("SELECT FOU_CODE, FOU_ADR1, FOU_ADR2, FOU_LIEU_DIT, FOU_BP, FOU_CP, FOU_VILLE, FOU_PAYS, "
                   "ADR_FORCEE, ADR_INCONNUE FROM FOU_ADR WHERE FOU_CODE = :FOU_CODE");
const QString kSqlFouTel = QStringLiteral(
    "SELECT FOU_CODE, FOU_PREF_TEL, FOU_TEL_FIXE, FOU_PREF_FAX, FOU_FAX, FOU_PREF_PORT, FOU_PORT "
    "FROM FOU_TEL WHERE FOU_CODE = :FOU_CODE");
const QString kSqlContactFou = QStringLiteral(
    "SELECT FOU_CODE, FOU_INTERLOCUTEUR, FOU_FONCTION, FOU_MAIL, FOU_PREF_TEL, FOU_TEL, FOU_FAX, "
    "FOU_PREF_PORT, FOU_PORT, FOU_CIVILITE, ENVOI_BDC FROM CONTACT_FOURNISSEUR WHERE FOU_CODE = :FOU_CODE "
    "ORDER BY FOU_INTERLOCUTEUR");
const QString kSqlCodesNumeriques =
    QStringLiteral("SELECT FOU_CODE FROM FOURNISSEUR WHERE FOU_CODE SIMILAR TO '[0-9]{1,7}'");

const QStringList kDebutsFixe = {S("1"), S("2"), S("3"), S("4"), S("5"), S("8"), S("9")};
const QStringList kDebutsPortable = {S("6"), S("7")};
const QStringList kDebutsFixeContact = {S("01"), S("02"), S("03"), S("04"), S("05"), S("08"), S("09")};
const QStringList kDebutsPortableContact = {S("06"), S("07")};

namespace C = ControlesFournisseur;

const RegleTelephone kTelFixe{
    "FOU_PREF_TEL",
    "FOU_TEL_FIXE",
    C::EdPrefTel,
    C::EdTelFixe,
    9,
    kDebutsFixe,
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                   "(France), veuillez vérifier votre saisie"),
    QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                   "veuillez vérifier votre saisie")};
const RegleTelephone kFax{
    "FOU_PREF_FAX",
    "FOU_FAX",
    C::EdPrefFax,
    C::EdFax,
    9,
    kDebutsFixe,
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone du fax lorsque le préfixe est +33 "
                   "(France), veuillez vérifier votre saisie"),
    QStringLiteral("Un numéro de fax français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, veuillez "
                   "vérifier votre saisie")};
const RegleTelephone kPortable{
    "FOU_PREF_PORT",
    "FOU_PORT",
    C::EdPrefPort,
    C::EdPort,
    9,
    kDebutsPortable,
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 "
                   "(France), veuillez vérifier votre saisie"),
    QStringLiteral("Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez "
                   "vérifier votre saisie")};
// A contact's numbers keep their national leading zero.
const RegleTelephone kContactFixe{
    "FOU_PREF_TEL",
    "FOU_TEL",
    C::EdContactPrefTel,
    C::EdContactTel,
    10,
    kDebutsFixeContact,
    QStringLiteral("Vous n'avez pas saisi 10 chiffres pour le n° de téléphone fixe, veuillez vérifier votre "
                   "saisie"),
    QStringLiteral(
        "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou 09, "
        "veuillez vérifier votre saisie")};
const RegleTelephone kContactPortable{
    "FOU_PREF_PORT",
    "FOU_PORT",
    C::EdContactPrefPort,
    C::EdContactPort,
    10,
    kDebutsPortableContact,
    QStringLiteral("Vous n'avez pas saisi 10 chiffres pour le n° de téléphone portable, veuillez vérifier "
                   "votre saisie"),
    QStringLiteral("Un numéro de téléphone portable français (+33) doit commencer par 06 ou 07, veuillez "
                   "vérifier votre saisie")};

// The shared telephone check places its failures on the settings window's page: here no page.
Controle telephone(TDataSet& ds, const RegleTelephone& regle) {
    Controle c = ControleTelephone(ds, regle);
    if (c)
        c->page.clear();
    return c;
}

} // namespace

TMdFournisseur::TMdFournisseur(QObject* parent) : QObject(parent), modele_(kSqlFournisseur) {
    setObjectName(S("MdFournisseur"));
    TblFournisseur = CreerRequeteCache(
        this, "TblFournisseur", QString(modele_).replace(S("%s"), QString()), "FOURNISSEUR", "FOU_CODE",
        "FOU_CODE;COD_CIV;FOU_RAISOC;FOU_ACTIVITE;FOU_SITE_WEB;DF_TYPE_PAIEMENT");
    TblFouAdr = CreerRequeteCache(this, "TblFouAdr", kSqlFouAdr, "FOU_ADR", "FOU_CODE");
    TblFouTel = CreerRequeteCache(this, "TblFouTel", kSqlFouTel, "FOU_TEL", "FOU_CODE");
    TblContactFou = CreerRequeteCache(this, "TblContactFou", kSqlContactFou, "CONTACT_FOURNISSEUR",
                                      "FOU_CODE;FOU_INTERLOCUTEUR");
    QrCatJur =
        CreerRequete(this, "QrCatJur",
                     S("SELECT CODE_CIV, LIB_CIV FROM CIVILITES WHERE CODE_CIV <> 'IMP' ORDER BY CODE_CIV"));
    QrPays = CreerRequete(this, "QrPays", S("SELECT CODE_ISO, LIB_PAYS FROM PAYS ORDER BY LIB_PAYS"));
    QrTypePaiement =
        CreerRequete(this, "QrTypePaiement", S("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    const RequetesCP cp = CreerRequetesCP(this);
    QrRechCP = cp.QrRechCP;
    QrListeVille = cp.QrListeVille;
    QrCodePostaux = cp.QrCodePostaux;
    QrRechFou =
        CreerRequete(this, "QrRechFou", S("SELECT COUNT(*) AS NB FROM ACHAT WHERE AC_FOU_CODE = :FOU_CODE"));
    DsFournisseur = CreerSource(this, "DsFournisseur", TblFournisseur);
    DsFouAdr = CreerSource(this, "DsFouAdr", TblFouAdr);
    DsFouTel = CreerSource(this, "DsFouTel", TblFouTel);
    DsContactFou = CreerSource(this, "DsContactFou", TblContactFou);
    DsCatJur = CreerSource(this, "DsCatJur", QrCatJur);
    DsPays = CreerSource(this, "DsPays", QrPays);
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    DsListeVille = CreerSource(this, "DsListeVille", QrListeVille);
    DsCodePostaux = CreerSource(this, "DsCodePostaux", QrCodePostaux);

    TblFournisseur->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(S("COD_CIV")).SetDisplayLabel(S("Catégorie juridique"));
        ds.FieldByName(S("FOU_RAISOC")).SetDisplayLabel(S("Raison sociale ou nom prénom"));
        ds.FieldByName(S("DF_TYPE_PAIEMENT")).SetDisplayLabel(S("Mode de paiement par défaut"));
    };
    TblFouAdr->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(S("FOU_CP")).SetDisplayLabel(S("Code postal"));
        ds.FieldByName(S("FOU_VILLE")).SetDisplayLabel(S("Ville"));
    };
    TblContactFou->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(S("FOU_INTERLOCUTEUR")).SetDisplayLabel(S("Interlocuteur"));
    };

    TblFournisseur->OnNewRecord = [this](TDataSet& ds) { nouveauFournisseur(ds); };
    TblFouAdr->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "FOU_CODE", CodeCourant());
        EcrireChamp(ds, "FOU_PAYS", S("France"));
        EcrireChamp(ds, "ADR_INCONNUE", S("F"));
        EcrireChamp(ds, "ADR_FORCEE", S("F"));
    };
    TblFouTel->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "FOU_CODE", CodeCourant());
        for (const char* c : {"FOU_PREF_TEL", "FOU_PREF_FAX", "FOU_PREF_PORT"})
            EcrireChamp(ds, c, S("+33"));
    };
    TblContactFou->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "FOU_CODE", CodeCourant());
        EcrireChamp(ds, "FOU_CIVILITE", -1);
        EcrireChamp(ds, "ENVOI_BDC", S("F"));
    };
    TblContactFou->BeforePost = [this](TDataSet& ds) {
        if (FEnregistrement)
            return;
        AppliquerControle(ControleContact(ds), MontrerControle);
    };
    for (TSQuery* q : {TblFouAdr, TblFouTel, TblContactFou}) {
        q->AfterPost = [this](TDataSet&) { marquerModifie(); };
    }
    TblContactFou->AfterDelete = [this](TDataSet&) { marquerModifie(); };
    TblContactFou->AfterScroll = [this](TDataSet&) {
        if (MajBoutonsContacts)
            MajBoutonsContacts();
    };
    TblContactFou->AfterCancel = TblContactFou->AfterScroll;
    TblFournisseur->BeforeDelete = [this](TDataSet& ds) { avantSuppression(ds); };
    TblFournisseur->AfterPost = [this](TDataSet&) { apresPost(); };
    TblFournisseur->AfterDelete = TblFournisseur->AfterPost;
    TblFournisseur->AfterScroll = [this](TDataSet&) {
        if (MajBoutonsFournisseurs)
            MajBoutonsFournisseurs();
    };
    TblFournisseur->AfterCancel = TblFournisseur->AfterScroll;

    // A new supplier's code met on another workstation's supplier: the save draws the next free
    // code and tries again; any other refusal is told and the save rolled back.
    for (TSQuery* q : {TblFouAdr, TblFouTel, TblContactFou, TblFournisseur}) {
        const QStringList cles = q == TblContactFou ? QStringList{S("FOU_CODE"), S("FOU_INTERLOCUTEUR")}
                                                    : QStringList{S("FOU_CODE")};
        const bool cleParCode = q != TblContactFou;
        q->OnUpdateError = [this, cles, cleParCode](TDataSet& ds, const EDatabaseError& e, TUpdateKind kind,
                                                    TUpdateAction& action) {
            if (FCodeAutomatique && cleParCode && kind == TUpdateKind::ukInsert) {
                if (const auto* moteur = dynamic_cast<const EDBEngineError*>(&e)) {
                    const FbDriver::FbErrorKind genre = FbDriver::classify(*moteur);
                    if (genre == FbDriver::FbErrorKind::LockConflict ||
                        genre == FbDriver::FbErrorKind::DuplicateKey) {
                        FCodePris = true;
                        action = TUpdateAction::uaFail;
                        return;
                    }
                }
            }
            ErreurMiseAJour(e, action, ds, cles);
            if (action == TUpdateAction::uaSkip)
                action = TUpdateAction::uaAbort;
        };
    }
}

TMdFournisseur::~TMdFournisseur() = default;

QString TMdFournisseur::CodeCourant() const {
    return TblFournisseur->Active() ? TexteChamp(*TblFournisseur, "FOU_CODE") : QString();
}

void TMdFournisseur::Filtrer(const CriteresFournisseur& criteres) {
    QStringList conditions;
    QVariantMap parametres;
    const auto ajouter = [&](const QString& texte, const QString& colonne, const char* parametre,
                             bool rogne) {
        if (Vierge(texte))
            return;
        const QString p = S(parametre);
        conditions << ConditionMotif(colonne, p);
        parametres.insert(p, MotifContient(rogne ? texte.trimmed() : texte));
    };
    ajouter(criteres.code, S("F.FOU_CODE"), "CODE", false);
    ajouter(criteres.nom, S("F.FOU_RAISOC"), "NOM", true);
    ajouter(criteres.categorie, S("C.LIB_CIV"), "CATEGORIE", true);
    ajouter(criteres.codePostal, S("A.FOU_CP"), "CP", true);
    ajouter(criteres.ville, S("A.FOU_VILLE"), "VILLE", true);
    TblFournisseur->Close();
    TblFournisseur->SetSQL(QString(modele_).replace(
        S("%s"), conditions.isEmpty() ? QString() : S("WHERE ") + conditions.join(S(" AND "))));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        TblFournisseur->ParamByName(it.key()).SetValue(it.value());
    TblFournisseur->Open();
    TblFournisseur->First();
}

int TMdFournisseur::NumFournisseur() {
    return Bdd::NUM_FOUR().X;
}

void TMdFournisseur::nouveauFournisseur(TDataSet& ds) {
    FCodeAutomatique = true;
    FCodesPris.clear();
    EcrireChamp(ds, "FOU_CODE", StrFill(QString::number(NumFournisseur()), 7));
}

void TMdFournisseur::OuvrirFiche() {
    const QString code = CodeCourant();
    for (TSQuery* q : {TblContactFou, TblFouAdr, TblFouTel}) {
        q->Close();
        q->ParamByName(S("FOU_CODE")).SetAsString(code);
        q->Open();
    }
    const Drapeau d(FEnregistrement); // opening the rows is no change of the supplier
    const bool creation = TblFournisseur->State() == TDataSetState::dsInsert;
    for (TSQuery* q : {TblFouAdr, TblFouTel}) {
        if (creation || q->IsEmpty())
            q->Insert();
        else
            q->Edit();
    }
}

void TMdFournisseur::marquerModifie() {
    if (FEnregistrement || FSuppression || !TblFournisseur->Active())
        return;
    if (TblFournisseur->State() == TDataSetState::dsBrowse && !TblFournisseur->IsEmpty())
        TblFournisseur->Edit();
}

Controle TMdFournisseur::ControleFournisseur() {
    TDataSet& f = *TblFournisseur;
    if (auto c = ChampTexteRequis(f.FieldByName(S("COD_CIV")), {}, C::CbCatJur))
        return c;
    if (auto c = ChampTexteRequis(f.FieldByName(S("FOU_RAISOC")), {}, C::EdRaisoc))
        return c;
    TDataSet& a = *TblFouAdr;
    if (a.Active() && !ChampVrai(a, "ADR_INCONNUE")) {
        if (Vierge(TexteChamp(a, "FOU_ADR1")) && Vierge(TexteChamp(a, "FOU_ADR2")) &&
            Vierge(TexteChamp(a, "FOU_LIEU_DIT")))
            return Refus(S("Le champ <B>ADRESSE</B> est obligatoire"), {}, C::EdAdr1);
        if (auto c = ChampTexteRequis(a.FieldByName(S("FOU_CP")), {}, C::EdCP))
            return c;
        if (auto c = ChampTexteRequis(a.FieldByName(S("FOU_VILLE")), {}, C::EdVille))
            return c;
    }
    if (TblFouTel->Active())
        for (const RegleTelephone* r : {&kTelFixe, &kFax, &kPortable})
            if (auto c = telephone(*TblFouTel, *r))
                return c;
    return ChampTexteRequis(f.FieldByName(S("DF_TYPE_PAIEMENT")), {}, C::CbModePaiement);
}

void TMdFournisseur::ControlerFournisseur() {
    AppliquerControle(ControleFournisseur(), MontrerControle);
}

Controle TMdFournisseur::ControleContact(TDataSet& ds) {
    if (ds.FieldByName(S("FOU_CIVILITE")).IsNull() || ds.FieldByName(S("FOU_CIVILITE")).AsInteger() == -1)
        return Refus(S("La <B>civilité</B> est obligatoire"), {}, C::RgCivilite);
    if (auto c = ChampTexteRequis(ds.FieldByName(S("FOU_INTERLOCUTEUR")), {}, C::EdInterlocuteur))
        return c;
    const QString mail = TexteChamp(ds, "FOU_MAIL");
    if (!mail.isEmpty() && !EmailValide(mail))
        return Refus(
            S("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"), {},
            C::EdMail);
    const QString prefixe =
        S("Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie");
    for (const auto& [colonne, controle] :
         {std::pair{"FOU_PREF_TEL", C::EdContactPrefTel}, std::pair{"FOU_PREF_PORT", C::EdContactPrefPort}}) {
        const QString p = TexteChamp(ds, colonne);
        if (!p.isEmpty() && !p.startsWith(QLatin1Char('+')))
            return Refus(prefixe, {}, controle);
    }
    for (const RegleTelephone* r : {&kContactFixe, &kContactPortable})
        if (auto c = telephone(ds, *r))
            return c;
    if (ChampVrai(ds, "ENVOI_BDC") && TexteChamp(ds, "FOU_MAIL").isEmpty())
        return Refus(
            S("Si vous cochez la case \"destinataire bon de commande par mail\", vous devez saisir une "
              "adresse e-mail pour ce contact"),
            {}, C::EdMail);
    return std::nullopt;
}

void TMdFournisseur::AdresseInconnue(bool inconnue) {
    if (!TblFouAdr->Active())
        return;
    if (!enSaisie(*TblFouAdr))
        TblFouAdr->Edit();
    EcrireChamp(*TblFouAdr, "ADR_INCONNUE", inconnue ? S("T") : S("F"));
    if (!inconnue)
        return;
    for (const char* c :
         {"FOU_ADR1", "FOU_ADR2", "FOU_LIEU_DIT", "FOU_BP", "FOU_CP", "FOU_VILLE", "FOU_PAYS"})
        EcrireChamp(*TblFouAdr, c, QString());
}

QList<TDataSet*> TMdFournisseur::aEcrire() const {
    return {TblFouAdr, TblFouTel, TblContactFou, TblFournisseur};
}

void TMdFournisseur::EnregistrerFournisseur() {
    // The checks see what the focused control still holds.
    for (TSQuery* q : {TblFournisseur, TblFouAdr, TblFouTel})
        if (q->Active())
            q->UpdateRecord();
    ControlerFournisseur();
    {
        const Drapeau d(FEnregistrement);
        for (TSQuery* q : {TblFouAdr, TblFouTel})
            if (q->Active() && enSaisie(*q))
                q->Post();
    }
    if (enSaisie(*TblFournisseur)) {
        TblFournisseur->Post();
    } else {
        // A save that failed earlier: the rows are still pending and are written again.
        ecrire();
    }
}

void TMdFournisseur::apresPost() {
    if (FEnregistrement)
        return;
    ecrire();
}

void TMdFournisseur::ecrire() {
    const QString codeTape = CodeCourant();
    {
        const Drapeau enCours(FEnregistrement);
        for (int essai = 1;; ++essai) {
            FCodePris = false;
            try {
                ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire());
                break;
            } catch (...) {
                if (!FCodePris || essai >= 5) {
                    // Everything typed stays, for a corrected save.
                    if (!FSuppression && TblFournisseur->State() == TDataSetState::dsBrowse &&
                        !TblFournisseur->IsEmpty())
                        TblFournisseur->Edit();
                    throw;
                }
            }
            FCodesPris << CodeCourant();
            changerCodeCache(codeSuivantLibre());
        }
    }
    const QString code = CodeCourant();
    FCodeAutomatique = false;
    FCodesPris.clear();
    if (!FSuppression && code != codeTape) {
        MessageDlgInfo(
            S("Le code fournisseur ") + codeTape +
            S(" a été attribué entre-temps sur un autre poste, ce fournisseur est enregistré sous le "
              "code ") +
            code);
        emit CodeFournisseurReattribue(codeTape, code);
    }
}

QString TMdFournisseur::codeSuivantLibre() {
    // The codes held by suppliers not yet committed elsewhere are not seen: those met count too.
    qint64 plusGrand = NumFournisseur() - 1;
    for (const QString& c : FCodesPris)
        plusGrand = std::max(plusGrand, c.toLongLong());
    return StrFill(QString::number(plusGrand + 1), 7);
}

void TMdFournisseur::changerCodeCache(const QString& nouveau) {
    for (TDataSet* ds : aEcrire()) {
        if (!ds->Active())
            continue;
        if (ds == TblFournisseur) {
            ds->Edit();
            EcrireChamp(*ds, "FOU_CODE", nouveau);
            ds->Post();
            continue;
        }
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (ds->UpdateStatus() != TUpdateStatus::usInserted)
                continue;
            ds->Edit();
            EcrireChamp(*ds, "FOU_CODE", nouveau);
            ds->Post();
        }
    }
    for (TSQuery* q : {TblFouAdr, TblFouTel, TblContactFou})
        if (q->Active())
            q->ParamByName(S("FOU_CODE")).SetAsString(nouveau);
}

void TMdFournisseur::AnnulerFournisseur() {
    for (TDataSet* ds : aEcrire())
        if (ds->Active() && enSaisie(*ds))
            ds->Cancel();
    ::Annuler(aEcrire());
    FCodeAutomatique = false;
    FCodesPris.clear();
}

void TMdFournisseur::avantSuppression(TDataSet& ds) {
    const QString code = TexteChamp(ds, "FOU_CODE");
    QrRechFou->Close();
    QrRechFou->ParamByName(S("FOU_CODE")).SetAsString(code);
    QrRechFou->Open();
    const int nb = QrRechFou->FieldByName(S("NB")).AsInteger();
    QrRechFou->Close();
    if (nb > 0) {
        MessageDlgErreur(
            S("Ce fournisseur est utilisé dans le livre des achats, <B>Suppression Impossible</B>"));
        throw EAbort();
    }
    // The supplier goes with its contacts, its address and its telephones, in the one save.
    for (TSQuery* q : {TblContactFou, TblFouAdr, TblFouTel}) {
        q->Close();
        q->ParamByName(S("FOU_CODE")).SetAsString(code);
        q->Open();
        while (!q->IsEmpty())
            q->Delete();
    }
}

bool TMdFournisseur::Supprimer() {
    if (!TblFournisseur->Active() || TblFournisseur->IsEmpty())
        return false;
    const Drapeau d(FSuppression);
    try {
        TblFournisseur->Delete();
    } catch (const EAbort&) {
        ::Annuler(aEcrire());
        return false;
    } catch (...) {
        ::Annuler(aEcrire());
        TblFournisseur->Close();
        TblFournisseur->Open();
        throw;
    }
    return true;
}
