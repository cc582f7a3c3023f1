#include "settings/core/ControlesSaisie.h"
#include "db/procedures/Montants.h"
#include "settings/core/AccesChamps.h"

#include "common/core/LEA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/DatePicture.h"

namespace {
// The digest of the application password as the program loaded it at start-up.
QString pwdCharge() {
    if (!MdBaseFactDev)
        return {};
    TSQuery& q = MdBaseFactDev->Requete("QrParamGene");
    if (!q.Active())
        q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("PWD")).AsString();
}
} // namespace

Controle Refus(const QStringList& messages, const QString& page, const QString& controle) {
    return EchecControle{messages, page, controle};
}

Controle Refus(const QString& message, const QString& page, const QString& controle) {
    return Refus(QStringList{message}, page, controle);
}

Controle SansPlace(Controle controle) {
    if (controle) {
        controle->page.clear();
        controle->controle.clear();
    }
    return controle;
}

bool Vierge(const QString& t) {
    return t.trimmed().isEmpty();
}

void AppliquerControle(const Controle& refus, const std::function<void(const QString& controle)>& montrer) {
    if (!refus)
        return;
    for (const QString& message : refus->messages)
        MessageDlgErreur(message);
    if (montrer && !refus->controle.isEmpty())
        montrer(refus->controle);
    throw EAbort();
}

Controle ChampTexteRequis(TField& champ, const QString& page, const QString& controle,
                          const QStringList& suite) {
    if (!ChampAlphaNonRenseigne(champ))
        return std::nullopt;
    return Refus(QStringList{MessageChampObligatoire(champ)} + suite, page, controle);
}

Controle ChampNumRequis(TField& champ, const QString& page, const QString& controle) {
    if (!ChampNumNonRenseigne(champ))
        return std::nullopt;
    return Refus(MessageChampObligatoire(champ), page, controle);
}

Controle ControleRaisonSocialeAdresse(TDataSet& ent, const QString& controleCP,
                                      const QString& controleVille) {
    if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_RAISOC")), kPageCoord,
                                  QStringLiteral("EdRaisoc")))
        return c;
    if (Vierge(TexteChamp(ent, "ENT_ADR1")) && Vierge(TexteChamp(ent, "ENT_ADR2")) &&
        Vierge(TexteChamp(ent, "ENT_LIEU_DIT")))
        return Refus(
            QStringLiteral("Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit, "
                           "veuillez vérifier votre saisie"),
            kPageCoord, QStringLiteral("EdEntAdr1"));
    if (auto c = ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_CP")), kPageCoord, controleCP))
        return c;
    return ChampTexteRequis(ent.FieldByName(QStringLiteral("ENT_VILLE")), kPageCoord, controleVille);
}

Controle ControleTelephone(TDataSet& ent, const RegleTelephone& r) {
    const QString prefixe = TexteChamp(ent, r.colonnePrefixe);
    if (!prefixe.isEmpty() && !prefixe.startsWith(QLatin1Char('+')))
        return Refus(!r.messagePrefixe.isEmpty()
                         ? r.messagePrefixe
                         : QStringLiteral("Le premier caractère du prefixe téléphonique doit être un +, "
                                          "veuillez vérifier votre saisie"),
                     r.controlePrefixe.isEmpty() ? QString() : kPageCoord, r.controlePrefixe);
    const QString saisi = TexteChamp(ent, r.colonneNumero);
    const QString numero = NumeroTelephone(saisi);
    if (numero != saisi) {
        if (ent.State() != TDataSetState::dsEdit && ent.State() != TDataSetState::dsInsert)
            ent.Edit();
        ent.FieldByName(QString::fromLatin1(r.colonneNumero)).SetAsString(numero);
    }
    if (numero.isEmpty() || prefixe != QLatin1String("+33"))
        return std::nullopt;
    if (numero.size() != r.longueur)
        return Refus(r.messageLongueur, kPageCoord, r.controleNumero);
    for (const QString& debut : r.debuts)
        if (numero.startsWith(debut))
            return std::nullopt;
    return Refus(r.messageDebut, kPageCoord, r.controleNumero);
}

QString NumeroTelephone(const QString& saisi) {
    QString numero;
    numero.reserve(saisi.size());
    for (QChar c : saisi)
        if (!c.isSpace() && c != u'.' && c != u'-')
            numero += c;
    return numero;
}

Controle ControleMail(TDataSet& ent) {
    const QString mail = TexteChamp(ent, "ENT_MAIL");
    if (mail.isEmpty() || EmailValide(mail))
        return std::nullopt;
    return Refus(QStringLiteral("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier "
                                "votre saisie"),
                 kPageCoord, QStringLiteral("EdEntMail"));
}

Controle ControleImmatriculation(TDataSet& ent, TSQuery& qrTestCodeNAF) {
    if (TexteChamp(ent, "EN_COURS_IMMAT_SIRET") != QLatin1String("F"))
        return std::nullopt;
    const QString page = kPageImmatriculation;
    TField& siret = ent.FieldByName(QStringLiteral("ENT_SIRET"));
    if (auto c = ChampTexteRequis(siret, page, QStringLiteral("EdSIRET")))
        return c;
    if (siret.AsString().size() != 14)
        return Refus(QStringLiteral("Le numéro de SIRET doit faire 14 caractères"), page,
                     QStringLiteral("EdSIRET"));
    if (!SIRETValide(siret.AsString()))
        return Refus(QStringLiteral("Le numéro de SIRET est incorrect, veuillez vérifier votre saisie."),
                     page, QStringLiteral("EdSIRET"));
    const QString siren = TexteChamp(ent, "ENT_SIREN");
    if (!siren.isEmpty()) {
        if (siren.size() != 9)
            return Refus(QStringLiteral("Le numéro de SIREN doit faire 9 caractères"), page,
                         QStringLiteral("EdSIREN"));
        // A letter is refused here like a wrong key (SIRENValide reads digits only).
        if (!SIRENValide(siren))
            return Refus(QStringLiteral("Le numéro de SIREN est incorrect, veuillez vérifier votre saisie."),
                         page, QStringLiteral("EdSIREN"));
    }
    TField& naf = ent.FieldByName(QStringLiteral("ENT_NAF"));
    if (auto c = ChampTexteRequis(naf, page, QStringLiteral("EdNAF")))
        return c;
    if (naf.AsString().size() != 5)
        return Refus(QStringLiteral("Le code NAF doit faire 5 caractères"), page, QStringLiteral("EdNAF"));
    // An unknown code once accepted is asked about again only when it changes.
    const bool forcerAFaux = TexteChamp(ent, "NAF_FORCER") == QLatin1String("F");
    const bool change = naf.AsString() != naf.OldAsString();
    if (!forcerAFaux && !change)
        return std::nullopt;
    qrTestCodeNAF.Close();
    qrTestCodeNAF.ParamByName(QStringLiteral("CODE")).SetAsString(naf.AsString());
    qrTestCodeNAF.Open();
    if (!qrTestCodeNAF.IsEmpty())
        return std::nullopt;
    if (MessageDlgInfoAsk(
            QStringLiteral("Le code NAF saisi est inconnu du référentiel contenu dans BREVALIS"),
            QStringLiteral("Confirmez vous votre saisie ?"))) {
        EcrireChamp(ent, "NAF_FORCER", QStringLiteral("T"));
        return std::nullopt;
    }
    if (!forcerAFaux)
        EcrireChamp(ent, "NAF_FORCER", QStringLiteral("F"));
    return Refus(QStringList{}, page, QStringLiteral("EdNAF"));
}

FamilleActivite FamilleCode(int a) {
    switch (a) {
    case 0:
    case 5:
    case 10:
    case 15:
    case 20:
    case 30:
    case 45:
    case 55:
    case 65:
        return FamilleActivite::BiensSeuls;
    case 3:
    case 4:
    case 7:
    case 13:
    case 14:
    case 17:
    case 23:
    case 24:
    case 33:
    case 34:
    case 47:
    case 57:
    case 67:
        return FamilleActivite::SansBiens;
    default:
        return FamilleActivite::Mixte;
    }
}

namespace {
// The unit of the artisans' and traders' codes; none when no box is ticked, -1 for the three
// boxes together (the code is then left as it was).
std::optional<int> uniteRSI(const CasesActivite& c) {
    if (c.biensRSI && c.servicesRSI && c.liberalRSI)
        return -1;
    if (c.biensRSI && c.servicesRSI)
        return 1;
    if (c.biensRSI && c.liberalRSI)
        return 2;
    if (c.biensRSI)
        return 0;
    if (c.servicesRSI) // the liberal box does not count without goods
        return 3;
    if (c.liberalRSI)
        return 4;
    return std::nullopt;
}

// The unit of the liberal professions' codes (5 goods, 6 goods and liberal, 7 liberal).
std::optional<int> uniteCIPAV(const CasesActivite& c) {
    if (c.biensCIPAV && c.liberalCIPAV)
        return 6;
    if (c.biensCIPAV)
        return 5;
    if (c.liberalCIPAV)
        return 7;
    return std::nullopt;
}
} // namespace

std::optional<int> CodeActivite(const QString& caisse, const CasesActivite& c, const QString& profReglementee,
                                const QString& ssi, int precedent) {
    if (caisse == QLatin1String("A") || caisse == QLatin1String("T")) {
        const auto u = uniteRSI(c);
        if (!u)
            return std::nullopt;
        if (*u < 0)
            return precedent;
        return (caisse == QLatin1String("T") ? 20 : 0) + (c.dom ? 10 : 0) + *u;
    }
    if (caisse == QLatin1String("C")) {
        const auto u = uniteCIPAV(c);
        if (!u)
            return std::nullopt;
        const bool libre = profReglementee == QLatin1String("F");
        int dizaine;
        if (c.dom)
            dizaine = libre ? 10 : 50;
        else if (!libre)
            dizaine = 40;
        else
            dizaine = ssi == QLatin1String("T") ? 0 : 60;
        return dizaine + *u;
    }
    return precedent;
}

std::optional<int> CodeActiviteOptions(const QString& caisse, const CasesActivite& c, int precedent) {
    const auto u = caisse == QLatin1String("R") ? uniteRSI(c) : uniteCIPAV(c);
    if (!u)
        return std::nullopt;
    if (*u < 0)
        return precedent;
    return (c.dom ? 10 : 0) + *u;
}

Controle ConfirmerFacturesExistantes(FamilleActivite famille, const QString& page, const QString& controle) {
    if (famille == FamilleActivite::Mixte)
        return std::nullopt;
    const bool biensSeuls = famille == FamilleActivite::BiensSeuls;
    const QString existent = biensSeuls ? Bdd::REC_FACT_SERV().RESULTAT : Bdd::REC_FACT_BIENS().RESULTAT;
    if (existent != QLatin1String("T"))
        return std::nullopt;
    const QString constat =
        biensSeuls
            ? QStringLiteral("Une ou plusieurs factures avec des prestations de services existent, si vous "
                             "cochez uniquement la vente de marchandises, votre comptabilité sera "
                             "incohérente")
            : QStringLiteral("Une ou plusieurs factures avec des ventes de marchandises existent, si vous "
                             "cochez uniquement la vente de prestations de service, votre comptabilité "
                             "sera incohérente");
    if (MessageDlgInfoAsk(constat, kConfirmez))
        return std::nullopt;
    return Refus(QStringList{}, page, controle);
}

Controle ControlePrefixeClient(TDataSet& gene, int indexRgPrefCli) {
    const QString page = kPageNumerotation;
    if (TexteChamp(gene, "PREF_CLI") == QLatin1String("T") && Vierge(TexteChamp(gene, "PREF_CLI_VAL")))
        return Refus(
            QStringLiteral("Si vous cochez la case \"Préfixer le code client\", vous devez saisir un "
                           "préfixe, veuillez vérifier votre saisie"),
            page, QStringLiteral("EdPrefCodCli"));
    TField& nb = gene.FieldByName(QStringLiteral("PREF_CLI_NB"));
    if (nb.AsInteger() < 5)
        return Refus(QStringLiteral("Vous devez renseigner le nombre de caractères pour le code client"),
                     page, QStringLiteral("RgPrefCli"));
    if (indexRgPrefCli >= 0 && indexRgPrefCli <= 2) {
        gene.Edit();
        nb.SetAsInteger(5 + indexRgPrefCli);
    }
    const qsizetype longueur =
        TexteChamp(gene, "PREF_CLI_VAL").size() +
        QString::number(gene.FieldByName(QStringLiteral("NUM_DEP_CLI")).AsInteger()).size();
    if (longueur > nb.AsInteger())
        return Refus(QStringLiteral("Les formats sélectionnés sont incorrects pour le préfixe client sont "
                                    "incorrects, veuillez vérifier votre saisie"),
                     page, QStringLiteral("RgPrefCli"));
    return std::nullopt;
}

Controle ControleNouveauMotDePasse(TDataSet& gene, const SaisieMotDePasse& s) {
    const QString page = kPageMDP;
    if (!TexteChamp(gene, "PWD").isEmpty()) {
        if (s.ancien.isEmpty())
            return Refus(QStringLiteral("La saisie de l'ancien mot de passe est obligatoire"), page,
                         QStringLiteral("EdAncienMdp"));
        if (!HashEqual(s.ancien, HexToHash(pwdCharge())))
            return Refus(
                QStringLiteral("L'ancien mot de passe saisi est incorrect, veuillez vérifier votre saisie"),
                page, QStringLiteral("EdAncienMdp"));
    }
    if (s.nouveau.isEmpty())
        return Refus(QStringLiteral("La saisie du nouveau mot de passe est obligatoire"), page,
                     QStringLiteral("EdNewMdp"));
    if (s.nouveau.size() < 6)
        return Refus(
            QStringLiteral("Le mot de passe doit faire au minimum 6 caractères, veuillez vérifier votre "
                           "saisie"),
            page, QStringLiteral("EdNewMdp"));
    if (s.confirmation.isEmpty())
        return Refus(QStringLiteral("La saisie de la confirmation du mot de passe est obligatoire"), page,
                     QStringLiteral("EdConfMdp"));
    if (s.confirmation != s.nouveau)
        return Refus(
            QStringLiteral("Les deux mots de passe (nouveau et confirmation) ne sont pas identiques, "
                           "veuillez vérifier votre saisie"),
            page, QStringLiteral("EdConfMdp"));
    gene.Edit();
    EcrireChamp(gene, "PWD", HashToString(HashStr(s.nouveau)));
    return std::nullopt;
}

Controle ControleSauvegarde(TDataSet& gene) {
    const bool automatique = TexteChamp(gene, "SVG_AUTO") == QLatin1String("T");
    const bool rappel = TexteChamp(gene, "SVG_AUTO_RAPPEL") == QLatin1String("T");
    if (automatique && rappel)
        if (auto c = ChampNumRequis(gene.FieldByName(QStringLiteral("SVG_AUTO_NB_JOURS")), kPageSvgRest,
                                    QStringLiteral("EdNbJours")))
            return c;
    if (automatique && TexteChamp(gene, "SVG_AUTO_RAPPEL") == QLatin1String("F") &&
        TexteChamp(gene, "SVG_AUTO_FERME") == QLatin1String("F"))
        return Refus(
            QStringLiteral("Si vous cochez la case \"Sauvegarde automatique des données\", vous devez "
                           "cochez soit la case \"A chaque fermeture de l'application\" ou \"Rappel "
                           "automatique de la sauvegarde\", veuillez corriger votre saisie."),
            kPageSvgRest, QStringLiteral("CbxSvgRappel"));
    return std::nullopt;
}

bool PremierExerciceInverse(const TDataSet& ex) {
    const auto jour = [&ex](const char* colonne) {
        const QDateTime d = ex.FieldByName(QString::fromLatin1(colonne)).AsDateTime();
        return d.isValid() ? d : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    };
    return jour("DT_FIN_PREM_EX") < jour("DT_DEB_PREM_EX");
}

void LierDateJour(TField& champ) {
    champ.OnGetText = [](TField& f, QString& t, bool) {
        t = f.IsNull() ? QString() : core::formatDateTime(QStringLiteral("DD/MM/YYYY"), f.AsDateTime());
    };
    champ.OnSetText = [](TField& f, const QString& t) {
        f.SetValue(t.isEmpty() ? QVariant() : f.Convert(t));
    };
}

void SirenDuSiret(TField& siret) {
    const QString texte = siret.AsString();
    if (SIRETValide(texte))
        EcrireChamp(siret.DataSet(), "ENT_SIREN", texte.left(9));
}

void DrapeauxAlsaceMoselle(TField& champ) {
    TDataSet& ds = champ.DataSet();
    const QString departement = champ.AsString().left(2);
    const auto drapeau = [&](const char* colonne, bool oui) {
        if (oui || TexteChamp(ds, colonne) == QLatin1String("T")) {
            ds.Edit();
            EcrireChamp(ds, colonne, oui ? QStringLiteral("T") : QStringLiteral("F"));
        }
    };
    drapeau("ENT_ALSACE", departement == QLatin1String("67") || departement == QLatin1String("68"));
    drapeau("ENT_MOSELLE", departement == QLatin1String("57"));
}

void QuestionsDebutActivite(TField& champ, const std::function<void(bool, bool)>& activerSSI) {
    if (champ.IsNull())
        return;
    TDataSet& ds = champ.DataSet();
    const QDate debut = champ.AsDateTime().date();
    const bool liberal = TexteChamp(ds, "ENT_CAISSE") == QLatin1String("C");
    const bool depuis2019 = debut >= QDate(2019, 1, 1);
    const bool oui =
        MessageDlgInfoAsk(depuis2019 ? QStringLiteral("Etes-vous éligible à l'exonération de début "
                                                      "d'activité ?")
                                     : QStringLiteral("Etes-vous bénéficiaire de l'ACRE ?"),
                          QString());
    ds.Edit();
    EcrireChamp(ds, "ACCRE", oui ? QStringLiteral("T") : QStringLiteral("F"));
    if (depuis2019 || debut >= QDate(2018, 1, 1)) {
        if (liberal) {
            EcrireChamp(ds, "SSI", QStringLiteral("T"));
            EcrireChamp(ds, "ANNEE_SSI", debut.year());
        }
        if (depuis2019 || !liberal)
            activerSSI(false, false);
    } else if (!liberal) {
        activerSSI(false, false);
    } else {
        const bool annee = TexteChamp(ds, "SSI") != QLatin1String("F");
        activerSSI(true, annee);
    }
}

void ValeursNouvelleEntreprise(TDataSet& ds, bool fenetreOptions) {
    const QString vide;
    const QString f = QStringLiteral("F");
    const QString t = QStringLiteral("T");
    for (const char* c : {"ENT_RAISOC",
                          "ENT_DETAIL",
                          "ENT_ADR1",
                          "ENT_ADR2",
                          "ENT_BP",
                          "ENT_CP",
                          "ENT_VILLE",
                          "ENT_PAYS",
                          "ENT_TEL",
                          "ENT_FAX",
                          "ENT_WEB",
                          "ENT_MAIL",
                          "ENT_TYPE",
                          "ENT_SIRET",
                          "ENT_APE",
                          "ENT_NUM_TVA",
                          "ENT_NOM_BANQUE",
                          "ENT_CODE_BQE",
                          "ENT_CODE_GUICHET_BQE",
                          "ENT_NUM_COMPTE_BQE",
                          "ENT_NUM_CLE_RIB_BQE"})
        EcrireChamp(ds, c, vide);
    EcrireChamp(ds, "ENT_AUTO_ENTREPRENEUR", t);
    for (const char* c : {"ENT_LIEU_DIT", "ENT_SIREN", "ENT_DETAIL_1", "ENT_DETAIL_2", "ENT_DETAIL_3"})
        EcrireChamp(ds, c, vide);
    for (const char* c : {"ENT_PREF_TEL", "ENT_PREF_FAX", "ENT_PREF_PORT"})
        EcrireChamp(ds, c, fenetreOptions ? QStringLiteral("+33") : vide);
    EcrireChamp(ds, "NAF_FORCER", f);
    EcrireChamp(ds, "CGA", f);
    EcrireChamp(ds, "NUM_TVA_INTRA", vide);
    EcrireChamp(ds, "ACCRE", f);
    EcrireChamp(ds, "PREV_LIB", t);
    EcrireChamp(ds, "DT_DEBUT_ACT", QVariant());
    EcrireChamp(ds, "ACTIVITE", -1);
    EcrireChamp(ds, "ENT_DOM", f);
    EcrireChamp(ds, "EN_COURS_IMMAT_SIRET", f);
    EcrireChamp(ds, "ENT_CAISSE", vide);
    EcrireChamp(ds, "ENT_CIPAV_PRINC", vide);
    EcrireChamp(ds, "ENQ_SATIF", f);
    if (!fenetreOptions)
        EcrireChamp(ds, "INFO_TVA", f);
    EcrireChamp(ds, "ENT_CAPE", f);
    EcrireChamp(ds, "ENT_CAPE_RAISOC", vide);
    EcrireChamp(ds, "ENT_CAPE_SIEGE", vide);
    EcrireChamp(ds, "ENT_CAPE_DATE_FIN", QVariant());
    EcrireChamp(ds, "ENT_RCS", f);
    EcrireChamp(ds, "ENT_RM", f);
    if (fenetreOptions)
        return; // the older window leaves the rest of the record empty
    for (const char* c : {"ENT_ASS_PRO", "PROF_REGLEMENTEE", "ENT_MGR"})
        EcrireChamp(ds, c, f);
    EcrireChamp(ds, "SSI", vide);
    EcrireChamp(ds, "ANNEE_SSI", 2019);
    EcrireChamp(ds, "ENT_ADR_F", f);
    for (const char* c : {"ENT_ADR_1_FACT", "ENT_ADR_2_FACT", "ENT_LIEU_DIT_FACT", "ENT_ADR_BP_FACT",
                          "ENT_ADR_CP_FACT", "ENT_ADR_VILLE_FACT"})
        EcrireChamp(ds, c, vide);
}

void ValeursNouveauParamEdt(TDataSet& ds, bool fenetreOptions) {
    // The company record is left as it is: what the user typed there is not yet posted.
    EcrireChamp(ds, "ID", 1);
    EcrireChamp(ds, "TOP_MARGIN", 5.0);
    EcrireChamp(ds, "BOTTOM_MARGIN", 5.0);
    EcrireChamp(ds, "PRE_IMPRIME", QStringLiteral("F"));
    for (const char* c : {"LOGO_ENTREPRISE", "BLOCK_ADRESSE", "MEMBRE_CGA", "INSCRIT_RCS", "INSCRIT_RM",
                          "TVA_NON_APPLIC", "SIRET_NAF", "ART_441"})
        EcrireChamp(ds, c, QStringLiteral("T"));
    EcrireChamp(ds, "IMP_VIREMENT", QStringLiteral("F"));
    if (fenetreOptions)
        return;
    EcrireChamp(ds, "IMP_RIB_IBAN", 0);
    EcrireChamp(ds, "IMP_INIT_CA", QStringLiteral("T"));
}
