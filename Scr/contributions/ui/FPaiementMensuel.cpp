#include "contributions/ui/FPaiementMensuel.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "contributions/ui/SaisiePaiement.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/os/Clock.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kPictureMontantPm = "### ### ##0.00";

QLabel* pmMontant(QWidget* parent, const char* nom) {
    auto* l = LibellePaiement(parent, nom, QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

TAdvEdit* pmSaisie(QWidget* parent, const char* nom, const char* bulle) {
    auto* e = new TAdvEdit(parent);
    FormerMontantPaiement(e, nom, bulle);
    return e;
}

// The amount typed; an empty edit counts as 0.
double pmNombre(const TAdvEdit* e) {
    double v = 0;
    if (!TAdvEdit::LireNombre(e->text().trimmed(), &v))
        v = 0;
    return arrondi(v, 2);
}
} // namespace

TFrmPaiementMensuel::TFrmPaiementMensuel(QWidget* parent, const QDate& debut, const QDate& fin)
    : TForm(parent), DateDebut(debut), DateFin(fin) {
    setObjectName(QStringLiteral("FrmPaiementMensuel"));
    setWindowTitle(QStringLiteral("Réglement mensuel des cotisations"));
    EchapAppelle([this] { BtnFermerClick(); });
    EntreeAvance([](QWidget* focus) { return qobject_cast<TAdvEdit*>(focus) != nullptr; });

    LblPeriodeDu = LibellePaiement(this, "LblPeriodeDu", QString());
    LblPeriodeAu = LibellePaiement(this, "LblPeriodeAu", QString());
    QFont gras = LblPeriodeDu->font();
    gras.setBold(true);
    LblPeriodeDu->setFont(gras);
    LblPeriodeAu->setFont(gras);
    auto* periode = new QHBoxLayout;
    periode->addWidget(LibellePaiement(this, "Label1", QStringLiteral("Période de paiement du")));
    periode->addWidget(LblPeriodeDu);
    periode->addWidget(LibellePaiement(this, "Label2", QStringLiteral("au")));
    periode->addWidget(LblPeriodeAu);
    periode->addStretch();

    auto* donnees = new QGroupBox(QStringLiteral("Données de l'application"), this);
    donnees->setObjectName(QStringLiteral("GbxDonnees"));
    LblCharges = LibellePaiement(donnees, "LblCharges", QStringLiteral("Cotisations sociales"));
    LblMntChrgs = pmMontant(donnees, "LblMntChrgs");
    LblMntCFP = pmMontant(donnees, "LblMntCFP");
    LblMntFraisChambre = pmMontant(donnees, "LblMntFraisChambre");
    auto* grilleDonnees = new QGridLayout(donnees);
    grilleDonnees->addWidget(LblCharges, 0, 0);
    grilleDonnees->addWidget(LblMntChrgs, 0, 1);
    grilleDonnees->addWidget(LibellePaiement(donnees, "Label3", QStringLiteral("Cont. Formation Prof.")), 1,
                             0);
    grilleDonnees->addWidget(LblMntCFP, 1, 1);
    grilleDonnees->addWidget(LibellePaiement(donnees, "Label4", QStringLiteral("Taxe Frais de Chambre")), 2,
                             0);
    grilleDonnees->addWidget(LblMntFraisChambre, 2, 1);

    auto* modifier = new QGroupBox(QStringLiteral("Modifier les données"), this);
    modifier->setObjectName(QStringLiteral("GbxModifier"));
    LblChargesRglt = LibellePaiement(modifier, "LblChargesRglt", QStringLiteral("Cotisations sociales"));
    EdMntChrg =
        pmSaisie(modifier, "EdMntChrg", "Saisir le montant de vos cotisations réglées sur la période");
    EdMntCfp =
        pmSaisie(modifier, "EdMntCfp",
                 "Saisir le montant de la Contribution à la Formation Professionnelle réglée sur la période");
    EdMntFC = pmSaisie(modifier, "EdMntFC", "Saisir le montant des frais de chambre réglée sur la période");
    auto* grilleModifier = new QGridLayout(modifier);
    grilleModifier->addWidget(LblChargesRglt, 0, 0);
    grilleModifier->addWidget(EdMntChrg, 0, 1);
    grilleModifier->addWidget(LibellePaiement(modifier, "Label5", QStringLiteral("Cont. Formation Prof.")), 1,
                              0);
    grilleModifier->addWidget(EdMntCfp, 1, 1);
    grilleModifier->addWidget(LibellePaiement(modifier, "Label6", QStringLiteral("Taxe Frais de Chambre")), 2,
                              0);
    grilleModifier->addWidget(EdMntFC, 2, 1);

    auto* groupes = new QHBoxLayout;
    groupes->addWidget(donnees);
    groupes->addWidget(modifier);

    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setToolTip(QStringLiteral("Sélectionner la date de paiement des cotisations"));
    EdDateDebut->setFixedWidth(110);
    auto* date = new QHBoxLayout;
    date->addWidget(LibellePaiement(this, "Label7", QStringLiteral("Date de réglement")));
    date->addWidget(EdDateDebut);
    date->addStretch();

    BtnNouveau = Bouton(this, "BtnNouveau", QStringLiteral("Confirmer"))
                     .bulle(QStringLiteral("Valider le réglement de vos cotisations"))
                     .minimum(110, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnNouveau);
    boutons->addWidget(BtnFermer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(periode);
    layout->addLayout(groupes);
    layout->addLayout(date);
    layout->addLayout(boutons);
    setFixedSize(sizeHint());

    setTabOrder(EdMntChrg, EdMntCfp);
    setTabOrder(EdMntCfp, EdMntFC);
    setTabOrder(EdMntFC, EdDateDebut);
    setTabOrder(EdDateDebut, BtnNouveau);
    setTabOrder(BtnNouveau, BtnFermer);

    FiltrerDatePaiement(EdDateDebut);
    // Computed before the window shows: a procedure that fails leaves no window with empty amounts.
    montants_ = CalculerMontantsADeclarer(DateDebut, DateFin, QStringLiteral("TOUTES"));

    connect(BtnNouveau, &QPushButton::clicked, this, &TFrmPaiementMensuel::BtnNouveauClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmPaiementMensuel::BtnFermerClick);
}

void TFrmPaiementMensuel::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmPaiementMensuel::FormShow() {
    // With the flat-rate income tax the contributions proposed carry the tax, as the caption says.
    const bool prevLib = ParamEnt && ParamEnt->PrevLib();
    const QString libelle =
        prevLib ? QStringLiteral("Cotis. sociales & fiscales") : QStringLiteral("Cotisations sociales");
    LblCharges->setText(libelle);
    LblChargesRglt->setText(libelle);
    ColorerBoutonSurvol(BtnNouveau, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    LblPeriodeDu->setText(core::formatDate(QStringLiteral("DD/MM/YYYY"), DateDebut));
    LblPeriodeAu->setText(core::formatDate(QStringLiteral("DD/MM/YYYY"), DateFin));

    const MontantsADeclarer& m = montants_;
    const double cotisations = m.cotisations + (prevLib ? m.impot : 0);
    const auto afficher = [](QLabel* l, TAdvEdit* e, double montant) {
        l->setText(core::formatFloat(QString::fromLatin1(kPictureMontantPm), montant).trimmed());
        e->setText(core::formatFloat(QStringLiteral("0.00"), montant));
    };
    afficher(LblMntChrgs, EdMntChrg, cotisations);
    afficher(LblMntCFP, EdMntCfp, m.contFormPro);
    afficher(LblMntFraisChambre, EdMntFC, m.fraisChambre);

    EdDateDebut->setDate(Clock::today());
    EdDateDebut->setFocus();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmPaiementMensuel::BtnNouveauClick() {
    const QDate date = EdDateDebut->Date();
    if (!date.isValid() || EdDateDebut->text().trimmed().isEmpty()) {
        EdDateDebut->setFocus();
        return;
    }
    // The payment is booked in the current fiscal year: a date outside it would put the expense
    // of another year into this one.
    if (DatePaiementHorsExercice(date)) {
        EdDateDebut->setFocus();
        return;
    }
    Bdd::RGLT_CHRG({.DATE_DU = DateDebut,
                    .DATE_AU = DateFin,
                    .DATE_R = date,
                    .ID_EXERCICE = WExercice,
                    .MNT_CHRG = pmNombre(EdMntChrg),
                    .MNT_CONT_FORM = pmNombre(EdMntCfp),
                    .MNT_FRAIS_CHAMBRE = pmNombre(EdMntFC)});
    accept();
}

void TFrmPaiementMensuel::BtnFermerClick() {
    reject();
}
