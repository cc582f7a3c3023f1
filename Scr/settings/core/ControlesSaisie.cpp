#include "settings/core/ControlesSaisie.h"
#include "settings/core/AccesChamps.h"

#include "common/core/LEA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"

namespace {
// The digest of the application password as the program loaded it at start-up.
QString pwdCharge() {
    if (!MdBaseFactDev)
        return {};
    TSQuery& q = MdBaseFactDev->QrParamGene();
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
        return Refus(QStringLiteral("Le premier caractère du prefixe téléphonique doit être un +, veuillez "
                                    "vérifier votre saisie"),
                     r.controlePrefixe.isEmpty() ? QString() : kPageCoord, r.controlePrefixe);
    const QString numero = TexteChamp(ent, r.colonneNumero);
    if (numero.isEmpty() || prefixe != QLatin1String("+33"))
        return std::nullopt;
    if (numero.size() != r.longueur)
        return Refus(r.messageLongueur, kPageCoord, r.controleNumero);
    for (const QString& debut : r.debuts)
        if (numero.startsWith(debut))
            return std::nullopt;
    return Refus(r.messageDebut, kPageCoord, r.controleNumero);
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

Controle ConfirmerFacturesExistantes(FamilleActivite famille, TSStoredProc& spRechServ,
                                     TSStoredProc& spRechBiens, const QString& page,
                                     const QString& controle) {
    if (famille == FamilleActivite::Mixte)
        return std::nullopt;
    const bool biensSeuls = famille == FamilleActivite::BiensSeuls;
    TSStoredProc& sp = biensSeuls ? spRechServ : spRechBiens;
    sp.UnPrepare();
    sp.Prepare();
    sp.ExecProc();
    if (sp.ParamByName(QStringLiteral("RESULTAT")).AsString() != QLatin1String("T"))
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
