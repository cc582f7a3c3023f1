// The entry checks of the client module: the client before its save, a contact before its post,
// and the birth-country and birth-commune rules of the personal-services row.
#include "clients/core/MClient.h"

#include "clients/core/MClientInterne.h"

#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

#include <memory>

using namespace ClientInterne;

namespace {
const QString kMsgPrefixe = QStringLiteral(
    "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie");
const QString kMsgDebutFixe = QStringLiteral(
    "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, veuillez vérifier "
    "votre saisie");
const QString kMsgLongueurFixe = QStringLiteral(
    "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 (France), veuillez "
    "vérifier votre saisie");
const QString kMsgLongueurFax = QStringLiteral(
    "Vous devez saisir 9 chiffres pour le n° de téléphone du fax lorsque le préfixe est +33 (France), "
    "veuillez vérifier votre saisie");
const QString kMsgLongueurPort = QStringLiteral(
    "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 (France), "
    "veuillez vérifier votre saisie");
const QString kMsgDebutPort = QStringLiteral("Un numéro de téléphone portable français (+33) doit commencer "
                                             "par 6 ou 7, veuillez vérifier votre saisie");
const QString kMsgAdresse = QStringLiteral("Vous devez renseigner soit une des deux lignes d'adresse ou le "
                                           "lieu dit, veuillez vérifier votre saisie");

const QString kMsgCiviliteSAP = QStringLiteral("Le champ civilité est obligatoire");
// Shared ending of the three name messages below; it begins with a space because it is glued
// directly after the name of the field concerned.
const QString kFinMsgNom = QStringLiteral(" ne doit pas comporter de chiffres, ni de caractères spéciaux à "
                                          "l’exception de l'apostrophe ('), du tiret "
                                          "(-) et de l’espace ( ). Il ne doit ni commencer ni finir par un "
                                          "caractère spécial. Veuillez vérifier votre "
                                          "saisie");
const QString kMsgNomNaissance = QStringLiteral("Le nom de naissance") + kFinMsgNom;
const QString kMsgNomUsage = QStringLiteral("Le nom d'usage") + kFinMsgNom;
const QString kMsgPrenom = QStringLiteral("Le prénom") + kFinMsgNom;
const QString kMsgDateNaissance = QStringLiteral("La date de naissance de votre client est obligatoire");
const QString kMsgTelSAP =
    QStringLiteral("Le numéro de téléphone doit être composé de 10 chiffres (ou de 12 chiffres si le premier "
                   "caractère est un "
                   "+), sans espace. Il doit commencer par 06, 07 ou +33. Veuillez vérifier votre saisie");
const QString kMsgMailSAP =
    QStringLiteral("L'adresse mail saisie est invalide Veuillez vérifier votre saisie");
const QString kMsgNumVoieZero = QStringLiteral("Le numéro de la voie ne peut-être égal à \"0\", \"00\", "
                                               "\"000\" ou \"0000\". Veuillez vérifier votre saisie");
const QString kMsgNumVoieLettre = QStringLiteral("Le numéro de la voie est obligatoire lorsque la lettre "
                                                 "voie est renseignée, veuillez vérifier votre saisie");
const QString kMsgLibelleVoie = QStringLiteral("Le libellé de la voie est obligatoire lorsque le numéro de "
                                               "la voie est renseigné. Veuillez vérifier votre "
                                               "saisie");
const QString kMsgVoieLieuDit = QStringLiteral(
    "Vous devez renseigner soit le libellé de la voie, le lieu-dit ou le complément. Veuillez vérifier votre "
    "saisie");
// The text stops before the mail address, which controleSAP() appends when it builds the refusal.
const QString kMsgCommuneInconnue = QStringLiteral(
    "Aucune référence à la commune saisie trouvée dans le référentiel Brevalis, envoyer un mail à ");

// Asked under both duplicate findings that follow: the finding is the statement, this is the
// yes/no question put with it.
const QString kQuestionCreation = QStringLiteral("Confirmez-vous la création de ce client ?");
const QString kMsgRaisocIdentique = QStringLiteral("Un client avec une raison sociale identique existe déjà");
const QString kMsgTelIdentique =
    QStringLiteral("Un client avec un numéro de téléphone identique existe déjà");

const QString kMsgContactCivilite = QStringLiteral("Le champ <B>CIVILITE</B> est obligatoire");
const QString kMsgContactMail =
    QStringLiteral("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie");
const QString kMsgContactEnvoiFact = QStringLiteral(
    "Si vous cochez la case \"destinataire devis/factures par mail\", vous devez saisir une adresse e-mail "
    "pour ce contact");

const QString kMsgPaysInconnu = QStringLiteral(
    "Le pays saisi n'existe pas dans le référentiel INSEE, veuillez vérifier votre saisie ou cliquer sur le "
    "bouton aide");
const QString kMsgPaysMultiples =
    QStringLiteral("Plusieurs pays suite à votre saisie ont été trouvés, veuillez affiner votre saisie");
const QString kMsgCommuneNaissInconnue = QStringLiteral(
    "La commune saisie n'existe pas dans le référentiel INSEE, veuillez vérifier votre saisie ou cliquer sur "
    "le bouton aide");
const QString kMsgCommunesMultiples =
    QStringLiteral("Plusieurs communes suite à votre saisie ont été trouvées, veuillez affiner votre saisie "
                   "via le bouton ?");

// COG is the country code copied into the personal-services row; SAISIE_COMMUNE equal to "T" means
// that a birth commune has to be entered for that country.
const QString kSqlPaysInsee =
    QStringLiteral("SELECT COG, SAISIE_COMMUNE FROM SAP_PAYS_INSEE WHERE LIB_COG = :LIB_COG");
const QString kSqlCommuneNaiss = QStringLiteral(
    "SELECT CODE_COMMUNE, CODE_DEPARTEMENT FROM SAP_COMMUNE WHERE LIBELLE_COMMUNE = :LIBELLE_COMMUNE");
const QString kSqlCodePostal =
    QStringLiteral("SELECT CODE_INSEE FROM CODE_POSTAUX WHERE CODE_POSTAL = :CODE_POSTAL AND VILLE = :VILLE");
// One row is enough, since only the presence of a match is tested. The condition on CLI_CODE keeps
// the client from being found as its own duplicate.
const QString kSqlRaisocIdentique = QStringLiteral(
    "SELECT FIRST 1 CLI_CODE FROM CLIENT WHERE CLI_RAISOC = :VALEUR AND CLI_CODE <> :CLI_CODE");
// The number typed is compared with the three numbers of every other client, exactly as stored.
const QString kSqlTelIdentique =
    QStringLiteral("SELECT FIRST 1 CLI_CODE FROM CLI_TEL WHERE CLI_CODE <> :CLI_CODE AND "
                   "(CLI_TEL_FIXE = :VALEUR OR CLI_FAX = :VALEUR OR CLI_PORT = :VALEUR)");

QString texte(const TDataSet& ds, const char* colonne) {
    return TexteChamp(ds, colonne);
}

// The rows a query returns, closed again.
struct Lecture {
    // Owned here and created without a parent, so the query goes away with the Lecture; whatever
    // is needed from its rows must be read before that object leaves its scope.
    std::unique_ptr<TSQuery> q;
    Lecture(const QString& sql, const QList<QPair<QString, QString>>& valeurs)
        : q(CreerRequete(nullptr, "QrControleClient", sql)) {
        // The values travel as parameters and not inside the SQL text, so a name holding an
        // apostrophe, common in French towns, does not disturb the statement.
        for (const auto& [nom, valeur] : valeurs)
            q->ParamByName(nom).SetAsString(valeur);
        q->Open();
    }
    // Lets the birth-place checks tell apart no match, exactly one match and several matches.
    int nombre() { return q->RecordCount(); }
};

// One telephone number of the card's "Compléments" page with its prefix.
struct Telephone {
    // The first two members are column names of the dataset under check, the next two are the
    // component names to focus on a refusal. This lets the same checks serve the client's phone
    // row and the contact row.
    const char* prefixe;
    const char* numero;
    QString controlePrefixe;
    QString controleNumero;
    QString messageLongueur;
    // Leading digits accepted for a +33 number; the national leading 0 is not part of what is
    // typed.
    QStringList debuts;
    QString messageDebut;
};

// Checks the prefix alone. An empty prefix is accepted; "33" is refused and "+33" passes. The
// number itself is left to controleNumero().
Controle controleTelephone(const TDataSet& ds, const Telephone& t, const QString& page) {
    const QString prefixe = texte(ds, t.prefixe);
    if (!prefixe.isEmpty() && !prefixe.startsWith(QLatin1Char('+')))
        return Refus(kMsgPrefixe, page, t.controlePrefixe);
    return std::nullopt;
}

// Applies the French numbering rules, and only when the prefix is exactly "+33": an empty number,
// or one with another prefix or none, is accepted as typed.
Controle controleNumero(const TDataSet& ds, const Telephone& t, const QString& page) {
    const QString numero = texte(ds, t.numero);
    if (numero.isEmpty() || texte(ds, t.prefixe) != QLatin1String("+33"))
        return std::nullopt;
    // Counts every character, spaces included. "0612345678" has 10 and is refused, as is "6 12 34
    // 56 78" with 13, while "612345678" has the 9 expected.
    if (numero.size() != 9)
        return Refus(t.messageLongueur, page, t.controleNumero);
    // One matching start is enough. With the mobile list, "612345678" passes on "6"; with the
    // landline list the same number matches nothing and falls through to the refusal below.
    for (const QString& debut : t.debuts)
        if (numero.startsWith(debut))
            return std::nullopt;
    return Refus(t.messageDebut, page, t.controleNumero);
}

// Used for landline and fax alike. 6 and 7 are left out because they belong to the mobile list
// below.
const QStringList kDebutsFixe{"1", "2", "3", "4", "5", "8", "9"};
const QStringList kDebutsPort{"6", "7"};

// An address row: lines and locality, postcode, town.
struct Adresse {
    // Column names, given per address because the invoicing row carries the suffix _FACT on its
    // columns while head office and delivery do not.
    const char* ligne1;
    const char* ligne2;
    const char* lieuDit;
    const char* cp;
    const char* ville;
    QString page;
    // A single control stands for both lines and the locality, since any one of the three
    // satisfies the rule.
    QString ctrlLigne;
    QString ctrlCP;
    QString ctrlVille;
};

// Three rules in order: at least one of the two lines or the locality is filled, then the
// postcode, then the town. The first one broken is returned, so the user is led to one control at
// a time.
Controle controleAdresse(TDataSet& ds, const Adresse& a) {
    if (Vierge(texte(ds, a.ligne1)) && Vierge(texte(ds, a.ligne2)) && Vierge(texte(ds, a.lieuDit)))
        return Refus(kMsgAdresse, a.page, a.ctrlLigne);
    if (auto c = ChampTexteRequis(ds.FieldByName(QString::fromLatin1(a.cp)), a.page, a.ctrlCP))
        return c;
    return ChampTexteRequis(ds.FieldByName(QString::fromLatin1(a.ville)), a.page, a.ctrlVille);
}

// Head-office column names; the callers add "_FACT" to reach the invoicing row and nothing for the
// delivery row. The country is absent on purpose of this list's two uses: marking unknown keeps
// it, and suivreSiege() copies it separately.
const char* const kColonnesLignes[] = {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT",
                                       "CLI_BP",   "CLI_CP",   "CLI_VILLE"};

// A row that follows the head office, marked unknown: lines, locality, box, postcode and town
// emptied, the country kept, the postcode no longer forced.
void marquerInconnue(TDataSet& ds, const QString& suffixe) {
    // A satellite that is not open has no row to change, so it is skipped without an error.
    if (!ds.Active())
        return;
    // The row has to be in an entry state before its fields are assigned. It is not posted here:
    // the change stays pending in the row.
    mettreEnSaisie(ds);
    ds.FieldByName(QStringLiteral("ADR_INCONNUE")).SetAsString(QStringLiteral("T"));
    for (const char* nom : kColonnesLignes)
        ds.FieldByName(QString::fromLatin1(nom) + suffixe).SetAsString(QString());
    ds.FieldByName(QStringLiteral("ADR_FORCEE")).SetAsString(QStringLiteral("F"));
}

// A row that follows the head office takes its lines, locality, box, postcode, town and country.
void suivreSiege(TDataSet& siege, TDataSet& ds, const QString& suffixe) {
    if (!ds.Active())
        return;
    mettreEnSaisie(ds);
    // Source and target differ only by the suffix: CLI_ADR1 of the head office goes to
    // CLI_ADR1_FACT for invoicing and to CLI_ADR1 for delivery. Whatever the target held is
    // overwritten.
    for (const char* nom : kColonnesLignes)
        ds.FieldByName(QString::fromLatin1(nom) + suffixe)
            .SetValue(siege.FieldValue(QString::fromLatin1(nom)));
    ds.FieldByName(QStringLiteral("CLI_PAYS") + suffixe)
        .SetValue(siege.FieldValue(QStringLiteral("CLI_PAYS")));
}

// The labels the required-field message names, where the module declares one.
void poserLibelles(TDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> libelles) {
    if (!ds.Active())
        return;
    // A column the dataset does not have is passed over, so the label table may name more than the
    // query returns.
    for (const auto& [colonne, libelle] : libelles)
        if (TField* f = ds.FindField(QString::fromLatin1(colonne)))
            f->SetDisplayLabel(QString::fromUtf8(libelle));
}
} // namespace

// Called at the start of each round of checks and not once for all, because poserLibelles() skips
// closed datasets: one opened later gets its labels at the next check.
void TMdClient::poserLibellesControles() {
    poserLibelles(*TblCliAdr, {{"CLI_CP", "CODE POSTAL"}, {"CLI_VILLE", "VILLE"}});
    poserLibelles(*TblCliAdrFact, {{"CLI_CP_FACT", "CODE POSTAL"}, {"CLI_VILLE_FACT", "VILLE"}});
    poserLibelles(*TblcliSAP, {{"NOMNAISSANCE", "Nom de naissance"},
                               {"NOMUSAGE", "Nom d'usage"},
                               {"PRENOMS", "Prénoms"},
                               {"CODEPAYSNAISSANCE", "Code pays de naissance"},
                               {"TELEPHONEPORTABLE", "Téléphone portable"},
                               {"ADRESSEMAIL", "Adresse mail"},
                               {"CODEPOSTAL", "Code postal"},
                               {"LIBELLECOMMUNE", "Libellé commune"}});
    poserLibelles(*TblContactCli, {{"CLI_INTERLOCUTEUR", "INTERLOCUTEUR"}});
}

// Messages come first and the focus move last, so the user lands on the faulty control once the
// boxes are closed. A failure with no message, such as a declined duplicate question, only moves
// the focus.
void TMdClient::montrer(const EchecControle& echec) {
    for (const QString& message : echec.messages)
        MessageDlgErreur(message);
    // Without an open card the messages are still shown; there is just nothing to bring forward.
    if (Carte && (!echec.page.isEmpty() || !echec.controle.isEmpty()))
        Carte->MontrerControle(echec.page, echec.controle);
}

void TMdClient::ControleSaisieClient() {
    if (const Controle echec = ControleClient()) {
        montrer(*echec);
        throw EAbort();
    }
}

// More than a test: on the way it also rewrites the delivery and invoicing rows that follow the
// head office, and controleSAP() fills two personal-services columns. These changes remain in the
// rows even when a later check fails, so calling it has effects on the pending data.
Controle TMdClient::ControleClient() {
    poserLibellesControles();
    TDataSet& cli = *TblClient;
    TDataSet& tel = *TblCliTel;
    TDataSet& siege = *TblCliAdrSiege;

    if (auto c = ChampTexteRequis(cli.FieldByName(QStringLiteral("COD_CIV")), kPageGeneral,
                                  QStringLiteral("EdCatJur")))
        return c;
    if (auto c = ChampTexteRequis(cli.FieldByName(QStringLiteral("CLI_RAISOC")), kPageGeneral,
                                  QStringLiteral("EdRaisoc")))
        return c;

    // A row still being inserted counts although the dataset may report itself empty; without the
    // second test, the numbers of a new client could go unchecked.
    if (tel.Active() && (!tel.IsEmpty() || enSaisie(tel))) {
        const Telephone telephones[] = {
            {"CLI_PREF_TEL", "CLI_TEL_FIXE", QStringLiteral("EdCliPRefTel"), QStringLiteral("EdCliTel"),
             kMsgLongueurFixe, kDebutsFixe, kMsgDebutFixe},
            {"CLI_PREF_FAX", "CLI_FAX", QStringLiteral("EdCliPRefFax"), QStringLiteral("EdCliFax"),
             kMsgLongueurFax, kDebutsFixe, kMsgDebutFixe},
            {"CLI_PREF_PORT", "CLI_PORT", QStringLiteral("EdPrefPort"), QStringLiteral("EdCliPort"),
             kMsgLongueurPort, kDebutsPort, kMsgDebutPort},
        };
        // Prefix and number are checked together for each line, so failures come in the order
        // landline, fax, mobile. ControleContactClient() orders them differently.
        for (const Telephone& t : telephones) {
            if (auto c = controleTelephone(tel, t, kPageComplements))
                return c;
            if (auto c = controleNumero(tel, t, kPageComplements))
                return c;
        }
    }

    // 1 means that the client has its own invoicing address; every other value makes the row
    // follow the head office. CLI_ADR_F plays the same part for delivery.
    const bool factSuitSiege = cli.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() != 1;
    const bool livSuitSiege = cli.FieldByName(QStringLiteral("CLI_ADR_F")).AsInteger() != 1;
    // Anything other than "F", an empty value included, counts as an unknown head office, whose
    // address is then not checked.
    if (texte(siege, "ADR_INCONNUE") != QLatin1String("F")) {
        // Narrower than factSuitSiege: only 0 spreads the unknown mark. A value such as 2 also
        // follows the head office, but it is handled by the copy further down.
        if (cli.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() == 0)
            marquerInconnue(*TblCliAdrFact, QStringLiteral("_FACT"));
        if (cli.FieldByName(QStringLiteral("CLI_ADR_F")).AsInteger() == 0)
            marquerInconnue(*TblCliAdr, QString());
    } else if (auto c = controleAdresse(siege, {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_CP", "CLI_VILLE",
                                                kPageGeneral, QStringLiteral("EdAdresseLig1"),
                                                QStringLiteral("EdCodePostal"), QStringLiteral("EdVille")})) {
        return c;
    }

    // A known head office is copied into the rows that follow it; an unknown one has just marked
    // them unknown.
    const bool siegeConnu = texte(siege, "ADR_INCONNUE") == QLatin1String("F");
    // An invoicing address of its own is checked only when it is marked as known; the head office
    // then plays no part in it.
    if (!factSuitSiege) {
        if (texte(*TblCliAdrFact, "ADR_INCONNUE") == QLatin1String("F"))
            if (auto c = controleAdresse(
                    *TblCliAdrFact, {"CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_CP_FACT",
                                     "CLI_VILLE_FACT", kPageAdresseFact, QStringLiteral("EdCliAdrFact1"),
                                     QStringLiteral("EdCPFact"), QStringLiteral("EdVilleFact")}))
                return c;
    } else if (siegeConnu || cli.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() != 0) {
        // Not reached when the flag is 0 and the head office is unknown: marquerInconnue() has
        // just emptied that row, and a copy would put back any lines the head office still holds.
        // With a flag of 2 the copy is made even from an unknown head office.
        suivreSiege(siege, *TblCliAdrFact, QStringLiteral("_FACT"));
    }
    // Same logic as for invoicing, on CLI_ADR_F and the columns without suffix.
    if (!livSuitSiege) {
        if (texte(*TblCliAdr, "ADR_INCONNUE") == QLatin1String("F"))
            if (auto c = controleAdresse(*TblCliAdr,
                                         {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_CP", "CLI_VILLE",
                                          kPageAdrLivraison, QStringLiteral("EdCliAdrLiv1"),
                                          QStringLiteral("EdCPLiv"), QStringLiteral("EdVilleLiv")}))
                return c;
    } else if (siegeConnu || cli.FieldByName(QStringLiteral("CLI_ADR_F")).AsInteger() != 0) {
        suivreSiege(siege, *TblCliAdr, QString());
    }

    // Runs after the addresses, so general and address errors are reported before those of the
    // personal-services page.
    if (auto c = controleSAP())
        return c;

    // Kept for the end because it puts questions to the user: they are asked only once every other
    // check has passed. An existing client being edited is not compared with the others.
    if (cli.State() == TDataSetState::dsInsert)
        return rechercheDoublons();
    return std::nullopt;
}

// Checks the personal-services row in the order title, names, birth, phone, mail, address,
// stopping at the first failure. It writes CIVILITE and CODECOMMUNE itself, as neither is checked
// as a typed value.
Controle TMdClient::controleSAP() {
    TDataSet& sap = *TblcliSAP;
    // A row that is closed, merely displayed or not active has nothing to validate. An unchanged
    // row is therefore not checked again when only other data of the client is modified.
    if (!sap.Active() || !enSaisie(sap) || texte(sap, "ACTIF") != QLatin1String("T"))
        return std::nullopt;
    const QString page = kPageCliSAP;
    // The title is read from the card's radio group, not from the dataset. With no card open it
    // becomes -1, which the next test refuses.
    const int titre = Carte ? Carte->CiviliteSAP() : -1;
    if (titre != 0 && titre != 1)
        return Refus(kMsgCiviliteSAP, page, QStringLiteral("CbxCivilite"));
    // The stored code is not the button's index: index 1 ("M.") is stored as 1 and index 0 ("Mme")
    // as 2.
    sap.FieldByName(QStringLiteral("CIVILITE")).SetAsInteger(titre == 1 ? 1 : 2);

    struct Nom {
        const char* colonne;
        // The outside check that applies to this column: both surnames share one, the first names
        // have their own.
        bool (*accepte)(const QString&);
        QString message;
        QString controle;
    };
    const Nom noms[] = {
        {"NOMNAISSANCE", ControleNomSAP, kMsgNomNaissance, QStringLiteral("EdSAPNomNiass")},
        {"NOMUSAGE", ControleNomSAP, kMsgNomUsage, QStringLiteral("EdSAPNomUsage")},
        {"PRENOMS", ControlePrenomSAP, kMsgPrenom, QStringLiteral("EdSAPPrenoms")},
    };
    for (const Nom& n : noms) {
        TField& f = sap.FieldByName(QString::fromLatin1(n.colonne));
        // The required-field check comes before the outside one, so that an empty name gets the
        // message naming the missing field and not the one about forbidden characters.
        if (auto c = ChampTexteRequis(f, page, n.controle))
            return c;
        if (!n.accepte(f.AsString()))
            return Refus(n.message, page, n.controle);
    }
    // A date has no text to examine, so it is tested for null instead of going through
    // ChampTexteRequis().
    if (sap.FieldByName(QStringLiteral("DATENAISSANCE")).IsNull())
        return Refus(kMsgDateNaissance, page, QStringLiteral("EdSAPDateNaiss"));
    if (auto c = ChampTexteRequis(sap.FieldByName(QStringLiteral("CODEPAYSNAISSANCE")), page,
                                  QStringLiteral("EdSAPPaysNaiss")))
        return c;
    TField& portable = sap.FieldByName(QStringLiteral("TELEPHONEPORTABLE"));
    if (auto c = ChampTexteRequis(portable, page, QStringLiteral("EdSAPTelPort")))
        return c;
    if (!ControleTelSAP(portable.AsString()))
        return Refus(kMsgTelSAP, page, QStringLiteral("EdSAPTelPort"));
    TField& mail = sap.FieldByName(QStringLiteral("ADRESSEMAIL"));
    if (auto c = ChampTexteRequis(mail, page, QStringLiteral("EdSAPMail")))
        return c;
    if (!ControleMailSAP(mail.AsString()))
        return Refus(kMsgMailSAP, page, QStringLiteral("EdSAPMail"));

    // The number is compared as text: "0" to "0000" are refused one by one, whereas "05" or an
    // empty value goes on to the next tests.
    const QString numero = texte(sap, "NUMEROVOIE");
    if (numero == QLatin1String("0") || numero == QLatin1String("00") || numero == QLatin1String("000") ||
        numero == QLatin1String("0000"))
        return Refus(kMsgNumVoieZero, page, QStringLiteral("EdSAPNumVoie"));
    // A letter such as "B" only completes a number, so it is refused alone. The focus goes to the
    // number, which is the missing part.
    if (!Vierge(texte(sap, "LETTREVOIE")) && Vierge(numero))
        return Refus(kMsgNumVoieLettre, page, QStringLiteral("EdSAPNumVoie"));
    // With a number, the street label is compulsory even if a locality is given: "12" with only
    // LIEUDIT filled is refused here.
    if (!Vierge(numero) && Vierge(texte(sap, "LIBELLEVOIE")))
        return Refus(kMsgLibelleVoie, page, QStringLiteral("EdSAPLibelleVoie"));
    // Reached with no number, or with a number and its street. One of the three is then enough: a
    // locality alone passes.
    if (Vierge(texte(sap, "LIBELLEVOIE")) && Vierge(texte(sap, "LIEUDIT")) &&
        Vierge(texte(sap, "COMPLEMENT")))
        return Refus(kMsgVoieLieuDit, page, QStringLiteral("EdSAPLibelleVoie"));
    if (auto c =
            ChampTexteRequis(sap.FieldByName(QStringLiteral("CODEPOSTAL")), page, QStringLiteral("EdSAPCP")))
        return c;
    if (auto c = ChampTexteRequis(sap.FieldByName(QStringLiteral("LIBELLECOMMUNE")), page,
                                  QStringLiteral("EdSAPCommune")))
        return c;
    // Postcode and town are searched as a pair, so a town that exists under another postcode is
    // not found.
    Lecture cp(kSqlCodePostal, {{QStringLiteral("CODE_POSTAL"), texte(sap, "CODEPOSTAL")},
                                {QStringLiteral("VILLE"), texte(sap, "LIBELLECOMMUNE")}});
    if (cp.q->IsEmpty())
        return Refus(kMsgCommuneInconnue + AdresseContactBrevalis(), page, QStringLiteral("EdSAPCP"));
    cp.q->First();
    // The commune code is derived from the pair just found and rewritten at each successful check,
    // so it follows a correction of the postcode or town.
    sap.FieldByName(QStringLiteral("CODECOMMUNE"))
        .SetAsString(cp.q->FieldByName(QStringLiteral("CODE_INSEE")).AsString());
    return std::nullopt;
}

// Looks for another client with the same company name, then with one of the same phone numbers. A
// match does not forbid the creation: the user decides, up to four times, once for the name and
// once for each number.
Controle TMdClient::rechercheDoublons() {
    const QString code = codeCourant();
    // Both statements use the same two parameter names, VALEUR and CLI_CODE, which is what lets
    // one helper run either of them.
    const auto existe = [&code](const QString& sql, const QString& valeur) {
        Lecture l(sql, {{QStringLiteral("VALEUR"), valeur}, {QStringLiteral("CLI_CODE"), code}});
        return !l.q->IsEmpty();
    };
    const auto confirmer = [](const QString& constat, const QString& page,
                              const QString& controle) -> Controle {
        // A yes returns no failure and the search goes on with the next value; a no stops it.
        if (MessageDlgInfoAsk(constat, kQuestionCreation))
            return std::nullopt;
        // The list of messages is empty because the question has already told the user what was
        // found; the page and control still direct the focus.
        return Refus(QStringList{}, page, controle);
    };
    const QString raisoc = texte(*TblClient, "CLI_RAISOC");
    if (existe(kSqlRaisocIdentique, raisoc))
        if (auto c = confirmer(kMsgRaisocIdentique, kPageGeneral, QStringLiteral("EdRaisoc")))
            return c;
    if (!TblCliTel->Active())
        return std::nullopt;
    const std::pair<const char*, const char*> numeros[] = {
        {"CLI_TEL_FIXE", "EdCliTel"}, {"CLI_FAX", "EdCliFax"}, {"CLI_PORT", "EdCliPort"}};
    for (const auto& [colonne, controle] : numeros) {
        const QString numero = texte(*TblCliTel, colonne);
        // Without this, an empty number could match the empty numbers of other clients and raise a
        // meaningless question.
        if (Vierge(numero))
            continue;
        // Each number is compared with all three columns of the others: a landline here that is
        // someone else's fax number also counts.
        if (existe(kSqlTelIdentique, numero))
            if (auto c = confirmer(kMsgTelIdentique, kPageComplements, QString::fromLatin1(controle)))
                return c;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Contacts

Controle TMdClient::ControleContact() {
    poserLibellesControles();
    return ControleContactClient(*TblContactCli);
}

// Works on the dataset it receives and uses nothing of the module, so it can check any row having
// the contact columns. The page is left empty in each refusal because the dialog has only controls
// to focus.
Controle ControleContactClient(TDataSet& ct) {
    // -1 stands for no title chosen, as a radio group gives it.
    if (ct.FieldByName(QStringLiteral("CLI_CIVILITE")).AsInteger() == -1)
        return Refus(kMsgContactCivilite, {}, kCtrlContactCivilite);
    if (auto c = ChampTexteRequis(ct.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")), {},
                                  kCtrlContactInterlocuteur))
        return c;
    const QString mail = texte(ct, "CLI_MAIL");
    // An empty address is accepted at this point; it becomes a failure only at the end, if the
    // contact is to receive invoices.
    if (!mail.isEmpty() && !EmailValide(mail))
        return Refus(kMsgContactMail, {}, kCtrlContactMail);
    const Telephone fixe{"CLI_PREF_TEL",   "CLI_TEL",   kCtrlContactPrefTel, kCtrlContactTel,
                         kMsgLongueurFixe, kDebutsFixe, kMsgDebutFixe};
    const Telephone port{"CLI_PREF_PORT",  "CLI_PORT",  kCtrlContactPrefPort, kCtrlContactPort,
                         kMsgLongueurPort, kDebutsPort, kMsgDebutPort};
    // Both prefixes are checked before either number: with a mobile prefix "33" and a landline
    // number too short, the prefix is reported first.
    if (auto c = controleTelephone(ct, fixe, {}))
        return c;
    if (auto c = controleTelephone(ct, port, {}))
        return c;
    if (auto c = controleNumero(ct, fixe, {}))
        return c;
    if (auto c = controleNumero(ct, port, {}))
        return c;
    // A malformed address was already refused above, so only its absence remains to be tested
    // here.
    if (texte(ct, "ENVOI_FACT") == QLatin1String("T") && mail.isEmpty())
        return Refus(kMsgContactEnvoiFact, {}, kCtrlContactMail);
    return std::nullopt;
}

void TMdClient::TblContactCliBeforePost(TDataSet&) {
    if (const Controle echec = ControleContact()) {
        for (const QString& message : echec->messages)
            MessageDlgErreur(message);
        // Null while the dialog is closed; the messages are shown and the post is stopped all the
        // same.
        if (SaisieContact)
            SaisieContact->MontrerControle(echec->page, echec->controle);
        // Raised from the before-post handler, it prevents the row from being posted and leaves it
        // in entry for correction.
        throw EAbort();
    }
}

// ---------------------------------------------------------------------------------------------
// Birth country and commune

bool TMdClient::PaysSansCommune(const QString& libelle) {
    // No country entered: there is nothing to ask a commune for.
    if (libelle.trimmed().isEmpty())
        return true;
    Lecture pays(kSqlPaysInsee, {{QStringLiteral("LIB_COG"), libelle}});
    // A label that is unknown or shared by several countries gives no single answer, and is
    // treated as needing no commune. No message is shown here, unlike in controlerPaysNaissance().
    if (pays.nombre() != 1)
        return true;
    pays.q->First();
    return pays.q->FieldByName(QStringLiteral("SAISIE_COMMUNE")).AsString() != QLatin1String("T");
}

// Translates the country label into its code. No match empties the label, several keep it and
// abort, and exactly one fills the code and settles whether a commune is expected.
void TMdClient::controlerPaysNaissance(TField& champ) {
    const QString libelle = champ.AsString();
    // Also ends the matter if emptying the label further down brings the control back here.
    if (libelle.isEmpty())
        return;
    TDataSet& sap = champ.DataSet();
    Lecture pays(kSqlPaysInsee, {{QStringLiteral("LIB_COG"), libelle}});
    const int n = pays.nombre();
    if (n == 0) {
        MessageDlgErreur(kMsgPaysInconnu);
        champ.SetAsString(QString());
        return;
    }
    if (n > 1) {
        MessageDlgErreur(kMsgPaysMultiples);
        if (Carte)
            Carte->MontrerControle(kPageCliSAP, QStringLiteral("EdSAPPaysNaiss"));
        // The typed text is kept, so the user can complete it instead of starting again.
        throw EAbort();
    }
    pays.q->First();
    sap.FieldByName(QStringLiteral("CODEPAYSNAISSANCE"))
        .SetAsString(pays.q->FieldByName(QStringLiteral("COG")).AsString());
    const bool commune =
        pays.q->FieldByName(QStringLiteral("SAISIE_COMMUNE")).AsString() == QLatin1String("T");
    if (!commune) {
        // A commune left from a previous country would contradict the new one, so its code and
        // label are both emptied.
        sap.FieldByName(QStringLiteral("CODECOMMUNENAISSANCE")).SetAsString(QString());
        THandlerGuard garde;
        // The label's handlers are detached so that this internal clearing is not taken for an
        // entry by the user.
        garde.DetachFieldEvents(sap.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")));
        sap.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")).SetAsString(QString());
    }
    // The fields above are set with or without a card; only the enabling of the commune entry and
    // the move to it depend on it.
    if (Carte) {
        Carte->ActiverCommuneNaissance(commune);
        if (commune)
            Carte->MontrerControle(QString(), QStringLiteral("EdSAPCommuneNaiss"));
    }
}

// Same principle as for the country, but a single match gives two values, the commune's code and
// its department. A blank label is left alone.
void TMdClient::controlerCommuneNaissance(TField& champ) {
    const QString libelle = champ.AsString();
    if (Vierge(libelle))
        return;
    TDataSet& sap = champ.DataSet();
    Lecture communes(kSqlCommuneNaiss, {{QStringLiteral("LIBELLE_COMMUNE"), libelle}});
    const int n = communes.nombre();
    if (n == 0) {
        MessageDlgErreur(kMsgCommuneNaissInconnue);
        {
            // The inner block ends the guard as soon as the label is emptied, so the two
            // assignments after it run outside its reach.
            THandlerGuard garde;
            garde.DetachFieldEvents(champ);
            champ.SetAsString(QString());
        }
        sap.FieldByName(QStringLiteral("CODECOMMUNENAISSANCE")).SetAsString(QString());
        sap.FieldByName(QStringLiteral("DEPARTEMENTNAISSANCE")).SetAsString(QString());
        // With a card, the user is sent back to the entry and the operation is aborted. Without
        // one, the method returns normally, label, code and department being empty.
        if (Carte) {
            Carte->MontrerControle(kPageCliSAP, QStringLiteral("EdSAPCommuneNaiss"));
            throw EAbort();
        }
        return;
    }
    if (n > 1) {
        // Chosen through the look-up dialog: its code tells the commune among those of that name.
        if (!Vierge(texte(sap, "CODECOMMUNENAISSANCE")))
            return;
        // Several communes bear the name and no code says which one is meant, so the user has to
        // pick it through the help button.
        MessageDlgErreur(kMsgCommunesMultiples);
        if (Carte)
            Carte->MontrerControle(kPageCliSAP, QStringLiteral("EdSAPCommuneNaiss"));
        throw EAbort();
    }
    // Exactly one commune matches: its code and department replace whatever the row held before.
    communes.q->First();
    sap.FieldByName(QStringLiteral("CODECOMMUNENAISSANCE"))
        .SetAsString(communes.q->FieldByName(QStringLiteral("CODE_COMMUNE")).AsString());
    sap.FieldByName(QStringLiteral("DEPARTEMENTNAISSANCE"))
        .SetAsString(communes.q->FieldByName(QStringLiteral("CODE_DEPARTEMENT")).AsString());
}
