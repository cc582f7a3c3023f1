// The editor's actions on the document it shows beyond entry and save: the charges it adds
// (mileage, tourist tax, fees), the loyalty display, the client's credit and the forced deposit.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/FraisDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/EditeurFactureEtat.h"
#include "sales/ui/EditeurFactureFidelite.h"
#include "sales/ui/FAideAvoir.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "sales/ui/FFactOptions.h"
#include "sales/ui/FSaisieIK.h"
#include "sales/ui/FSaisieTS.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <QPushButton>

using EditeurFacture::champ;
using EditeurFacture::u;

namespace {
bool enSaisieDoc(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
void mettreEnEdition(TDataSet& ds) {
    if (ds.Active() && ds.State() == TDataSetState::dsBrowse)
        ds.Edit();
}
void ecrire(TDataSet& ds, const char* colonne, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetValue(valeur);
}
} // namespace

void TFrmAjoutModFactures_Light::brancherActions() {
    BtnIK->setToolTip(u("Cliquer sur ce bouton pour saisir des frais kilométriques"));
    BtnFDP_Eco_Part->setToolTip(u("Frais de port & de dossier"));
    BtnTaxeSejour->setToolTip(u("Saisir les éléments de la taxe de séjour"));
    RelierGarde(BtnIK, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnIKClick);
    RelierGarde(BtnTaxeSejour, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnTaxeSejourClick);
    RelierGarde(BtnFDP_Eco_Part, &QPushButton::clicked, this,
                &TFrmAjoutModFactures_Light::BtnFDP_Eco_PartClick);
    RelierGarde(BtnAvoir, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnAvoirClick);
    RelierGarde(BtnVisuAvoirs, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnVisuAvoirsClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnImprimerClick);
    RelierGarde(BtnApercu, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnApercuClick);
    // The deposits change the invoice's requested deposit: its totals are shown again after.
    RelierGarde(BtnFactAC, &QPushButton::clicked, this, [this] {
        if (const auto& acomptes = DialoguesEditeurFacture().AcomptesClient) {
            acomptes(
                *md_, Consultation(), [this] { return BtnEnregistrerClick(); }, this);
            RafraichirTotaux();
        }
    });
    BtnContrat->setToolTip(u("Cliquez sur ce bouton pour définir le contrat d'abonnement"));
    RelierGarde(BtnContrat, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnContratClick);
}

void TFrmAjoutModFactures_Light::etatBoutonsActions() {
    const bool saisie = !Consultation();
    BtnIK->setEnabled(saisie);
    BtnFDP_Eco_Part->setEnabled(saisie);
    BtnTaxeSejour->setEnabled(true);
    BtnVisuAvoirs->setEnabled(true);
    // The layouts of a type come with their subsystem (those of credit notes later).
    BtnImprimer->setEnabled(SortieDisponible(true));
    BtnApercu->setEnabled(SortieDisponible(false));
    // A credit note is made on a stored invoice, not yet cancelled.
    BtnAvoir->setEnabled(TypeDocument() == QLatin1String("FA") && champ(*md_, "DF_NUM") != kNumTemporaire &&
                         champ(*md_, "DF_ANNULEE") != QLatin1String("T"));
    // The deposits of an invoice, once their windows are there (a new invoice is saved first).
    BtnFactAC->setEnabled(TypeDocument() == QLatin1String("FA") &&
                          DialoguesEditeurFacture().AcomptesClient != nullptr);
    // Contracts are made of quotes and orders, and invoices belong to them.
    BtnContrat->setEnabled(static_cast<bool>(DialoguesEditeurFacture().Contrat) &&
                           QStringList{u("DV"), u("BC"), u("FA")}.contains(TypeDocument()));
}

void TFrmAjoutModFactures_Light::BtnContratClick() {
    const auto& contrat = DialoguesEditeurFacture().Contrat;
    const QString type = TypeDocument();
    if (!contrat || !QStringList{u("DV"), u("BC"), u("FA")}.contains(type))
        return;
    // The contract is made of the stored quote or order: its changes saved first.
    if (type != QLatin1String("FA") && enSaisieDoc(md_->TblFactures()) && !BtnEnregistrerClick())
        return;
    if (champ(*md_, "DF_NUM") == kNumTemporaire)
        return;
    contrat(type, champ(*md_, "DF_NUM"), md_->TblFactures().FieldByName(u("ID_EXERCICE")).AsInteger(), this);
}

void TFrmAjoutModFactures_Light::RafraichirTotaux() {
    pointsApresChangement();
    AfficherTotaux();
}

void TFrmAjoutModFactures_Light::pointsApresChangement(bool contrat) {
    const QString t = TypeDocument();
    if ((t == QLatin1String("FA") || (contrat && t == QLatin1String("CO"))) && fidelite_.RegleParPoints())
        CalculPointsFidelite();
}

// --- mileage

void TFrmAjoutModFactures_Light::BtnIKClick() {
    if (EntrepriseServicesPersonne()) {
        MessageDlgErreur(
            u("Cette fonctionnalité n'est pas disponible pour les organismes de Services à la "
              "Personne, vous devez pour les frais kilométriques ajouter une ligne de facture avec "
              "une prestation ayant un code nature 270"));
        return;
    }
    const TParamGeneraux& g = *ParamGene;
    const ReglagesIK reglages{g.ParamIk(), g.MethodeParamIk(), g.MontantIkKm(), g.IkAr(), g.IkInter()};
    std::optional<double> kms;
    QList<BandeIK> bandes;
    if (reglages.actif) {
        TSQuery& client = md_->Requete(QStringLiteral("QrRechClientFK"));
        client.Close();
        client.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ(*md_, "CLI_CODE"));
        client.Open();
        if (!client.IsEmpty())
            kms = client.FieldByName(QStringLiteral("CLI_KMS")).AsFloat();
        client.Close();
        TSQuery& bareme = md_->Requete(QStringLiteral("QrRechParamIK"));
        bareme.Close();
        bareme.Open();
        for (bareme.First(); !bareme.Eof(); bareme.Next())
            bandes.append({bareme.FieldByName(QStringLiteral("IND_DE")).AsFloat(),
                           bareme.FieldByName(QStringLiteral("IND_A")).AsFloat(),
                           bareme.FieldByName(QStringLiteral("MONTANT_KM")).AsFloat()});
        bareme.Close();
    }
    const QuestionsIK questions{
        [](const QString& texte, const QString& question) { return MessageDlgInfoAsk(texte, question); },
        [this](double& km, double& tarif) { return SaisieIK(km, tarif, this); }};
    const std::optional<LigneIK> l = CalculerLigneIK(reglages, kms, bandes, questions);
    if (!l)
        return;
    TClientDataSet& lignes = md_->CdsLigFactAff();
    lignes.Append();
    try {
        ecrire(lignes, "TYPE_ART", u("Services"));
        ecrire(lignes, "ARt_QTE", l->quantite);
        ecrire(lignes, "ART_PU", l->prix);
        ecrire(lignes, "ART_UNITE", l->unite);
        ecrire(lignes, "ART_DESIGNATION", l->designation);
        ecrire(lignes, "ART_DESIGNATION_TXT", l->designation);
        if (!l->montantAZero.isEmpty())
            ecrire(lignes, "MNT_A_ZERO", l->montantAZero);
        ecrire(lignes, "SERV_PERS", QStringLiteral("F"));
        ecrire(lignes, "CODE_NATURE", QString());
        ecrire(lignes, "CODE_ACTIVITE", QString());
        ecrire(lignes, "DESCRIPTION_SAP", QStringLiteral("F"));
        ecrire(lignes, "SAP_API_TIERS", QStringLiteral("F"));
        if (l->typeFacturation)
            ecrire(lignes, "SP_TYPE_FACTURATION",
                   ParamEnt->SpFacturationMens() ? QStringLiteral("M") : QStringLiteral("D"));
        lignes.Post();
    } catch (...) {
        if (lignes.State() != TDataSetState::dsBrowse)
            lignes.Cancel();
        throw;
    }
    EtatLignesChange();
    RafraichirTotaux();
}

// --- tourist tax

void TFrmAjoutModFactures_Light::BtnTaxeSejourClick() {
    const bool consultation = Consultation();
    if (!consultation) {
        TSQuery& taxe = md_->TblTaxeSejour();
        if (!taxe.Active())
            md_->OuvrirOptionsEtTaxe();
        if (taxeSejourAbsente_ && !enSaisieDoc(taxe)) {
            taxeSejourAbsente_ = false;
            taxe.Insert();
        } else {
            mettreEnEdition(taxe);
        }
    }
    TFrmSaisieTS fenetre(*md_, consultation, this);
    fenetre.exec();
}

// --- fees and options

void TFrmAjoutModFactures_Light::BtnFDP_Eco_PartClick() {
    if (EntrepriseServicesPersonne()) {
        MessageDlgErreur(
            u("Cette fonctionnalité n'est pas disponible pour les organismes de Services à la "
              "Personne, vous devez pour les frais administratifs ajouter une ligne de facture avec "
              "la prestation et le code Nature/Activité correspondant"));
        return;
    }
    if (const QString message = MessageActiviteFrais(ParamEnt->Activite()); !message.isEmpty())
        MessageDlgInfo(message);
    TSQuery& options = md_->TblFactOpt();
    if (options.Active() && options.IsEmpty() && !enSaisieDoc(options) && !Consultation())
        options.Insert();
    else
        mettreEnEdition(options);
    OuvrirOptionsFacture(*md_, this);
    pointsApresChangement(true);
    AfficherTotaux();
}

// --- loyalty

void TFrmAjoutModFactures_Light::AfficherFidelite() {
    fidelite_.Afficher();
    const AffichageFidelite& a = fidelite_.Affichage();
    fideliteDoc_->Afficher(a);
    etatDoc_->MontrerRemiseFidelite(a.remise);
}

void TFrmAjoutModFactures_Light::CalculPointsFidelite() {
    fidelite_.CalculerPoints();
    fideliteDoc_->Afficher(fidelite_.Affichage());
}

void TFrmAjoutModFactures_Light::RemiseFideliteFactures() {
    fidelite_.RemiseFactures();
    fideliteDoc_->Afficher(fidelite_.Affichage());
}

void TFrmAjoutModFactures_Light::ClientChange() {
    fidelite_.Reinitialiser();
    DataAware::Guarded([this] { AfficherFidelite(); });
}

// --- the client's credit and the deposit

namespace {
// The automatic deposit of a quote or an order whose deposit is not forced.
void acompteAutomatique(TMdFactures& md, const QString& type) {
    TSQuery& doc = md.TblFactures();
    if (ParamGene->PourcAcompte() > 0 && TypeDevisOuCommande(type) &&
        doc.FieldByName(QStringLiteral("ACPT_DV_FORC")).AsString() != QLatin1String("T")) {
        mettreEnEdition(doc);
        ecrire(doc, "DF_ACOMPTE", arrondi(md.MontantARegler() * ParamGene->PourcAcompte() / 100, 2));
    }
}
} // namespace

void TFrmAjoutModFactures_Light::AvoirDevisClick() {
    DataAware::Guarded([this] {
        acompteAutomatique(*md_, TypeDocument());
        AfficherTotaux();
    });
}

void TFrmAjoutModFactures_Light::AcompteForceClick() {
    DataAware::Guarded([this] {
        TSQuery& doc = md_->TblFactures();
        if (doc.FieldByName(QStringLiteral("ACPT_DV_FORC")).AsString() == QLatin1String("T"))
            return;
        // Unforced: the deposit follows the balance again, whatever the type.
        if (ParamGene->PourcAcompte() > 0) {
            mettreEnEdition(doc);
            ecrire(doc, "DF_ACOMPTE", arrondi(md_->MontantARegler() * ParamGene->PourcAcompte() / 100, 2));
        }
        AfficherTotaux();
    });
}

void TFrmAjoutModFactures_Light::BtnVisuAvoirsClick() {
    const QString code = champ(*md_, "CLI_CODE").trimmed();
    if (code.isEmpty()) {
        MessageDlgErreur(
            u("Vous devez sélectionner un client afin de pouvoir visualiser les avoirs de ce dernier."));
        return;
    }
    AfficherAvoirsClient(code, champ(*md_, "CLI_RAISOC"), this);
}
