// The editor's rules without a window: its set-up tables, its line actions and its totals.
#include "sales/core/EditeurDocument.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QHash>
#include <QVariantMap>
#include <algorithm>
#include <vector>

namespace EditeurDocument {

namespace {

QString u(const char* texte) {
    return QString::fromUtf8(texte);
}
QString texte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsString();
}
int entier(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsInteger();
}
void ecrire(TDataSet& ds, const char* champ, const QVariant& v) {
    ds.FieldByName(QString::fromLatin1(champ)).SetValue(v);
}

const QString kFormatTotaux = QStringLiteral("### ##0.00");
const QString kFormatSigne = QStringLiteral("### ##0.00;-### ##0.00;0.00");

std::array<QString, 5> libellesLignes(const char* de) {
    const QString suffixe = u(de);
    return {u("Ajouter ligne ") + suffixe, u("Modifier ligne ") + suffixe, u("Supprimer ligne ") + suffixe,
            u("Monter la ligne ") + suffixe, u("Descendre la ligne ") + suffixe};
}

PresentationType facture() {
    PresentationType p;
    p.jeu = JeuBoutons::Facture;
    p.libellesLignes = libellesLignes("de facture");
    p.titre = u("Factures");
    p.libelleNumero = u("Facture N°");
    p.libelleEcheance = u("Date échéance *");
    p.acompte = true;
    p.debours = true;
    p.avoirDevis = true;
    p.modePaiement = true;
    p.libelleModePaiement = u("Mode de paiement");
    p.relances = true;
    p.etats = true;
    p.libelleFinalisee = u("Facture validée");
    p.versement = true;
    p.libelleVersement = u("Versement");
    p.panneauAvoir = true;
    p.avoirRembourse = true;
    p.libelleARegler = u("Solde");
    p.finaliser = true;
    p.encaisser = true;
    p.libelleEncaisser = u("Encaisser");
    p.avoirEtAcomptes = true;
    return p;
}

PresentationType devis(bool commande) {
    PresentationType p = facture();
    p.jeu = commande ? JeuBoutons::Commande : JeuBoutons::Devis;
    p.libellesLignes = libellesLignes(commande ? "au BdC" : "de devis");
    p.titre = commande ? u("Bon de Commande") : u("Devis");
    p.libelleNumero = commande ? u("BdC N°") : u("Devis N°");
    p.libelleEcheance = commande ? u("Date Livraison *") : u("Date validité *");
    if (commande)
        p.bulleEcheance = u("Sélectionner la date de livraison");
    p.acompteForce = true;
    p.debours = false;
    p.relances = false;
    p.etats = false;
    p.versement = false;
    p.avoirRembourse = false;
    p.libelleARegler = commande ? u("Total BdC") : u("Total Devis");
    p.finaliser = false;
    p.encaisser = false;
    p.avoirEtAcomptes = false;
    return p;
}

PresentationType avoir() {
    PresentationType p = facture();
    p.jeu = JeuBoutons::Avoir;
    p.libellesLignes = libellesLignes("d'avoir");
    p.titre = u("Avoir");
    p.libelleNumero = u("Avoir N°");
    p.libelleEcheance.clear();
    p.acompte = false;
    p.debours = false;
    p.avoirDevis = false;
    p.modePaiement = false;
    p.libelleModePaiement = u("Mode de remboursement");
    p.relances = false;
    p.libelleFinalisee = u("Avoir validé");
    p.libelleVersement = u("Remboursement");
    p.panneauAvoir = false;
    p.avoirRembourse = false;
    p.libelleEncaisser = u("Rembourser l'avoir");
    p.avoirEtAcomptes = false;
    return p;
}

PresentationType contrat() {
    PresentationType p = facture();
    p.libellesLignes = libellesLignes("de contrat");
    p.titre = u("Contrats");
    p.libelleNumero = u("Contrat N°");
    p.libelleFinalisee = u("Contrat validé");
    return p;
}

} // namespace

LargeursColonnes LargeursActivite(int activite) {
    static const int uneNature[] = {0,  3,  4,  5,  7,  10, 13, 14, 15, 17, 20,
                                    23, 24, 30, 33, 34, 45, 47, 55, 57, 65, 67};
    static const int mixtes[] = {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66};
    const auto dans = [activite](const auto& liste) {
        return std::find(std::begin(liste), std::end(liste), activite) != std::end(liste);
    };
    if (dans(uneNature))
        return {130, 250, 0, 86, 40, 80, 80, 100, 64, 100};
    if (dans(mixtes))
        return {130, 216, 64, 86, 40, 70, 70, 90, 64, 100};
    return {100, 332, 64, 86, 40, 78, 79, 96, 64, 90};
}

QString LibelleOptions(bool port, bool dossier, bool taxe) {
    if (taxe) {
        if (port)
            return dossier ? u("Port/Dossier/Taxe séjour") : u("Port/Taxe séjour");
        return dossier ? u("Dossier/Taxe séjour") : u("Taxe de séjour");
    }
    if (port)
        return dossier ? u("Port/Dossier") : u("Port");
    return dossier ? u("Dossier") : u("Port/Dossier");
}

const PresentationType& Presentation(const QString& type) {
    static const QHash<QString, PresentationType> presentations = {
        {QStringLiteral("FA"), facture()},   {QStringLiteral("DV"), devis(false)},
        {QStringLiteral("BC"), devis(true)}, {QStringLiteral("AV"), avoir()},
        {QStringLiteral("AA"), avoir()},     {QStringLiteral("CO"), contrat()},
    };
    const auto it = presentations.constFind(type);
    return it != presentations.constEnd() ? *it : *presentations.constFind(QStringLiteral("FA"));
}

ActionsLignes EtatActionsLignes(int nombreLignes, int rang, bool consultation) {
    ActionsLignes a;
    if (!consultation && nombreLignes > 1) {
        a.monter = rang > 1;
        a.descendre = rang < nombreLignes;
    }
    a.creer = nombreLignes == 0 || !consultation;
    a.modifier = a.supprimer = nombreLignes > 0 && !consultation;
    if (consultation)
        a.creer = nombreLignes == 0; // as the entry set-up leaves it: add alone on an empty document
    return a;
}

QString LibelleReglement(const Reglement& r) {
    const QString& t = r.type;
    if (t == QLatin1String("DV") || t == QLatin1String("BC"))
        return {};
    const bool facture = t == QLatin1String("FA") || t == QLatin1String("CO");
    if (!r.reglee) {
        if (t == QLatin1String("FA"))
            return u("Facture réglée");
        if (t == QLatin1String("CO"))
            return u("Contrat réglé");
        return u("Avoir remboursé");
    }
    const QString date = r.dateReglee.toString(QStringLiteral("dd/MM/yyyy"));
    if (t == QLatin1String("AV") || t == QLatin1String("AA")) {
        if (!r.remboursements.isEmpty())
            return u("Avoir remboursé le ") + date + u(" - Déduction sur : ") +
                   r.remboursements.join(QLatin1Char('-'));
        return u("Avoir remboursé le ") + date + u(" - Mode de remboursement : ") + r.modePaiement;
    }
    if (facture) {
        if (r.recettes == 0)
            return u("Facture réglée le ") + date + u(" - Mode de paiement : Déduction d'avoir ");
        return u("Facture réglée le ") + date + u(" - Mode de paiement : ") + r.modePaiement;
    }
    return {};
}

Annulation LibelleAnnulation(const QString& t, bool annulee, bool reglee, const QDate& dateReglee,
                             const QString& associe) {
    const bool aAssocie = !associe.trimmed().isEmpty();
    const QString date = dateReglee.toString(QStringLiteral("dd/MM/yyyy"));
    if (t == QLatin1String("FA") && aAssocie)
        return {annulee ? u("FACTURE ANNULEE, AVOIR N°:") : u("FACTURE REGLEE, AVOIR N° :"), true};
    if (t == QLatin1String("CO") && aAssocie)
        return {annulee ? u("CONTRAT ANNULE, AVOIR N°:") : u("CONTRAT REGLE, AVOIR N° :"), true};
    if (t == QLatin1String("DV") || t == QLatin1String("BC")) {
        const bool commande = t == QLatin1String("BC");
        if (annulee)
            return {commande ? u("BdC refusé par le client") : u("Devis refusé par le client"), false};
        if (reglee)
            return {(commande ? u("BdC accepté par le client le ") : u("Devis accepté par le client le ")) +
                        date,
                    false};
        return {};
    }
    if ((t == QLatin1String("AV") || t == QLatin1String("AA")) && aAssocie && annulee)
        return {u("AVOIR ANNULATION FACT. N°:"), true};
    return {};
}

Totaux CalculerTotaux(const TMdFactures& constMd) {
    auto& md = const_cast<TMdFactures&>(constMd);
    const TDataSet& doc = md.TblFactures();
    Totaux t;
    const auto f = [](double v) { return core::formatFloat(kFormatTotaux, v); };
    t.totalHT = f(md.MntFactHT());
    t.ecoPart = f(md.TotalEcoPart());
    if (!doc.Active() || (doc.IsEmpty() && doc.State() == TDataSetState::dsBrowse))
        return t;
    const MontantsDocument m = md.Montants();
    t.options = f(m.options);
    t.total = f(m.total);
    const TMdFactures::SoldeDocument s = md.Solde();
    t.verse = f(s.verse);
    t.avoir = f(s.avoir);
    t.aRegler = f(s.aRegler);
    t.avoirRembourse = core::formatFloat(kFormatSigne, s.rembourse);
    return t;
}

// ---------------------------------------------------------------------------------------------
// Line actions

namespace {

// The line set and the interventions held still while the lines are renumbered: no event, no
// bound control, no filter; the order index put back at the end.
struct Renumerotation {
    THandlerGuard garde;
    TClientDataSet& lignes;
    TClientDataSet& interventions;
    Renumerotation(TMdFactures& md, bool sansIndex)
        : lignes(md.CdsLigFactAff()), interventions(md.CdsInterventions()) {
        garde.DetachDataSetEvents(lignes);
        garde.DisableControls(lignes);
        garde.DetachDataSetEvents(interventions);
        garde.DisableControls(interventions);
        interventions.ClearFilter();
        if (sansIndex)
            retirerIndex();
    }
    // The lines in the order they were added until the end of the renumbering, sorted once then.
    void retirerIndex() {
        const QString index = lignes.IndexName();
        lignes.SetIndexName(QString());
        garde.AtExit([this, index] { lignes.SetIndexName(index); });
    }
    // The interventions whose line moves from one rank to another; each row once.
    void renumeroterInterventions(const QHash<int, int>& rangs) {
        for (interventions.First(); !interventions.Eof(); interventions.Next()) {
            const auto it = rangs.constFind(entier(interventions, "DF_LIG"));
            if (it == rangs.constEnd())
                continue;
            interventions.Edit();
            ecrire(interventions, "DF_LIG", *it);
            interventions.Post();
        }
    }
};

void rang(TDataSet& ligne, int r) {
    if (entier(ligne, "DF_NB_LIG") == r && entier(ligne, "DF_LIG") == r)
        return;
    ligne.Edit();
    ecrire(ligne, "DF_NB_LIG", r);
    ecrire(ligne, "DF_LIG", r);
    ligne.Post();
}

// Swaps the current line with its neighbour at rank + sens.
bool echanger(TMdFactures& md, int sens) {
    TClientDataSet& lignes = md.CdsLigFactAff();
    if (!lignes.Active() || lignes.IsEmpty())
        return false;
    const int c = entier(lignes, "DF_NB_LIG");
    const int voisin = c + sens;
    if (voisin < 1 || voisin > lignes.RecordCount())
        return false;
    {
        Renumerotation r(md, true);
        const TBookmark courante = lignes.GetBookmark();
        if (!lignes.Locate(QStringLiteral("DF_NB_LIG"), voisin))
            return false;
        const TBookmark autre = lignes.GetBookmark();
        // The two lines take each other's rank; DF_LIG, their identity, follows the rank.
        lignes.GotoBookmark(courante);
        rang(lignes, voisin);
        lignes.GotoBookmark(autre);
        rang(lignes, c);
        r.renumeroterInterventions({{c, voisin}, {voisin, c}});
        lignes.GotoBookmark(courante);
    }
    md.MajTotalLignes();
    // The cursor follows the moved line, so that pressing again moves it further.
    lignes.Locate(QStringLiteral("DF_NB_LIG"), voisin);
    return true;
}

} // namespace

void SupprimerLigne(TMdFactures& md) {
    TClientDataSet& lignes = md.CdsLigFactAff();
    if (!lignes.Active() || lignes.IsEmpty())
        return;
    const int a = entier(lignes, "DF_LIG");
    {
        // The line's interventions go with it; those of the lines after it follow their line.
        THandlerGuard garde;
        TClientDataSet& interventions = md.CdsInterventions();
        garde.DetachDataSetEvents(interventions);
        garde.DisableControls(interventions);
        interventions.ClearFilter();
        interventions.First();
        while (!interventions.Eof()) {
            const int lig = entier(interventions, "DF_LIG");
            if (lig == a) {
                interventions.Delete();
                continue;
            }
            if (lig > a) {
                interventions.Edit();
                ecrire(interventions, "DF_LIG", lig - 1);
                interventions.Post();
            }
            interventions.Next();
        }
    }
    // The module's delete event tells the editor the new totals.
    lignes.Delete();
    int n = 0;
    {
        // The lines in their order, then each given its rank with the order's index off: kept,
        // it would sort all the lines again at every rank written.
        Renumerotation r(md, false);
        std::vector<TBookmark> ordre;
        ordre.reserve(static_cast<size_t>(lignes.RecordCount()));
        for (lignes.First(); !lignes.Eof(); lignes.Next())
            ordre.push_back(lignes.GetBookmark());
        r.retirerIndex();
        for (const TBookmark b : ordre) {
            lignes.GotoBookmark(b);
            rang(lignes, ++n);
        }
    }
    md.MajTotalLignes();
    if (n > 0)
        lignes.Locate(QStringLiteral("DF_NB_LIG"), std::min(a, n));
}

bool MonterLigne(TMdFactures& md) {
    return echanger(md, -1);
}

bool DescendreLigne(TMdFactures& md) {
    return echanger(md, +1);
}

bool DupliquerLigne(TMdFactures& md) {
    TClientDataSet& lignes = md.CdsLigFactAff();
    if (!lignes.Active() || lignes.IsEmpty()) {
        MessageDlgErreur(u("Vous devez avoir une ligne présente pour pouvoir la dupliquer"));
        return false;
    }
    static const char* const kCopies[] = {"ART_CODE",
                                          "ARt_QTE",
                                          "ART_PU",
                                          "DF_MNT_LIG",
                                          "DF_TYPE_TVA",
                                          "DF_REMISE",
                                          "DF_TYPE_REMISE",
                                          "DF_SAUT_LIG",
                                          "TYPE_ART",
                                          "CODE_EP",
                                          "MNT_EP",
                                          "DESIGNATION",
                                          "TAR_ID",
                                          "TAR_LIB",
                                          "SERV_PERS",
                                          "ART_DESIGNATION",
                                          "ART_DESIGNATION_TXT",
                                          "MNT_A_ZERO",
                                          "ART_UNITE",
                                          "APPLIQUER_FORFAIT",
                                          "ART_PRIX_FORFAIT",
                                          "ART_LIBCOURT",
                                          "ART_LIEN_WEB",
                                          "CODE_NATURE",
                                          "DESCRIPTION_SAP",
                                          "CODE_ACTIVITE",
                                          "SAP_API_TIERS",
                                          "SP_TYPE_FACTURATION"};
    QVariantMap copie;
    for (const char* c : kCopies)
        copie.insert(QString::fromLatin1(c), lignes.FieldByName(QString::fromLatin1(c)).Value());
    // A copy, not a new entry: no price look-up nor recalculation runs on it.
    THandlerGuard garde;
    for (const char* c : {"ARt_QTE", "ART_PU", "DF_REMISE", "DF_TYPE_REMISE", "TAR_ID", "ART_CODE"})
        garde.DetachFieldEvents(lignes.FieldByName(QString::fromLatin1(c)));
    lignes.Append();
    for (auto it = copie.cbegin(); it != copie.cend(); ++it)
        lignes.FieldByName(it.key()).SetValue(it.value());
    return true;
}

// ---------------------------------------------------------------------------------------------
// The client

QString QuestionRemiseClient(const QString& type) {
    if (type == QLatin1String("DV"))
        return u("Voulez-vous l'appliquer sur ce devis ?");
    if (type == QLatin1String("BC"))
        return u("Voulez-vous l'appliquer sur ce bon de commande ?");
    if (type == QLatin1String("AV"))
        return u("Voulez-vous l'appliquer sur cet avoir ?");
    return u("Voulez-vous l'appliquer sur cette facture ?");
}

bool AppliquerClient(TMdFactures& md, const QString& code) {
    TSQuery& doc = md.TblFactures();
    if (doc.State() != TDataSetState::dsEdit && doc.State() != TDataSetState::dsInsert)
        doc.Edit();
    ecrire(doc, "CLI_CODE", code);
    const auto ouvrir = [&md, &code](const char* nom) -> TSQuery& {
        TSQuery& q = md.Requete(QString::fromLatin1(nom));
        q.Close();
        q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
        q.Open();
        return q;
    };
    TSQuery& client = ouvrir("QrClient");
    TSQuery& facturation = ouvrir("QrCliAdrFact");
    TSQuery& siege = ouvrir("QrCliAdrSiege");
    if (client.IsEmpty()) {
        MessageDlgErreur(u("Aucun client sélectionné, veuillez le saisir manuellement"));
        return false;
    }
    // A client typed earlier in this document is not created any more.
    md.SetNouveauClient(false);
    const QString civ = texte(client, "COD_CIV");
    ecrire(doc, "COD_CIV", civ);
    ecrire(doc, "CIVILITE", civ == QLatin1String("PP") ? entier(client, "CIVILITE") : 0);
    const int autreFacturation = entier(client, "CLI_ADR_FACT");
    ecrire(doc, "CLI_ADR_FACT", autreFacturation);
    ecrire(doc, "CLI_RAISOC", texte(client, "CLI_RAISOC"));
    static const char* const kAdresse[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_LIEU_DIT", "CLI_BP",
                                           "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};
    for (const char* c : kAdresse)
        ecrire(doc, c, siege.IsEmpty() ? QString() : texte(siege, c));
    ecrire(doc, "REM_FID", QStringLiteral("F"));
    for (const char* c : kAdresse) {
        const QString cible = QString::fromLatin1(c) + QStringLiteral("_FACT");
        const QString valeur =
            autreFacturation == 1
                ? (facturation.IsEmpty() ? QString() : facturation.FieldByName(cible).AsString())
                : texte(doc, c);
        doc.FieldByName(cible).SetAsString(valeur);
    }
    ecrire(doc, "DF_TYPE_REMISE", QStringLiteral("A"));
    ecrire(doc, "DF_REMISE", 0.0);

    // The payment mode, and an invoice's due date by its term.
    const QString type = texte(doc, "DF_TYPE");
    TSQuery& mode = md.Requete(QStringLiteral("QrModePaiement"));
    mode.Close();
    mode.ParamByName(QStringLiteral("DF_TYPE_PAIEMENT")).SetAsString(texte(client, "DF_TYPE_PAIEMENT"));
    mode.Open();
    const QDate date = doc.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    const bool echeanceDuTerme = type == QLatin1String("FA") || type == QLatin1String("CO");
    if (mode.IsEmpty()) {
        if (echeanceDuTerme)
            ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(date, QTime(0, 0)));
    } else {
        const QString finMois = texte(mode, "FIN_MOIS");
        const int jours = entier(mode, "JOURS"), choix = entier(mode, "CHOIX");
        ecrire(doc, "DF_TYPE_PAIEMENT", texte(client, "DF_TYPE_PAIEMENT"));
        const QDate echeance = CalculDateEcheance(finMois, jours, choix, date);
        if (echeanceDuTerme && echeance.isValid())
            ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(echeance, QTime(0, 0)));
    }
    mode.Close();

    const double remise = client.FieldByName(QStringLiteral("CLI_REMISE")).AsFloat();
    if (remise > 0 &&
        MessageDlgInfoAsk(u("Une remise de ") +
                              core::formatFloat(QStringLiteral("##0.00%;-##0.00%;0.00%"), remise) +
                              u(" est paramétrée pour ce client"),
                          QuestionRemiseClient(type))) {
        ecrire(doc, "DF_TYPE_REMISE", QStringLiteral("P"));
        ecrire(doc, "DF_REMISE", remise);
    }
    if (ParamGene->PourcAcompte() > 0 && TypeDevisOuCommande(type) &&
        texte(doc, "ACPT_DV_FORC") != QLatin1String("T")) {
        THandlerGuard garde; // computed, not typed
        garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
        ecrire(doc, "DF_ACOMPTE", arrondi(md.MontantARegler() * ParamGene->PourcAcompte() / 100, 2));
    }
    return true;
}

} // namespace EditeurDocument
