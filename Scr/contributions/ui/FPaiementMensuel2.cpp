#include "contributions/ui/FPaiementMensuel2.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/EditeurPied.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MSelCharges.h"
#include "contributions/core/PortailDeclaration.h"
#include "contributions/ui/FDetailCot.h"
#include "contributions/ui/SaisiePaiement.h"
#include "db/procedures/Cotisations.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmPaiement_Mensuel_2> FrmPaiement_Mensuel_2;

namespace {

// The paid amounts and the payment date, which "Fermer" puts back.
const char* const kGardesPaiement[] = {"CHARGES_SOC_RGLT", "CONT_FORM_PRO_RGLT", "MNT_FRAIS_CHAMBRE_RGLT",
                                       "DATE_R"};

QLabel* p2Champ(QWidget* parent, const char* nom, TDataSource* ds, const char* champ, bool montant) {
    auto* l = LibellePaiement(parent, nom, QString());
    if (montant) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        l->setFrameShape(QFrame::StyledPanel);
    } else {
        QFont gras = l->font();
        gras.setBold(true);
        l->setFont(gras);
    }
    FieldBinder::Bind(l, ds, QString::fromLatin1(champ));
    return l;
}

TDBAdvEdit* p2Saisie(QWidget* parent, const char* nom, TDataSource* ds, const char* champ,
                     const char* bulle) {
    auto* e = new TDBAdvEdit(parent);
    FormerMontantPaiement(e, nom, bulle);
    e->SetDataField(ds, QString::fromLatin1(champ));
    return e;
}

// The inputs of RGLT_CHRG and RGLT_CHRG_MAJ, the same seven: the row's period and paid amounts.
template <class Entrees> Entrees entreesPaiement(const TClientDataSet& cds, const QDate& date, int exercice) {
    const auto champ = [&cds](const char* nom) -> const TField& {
        return cds.FieldByName(QString::fromLatin1(nom));
    };
    Entrees e;
    e.DATE_DU = WallClock(champ("PERIODE_DU").AsDateTime().date());
    e.DATE_AU = WallClock(champ("PERIODE_AU").AsDateTime().date());
    e.DATE_R = WallClock(date);
    e.ID_EXERCICE = exercice;
    e.MNT_CHRG = champ("CHARGES_SOC_RGLT").AsFloat();
    e.MNT_CONT_FORM = champ("CONT_FORM_PRO_RGLT").AsFloat();
    e.MNT_FRAIS_CHAMBRE = champ("MNT_FRAIS_CHAMBRE_RGLT").AsFloat();
    return e;
}

} // namespace

TFrmPaiement_Mensuel_2::TFrmPaiement_Mensuel_2(TMdSelCharges* md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmPaiement_Mensuel_2"));
    setWindowTitle(QStringLiteral("Déclarer que le paiement de vos cotisations a été réalisé"));
    TDataSource* ds = md_->DsPeriode;
    EchapAppelle([this] { BtnFermerClick(); });
    EntreeAvance([](QWidget* focus) { return qobject_cast<TAdvEdit*>(focus) != nullptr; });

    LblPeriodeDu = p2Champ(this, "LblPeriodeDu", ds, "PERIODE_DU", false);
    LblPeriodeAu = p2Champ(this, "LblPeriodeAu", ds, "PERIODE_AU", false);
    LblDateRglt = p2Champ(this, "LblDateRglt", ds, "DATE_RGLT", false);
    EdDateRglt = new TDBPlannerDatePicker(this);
    EdDateRglt->setObjectName(QStringLiteral("EdDateRglt"));
    EdDateRglt->setToolTip(QStringLiteral(
        "Sélectionner la date à laquelle vous avez effectué votre réglement auprès de l'Urssaf"));
    EdDateRglt->setFixedWidth(110);
    EdDateRglt->SetDataField(ds, QStringLiteral("DATE_R"));
    auto* tete = new QGridLayout;
    tete->addWidget(LibellePaiement(this, "Label1", QStringLiteral("Période de paiement du")), 0, 0);
    auto* periode = new QHBoxLayout;
    periode->addWidget(LblPeriodeDu);
    periode->addWidget(LibellePaiement(this, "Label2", QStringLiteral("au")));
    periode->addWidget(LblPeriodeAu);
    periode->addStretch();
    tete->addLayout(periode, 0, 1);
    tete->addWidget(LibellePaiement(this, "Label3", QStringLiteral("Date de règlement exigée")), 1, 0);
    tete->addWidget(LblDateRglt, 1, 1);
    tete->addWidget(LibellePaiement(this, "Label4", QStringLiteral("Date de réglement *")), 2, 0);
    tete->addWidget(EdDateRglt, 2, 1);

    auto* donnees = new QGroupBox(QStringLiteral("Données de l'application"), this);
    donnees->setObjectName(QStringLiteral("GbxDonnees"));
    LblCharges = LibellePaiement(donnees, "LblCharges", QStringLiteral("Cotisations sociales"));
    LblMntChrgs = p2Champ(donnees, "LblMntChrgs", ds, "CHARGES_SOC", true);
    LblMntCFP = p2Champ(donnees, "LblMntCFP", ds, "CONT_FORM_PRO", true);
    LblMntFraisChambre = p2Champ(donnees, "LblMntFraisChambre", ds, "MNT_FRAIS_CHAMBRE", true);
    auto* modifier = new QGroupBox(QStringLiteral("Modifier les données"), this);
    modifier->setObjectName(QStringLiteral("GbxModifier"));
    LblChargesRglt = LibellePaiement(modifier, "LblChargesRglt", QStringLiteral("Cotisations sociales"));
    EdArtNP = p2Saisie(modifier, "EdArtNP", ds, "CHARGES_SOC_RGLT",
                       "Saisir le montant de vos cotisations réglées sur la période");
    EdContFormPro =
        p2Saisie(modifier, "EdContFormPro", ds, "CONT_FORM_PRO_RGLT",
                 "Saisir le montant de la Contribution à la Formation Professionnelle réglée sur la période");
    EdFraisChambre = p2Saisie(modifier, "EdFraisChambre", ds, "MNT_FRAIS_CHAMBRE_RGLT",
                              "Saisir le montant des frais de chambre réglée sur la période");
    const auto lignes = [](QGroupBox* g, QLabel* premier, const std::array<QWidget*, 3>& valeurs) {
        auto* grille = new QGridLayout(g);
        const QString libelles[] = {QString(), QStringLiteral("Cont. Formation Prof."),
                                    QStringLiteral("Frais de chambre")};
        for (int i = 0; i < 3; ++i) {
            grille->addWidget(i == 0 ? premier : new QLabel(libelles[i], g), i, 0);
            grille->addWidget(valeurs[i], i, 1);
        }
    };
    lignes(donnees, LblCharges, {LblMntChrgs, LblMntCFP, LblMntFraisChambre});
    lignes(modifier, LblChargesRglt, {EdArtNP, EdContFormPro, EdFraisChambre});
    auto* groupes = new QHBoxLayout;
    groupes->addWidget(donnees);
    groupes->addWidget(modifier);

    BtnNouveau = Bouton(this, "BtnNouveau", QStringLiteral("Confirmer"))
                     .bulle(QStringLiteral("Confirmer le paiement de vos cotisations"))
                     .minimum(110, 30);
    BtnDetail = Bouton(this, "BtnDetail", QStringLiteral("Détail"))
                    .bulle(QStringLiteral("Visualiser le détail de la déclaration "))
                    .minimum(110, 30);
    BtnDeclarationInternet = Bouton(this, "BtnDeclarationInternet", QStringLiteral("Déclarer"))
                                 .bulle(QStringLiteral("Déclarer sur internet"))
                                 .minimum(110, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnDeclarationInternet);
    boutons->addWidget(BtnDetail);
    boutons->addStretch();
    boutons->addWidget(BtnNouveau);
    boutons->addWidget(BtnFermer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(tete);
    layout->addLayout(groupes);
    layout->addLayout(boutons);
    setFixedSize(sizeHint());

    setTabOrder(EdDateRglt, EdArtNP);
    setTabOrder(EdArtNP, EdContFormPro);
    setTabOrder(EdContFormPro, EdFraisChambre);
    setTabOrder(EdFraisChambre, BtnNouveau);
    setTabOrder(BtnNouveau, BtnFermer);

    FiltrerDatePaiement(EdDateRglt);
    const auto garde = [](void (TFrmPaiement_Mensuel_2::*f)(), TFrmPaiement_Mensuel_2* w) {
        return [f, w] { DataAware::Guarded([f, w] { (w->*f)(); }); };
    };
    connect(BtnNouveau, &QPushButton::clicked, this, garde(&TFrmPaiement_Mensuel_2::BtnNouveauClick, this));
    connect(BtnFermer, &QPushButton::clicked, this, garde(&TFrmPaiement_Mensuel_2::BtnFermerClick, this));
    connect(BtnDetail, &QPushButton::clicked, this, garde(&TFrmPaiement_Mensuel_2::BtnDetailClick, this));
    connect(BtnDeclarationInternet, &QPushButton::clicked, this,
            garde(&TFrmPaiement_Mensuel_2::BtnDeclarationInternetClick, this));
}

void TFrmPaiement_Mensuel_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!std::exchange(montre_, true))
        FormShow();
}

void TFrmPaiement_Mensuel_2::FormShow() {
    // With the flat-rate income tax the contributions carry the tax, as the caption says.
    const QString libelle = ParamEnt && ParamEnt->PrevLib() ? QStringLiteral("Cotis. sociales && fiscales")
                                                            : QStringLiteral("Cotisations sociales");
    LblCharges->setText(libelle);
    LblChargesRglt->setText(libelle);
    ColorerBoutonSurvol(BtnNouveau, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnFermer, BtnDetail, BtnDeclarationInternet})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    TClientDataSet& cds = *md_->CdsPeriode;
    for (size_t i = 0; i < gardes_.size(); ++i)
        gardes_[i] = cds.FieldByName(QString::fromLatin1(kGardesPaiement[i])).Value();
    // A period not declared yet offers the amounts to declare, which the user corrects to what
    // was paid; "Fermer" puts back what the row held.
    if (!cds.IsEmpty() && cds.FieldByName(QStringLiteral("DECLAREE")).AsString() != QLatin1String("T")) {
        if (cds.State() == TDataSetState::dsBrowse)
            cds.Edit();
        for (const auto& [aDeclarer, paye] : {std::pair{"CHARGES_SOC", "CHARGES_SOC_RGLT"},
                                              {"CONT_FORM_PRO", "CONT_FORM_PRO_RGLT"},
                                              {"MNT_FRAIS_CHAMBRE", "MNT_FRAIS_CHAMBRE_RGLT"}})
            cds.FieldByName(QString::fromLatin1(paye))
                .SetAsFloat(cds.FieldByName(QString::fromLatin1(aDeclarer)).AsFloat());
        cds.Post();
    }
    EdDateRglt->setFocus();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmPaiement_Mensuel_2::remettre() {
    TClientDataSet& cds = *md_->CdsPeriode;
    if (cds.State() == TDataSetState::dsBrowse)
        cds.Edit();
    for (size_t i = 0; i < gardes_.size(); ++i)
        cds.FieldByName(QString::fromLatin1(kGardesPaiement[i])).SetValue(gardes_[i]);
    cds.Post();
}

void TFrmPaiement_Mensuel_2::BtnNouveauClick() {
    TClientDataSet& cds = *md_->CdsPeriode;
    if (cds.State() != TDataSetState::dsBrowse)
        cds.Post();
    const auto champ = [&cds](const char* nom) -> TField& {
        return cds.FieldByName(QString::fromLatin1(nom));
    };
    const QDate date = champ("DATE_R").IsNull() ? QDate() : champ("DATE_R").AsDateTime().date();
    if (!date.isValid()) {
        MessageDlgErreur(
            QStringLiteral("La date de règlement est obligatoire, veuillez vérifier votre saisie."));
        EdDateRglt->setFocus();
        return;
    }
    if (DatePaiementHorsExercice(date)) {
        EdDateRglt->setFocus();
        return;
    }
    const struct {
        const char* aDeclarer;
        const char* paye;
        const char* texte;
        QWidget* saisie;
    } montants[] = {
        {"CHARGES_SOC", "CHARGES_SOC_RGLT", "cotisations sociales", EdArtNP},
        {"CONT_FORM_PRO", "CONT_FORM_PRO_RGLT", "Contribution à la Formation Professionnelle", EdContFormPro},
        {"MNT_FRAIS_CHAMBRE", "MNT_FRAIS_CHAMBRE_RGLT", "taxe de frais de chambre", EdFraisChambre},
    };
    for (const auto& m : montants)
        if (champ(m.aDeclarer).AsFloat() > 0 && champ(m.paye).AsFloat() == 0 &&
            !MessageDlgInfoAsk(
                QStringLiteral("Vous avez déclaré %1 € en %2.")
                    .arg(core::formatFloat(QStringLiteral("### ##0.00"), champ(m.paye).AsFloat()),
                         QString::fromUtf8(m.texte)),
                QStringLiteral("Confirmez-vous votre saisie ?"))) {
            m.saisie->setFocus();
            return;
        }
    const QDateTime du = champ("PERIODE_DU").AsDateTime(), au = champ("PERIODE_AU").AsDateTime();
    TSQuery& rech = MdBaseFactDev->Requete(QStringLiteral("QrRechRgltChrg"));
    rech.Close();
    rech.ParamByName(QStringLiteral("PERIODE_DU")).SetValue(du);
    rech.ParamByName(QStringLiteral("PERIODE_AU")).SetValue(au);
    rech.Open();
    const bool enregistre = !rech.IsEmpty();
    rech.Close();
    if (!enregistre) {
        Bdd::RGLT_CHRG(entreesPaiement<Bdd::RGLT_CHRG_Entrees>(cds, date, WExercice));
        cds.Edit();
        champ("DECLAREE").SetAsString(QStringLiteral("T"));
        cds.Post();
    } else if (MessageDlgInfoAsk(QStringLiteral("Des cotisations ont déjà été déclarées pour ce mois"),
                                 QStringLiteral("Voulez-vous les mettre à jour ?"))) {
        TSQuery& exercice = MdBaseFactDev->Requete(QStringLiteral("QrRechExercice"));
        exercice.Close();
        exercice.ParamByName(QStringLiteral("DAT_EXE")).SetValue(WallClock(date));
        exercice.Open();
        const int id = exercice.IsEmpty() ? 0 : exercice.FieldByName(QStringLiteral("ID")).AsInteger();
        exercice.Close();
        if (id == 0) {
            MessageDlgErreur(QStringLiteral("L'exercice pour la mise à jour de ces cotisations est cloturé, "
                                            "aucune mise à jour possible"));
            return;
        }
        Bdd::RGLT_CHRG_MAJ(entreesPaiement<Bdd::RGLT_CHRG_MAJ_Entrees>(cds, date, id));
    } else {
        remettre();
    }
    AppContext.principale.WMajTdB = true;
    accept();
}

void TFrmPaiement_Mensuel_2::BtnFermerClick() {
    // Nothing typed here stays in the list unless it was recorded: the date neither.
    remettre();
    reject();
}

void TFrmPaiement_Mensuel_2::BtnDetailClick() {
    OuvrirDetailCot(md_->CdsPeriode, 2, this);
}

void TFrmPaiement_Mensuel_2::BtnDeclarationInternetClick() {
    const QUrl url = AdressePortailDeclaration();
    if (url.isEmpty() || !OuvrirLien(url))
        MessageDlgErreur(
            QStringLiteral("L'adresse du portail de déclaration n'est pas une adresse https : elle ne "
                           "peut pas être ouverte"));
}

void OuvrirPaiementMensuel2(TMdSelCharges* md) {
    CreerFicheSelect(FrmPaiement_Mensuel_2, [md] { return new TFrmPaiement_Mensuel_2(md); });
}
