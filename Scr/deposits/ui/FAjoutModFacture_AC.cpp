#include "deposits/ui/FAjoutModFacture_AC.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModBanque.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DataAware.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString ed(const char* texte) {
    return QString::fromUtf8(texte);
}
bool edEnSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
} // namespace

TFrmEditeurAcompte::TFrmEditeurAcompte(TMdFactures_AC& md, TMdFactures& mdFactures,
                                       OuvertureAcompte ouverture, bool libre, bool editeurFacture,
                                       QWidget* parent)
    : TForm(parent), md_(md), mdFactures_(mdFactures), ouverture_(ouverture), libre_(libre),
      editeurFacture_(editeurFacture) {
    setWindowTitle(ed("Facture d'acompte"));
    TSDataSource* ds = md_.DsFactureAC;
    md_.OuvrirListesChoix();
    md_.MontrerControle = [this](const QString& c) { montrer(c); };

    LblNumero = ControlesLies::libelle(this, "LblNumero");
    LblNumero->setStyleSheet(
        QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));
    LblClient = ControlesLies::libelle(this, "LblClient");
    LblDateReglee = ControlesLies::libelle(this, "LblDateReglee");
    if (!libre_) {
        LblFactAss = ControlesLies::libelle(this, "LblFactAss");
        LblDate = ControlesLies::libelle(this, "LblDate");
    } else {
        EdDateFacture = ChampDatePaiement(this, "EdDateFacture", ds, "DF_DATE_ACT",
                                          ed("Saisir la date de la facture d'acompte"));
    }
    EdAcompte = ChampMontant(this, "EdAcompte", ds, "DF_MONTANT", 7, 2, true);
    EdAcompte->setToolTip(ed("Saisir le montant de l'acompte"));
    EdBanque = ControlesLies::liste(this, "EdBanque", md_.DsBanque, "RBA_NOM", ds, "BANQUE", 220);
    EdBanque->setToolTip(ed("Sélectionner le poste de trésorerie"));
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(ed("Ajouter un compte bancaire"))
                         .taille(30, 26);
    EdModePaiement = ControlesLies::listeModePaiement(this, "EdModePaiement", md_.DsTypePaiement, ds,
                                                      "DF_MODE_PAIEMENT", 220);
    EdModePaiement->setToolTip(ed("Sélectionner le mode de règlement demandé"));
    if (libre_) {
        EdTypeArt = ControlesLies::liste(this, "EdTypeArt", md_.DsTypeArt, "DIF_LIB", ds, "TYPE_ART", 160);
        EdTypeArt->setToolTip(ed("Répartition de l'acompte en biens ou en services"));
        EdDescription = ControlesLies::edit(this, "EdDescription", ds, "DESCRIPTION");
        EdDescription->setMaxLength(64);
        EdNumBdcClient = ControlesLies::edit(this, "EdNumBdcClient", ds, "NUM_BDC_CLIENT");
        EdNumBdcClient->setMaxLength(30);
        CbxEntite = ControlesLies::caseLibre(this, "CbxEntite", ed("Autre Entité"));
        EdAideEntite = ControlesLies::edit(this, "EdAideEntite", ds, "ENTITE_RAISOC");
        EdAideEntite->setReadOnly(true);
        BtnAideEntite = Bouton(this, "BtnAideEntite", QStringLiteral("..."))
                            .bulle(ed("Afficher l'aide sur les entités "))
                            .taille(30, 26);
        RelierGarde(CbxEntite, &QCheckBox::clicked, this, &TFrmEditeurAcompte::CbxEntiteClick);
        RelierGarde(BtnAideEntite, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnAideEntiteClick);
    }
    LblAnnulation = ControlesLies::libelle(this, "LblAnnulation", ed("ACOMPTE ANNULE, AVOIR N°"));
    LblAnnulation->setStyleSheet(QStringLiteral("QLabel { color: #C00000; font-weight: bold; }"));
    EdAnnulation = ControlesLies::edit(this, "EdAnnulation", ds, "DF_AC_AV_ASS");
    EdAnnulation->setReadOnly(true);

    BtnImprimer = Bouton(this, "BtnImprimer", ed("Imprimer"))
                      .bulle(ed("Imprimer / Envoyer l'acompte par e-mail"))
                      .taille(110, 34)
                      .gris();
    BtnEncaisser = Bouton(this, "BtnEncaisser", ed("Encaisser"))
                       .bulle(ed("Procéder à l'encaissement de l'acompte dans la comptabilité"))
                       .taille(110, 34)
                       .accent();
    LblEncaisser = ControlesLies::libelle(this, "LblEncaisser");
    LblEncaisser->hide();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", ed("Enregistrer"))
                         .bulle(ed("Enregistrer l'acompte"))
                         .taille(110, 34)
                         .accent();
    BtnAnnuler =
        Bouton(this, "BtnAnnuler", ed("Annuler")).bulle(ed("Annuler la saisie")).taille(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", ed("Fermer")).bulle(ed("Fermer la fenêtre")).taille(110, 34).gris();

    auto* entete = new QFormLayout;
    entete->addRow(LblNumero);
    if (!libre_) {
        entete->addRow(ed("FACTURE ASSOCIEE N°"), LblFactAss);
        entete->addRow(ed("DATE"), LblDate);
    } else {
        entete->addRow(ed("DATE"), EdDateFacture);
    }
    entete->addRow(ed("Client"), LblClient);
    auto* champs = new QFormLayout;
    const auto avec = [this](QWidget* w, QWidget* apres) {
        auto* h = new QHBoxLayout;
        h->addWidget(w);
        h->addWidget(apres);
        h->addStretch();
        return h;
    };
    champs->addRow(ed("Montant *"), avec(EdAcompte, new QLabel(ed("€"), this)));
    champs->addRow(ed("Poste de trésorerie *"), avec(EdBanque, BtnAjoutBanque));
    champs->addRow(ed("Mode de règlement demandé *"), EdModePaiement);
    if (libre_) {
        champs->addRow(ed("Répartition acompte *"), EdTypeArt);
        champs->addRow(ed("Description *"), EdDescription);
        champs->addRow(ed("N° bon de commande client"), EdNumBdcClient);
        auto* entite = new QHBoxLayout;
        entite->addWidget(CbxEntite);
        entite->addWidget(EdAideEntite, 1);
        entite->addWidget(BtnAideEntite);
        champs->addRow(entite);
    }
    champs->addRow(ed("Date de règlement"), LblDateReglee);
    auto* annulation = new QHBoxLayout;
    annulation->addWidget(LblAnnulation);
    annulation->addWidget(EdAnnulation);
    annulation->addStretch();
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnImprimer);
    boutons->addWidget(BtnEncaisser);
    boutons->addStretch();
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    boutons->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addLayout(entete);
    l->addLayout(champs);
    l->addLayout(annulation);
    l->addWidget(new QLabel(ed("* champs obligatoires"), this));
    l->addStretch();
    l->addLayout(boutons);

    QList<QWidget*> ordre;
    if (EdDateFacture)
        ordre << EdDateFacture;
    ordre << EdAcompte << EdBanque << BtnAjoutBanque << EdModePaiement;
    if (libre_)
        ordre << EdTypeArt << EdDescription << EdNumBdcClient << CbxEntite << BtnAideEntite;
    ordre << BtnEnregistrer << BtnAnnuler << BtnFermer << BtnImprimer << BtnEncaisser;
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { reject(); });
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnImprimerClick);
    RelierGarde(BtnEncaisser, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnEncaisserClick);
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmEditeurAcompte::BtnAjoutBanqueClick);
    EchapAppelle([this] {
        if (BtnAnnuler->isVisible())
            BtnAnnulerClick();
        else
            reject();
    });
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f); });
    resize(620, libre_ ? 520 : 420);
    ActualiserEcran();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

TFrmEditeurAcompte::~TFrmEditeurAcompte() {
    md_.MontrerControle = nullptr;
}

TFrmAjoutModFacture_AC::TFrmAjoutModFacture_AC(TMdFactures_AC& md, TMdFactures& mdFactures,
                                               OuvertureAcompte ouverture, bool editeurFacture,
                                               QWidget* parent)
    : TFrmEditeurAcompte(md, mdFactures, ouverture, false, editeurFacture, parent) {
    setObjectName(QStringLiteral("FrmAjoutModFacture_AC"));
}

TFrmAjoutModFacture_ACC::TFrmAjoutModFacture_ACC(TMdFactures_AC& md, TMdFactures& mdFactures,
                                                 OuvertureAcompte ouverture, QWidget* parent)
    : TFrmEditeurAcompte(md, mdFactures, ouverture, true, false, parent) {
    setObjectName(QStringLiteral("FrmAjoutModFacture_ACC"));
}

QString TFrmEditeurAcompte::champ(const char* nom) const {
    return md_.QrFactureAC->FieldByName(QString::fromLatin1(nom)).AsString();
}

void TFrmEditeurAcompte::montrer(const QString& controle) {
    if (auto* w = findChild<QWidget*>(controle))
        w->setFocus();
}

void TFrmEditeurAcompte::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (EdAcompte->isEnabled())
        EdAcompte->setFocus();
}

void TFrmEditeurAcompte::afficher() {
    const TSQuery& q = *md_.QrFactureAC;
    LblNumero->setText(ed("FACTURE D'ACOMPTE N° ") + champ("DF_NUM"));
    if (LblFactAss)
        LblFactAss->setText(TexteFactureAssociee(champ("DF_FACT_ASS")));
    if (LblDate)
        LblDate->setText(
            q.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    LblClient->setText(champ("CLI_CODE") + QStringLiteral(" - ") + champ("CLI_RAISOC"));
    LblDateReglee->setText(
        q.FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmEditeurAcompte::ActualiserEcran() {
    afficher();
    const EtatAcompte e = LireEtatAcompte(*md_.QrFactureAC);
    const auto saisie = [this](bool montant, bool reste) {
        EdAcompte->setEnabled(montant);
        for (QWidget* w : {static_cast<QWidget*>(EdBanque), static_cast<QWidget*>(BtnAjoutBanque),
                           static_cast<QWidget*>(EdModePaiement)})
            w->setEnabled(reste);
        for (QWidget* w : {static_cast<QWidget*>(EdDateFacture), static_cast<QWidget*>(EdDescription),
                           static_cast<QWidget*>(EdNumBdcClient), static_cast<QWidget*>(EdTypeArt)})
            if (w)
                w->setEnabled(reste);
    };
    bool enregistrer = true, encaisser = false;
    if (ouverture_.origine == OrigineAcompte::Liste) {
        if (ouverture_.visualisation) {
            saisie(false, !e.reglee);
            enregistrer = encaisser = !e.reglee;
        } else {
            saisie(true, true);
        }
        if (e.annulee || e.avoir) {
            LblAnnulation->setText(e.annulee && !e.avoir
                                       ? ed("ACOMPTE ANNULE")
                                       : ed("ACOMPTE ANNULE, AVOIR N° : ") + champ("DF_AC_AV_ASS"));
            LblAnnulation->show();
            EdAnnulation->hide();
            saisie(false, false);
            enregistrer = encaisser = false;
        } else {
            LblAnnulation->hide();
            EdAnnulation->hide();
        }
    } else {
        if (ouverture_.visualisation) {
            saisie(false, !e.reglee);
            enregistrer = false;
            encaisser = !e.reglee && !e.annulee;
        } else {
            saisie(true, true);
            encaisser = !e.annulee;
        }
        LblAnnulation->setVisible(e.annulee);
        if (e.annulee)
            LblAnnulation->setText(ed("ACOMPTE ANNULE, AVOIR N° : ") + champ("DF_AC_AV_ASS"));
        EdAnnulation->hide();
    }
    BtnEnregistrer->setVisible(enregistrer);
    BtnAnnuler->setVisible(enregistrer);
    BtnEncaisser->setVisible(encaisser && !e.reglee);
    BtnEncaisser->setEnabled(ServicesReglements().AcompteDisponible());
    BtnImprimer->setEnabled(ChoixImpressionDocumentDisponible(QStringLiteral("AC")));
    if (libre_) {
        const bool multi = ParamGene && ParamGene->MultiEntites();
        for (QWidget* w : {static_cast<QWidget*>(CbxEntite), static_cast<QWidget*>(EdAideEntite),
                           static_cast<QWidget*>(BtnAideEntite)})
            w->setVisible(multi);
        const QString entite = champ("ENTITE_RAISOC");
        const QString societe = RaisonSocialeMd();
        CbxEntite->setChecked(!entite.isEmpty() && entite != societe);
        CbxEntite->setEnabled(entite.isEmpty() || entite != societe);
        EdAideEntite->setEnabled(false);
        BtnAideEntite->setEnabled(CbxEntite->isChecked() &&
                                  DialoguesEditeurFacture().SelectEntite != nullptr);
        const int activite = ParamEnt ? ParamEnt->Activite() : 0;
        EdTypeArt->setEnabled(EdTypeArt->isEnabled() && ActiviteMixte(activite));
    }
}

void TFrmEditeurAcompte::CbxEntiteClick() {
    TSQuery& q = *md_.QrFactureAC;
    const bool autre = CbxEntite->isChecked();
    BtnAideEntite->setEnabled(autre && DialoguesEditeurFacture().SelectEntite != nullptr);
    if (!autre) {
        if (!edEnSaisie(q))
            q.Edit();
        EcrireChamp(q, "ENTITE_RAISOC", RaisonSocialeMd());
    }
}

void TFrmEditeurAcompte::BtnAideEntiteClick() {
    const auto& choisir = DialoguesEditeurFacture().SelectEntite;
    if (!choisir)
        return;
    if (const std::optional<QString> e = choisir(this)) {
        TSQuery& q = *md_.QrFactureAC;
        if (!edEnSaisie(q))
            q.Edit();
        EcrireChamp(q, "ENTITE_RAISOC", *e);
    }
}

void TFrmEditeurAcompte::enregistrerSiSaisi() {
    md_.Enregistrer(libre_);
}

void TFrmEditeurAcompte::BtnEnregistrerClick() {
    enregistrerSiSaisi();
    accept();
}

void TFrmEditeurAcompte::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(ed("Etes-vous certain de vouloir annuler cette saisie ?"), {}))
        return;
    md_.Annuler();
    reject();
}

void TFrmEditeurAcompte::BtnAjoutBanqueClick() {
    AjouterPosteTresorerie(this);
    md_.QrBanque->Close();
    md_.QrBanque->Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}

void TFrmEditeurAcompte::BtnImprimerClick() {
    const EtatAcompte e = LireEtatAcompte(*md_.QrFactureAC);
    if (!e.annulee) {
        const TSQuery& q = *md_.QrFactureAC;
        if (q.FieldByName(QStringLiteral("DF_MONTANT")).AsFloat() == 0) {
            MessageDlgErreur(
                ed("Le montant de l'acompte doit être renseigné pour imprimer une facture d'acompte"));
            montrer(kEdAcompte);
            return;
        }
        if (champ("BANQUE").trimmed().isEmpty()) {
            MessageDlgErreur(
                ed("Le poste de trésorerie doit être renseigné pour imprimer une facture d'acompte"));
            montrer(kEdBanque);
            return;
        }
        if (champ("DF_MODE_PAIEMENT").isEmpty()) {
            MessageDlgErreur(
                ed("Le mode de paiement doit être renseigné pour imprimer une facture d'acompte"));
            montrer(kEdModePaiement);
            return;
        }
        enregistrerSiSaisi();
    }
    TDocumentApercu d;
    d.DfNum = champ("DF_NUM");
    d.DfType = QStringLiteral("AC");
    d.IdExercice = AppContext.livres.WExercice;
    d.CliCode = champ("CLI_CODE");
    ImprimerDocumentAvecChoix(this, d);
    md_.OuvrirAcompte(d.DfNum);
    afficher();
}

void TFrmEditeurAcompte::BtnEncaisserClick() {
    // The invoice open in the sales editor is validated first, as its list validates it.
    if (editeurFacture_) {
        TSQuery& doc = mdFactures_.TblFactures();
        if (doc.Active() && !doc.IsEmpty() &&
            doc.FieldByName(QStringLiteral("DF_VALIDE")).AsString() != QLatin1String("T")) {
            if (!MessageDlgInfoAsk(
                    ed("L'encaissement d'un acompte sur une facture valide cette dernière, elle ne sera "
                       "plus modifiable"),
                    ed("Confirmez-vous cet encaissement ?")))
                return;
            if (!mdFactures_.ValiderAvantEncaissement())
                return;
        }
    }
    if (champ("DF_VALIDE") != QLatin1String("T") &&
        !MessageDlgInfoAsk(
            ed("La facture d'acompte est toujours à l'état \"brouillon\", vous devez la valider avant "
               "de générer l'encaissement de la facture"),
            ed("Voulez vous valider la facture ?")))
        return;
    // What is typed in the editor is what is cashed: saved first.
    enregistrerSiSaisi();
    const AcompteAEncaisser a = AcompteCourant(*md_.QrFactureAC);
    PreparerEncaissementAcompte(mdFactures_, a, true, editeurFacture_);
    md_.OuvrirAcompte(a.numero);
    ActualiserEcran();
}

void EditerAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, OuvertureAcompte ouverture, QWidget* parent,
                   bool editeurFacture) {
    const bool libre =
        ouverture.origine == OrigineAcompte::Liste &&
        md.QrFactureAC->FieldByName(QStringLiteral("CREATION")).AsString() == QLatin1String("M");
    if (libre) {
        TFrmAjoutModFacture_ACC f(md, mdFactures, ouverture, parent);
        f.exec();
    } else {
        TFrmAjoutModFacture_AC f(md, mdFactures, ouverture, editeurFacture, parent);
        f.exec();
    }
    // An unsaved change is dropped with the window.
    if (md.QrFactureAC->State() != TDataSetState::dsBrowse || md.QrFactureAC->UpdatesPending())
        md.Annuler();
}

// --- the invoice picker

TFrmAideFacture_Acpt::TFrmAideFacture_Acpt(QWidget* parent)
    : TFrmAideDocument(ed("Sélectionner la facture pour saisie d'un acompte"), QStringLiteral("FACTDEV"),
                       QStringLiteral("FA"), QStringLiteral("CLI_RAISOC"),
                       {ed("N° Facture"), ed("Raison Sociale / Nom prénom"), ed("Référence"), ed("Date")},
                       LongueurNumeroDocument(), parent) {
    setObjectName(QStringLiteral("FrmAideFacture_Acpt"));
    DBGrid1->setObjectName(QStringLiteral("DbgListe"));
    BtnValider->setObjectName(QStringLiteral("BtOk"));
    BtnValider->setText(ed("Suivant"));
    DBGrid1->setColumnWidth(3, 91);
    Rechercher();
}

void TFrmAideFacture_Acpt::ConditionsSupplementaires(QStringList& conditions, QVariantMap&) {
    conditions << QStringLiteral("DF_REGLEE = 'F'") << QStringLiteral("DF_ANNULEE = 'F'");
}

std::optional<FactureAcompte> SelectionnerFactureAcompte(QWidget* parent) {
    TFrmAideFacture_Acpt dlg(parent);
    const std::optional<TChoixDocument> choix = ChoisirDocument(dlg);
    if (!choix || choix->numero.isEmpty())
        return std::nullopt;
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT DF_NUM, CLI_CODE, CLI_RAISOC, ENTITE_RAISOC, NUM_BDC_CLIENT FROM FACTDEV WHERE "
        "DF_NUM = :N AND DF_TYPE = 'FA'"));
    q.ParamByName(QStringLiteral("N")).SetAsString(choix->numero);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    const auto t = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    return FactureAcompte{t("DF_NUM"), t("CLI_CODE"), t("CLI_RAISOC"), t("ENTITE_RAISOC"),
                          t("NUM_BDC_CLIENT")};
}
