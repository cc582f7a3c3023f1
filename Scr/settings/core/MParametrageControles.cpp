// The checks of the general settings window's save: the company record and everything the
// window edits with it, the mileage scale, the loyalty record and the first fiscal year.
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/os/SecretStore.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/FenetreParametrage.h"
#include "settings/core/MParametrage.h"

#include <algorithm>

namespace {
// A date counts as missing when the field is null and also when it holds a value that isn't a
// valid date.
bool dateVide(const TDataSet& ds, const char* colonne) {
    const TField& f = ds.FieldByName(QString::fromLatin1(colonne));
    return f.IsNull() || !f.AsDateTime().isValid();
}

// French numbers with the prefix "+33" are written without their leading 0: nine digits.
const RegleTelephone kTelephones[] = {
    {"ENT_PREF_TEL",
     "ENT_TEL",
     QString(),
     QStringLiteral("EdEntTel"),
     9,
     {"1", "2", "3", "4", "5", "8", "9"},
     QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                    "(France), veuillez vérifier votre saisie"),
     QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                    "veuillez vérifier votre saisie")},
    {"ENT_PREF_FAX",
     "ENT_FAX",
     QStringLiteral("EdCliPRefFax"),
     QStringLiteral("EdCliFax"),
     9,
     {"1", "2", "3", "4", "5", "8", "9"},
     QStringLiteral("Vous devez saisir 9 chiffres pour le n° de fax lorsque le préfixe est +33 (France), "
                    "veuillez vérifier votre saisie"),
     QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                    "veuillez vérifier votre saisie")},
    {"ENT_PREF_PORT",
     "ENT_PORTABLE",
     QStringLiteral("EdEntPrefPort"),
     QStringLiteral("EdEntPort"),
     9,
     {"6", "7"},
     QStringLiteral(
         "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 "
         "(France), veuillez vérifier votre saisie"),
     QStringLiteral("Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez "
                    "vérifier votre saisie")},
};

// A registration box and the number it makes compulsory: the flag column, the number column, the
// control to show and the message.
struct Registre {
    const char* drapeau;
    const char* numero;
    const char* controle;
    const char* message;
};
// Walked in this order, so with two numbers missing only the first one in the table is reported.
// The messages hold accents and are decoded as UTF-8 where they are used.
const Registre kRegistres[] = {
    {"ENT_RCS", "NUM_RCS", "EdNumRCS",
     "Le numéro d'immatriculation au registre du commerce et des sociétés (RCS) est obligatoire si vous "
     "cochez "
     "la case \"Inscrit au Registre du commerce et des sociétés...\", veuillez vérifier votre saisie"},
    {"ENT_RM", "NUM_RM", "EdNumRM",
     "Le numéro d'immatriculation au répertoire des métiers (RM) est obligatoire si vous cochez la case "
     "\"Inscrit au répertoire des métiers...\", veuillez vérifier votre saisie"},
    {"ENT_FORMATEUR", "NUM_FORMATEUR", "EdNumFormateur",
     "Le numéro de déclaration d'activité est obligatoire si vous cochez la case \"Formateur\", veuillez "
     "vérifier votre saisie"},
};

// A column that must not be blank, with the control and the message for a refusal.
struct ChampRequis {
    const char* colonne;
    const char* controle;
    const char* message;
};
// Applied as a whole when ENT_ASS_PRO is ticked, and not at all otherwise.
const ChampRequis kAssurance[] = {
    {"ENT_ASS_RAISOC", "EdAssRaisoc",
     "La raison sociale de l'assureur lorsque vous déclarez posséder une RC PRO est obligatoire, veuillez "
     "vérifier votre saisie"},
    {"ENT_ASS_ADR", "EdAssAdresse",
     "L'adresse de l'assureur lorsque vous déclarez posséder une RC PRO est obligatoire, veuillez vérifier "
     "votre saisie"},
    {"ENT_ASS_NUMCONTRAT", "EdAssNumContrat",
     "Le numéro du contrat d'assurance lorsque vous déclarez posséder une RC PRO est obligatoire, veuillez "
     "vérifier votre saisie"},
    {"ENT_ASS_COUV", "EdAssCouvContrat",
     "La couverture géographique du contrat d'assurance lorsque vous déclarez posséder une RC PRO est "
     "obligatoire, veuillez vérifier votre saisie"},
};

// Ties the colour column of a document type to the window state that tells whether a custom colour
// was picked. The flag is a pointer to member, so that one loop can read a different bool for each
// type.
struct CouleurPerso {
    const char* colonne;
    int entree; // the "Perso." entry of the document type
    const char* selecteur;
    const char* documents;
    bool EtatFenetreParametrage::*choisie;
};
// The custom entry has a different number for each type: 5 means custom for invoices, 6 for
// quotes, and so on up to 11. A value of 6 in ID_COULEUR_FACT therefore doesn't trigger the check.
// Changing the rows of the colour list means changing these numbers too.
const CouleurPerso kCouleurs[] = {
    {"ID_COULEUR_FACT", 5, "AdvSelColorFA", "factures", &EtatFenetreParametrage::couleurFA},
    {"ID_COULEUR_DEV", 6, "AdvSelColorDV", "devis", &EtatFenetreParametrage::couleurDV},
    {"ID_COULEUR_ACP", 7, "AdvSelColorAC", "acomptes", &EtatFenetreParametrage::couleurAC},
    {"ID_COULEUR_AAC", 8, "AdvSelColorAA", "avoirs acomptes", &EtatFenetreParametrage::couleurAA},
    {"ID_COULEUR_AAV", 9, "AdvSelColorAV", "avoirs sur factures", &EtatFenetreParametrage::couleurAV},
    {"ID_COULEUR_BDC", 10, "AdvSelColorBC", "bons de commandes", &EtatFenetreParametrage::couleurBC},
    {"ID_COULEUR_BDC_FOU", 11, "AdvSelColorCF", "bons de commandes fournisseurs",
     &EtatFenetreParametrage::couleurCF},
};

// The sum of the twelve monthly columns of the first row of the initial turnover, to the cent.
double sommeInitCA(TSQuery& q, const char* prefixe) {
    // Closed and opened again so that the sum comes from the rows as they are now and not from an
    // earlier check.
    q.Close();
    q.Open();
    double somme = 0;
    // The month is padded to two digits, so prefix SERV and month 3 read SERV_03. With 100 in
    // SERV_01, 50.5 in SERV_02 and 0 elsewhere the result is 150.5.
    for (int mois = 1; mois <= 12; ++mois)
        somme += q.FieldByName(
                      QStringLiteral("%1_%2").arg(QLatin1String(prefixe)).arg(mois, 2, 10, QLatin1Char('0')))
                     .AsFloat();
    // Rounding removes the residue of adding doubles, which could otherwise make the caller's test
    // against 0 succeed on an amount far below a cent.
    return arrondi(somme, 2);
}

// Scale failures share the same ending and the same page. No single control is named, since the
// fault lies between rows.
Controle erreurBareme(const QString& texteErreur) {
    return Refus(texteErreur + QStringLiteral("Veuillez vérifier votre saisie"), QStringLiteral("AdvIK"));
}
} // namespace

// Goes through the form page by page and returns the first failure, or nothing when the whole form
// passes. It isn't a pure check: it fills derived fields of the company record, which must
// therefore be in edit, and may clear the password and update the footer heights. These writes
// stay in the records when a later check refuses, and the next attempt computes them again.
Controle TMdParametrage::ControleEntreprise() {
    TDataSet& ent = *TblEntreprise;
    const EtatFenetreParametrage etat = etatFenetre();
    // Cleared at each attempt, so that an earlier answer doesn't survive. If the user agreed to
    // drop services ("S"), was then refused on the insurance page and switched to a mixed
    // activity, no later line would clear the mark and the save would still reset that turnover.
    FReinitCA.clear();

    // Company details
    if (auto c = ControleRaisonSocialeAdresse(
            ent, etat.edEntCPVisible ? QStringLiteral("EdEntCP") : QStringLiteral("EdListCP"),
            etat.edEntVilleVisible ? QStringLiteral("EdEntVille") : QStringLiteral("EdListVille")))
        return c;
    // The billing address is looked at only when its box is ticked. One of the two address lines
    // or the locality is enough, while postcode and town are both required.
    if (ChampVrai(ent, "ENT_ADR_F")) {
        if (Vierge(TexteChamp(ent, "ENT_ADR_1_FACT")) && Vierge(TexteChamp(ent, "ENT_ADR_2_FACT")) &&
            Vierge(TexteChamp(ent, "ENT_LIEU_DIT_FACT")))
            return Refus(
                QStringLiteral("Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit de "
                               "l'adresse de facturation, veuillez vérifier votre saisie"),
                kPageCoord, QStringLiteral("EdEntAdr1Fact"));
        if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_ADR_CP_FACT")), kPageCoord,
                                      QStringLiteral("EdEntCPFact")))
            return c;
        if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_ADR_VILLE_FACT")), kPageCoord,
                                      QStringLiteral("EdEntVilleFact")))
            return c;
    }
    // Stops at the first number that fails, in the order landline, fax, mobile.
    for (const RegleTelephone& regle : kTelephones)
        if (auto c = ControleTelephone(ent, regle))
            return c;
    if (auto c = ControleMail(ent))
        return c;
    // The title comes from an unbound control, so it has to be copied into the record here. No
    // choice is stored as "-1" and not left null.
    EcrireChamp(ent, "CIV_DIRIGEANT", etat.civilite ? QString::number(*etat.civilite) : QStringLiteral("-1"));

    // Registration
    if (auto c = ControleImmatriculation(ent, *QrTestCodeNAF))
        return c;
    // A registration number is compulsory only if its own box is ticked; a number typed without
    // the box passes.
    for (const Registre& r : kRegistres)
        if (ChampVrai(ent, r.drapeau) && Vierge(TexteChamp(ent, r.numero)))
            return Refus(QString::fromUtf8(r.message), kPageImmatriculation, QString::fromLatin1(r.controle));

    // Activity
    EcrireChamp(ent, "DATE_DEB_ACCRE", ent.FieldByName(QStringLiteral("DT_DEBUT_ACT")).Value());
    // Must pass before the activity is worked out, because the code, the control shown on a
    // refusal and the contribution profile all depend on ENT_CAISSE.
    if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_CAISSE")), kPageActivite,
                                  QStringLiteral("RGEntCaisse"),
                                  {QStringLiteral("Vous devez renseigner votre activité")}))
        return c;
    const QString caisse = TexteChamp(ent, "ENT_CAISSE");
    // Works the activity code out of the fund, the window's choices, two flags of the record and
    // the code it holds at present. No result means that the choices don't settle on one activity.
    const auto code =
        CodeActivite(caisse, etat.activite, TexteChamp(ent, "PROF_REGLEMENTEE"), TexteChamp(ent, "SSI"),
                     ent.FieldByName(QStringLiteral("ACTIVITE")).AsInteger());
    if (!code)
        return Refus(QStringLiteral("Vous devez préciser le détail de votre activité"), kPageActivite,
                     caisse == QLatin1String("C") ? QStringLiteral("GBCIPAV") : QStringLiteral("GBRSI"));
    // Stored before the remaining checks, so after a later refusal the record already holds the
    // new code, and the next attempt passes that one to CodeActivite.
    EcrireChamp(ent, "ACTIVITE", *code);
    // Whether the activity is the main one is asked only for fund "C" with the liberal CIPAV
    // choice; in other cases the column may stay empty.
    if (caisse == QLatin1String("C") && etat.activite.liberalCIPAV)
        if (auto c =
                ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_CIPAV_PRINC")), kPageActivite,
                                 QStringLiteral("RGCIPAVActivitePrinc"),
                                 {QStringLiteral("Vous devez préciser s'il s'agit ou non de votre activité "
                                                 "principale")}))
            return c;
    // A mixed activity sells both goods and services, so neither the initial turnover nor the
    // existing invoices can contradict it, and both questions are skipped.
    const FamilleActivite famille = FamilleCode(*code);
    if (famille != FamilleActivite::Mixte) {
        // The sum is taken on the opposite side: a company selling only goods is tested on its
        // SERV columns, one selling only services on its BIENS columns.
        const bool biensSeuls = famille == FamilleActivite::BiensSeuls;
        // The initial turnover of the side the company no longer sells is reset by the save.
        if (sommeInitCA(biensSeuls ? *QrRechServInitCA : *QrRechBiensInitCA, biensSeuls ? "SERV" : "BIENS") >
            0) {
            const QString constat =
                biensSeuls
                    ? QStringLiteral("Vous avez déclaré des prestations de services dans le CA initial, si "
                                     "vous cochez uniquement la vente de marchandises, votre comptabilité "
                                     "sera incohérente")
                    : QStringLiteral(
                          "Vous avez déclaré des ventes de marchandises dans le CA initial, si vous "
                          "cochez uniquement la vente de prestations de service, votre "
                          "comptabilité sera incohérente");
            // The refusal carries no message, because the user has just answered the question;
            // refuser then only shows the control and stops the save.
            if (!MessageDlgInfoAsk(constat, kConfirmez))
                return Refus(QStringList{}, kPageActivite, QStringLiteral("RGEntCaisse"));
            // Only notes what to reset: "S" for services when the company keeps goods, "B" for
            // goods when it keeps services. Nothing is written yet, as a later check may still
            // refuse.
            FReinitCA = biensSeuls ? QStringLiteral("S") : QStringLiteral("B");
        }
        // Asked after the turnover question. If this one refuses, the mark set above stays until
        // the next attempt clears it.
        if (auto c = ConfirmerFacturesExistantes(famille, kPageActivite, QStringLiteral("RGEntCaisse")))
            return c;
    }
    // Built from the code just worked out, so it has to come after ACTIVITE is settled.
    // AnnulerModifications drops the profile handed over here.
    ProfilCotisations profil = ProfilCotisationsEntreprise(ent, *code);
    profil.caisse = caisse;
    ServicesCotisations().MajProfilCotisations(profil);
    if (ChampVrai(ent, "SSI")) {
        // Year 0 stands for nothing entered and has its own message. Any other year below 2018
        // gets the second one, so 2017 is refused and 2018 passes.
        if (profil.anneeSsi == 0)
            return Refus(
                QStringLiteral("L'année de rattachement à la SSI est obligatoire, Veuillez vérifier votre "
                               "saisie"),
                kPageActivite, QStringLiteral("EdAnneeRattachementSSI"));
        if (profil.anneeSsi < 2018)
            return Refus(
                QStringLiteral("L'année de rattachement à la SSI ne peut être antérieur à 2018, veuillez "
                               "vérifier votre saisie"),
                kPageActivite, QStringLiteral("EdAnneeRattachementSSI"));
    }

    // Insurance
    if (ChampVrai(ent, "ENT_ASS_PRO"))
        for (const ChampRequis& r : kAssurance)
            if (Vierge(TexteChamp(ent, r.colonne)))
                return Refus(QString::fromUtf8(r.message), QStringLiteral("AdvAssurance"),
                             QString::fromLatin1(r.controle));

    // Client numbering
    TDataSet& gene = *QrParamGene;
    // Unlike most of the checks above, this one concerns the general settings record, with the
    // numbering choice read from the window's unbound control.
    if (auto c = ControlePrefixeClient(gene, etat.rgPrefCli))
        return c;

    // Document colours
    for (const CouleurPerso& c : kCouleurs)
        if (gene.FieldByName(QString::fromLatin1(c.colonne)).AsInteger() == c.entree && !(etat.*c.choisie))
            return Refus(
                QStringLiteral("Si vous sélectionnez \"Perso.\" pour la couleur de vos %1, vous devez "
                               "sélectionner une couleur via le bouton de sélection")
                    .arg(QString::fromUtf8(c.documents)),
                QStringLiteral("AdvLogo"), QString::fromLatin1(c.selecteur));

    // Support contract (the texts as stored, untrimmed)
    TDataSet& cape = *QrCAPE;
    // The support contract is checked only when it is in use, and its fields are tested in the
    // order address holder, address, postcode, town, dates.
    if (ChampVrai(cape, "CAPE_UTIL")) {
        const QString page = QStringLiteral("AdvCAPE");
        if (TexteChamp(cape, "CAPE_RAISOC").isEmpty())
            return Refus(
                QStringLiteral("La raison sociale de l'entreprise du Contrat d'Appui est obligatoire"), page,
                QStringLiteral("EdCAPERaisoc"));
        // As for the billing address, one of the three columns is enough.
        if (TexteChamp(cape, "CAPE_ADR1").isEmpty() && TexteChamp(cape, "CAPE_ADR2").isEmpty() &&
            TexteChamp(cape, "CAPE_LIEU_DIT").isEmpty())
            return Refus(QStringLiteral("L'adresse de l'entreprise du Contrat d'Appui est obligatoire"), page,
                         QStringLiteral("EdCAPEAdr1"));
        // The refusal names the edit or the list, whichever of the two the window shows, so that
        // the user isn't sent to a hidden control.
        if (TexteChamp(cape, "CAPE_CP").isEmpty())
            return Refus(QStringLiteral("Le code postal de l'entreprise du Contrat d'Appui est obligatoire"),
                         page,
                         etat.edCAPECPVisible ? QStringLiteral("EdCAPECP") : QStringLiteral("EdCAPEListeCP"));
        if (TexteChamp(cape, "CAPE_VILLE").isEmpty())
            return Refus(
                QStringLiteral("La commune de l'entreprise du Contrat d'Appui est obligatoire"), page,
                etat.edCAPEVilleVisible ? QStringLiteral("EdCAPEVille") : QStringLiteral("EdCAPEListeVille"));
        if (dateVide(cape, "CAPE_DATE_DEBUT"))
            return Refus(QStringLiteral("La date de début du Contrat d'Appui est obligatoire"), page,
                         QStringLiteral("EdCAPEDateDebut"));
        if (dateVide(cape, "CAPE_DATE_FIN"))
            return Refus(QStringLiteral("La date de fin du Contrat d'Appui est obligatoire"), page,
                         QStringLiteral("EdCAPEDatefin"));
    }

    // Personal services
    TDataSet& sp = *QrServPers;
    const QString pageSP = QStringLiteral("AdvSP");
    // Identifier and secret are compulsory only with the connection box ticked; without it the
    // stored secret isn't even opened.
    if (ChampVrai(sp, "SP_CONNEXION_URSSAF")) {
        const QString caseUrssaf =
            QStringLiteral(" lorsque vous cochez la case \"Identifiants de connexion au "
                           "service URSSAF pour l'avance au crédit d'impôt immédiat\"");
        const QString clientId = TexteChamp(sp, "CLIENT_ID");
        if (Vierge(clientId))
            return Refus(QStringLiteral("Vous devez renseigner votre client-id fourni par l'URSSAF") +
                             caseUrssaf,
                         pageSP, QStringLiteral("EdClientID"));
        // Exactly 36 characters, counted on the text as it stands, so a space pasted at the end
        // makes 37 and is refused. The blank test comes first to give an empty field its own
        // message.
        if (clientId.size() != 36)
            return Refus(
                QStringLiteral("Le nombre de caractère du client-id saisi est incorrect (36 caractères "
                               "attendus), veuillez vérifier votre saisie"),
                pageSP, QStringLiteral("EdClientID"));
        // What was typed, else the stored secret opened here (a secret that cannot be opened
        // counts as missing: the user types it again).
        QString secret;
        // Tests whether something was typed, not whether it is filled: a secret the user emptied
        // is taken as empty and refused below, and the stored one isn't used in its place.
        if (FClientSecretSaisi) {
            secret = *FClientSecretSaisi;
        } else {
            try {
                // Only ESecretError is handled; another exception leaves the check and stops the
                // save.
                secret = SecretStore::unseal(TexteChamp(sp, "CLIENT_SECRET"));
            } catch (const SecretStore::ESecretError&) {
                secret.clear();
            }
        }
        if (Vierge(secret))
            return Refus(QStringLiteral("Vous devez renseigner votre client-secret fourni par l'URSSAF") +
                             caseUrssaf,
                         pageSP, QStringLiteral("EdClientSecret"));
        // The length is checked on the readable text, as the sealed text in the record need not
        // have the same length.
        if (secret.size() != 36)
            return Refus(
                QStringLiteral("Le nombre de caractère du client-secret saisi est incorrect (36 caractères "
                               "attendus), veuillez vérifier votre saisie"),
                pageSP, QStringLiteral("EdClientSecret"));
    }
    // The declaration and the approval are independent: each one ticked needs its own number and
    // date, and both can be ticked together.
    if (ChampVrai(sp, "SP_AGR_SIMPLE")) {
        if (Vierge(TexteChamp(sp, "SP_NUM_AGR_SIMPLE")))
            return Refus(QStringLiteral("Le numéro de déclaration est obligatoire si vous cochez la case "
                                        "\"Déclaration\""),
                         pageSP, QStringLiteral("EdNumAgrSimple"));
        if (dateVide(sp, "SP_DATE_AGR_SIMPLE"))
            return Refus(QStringLiteral("La date de la déclaration est obligatoire si vous cochez la case "
                                        "\"Déclaration\""),
                         pageSP, QStringLiteral("EdSPDateSimple"));
    }
    if (ChampVrai(sp, "SP_AGR_QUALITE")) {
        if (Vierge(TexteChamp(sp, "SP_NUM_AGR_QUALITE")))
            return Refus(
                QStringLiteral("Le numéro d'agrément  est obligatoire si vous cochez la case \"Agrément\""),
                pageSP, QStringLiteral("EdNumAgrQualite"));
        if (dateVide(sp, "SP_DATE_AGR_QUALITE"))
            return Refus(
                QStringLiteral("Le date d'obtention de l'agrément est obligatoire si vous cochez la case "
                               "\"Agrément\""),
                pageSP, QStringLiteral("EdSPDateQualite"));
    }

    // Application password
    if (FMdpModifie) {
        // Reached only if the password page was touched, so an unchanged password isn't asked for
        // again. With protection switched off the stored value is emptied; with it on, the typed
        // entries go through ControleNouveauMotDePasse.
        if (!ChampVrai(gene, "APP_MDP")) {
            // The general settings may not be in edit at this point, and the write needs them to
            // be.
            gene.Edit();
            EcrireChamp(gene, "PWD", QString());
        } else if (auto c = ControleNouveauMotDePasse(gene, etat.motDePasse)) {
            return c;
        }
    }

    // Backups
    if (auto c = ControleSauvegarde(gene))
        return c;

    // Print margins
    for (const auto& [colonne, controle] :
         {std::pair{"TOP_MARGIN", "EdTopMargin"}, {"BOTTOM_MARGIN", "EdBottomMargin"}})
        if (auto c = ChampNumRequis(TblParam_Edt->FieldByName(QString::fromLatin1(colonne)),
                                    QStringLiteral("AdvEditionGeneral"), QString::fromLatin1(controle)))
            return c;

    // Footer heights, then the scale
    if (QrPrefixe->State() == TDataSetState::dsEdit) {
        // The heights come from the window's state and not from bound fields. They are copied only
        // if QrPrefixe is already in edit, since nothing here opens an edit on it and an untouched
        // record must stay so.
        EcrireChamp(*QrPrefixe, "DOC_HEIGHT_FACT", etat.hauteurPiedFact);
        EcrireChamp(*QrPrefixe, "DOC_HEIGHT_DEVIS", etat.hauteurPiedDevis);
        EcrireChamp(*QrPrefixe, "DOC_HEIGHT_BDC", etat.hauteurPiedBdC);
    }
    // The scale comes last, so its result is the answer for the whole form.
    return ControleBareme(SourceBareme::Fenetre);
}

// Checks that the brackets follow on from 0 km without a gap. Passes at once when the general
// settings are closed, when mileage isn't in use or when the method has no scale, as with method
// 0. An empty scale passes too, since there is no row to compare. With the window as source it
// also replaces the list the window shows.
Controle TMdParametrage::ControleBareme(SourceBareme source) {
    TDataSet& gene = *QrParamGene;
    if (!gene.Active() || !ChampVrai(gene, "PARAM_IK"))
        return std::nullopt;
    const int methode = gene.FieldByName(QStringLiteral("METHODE_PARAM_IK")).AsInteger();
    if (methode != 1 && methode != 2)
        return std::nullopt;
    BaremeIK bareme;
    // Shared by both sources so that they are read alike. Bounds and amounts are rounded to two
    // decimals because the comparisons below work in steps of 0.01. The number stays 0 until the
    // rows are sorted.
    const auto lire = [&bareme](TDataSet& rows) {
        for (rows.First(); !rows.Eof(); rows.Next())
            bareme.push_back({0, arrondi(rows.FieldByName(QStringLiteral("IND_DE")).AsFloat(), 2),
                              arrondi(rows.FieldByName(QStringLiteral("IND_A")).AsFloat(), 2),
                              TexteChamp(rows, "IND_FORF") == QLatin1String("T"),
                              arrondi(rows.FieldByName(QStringLiteral("MONTANT_KM")).AsFloat(), 2)});
    };
    if (source == SourceBareme::Base) {
        // A query of its own, because QrParamIK would show the pending changes of the window and
        // not the stored rows.
        TSQuery stockes;
        stockes.SetSQL(
            QStringLiteral("SELECT IND_DE, IND_A, IND_FORF, MONTANT_KM FROM PARAM_IK ORDER BY IND_DE"));
        stockes.Open();
        lire(stockes);
    } else if (QrParamIK->Active()) {
        // Ends an edit still open on a row before the walk, so that what was just typed is among
        // the rows read. It has to come before the bookmark is taken.
        QrParamIK->CheckBrowseMode();
        // Reading moves the cursor of a dataset the window shows, so the position is put back
        // afterwards and the controls are disabled in between.
        const TBookmark position = QrParamIK->GetBookmark();
        THandlerGuard garde;
        garde.DisableControls(*QrParamIK);
        lire(*QrParamIK);
        if (QrParamIK->BookmarkValid(position))
            QrParamIK->GotoBookmark(position);
    }
    // The gap test compares each row with the one before it, so the rows must be in order of
    // start. Rows added in the cache may stand anywhere, hence the sort on top of the query's own
    // order.
    std::stable_sort(bareme.begin(), bareme.end(),
                     [](const IntervalleIK& a, const IntervalleIK& b) { return a.de < b.de; });
    for (size_t i = 0; i < bareme.size(); ++i)
        bareme[i].numero = int(i) + 1;
    // The list the window shows is the window's rows; the stored ones only decide whether it may close.
    if (source == SourceBareme::Fenetre)
        FBaremeIK_ = bareme;

    for (size_t i = 0; i < bareme.size(); ++i) {
        const IntervalleIK& e = bareme[i];
        if (i == 0) {
            // Only a start above 0 is refused. As the bound has been rounded, 0.004 counts as 0.
            if (e.de > 0)
                return erreurBareme(QStringLiteral("Vous n'avez pas d'intervalle démarrant à 0 km"));
            continue;
        }
        const double finPrecedente = bareme[i - 1].a;
        // A bracket may begin up to 0.01 after the end of the previous one: after an end of 5000,
        // a start of 5000 or 5000.01 follows on and 5001 leaves a gap. The sum is rounded because
        // adding 0.01 to a double may fall just short of the stored start.
        if (arrondi(finPrecedente + 0.01, 2) >= e.de)
            continue; // touching or overlapping brackets follow on
        // Names the missing stretch without its neighbours: between an end of 5000 and a start of
        // 5001 the message gives 5000.01 and 5000.99. Only the first gap is reported.
        return erreurBareme(QStringLiteral("Vous n'avez pas défini d'intervalle entre ") +
                            core::floatText(finPrecedente + 0.01) + QStringLiteral(" Kms et ") +
                            core::floatText(e.de - 0.01) + QStringLiteral(" Kms "));
    }
    return std::nullopt;
}

// At most one of the two programmes may be active, and only the active one is checked. With
// neither active the record passes whatever its other columns hold.
Controle TMdParametrage::ControleFidelite() {
    TDataSet& fid = *QrParamFidelite;
    const QString page = QStringLiteral("AdvFidelite");
    // Tests for exactly 0, without rounding: a discount of 0.4 passes.
    const auto zero = [&fid](const char* colonne) {
        return fid.FieldByName(QString::fromLatin1(colonne)).AsFloat() == 0;
    };
    const QString date = QStringLiteral("La date de mise en oeuvre du programme de fidelité est obligatoire");
    const QString mode = QStringLiteral("Le mode de calcul de la remise est obligatoire");
    const QString remise = QStringLiteral("Le montant de la remise est obligatoire");
    // Tested first, as the branches below look at programme 1 alone when its flag is set.
    if (ChampVrai(fid, "FID_ACTIF_1") && ChampVrai(fid, "FID_ACTIF_2"))
        return Refus(
            QStringLiteral("Vous ne pouvez pas mettre en oeuvre les 2 programmes fidelité simultanément"),
            page, QStringLiteral("CbxFidActif1"));
    if (ChampVrai(fid, "FID_ACTIF_1")) {
        if (dateVide(fid, "FID_DATE_DEBUT_1"))
            return Refus(date, page, QStringLiteral("EdFidDateDebut1"));
        if (zero("FID_NB_POINTS_1"))
            return Refus(QStringLiteral("Le nombre de points obtenu est obligatoire"), page,
                         QStringLiteral("EdFidNbPoints"));
        // Rounded to a whole number, unlike the other amounts, so 0.4 counts as missing here.
        if (arrondi(fid.FieldByName(QStringLiteral("FID_MONTANT_1")).AsFloat(), 0) == 0)
            return Refus(QStringLiteral("Le montant par rapport au(x) point(s) est obligatoire"), page,
                         QStringLiteral("EdFidMontant1"));
        if (zero("FID_NB_TOT_POINTS_1"))
            return Refus(
                QStringLiteral("Le nombre de points total pour bénéficier de la remise est obligatoire"),
                page, QStringLiteral("EdFidNbTotPoints1"));
        // -1 stands for no mode chosen; 0 is an accepted mode, which is why the zero test isn't
        // used.
        if (fid.FieldByName(QStringLiteral("FID_MODE_CALC_1")).AsInteger() == -1)
            return Refus(mode, page, QStringLiteral("EdModeCalc1"));
        if (zero("FID_REMISE_1"))
            return Refus(remise, page, QStringLiteral("EdFidRemise1"));
    } else if (ChampVrai(fid, "FID_ACTIF_2")) {
        if (dateVide(fid, "FID_DATE_DEBUT_2"))
            return Refus(date, page, QStringLiteral("EdFidDateDebut2"));
        if (zero("FID_NB_FACTURES_2"))
            return Refus(
                QStringLiteral("Le nombre de factures acquittées pour obtenir la remise est obligatoire"),
                page, QStringLiteral("EdFidNbFactures2"));
        if (fid.FieldByName(QStringLiteral("FID_MODE_CALC_2")).AsInteger() == -1)
            return Refus(mode, page, QStringLiteral("EdModeCalc2"));
        if (zero("FID_REMISE_2"))
            return Refus(remise, page, QStringLiteral("EdFidRemise2"));
    }
    return std::nullopt;
}

// Refuses a first fiscal year whose start comes after its end. It only gives the failure back;
// QrExerciceBeforePost and TblEntrepriseBeforePost are the ones that show it and stop the post.
Controle TMdParametrage::ControleExercice() {
    if (PremierExerciceInverse(*QrExercice))
        return Refus(
            QStringLiteral("La date de début du premier exercice ne peut être postérieure a la date de fin "
                           "du même exercice"));
    return std::nullopt;
}
