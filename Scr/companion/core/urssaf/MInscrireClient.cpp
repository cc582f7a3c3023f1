/*
 * Edits the CLI_SAP row of one client, checks it, and sends it to the URSSAF as a registration.
 * Ouvrir comes first: it loads or creates the row in TblCliSAP, on which the other steps work.
 * While the row is edited, field events keep the birth country and birth commune codes in step
 * with the labels typed. Inscrire then runs the checks, posts the row (which writes it at once),
 * obtains a token and sends the message. The INSEE search fills its own list, from which a commune
 * can be copied into the same row.
 */
#include "companion/core/urssaf/MInscrireClient.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/Sablier.h"
#include "companion/core/urssaf/MessagesUrssaf.h"
#include "companion/core/urssaf/RechercheInsee.h"
#include "companion/core/urssaf/UClasses.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/TransactionPrincipale.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Tail of the refusal for a name. ControleInscription puts the subject in front ("Le nom d'usage"
// and so on), hence the leading blank.
const QString kFinNom = QStringLiteral(
    " ne doit pas comporter de chiffres, ni de caractères spéciaux à l’exception de l'apostrophe ('), du "
    "tiret (-) et de l’espace ( ). Il ne doit ni commencer ni finir par un caractère spécial. Veuillez "
    "vérifier votre saisie");

// A label can match no country, one or several; ControlerPaysNaissance treats the three cases
// apart, so the query does not limit its rows.
const QString kSqlPays =
    QStringLiteral("SELECT COG, SAISIE_COMMUNE FROM SAP_PAYS_INSEE WHERE LIB_COG = :LIB");
const QString kSqlPaysCode = QStringLiteral("SELECT SAISIE_COMMUNE FROM SAP_PAYS_INSEE WHERE COG = :COG");
// Communes of different departments can share a label, so both codes are read: only the pair tells
// them apart.
const QString kSqlCommunes = QStringLiteral(
    "SELECT CODE_COMMUNE, CODE_DEPARTEMENT FROM SAP_COMMUNE WHERE LIBELLE_COMMUNE = :LIB ORDER BY CODE");

// The rows of a look-up, read once.
struct IcLecture {
    // The query lives and dies with the structure: a row must be read while the IcLecture is still
    // in scope.
    TSQuery q;
    IcLecture(const QString& sql, const QVariantMap& parametres) {
        q.SetSQL(sql);
        for (auto p = parametres.cbegin(); p != parametres.cend(); ++p)
            q.ParamByName(p.key()).SetValue(p.value());
        q.Open();
    }
    int nombre() { return q.RecordCount(); }
};

} // namespace

// The patterns as the service gives them nest their repetitions ("([A-Za-z'\- ])*)+", "([…]?){0,16}"),
// which a long text that does not match makes backtrack for ever; these accept the same texts.
bool TMdInscrireClient::IsNomValid(const QString& texte) {
    // The first and last characters are each matched by their own class, so two letters are the
    // minimum: "O'Neil" and "Le Goff" pass, "A", "Jean-" and "Zoé" do not.
    static const QRegularExpression motif(QStringLiteral("^[A-Za-z][A-Za-z' -]*[A-Za-z]$"));
    return motif.match(texte).hasMatch();
}

// Same rule as a name: "Jean Paul" passes, while "Jean, Paul" is refused for its comma.
bool TMdInscrireClient::IsPrenomValid(const QString& texte) {
    return IsNomValid(texte);
}

bool TMdInscrireClient::IsNumTelValid(const QString& texte) {
    // Both forms end with 6 or 7 and eight digits: 0612345678 has 10 characters, +33612345678 has
    // 12. A blank or a dot between the digits makes the match fail.
    static const QRegularExpression motif(QStringLiteral("^(?:0|\\+33)[67][0-9]{8}$"));
    return motif.match(texte).hasMatch();
}

bool TMdInscrireClient::IsMailValid(const QString& texte) {
    // Runs of letters and digits, one ".", "-" or "_" between two of them, "@", then runs each
    // followed by one of those signs and a last run of 2 to 4 letters. Each run is taken whole
    // (possessive): a sign or the "@" always ends it.
    static const QRegularExpression motif(
        QStringLiteral("^[a-zA-Z0-9]++(?:[._-][a-zA-Z0-9]++)*+@(?:[a-zA-Z0-9]++[._-])++[a-zA-Z]{2,4}$"));
    return motif.match(texte).hasMatch();
}

bool TMdInscrireClient::IsBICValid(const QString& texte) {
    // The last group is taken whole or not at all, so 8 and 11 characters pass and 9 or 10 do not.
    // Only the shape is tested.
    static const QRegularExpression motif(QStringLiteral("^[a-zA-Z]{6}[0-9a-zA-Z]{2}(?:[0-9a-zA-Z]{3})?$"));
    return motif.match(texte).hasMatch();
}

// Tests the shape only. The fixed part takes 2 + 2 + 4 + 7 = 15 characters and the tail up to 16,
// so lengths run from 15 to 31. Blanks between groups of four do not match.
bool TMdInscrireClient::IsIBANValid(const QString& texte) {
    static const QRegularExpression motif(
        QStringLiteral("^[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{4}[0-9]{7}[a-zA-Z0-9]{0,16}$"));
    return motif.match(texte).hasMatch();
}

TMdInscrireClient::TMdInscrireClient(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdInscrireClient"));
    // CLI_CODE gets its value in Ouvrir, which closes and reopens the query for each client.
    TblCliSAP = CreerRequeteCache(this, "TblCliSAP",
                                  QStringLiteral("SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"),
                                  "CLI_SAP", "CLI_CODE");
    QrLettreVoie = CreerRequete(this, "QrLettreVoie",
                                QStringLiteral("SELECT CODE, LIBELLE FROM SAP_LETTRE_VOIE ORDER BY CODE"));
    QrTypeVoie = CreerRequete(
        this, "QrTypeVoie", QStringLiteral("SELECT CODE, LIBELLE FROM SAP_REF_CODE_VOIES ORDER BY LIBELLE"));
    // Not opened by Ouvrir: ViderRechercheINSEE opens it, and each search reads it again when it
    // ends.
    QrRechINSEE = CreerRequete(
        this, "QrRechINSEE",
        QStringLiteral("SELECT ID, CODEINSEE, INTITULE, INTITULESANSARTICLE, TYPE, DATECREATION, "
                       "DATESUPPRESSION FROM SAP_RECHINSEE ORDER BY ID"));
    CodesPostaux = CreerRequetesCP(this);
    DsCliSAP = CreerSource(this, "DsCliSAP", TblCliSAP);
    DsLettreVoie = CreerSource(this, "DsLettreVoie", QrLettreVoie);
    DsTypeVoie = CreerSource(this, "DsTypeVoie", QrTypeVoie);
    DsRechINSEE = CreerSource(this, "DsRechINSEE", QrRechINSEE);

    // Runs on the Append of Ouvrir, which must have set cliCode_ before, since the key of the new
    // row is taken from it.
    TblCliSAP->OnNewRecord = [this](TDataSet& ds) {
        // Text columns start as empty strings rather than null. This comes before the defaults
        // below, which it would otherwise wipe out.
        for (TField* f : ds.Fields())
            if (f->DataType() == TFieldType::ftString)
                f->SetAsString(QString());
        EcrireChamp(ds, "CLI_CODE", cliCode_);
        EcrireChamp(ds, "ACTIF", QStringLiteral("T"));
        // Neither 1 nor 2, so Civilite() answers 0 and no choice is assumed for a new client.
        EcrireChamp(ds, "CIVILITE", -1);
        // Left null, which is what ControleInscription tests to demand a birth date.
        ds.FieldByName(QStringLiteral("DATENAISSANCE")).Clear();
        EcrireChamp(ds, "CODEPAYSNAISSANCE", QStringLiteral("99100"));
        EcrireChamp(ds, "LIBPAYSNAISSANCE", QStringLiteral("FRANCE"));
        EcrireChamp(ds, "FORCER_CP", QStringLiteral("F"));
    };
    // Runs at each opening, so the labels and the field events are set again every time Ouvrir
    // reopens the row.
    TblCliSAP->AfterOpen = [this](TDataSet& ds) {
        // The required-field message names each field as the window captions it.
        const std::pair<const char*, const char*> libelles[] = {
            {"NOMNAISSANCE", "Nom de naissance"},
            {"NOMUSAGE", "Nom d'usage"},
            {"PRENOMS", "Prénoms"},
            {"CODEPAYSNAISSANCE", "Pays de naissance"},
            {"LIBELLECOMMUNENAISSANCE", "Commune de naissance"},
            {"TELEPHONEPORTABLE", "Téléphone portable"},
            {"ADRESSEMAIL", "Courriel"},
            {"CODEPOSTAL", "Code postal"},
            {"LIBELLECOMMUNE", "Commune"},
        };
        for (const auto& [colonne, libelle] : libelles)
            ds.FieldByName(QLatin1String(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        // reglePays_ is tested when the event fires, not when it is attached: Ouvrir can silence
        // the rule for the time of a load without detaching anything.
        ds.FieldByName(QStringLiteral("LIBPAYSNAISSANCE")).OnChange = [this](TField& f) {
            if (reglePays_)
                ControlerPaysNaissance(f);
        };
        // This rule has no switch of its own; AffecterCommuneNaissance detaches the event when it
        // has to write the label without a check.
        ds.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")).OnChange = [this](TField& f) {
            ControlerCommuneNaissance(f);
        };
        // Copies each change of the birth name while SuivreNomUsage has the flag on; once it is
        // off, the two names are edited separately.
        ds.FieldByName(QStringLiteral("NOMNAISSANCE")).OnChange = [this](TField& f) {
            if (monsieur_)
                f.DataSet().FieldByName(QStringLiteral("NOMUSAGE")).SetAsString(f.AsString());
        };
    };
    // The row is written as soon as it is posted.
    TblCliSAP->AfterPost = [this](TDataSet&) { Ecrire(); };
}

// Called by AfterPost, so a plain Post on TblCliSAP is enough to reach the database; callers have
// no second step to remember.
void TMdInscrireClient::Ecrire() {
    Enregistrer(MdBaseFactDev->DbFactDev(), {TblCliSAP});
}

// Does nothing when no window is set, so the rules and checks also run without one.
void TMdInscrireClient::Focus(const char* controle) {
    if (fenetre_)
        fenetre_->Focus(QLatin1String(controle));
}

// Leaves the row in edition in both cases, new or existing, so the window can write to it
// directly.
void TMdInscrireClient::Ouvrir(const QString& cliCode) {
    // Set before the row is opened: OnNewRecord reads it for the key when the client has no row
    // yet.
    cliCode_ = cliCode;
    for (TSQuery* q : {QrLettreVoie, QrTypeVoie}) {
        q->Close();
        q->Open();
    }
    reglePays_ = false;
    // Puts the country rule back on however the method ends, an exception from a query included;
    // without it a failed opening would leave the rule off for the rest of the module's life.
    const struct Retablir {
        bool& r;
        ~Retablir() { r = true; }
    } retablir{reglePays_};
    TSQuery& r = *TblCliSAP;
    r.Close();
    r.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    r.Open();
    if (r.IsEmpty()) {
        // The defaults write the label "FRANCE" here. With the country rule on, that write would
        // look the country up and could move the focus while the window is still opening.
        r.Append();
    } else {
        r.Edit();
    }
    // Must follow the opening, since CommuneRequise reads the country code from the current row.
    if (fenetre_)
        fenetre_->ActiverCommuneNaissance(CommuneRequise());
}

int TMdInscrireClient::Civilite() const {
    const int c = TblCliSAP->FieldByName(QStringLiteral("CIVILITE")).AsInteger();
    // Any other value, the -1 of a new row included, counts as no choice.
    return c == 1 || c == 2 ? c : 0;
}

// The flag serves the later changes of the birth name; the copy below brings the usage name level
// at once. Unchecking only stops the following: the usage name already there stays.
void TMdInscrireClient::SuivreNomUsage(bool monsieur) {
    monsieur_ = monsieur;
    if (!monsieur)
        return;
    TDataSet& r = *TblCliSAP;
    if (!EnEdition(&r))
        r.Edit();
    EcrireChamp(r, "NOMUSAGE", TexteChamp(r, "NOMNAISSANCE"));
}

bool TMdInscrireClient::CommuneRequise() const {
    // Asks by code, not by label. A blank or unknown code finds no row and answers false, so the
    // commune is then not demanded.
    IcLecture pays(kSqlPaysCode, {{QStringLiteral("COG"), TexteChamp(*TblCliSAP, "CODEPAYSNAISSANCE")}});
    return !pays.q.IsEmpty() && TexteChamp(pays.q, "SAISIE_COMMUNE") == QLatin1String("T");
}

// Turns the label typed into a country code. The code and the birth commune are written only after
// exactly one country is found; an empty label changes nothing.
void TMdInscrireClient::ControlerPaysNaissance(TField& f) {
    const QString libelle = f.AsString();
    if (libelle.isEmpty())
        return;
    TDataSet& r = f.DataSet();
    IcLecture pays(kSqlPays, {{QStringLiteral("LIB"), libelle}});
    const int n = pays.nombre();
    if (n == 0) {
        MessageDlgErreur(
            QStringLiteral("Le pays saisi n'existe pas dans le référentiel INSEE, veuillez vérifier "
                           "votre saisie ou cliquer sur le bouton aide"));
        // If this write fires the change event again, the test for an empty label ends that second
        // pass at once.
        f.SetAsString(QString());
        return;
    }
    // Several countries share the label and nothing here can choose between them. The abort comes
    // before any write, so the code and the commune keep their values.
    if (n > 1) {
        MessageDlgErreur(QStringLiteral(
            "Plusieurs pays suite à votre saisie ont été trouvés, veuillez affiner votre saisie"));
        Focus("EdSAPPaysNaiss");
        throw EAbort();
    }
    pays.q.First();
    EcrireChamp(r, "CODEPAYSNAISSANCE", TexteChamp(pays.q, "COG"));
    const bool commune = TexteChamp(pays.q, "SAISIE_COMMUNE") == QLatin1String("T");
    // A commune left from the previous country would be sent with the new one, so its label and
    // both codes are emptied before the entry is closed.
    if (!commune) {
        AffecterCommuneNaissance(QString(), QString(), QString());
        if (fenetre_)
            fenetre_->ActiverCommuneNaissance(false);
        return;
    }
    // A commune already present is kept here; only the entry is opened and given the focus.
    if (fenetre_) {
        fenetre_->ActiverCommuneNaissance(true);
        fenetre_->Focus(QStringLiteral("EdSAPCommuneNaiss"));
    }
}

// Keeps the commune and department codes in step with the label. Either both codes end up
// belonging to a commune of that name, or they are emptied; a refusal ends in EAbort.
void TMdInscrireClient::ControlerCommuneNaissance(TField& f) {
    TDataSet& r = f.DataSet();
    const QString libelle = f.AsString();
    if (libelle.isEmpty()) {
        // No label, no codes: otherwise those of the commune just erased would remain in the row.
        EcrireChamp(r, "CODECOMMUNENAISSANCE", QString());
        EcrireChamp(r, "DEPARTEMENTNAISSANCE", QString());
        return;
    }
    IcLecture communes(kSqlCommunes, {{QStringLiteral("LIB"), libelle}});
    const int n = communes.nombre();
    if (n == 0) {
        MessageDlgErreur(QStringLiteral("La commune saisie n'existe pas dans le référentiel INSEE, veuillez "
                                        "vérifier votre saisie ou cliquer sur le bouton aide"));
        // Goes through the method that detaches the event, so emptying the label does not call
        // this rule from within itself.
        AffecterCommuneNaissance(QString(), QString(), QString());
        Focus("EdSAPCommuneNaiss");
        throw EAbort();
    }
    communes.q.First();
    if (n > 1) {
        // Chosen through a picker: the code set tells the commune among those of that name, as long
        // as it is one of theirs (the code of a commune typed before is not).
        const QString dep = TexteChamp(r, "DEPARTEMENTNAISSANCE");
        // Department and commune are compared together. With two namesakes in departments 14 and
        // 50, a row that holds 50 and the right commune code is accepted as it stands; a blank
        // commune code skips the loop and leads to the refusal.
        const QString com = TexteChamp(r, "CODECOMMUNENAISSANCE");
        for (; !com.trimmed().isEmpty() && !communes.q.Eof(); communes.q.Next())
            if (TexteChamp(communes.q, "CODE_COMMUNE") == com &&
                TexteChamp(communes.q, "CODE_DEPARTEMENT") == dep)
                return;
        MessageDlgErreur(
            QStringLiteral("Plusieurs commune suite à votre saisie ont été trouvées, veuillez affiner "
                           "votre saisie via le bouton ?"));
        // The codes matched none of the namesakes, so they belong to another commune and must not
        // stay beside this label.
        EcrireChamp(r, "CODECOMMUNENAISSANCE", QString());
        EcrireChamp(r, "DEPARTEMENTNAISSANCE", QString());
        Focus("EdSAPCommuneNaiss");
        throw EAbort();
    }
    // One commune only: its codes replace whatever the row held.
    EcrireChamp(r, "CODECOMMUNENAISSANCE", TexteChamp(communes.q, "CODE_COMMUNE"));
    EcrireChamp(r, "DEPARTEMENTNAISSANCE", TexteChamp(communes.q, "CODE_DEPARTEMENT"));
}

void TMdInscrireClient::AffecterPaysNaissance(const QString& code, const QString& libelle) {
    TDataSet& r = *TblCliSAP;
    if (!EnEdition(&r))
        r.Edit();
    // Writing the label next fires ControlerPaysNaissance, which looks it up, writes the code
    // again from the single match and opens or closes the commune entry.
    EcrireChamp(r, "CODEPAYSNAISSANCE", code);
    EcrireChamp(r, "LIBPAYSNAISSANCE", libelle);
}

void TMdInscrireClient::AffecterCommuneNaissance(const QString& departement, const QString& commune,
                                                 const QString& libelle) {
    // Reached from the pickers and from the two birth rules alike, so the row may or may not be in
    // edition already.
    TDataSet& r = *TblCliSAP;
    if (!EnEdition(&r))
        r.Edit();
    EcrireChamp(r, "DEPARTEMENTNAISSANCE", departement);
    EcrireChamp(r, "CODECOMMUNENAISSANCE", commune);
    // The event is detached before the label is written. The commune rule would otherwise search
    // SAP_COMMUNE for it, and could refuse a commune chosen on purpose or replace the two codes
    // just set.
    THandlerGuard garde;
    garde.DetachFieldEvents(r.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")));
    EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", libelle);
}

// Stops at the first refusal, so the order of the tests is the order in which the user meets the
// messages; an empty result means that all passed. It writes to the row on the way, which must
// therefore be in edition: Inscrire sees to that.
Controle TMdInscrireClient::ControleInscription(const SaisieInscription& s) {
    TDataSet& r = *TblCliSAP;
    const auto champ = [&r](const char* c) -> TField& { return r.FieldByName(QLatin1String(c)); };
    const auto texte = [&r](const char* c) { return TexteChamp(r, c); };
    if (s.civilite != 1 && s.civilite != 2)
        return Refus(QStringLiteral("La sélection de la civilité de votre client est obligatoire"), {},
                     QStringLiteral("RbCliCiv1"));
    EcrireChamp(r, "CIVILITE", s.civilite);
    // One line per name column: where to read it, which control to focus, how the message starts
    // and which pattern applies. A further name needs only another line in the table.
    struct Nom {
        const char* colonne;
        const char* controle;
        const char* debut;
        bool (*valide)(const QString&);
    };
    const Nom noms[] = {{"NOMNAISSANCE", "EdSAPNomNaiss", "Le nom de naissance", IsNomValid},
                        {"NOMUSAGE", "EdSAPNomUsage", "Le nom d'usage", IsNomValid},
                        {"PRENOMS", "EdSAPPrenoms", "Le prénom", IsPrenomValid}};
    for (const Nom& n : noms) {
        const QString controle = QLatin1String(n.controle);
        // The empty case is handled before the pattern, so a missing name gets the required-field
        // message and not the one about forbidden characters.
        if (auto c = ChampTexteRequis(champ(n.colonne), {}, controle))
            return c;
        if (!n.valide(texte(n.colonne)))
            return Refus(QString::fromUtf8(n.debut) + kFinNom, {}, controle);
    }
    if (champ("DATENAISSANCE").IsNull())
        return Refus(QStringLiteral("La date de naissance de votre client est obligatoire"), {},
                     QStringLiteral("EdSAPDateNaiss"));
    if (auto c = ChampTexteRequis(champ("CODEPAYSNAISSANCE"), {}, QStringLiteral("EdSAPPaysNaiss")))
        return c;
    // A country that asks for a birth commune is registered with one: the URSSAF refuses it without.
    if (CommuneRequise()) {
        if (auto c =
                ChampTexteRequis(champ("LIBELLECOMMUNENAISSANCE"), {}, QStringLiteral("EdSAPCommuneNaiss")))
            return c;
        // A label can stand in the row without its code, and the message to the URSSAF carries
        // both. This catches it before anything is sent.
        if (Vierge(texte("CODECOMMUNENAISSANCE")))
            return Refus(QStringLiteral("La commune saisie n'existe pas dans le référentiel INSEE, veuillez "
                                        "vérifier votre saisie ou cliquer sur le bouton aide"),
                         {}, QStringLiteral("EdSAPCommuneNaiss"));
    }
    if (auto c = ChampTexteRequis(champ("TELEPHONEPORTABLE"), {}, QStringLiteral("EdSAPTelPort")))
        return c;
    // The number is tested as typed, with nothing trimmed or removed: "06 12 34 56 78" is refused.
    if (!IsNumTelValid(texte("TELEPHONEPORTABLE")))
        return Refus(
            QStringLiteral("Le numéro de téléphone doit être composé de 10 chiffres (ou de 12 chiffres si "
                           "le premier caractère est un +), sans espace. Il doit commencer par 06, 07 ou "
                           "+33. Veuillez vérifier votre saisie"),
            {}, QStringLiteral("EdSAPTelPort"));
    if (auto c = ChampTexteRequis(champ("ADRESSEMAIL"), {}, QStringLiteral("EdSAPMail")))
        return c;
    if (!IsMailValid(texte("ADRESSEMAIL")))
        return Refus(QStringLiteral("L'adresse mail saisie est invalide Veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdSAPMail"));
    if (Vierge(s.confirmationMail))
        return Refus(
            QStringLiteral("Vous devez confirmer l'adresse mail de votre client Veuillez vérifier votre "
                           "saisie"),
            {}, QStringLiteral("EdConfirmerMail"));
    // Strict comparison: a difference of case or a trailing blank is enough to refuse.
    if (s.confirmationMail != texte("ADRESSEMAIL"))
        return Refus(QStringLiteral("Il existe une différence entre les 2 adresses mails saisies, veuillez "
                                    "vérifier votre saisie"),
                     {}, QStringLiteral("EdSAPMail"));
    const QString numero = texte("NUMEROVOIE");
    const QString voie = QStringLiteral("EdSAPNumVoie");
    if (numero == QLatin1String("0") || numero == QLatin1String("00") || numero == QLatin1String("000") ||
        numero == QLatin1String("0000"))
        return Refus(QStringLiteral("Le numéro de la voie ne peut-être égal à \"0\", \"00\", \"000\" ou "
                                    "\"0000\". Veuillez vérifier votre saisie"),
                     {}, voie);
    // The message carries the number as a JSON number: "12 bis" could not be sent.
    if (!NumeroVoieValide(numero))
        return Refus(
            QStringLiteral("Le numéro de la voie ne doit comporter que des chiffres, veuillez vérifier "
                           "votre saisie"),
            {}, voie);
    // The three tests from here chain the parts of the address. A letter needs a number, a number
    // needs a street label, and one of street, lieu-dit or complement must be there. "B" alone is
    // refused, 12 without a street too, while a lieu-dit alone passes.
    if (!Vierge(texte("LETTREVOIE")) && Vierge(numero))
        return Refus(
            QStringLiteral("Le numéro de la voie est obligatoire lorsque la lettre voie est renseignée, "
                           "veuillez vérifier votre saisie"),
            {}, voie);
    if (!Vierge(numero) && Vierge(texte("LIBELLEVOIE")))
        return Refus(QStringLiteral("Le libellé de la voie est obligatoire lorsque le numéro de la voie est "
                                    "renseigné. Veuillez vérifier votre saisie"),
                     {}, QStringLiteral("EdSAPLibelleVoie"));
    if (Vierge(texte("LIBELLEVOIE")) && Vierge(texte("LIEUDIT")) && Vierge(texte("COMPLEMENT")))
        return Refus(QStringLiteral("Vous devez renseigner soit le libellé de la voie, le lieu-dit ou le "
                                    "complément. Veuillez vérifier votre saisie"),
                     {}, QStringLiteral("EdSAPLibelleVoie"));
    if (auto c = ChampTexteRequis(champ("CODEPOSTAL"), {}, QStringLiteral("EdCodePostal")))
        return c;
    if (auto c = ChampTexteRequis(champ("LIBELLECOMMUNE"), {}, QStringLiteral("EdVille")))
        return c;
    // The post code and the town must match one row of CODE_POSTAUX together; a town spelt
    // otherwise than in that table finds nothing and is refused.
    const QVariant insee = ValeurParametree(
        QStringLiteral(
            "SELECT FIRST 1 CODE_INSEE FROM CODE_POSTAUX WHERE CODE_POSTAL = :CP AND VILLE = :VILLE"),
        {{QStringLiteral("CP"), texte("CODEPOSTAL")}, {QStringLiteral("VILLE"), texte("LIBELLECOMMUNE")}});
    if (insee.isNull())
        return Refus(
            QStringLiteral("Aucun code INSEE trouvé pour le code postal et la commune de l'adresse de "
                           "votre client"),
            {}, QStringLiteral("EdCodePostal"));
    // Never typed by the user: taken from the look-up so that Inscrire can read it back from the
    // row for the message.
    EcrireChamp(r, "CODECOMMUNE", insee.toString());
    // Only the ends are trimmed; an IBAN typed in groups keeps its inner blanks and fails the
    // pattern.
    const QString iban = s.iban.trimmed();
    if (iban.isEmpty())
        return Refus(QStringLiteral("La saisie de l'IBAN du compte bancaire de votre client est obligatoire"),
                     {}, QStringLiteral("EdSAPIBAN"));
    if (!IsIBANValid(iban))
        return Refus(QStringLiteral("L'IBAN saisi est incorrect Veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdSAPIBAN"));
    const QString bic = s.bic.trimmed();
    // The list of messages is empty: this refusal carries no text, only the control to focus. The
    // account holder below is treated the same way.
    if (bic.isEmpty())
        return Refus(QStringList{}, {}, QStringLiteral("EdSAPBIC"));
    if (!IsBICValid(bic))
        return Refus(QStringLiteral("Le BIC saisi est incorrect Veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdSAPBIC"));
    if (s.titulaire.trimmed().isEmpty())
        return Refus(QStringList{}, {}, QStringLiteral("EdSAPTitulaire"));
    return std::nullopt;
}

// The order matters: checks, post, token, then message. A failure at any step prevents those after
// it, and from the token on the row is already stored.
QString TMdInscrireClient::Inscrire(TClientUrssaf& client, const SaisieInscription& s) {
    TDataSet& r = *TblCliSAP;
    if (!EnEdition(&r))
        r.Edit();
    EcrireChamp(r, "ACTIF", QStringLiteral("T"));
    // A refusal leaves the method here, before the Post, so a row that fails a check is not
    // written by this call.
    AppliquerControle(ControleInscription(s), [this](const QString& c) {
        if (fenetre_)
            fenetre_->Focus(c);
    });
    // Stored before anything is sent: a refused registration keeps what was typed.
    r.Post();

    const std::unique_ptr<JetonOperation> jeton = client.JetonUrssafOuAbandon(
        QStringLiteral("Vous devez renseigner dans le paramétrage des services à la personne "
                       "votre client-id et client-secret fournis par l'URSSAF"),
        QStringLiteral(" / Abandon de l'inscription"));
    // Filled from the row just posted, except for the civility and the bank details, which come
    // from the window's entry; IBAN, BIC and holder are trimmed as they were for the checks.
    DonneesInscription d;
    const auto texte = [&r](const char* c) { return TexteChamp(r, c); };
    d.cliCode = cliCode_;
    d.adresseMail = texte("ADRESSEMAIL");
    d.codeCommune = texte("CODECOMMUNE");
    d.codeTypeVoie = texte("CODETYPEVOIE");
    d.complement = texte("COMPLEMENT");
    d.lettreVoie = texte("LETTREVOIE");
    d.libelleVoie = texte("LIBELLEVOIE");
    d.lieuDit = texte("LIEUDIT");
    d.numeroVoie = texte("NUMEROVOIE");
    d.libelleCommune = texte("LIBELLECOMMUNE");
    d.codePostal = texte("CODEPOSTAL");
    d.civilite = s.civilite;
    d.bic = s.bic.trimmed();
    d.iban = s.iban.trimmed();
    d.titulaire = s.titulaire.trimmed();
    d.codePaysNaissance = texte("CODEPAYSNAISSANCE");
    d.codeCommuneNaissance = texte("CODECOMMUNENAISSANCE");
    d.libelleCommuneNaissance = texte("LIBELLECOMMUNENAISSANCE");
    d.departementNaissance = texte("DEPARTEMENTNAISSANCE");
    d.dateNaissance = r.FieldByName(QStringLiteral("DATENAISSANCE")).AsDateTime().date();
    d.nomNaissance = texte("NOMNAISSANCE");
    d.nomUsage = texte("NOMUSAGE");
    d.telephonePortable = texte("TELEPHONEPORTABLE");
    d.prenoms = texte("PRENOMS");
    try {
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Inscription de votre client au service Tiers de Prestations de "
                                            "l'URSSAF...."));
        return client.incrireclient(*jeton, d);
    } catch (const EAbort&) {
        // Caught apart so that a silent abort stays silent: the handler below would show it as a
        // registration error.
        throw;
    } catch (const std::exception& e) {
        // The identifier is stored before the answer's history: once it is there the client is
        // registered, whatever failed after.
        const QString id =
            ValeurParametree(QStringLiteral("SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = :C"),
                             {{QStringLiteral("C"), cliCode_}})
                .toString();
        MessageDlgErreur(
            QStringLiteral(
                "Une erreur s'est produite lors de l'inscription de votre client. Message d'erreur : ") +
            TexteRefusBase(e));
        // The error has been shown in both cases. With an identifier stored the caller gets it as
        // after a normal registration; without one the operation is aborted.
        if (!id.trimmed().isEmpty())
            return id;
        throw EAbort();
    }
}

// The work table is emptied first, then the query reopened, so the list shown does not keep the
// rows of the former search.
void TMdInscrireClient::ViderRechercheINSEE() {
    ViderRechercheInsee();
    QrRechINSEE->Close();
    QrRechINSEE->Open();
}

void TMdInscrireClient::RechercherINSEE(TClientUrssaf& client, const QDate& date, bool toutesDates,
                                        const QString& nom, bool outreMer) {
    // Done before the checks, so a search refused for its date or its name also leaves an empty
    // list rather than old results.
    ViderRechercheINSEE();
    if (!toutesDates && !date.isValid()) {
        MessageDlgErreur(
            QStringLiteral("Si vous n'activez pas l'option \"Toutes les dates\", alors la date de "
                           "recherche est obligatoire avant de lancer une recherche INSEE"));
        Focus("EdDateDebut");
        throw EAbort();
    }
    if (nom.trimmed().isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("La commune de naissance est obligatoire avant de lancer une recherche INSEE"));
        Focus("EdRechCommune");
        throw EAbort();
    }
    QString jeton;
    {
        // The inner block ends the wait before any error message is shown below.
        AttenteGuard attente(TFenetreAttente::Chargement,
                             QStringLiteral("Demande d'autorisation d'accès à l'API de l'insee..."));
        jeton = client.accestokeninsee();
    }
    // A failure comes back as a text starting with "Erreur" in place of the token, so it has to be
    // tested before the text is used as one.
    if (jeton.startsWith(QLatin1String("Erreur"))) {
        MessageDlgErreur(jeton + QStringLiteral(" / Erreur lors de la génération du token"));
        throw EAbort();
    }
    // Takes the token already obtained and the means of asking for another.
    JetonOperation operation(jeton, [&client] { return client.accestokeninsee(); });
    // Reads the list again however the search ends, an exception included, so it shows the rows
    // that did arrive. Declared before the wait, it runs after the wait is over.
    const auto relire = qScopeGuard([this] {
        QrRechINSEE->Close();
        QrRechINSEE->Open();
        QrRechINSEE->First();
    });
    AttenteGuard attente(TFenetreAttente::Chargement,
                         QStringLiteral("Recherche des communes auprès de l'INSEE..."));
    client.RechercheCodeInsee(operation, DateRechercheInsee(date, toutesDates), nom, outreMer);
}

void TMdInscrireClient::AffecterCommuneINSEE() {
    TSQuery& q = *QrRechINSEE;
    // No search made yet, or nothing found: there is no commune to assign and the client's row is
    // left alone.
    if (!q.Active() || q.IsEmpty())
        return;
    const QString code = TexteChamp(q, "CODEINSEE").trimmed();
    const QString intitule = TexteChamp(q, "INTITULE");
    // The local reference gets the label in capitals, cut to 64 characters: "Saint-Denis" is
    // looked up and stored as "SAINT-DENIS".
    const QString libelle = intitule.toUpper().left(64);
    const CodeInseeDecoupe d = DecouperCodeInsee(code);
    const QVariantMap cle{{QStringLiteral("CODE"), code}, {QStringLiteral("LIB"), libelle}};
    // Looked up by code and label together, so assigning the same commune twice adds it once,
    // while a known code under another label gets a row of its own.
    if (ValeurParametree(
            QStringLiteral("SELECT 1 FROM SAP_COMMUNE WHERE CODE = :CODE AND LIBELLE_COMMUNE = :LIB"), cle)
            .isNull()) {
        // Starts from the key of the look-up, so the row inserted is exactly the one the next
        // look-up will find.
        QVariantMap valeurs = cle;
        valeurs.insert(QStringLiteral("DEP"), d.departement);
        valeurs.insert(QStringLiteral("COM"), d.commune);
        valeurs.insert(QStringLiteral("CP"), CodePostalCommuneInsee(code));
        EnTransactionPrincipale([&] {
            ExecuterParametree(
                QStringLiteral("INSERT INTO SAP_COMMUNE (CODE, LIBELLE_COMMUNE, CODE_DEPARTEMENT, "
                               "CODE_COMMUNE, CODE_POSTAL, REFERENTIEL) VALUES (:CODE, :LIB, :DEP, "
                               ":COM, :CP, 'F')"),
                valeurs);
        });
    }
    // The client's row takes the title as the INSEE writes it, cut to 50 characters, not the
    // capitals of the reference. The codes come straight from the split, with no search by label.
    AffecterCommuneNaissance(d.departement, d.commune, intitule.left(50));
}
