#include "clients/ui/FSelHistoClient.h"

#include "clients/core/HistoriqueClient.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/DatePicture.h"
#include "platform/data/DataSetTypes.h"
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"
#include "platform/os/Clock.h"
#include "settings/core/TParamGeneraux.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmSelHistoClient::TFrmSelHistoClient(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelHistoClient"));
    setWindowTitle(QStringLiteral("Sélection de la période de visualisation de l'historique client"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnValiderClick(); });

    RbToutHistorique = new QRadioButton(QStringLiteral("Visualiser tout l'historique"), this);
    RbToutHistorique->setObjectName(QStringLiteral("RbToutHistorique"));
    RbPeriode = new QRadioButton(QStringLiteral("Visualiser l'historique sur une période de dates"), this);
    RbPeriode->setObjectName(QStringLiteral("RbPeriode"));
    auto* groupe = new QButtonGroup(this);
    groupe->addButton(RbToutHistorique);
    groupe->addButton(RbPeriode);
    RbToutHistorique->setChecked(true);

    const auto date = [this](const char* nom, const char* hint) {
        auto* d = new TPlannerDatePicker(this);
        d->setObjectName(QString::fromLatin1(nom));
        d->setToolTip(QString::fromUtf8(hint));
        d->setFixedWidth(130);
        d->OnKeyPress = [d](QChar& key) { DateKey2(key, d); };
        return d;
    };
    EdDateDebut = date("EdDateDebut", "Sélectionner la date de début de période");
    EdDateFin = date("EdDateFin", "Sélectionner la date de fin de période");
    EdDateDebut->OnExit = [this] {
        if (!EdDateDebut->text().isEmpty())
            ControleDate(EdDateDebut->text(), EdDateDebut);
    };
    // The end date is converted and written back in the short format before it is checked.
    EdDateFin->OnExit = [this] {
        if (EdDateFin->text().isEmpty())
            return;
        if (const auto d = LireDateSaisie(EdDateFin->text()))
            EdDateFin->setText(core::formatDate(QStringLiteral("dd/mm/yyyy"), *d));
        ControleDate(EdDateFin->text(), EdDateFin);
    };
    LblDateDebut = new QLabel(QStringLiteral("Date de début"), this);
    LblDateDebut->setObjectName(QStringLiteral("LblDateDebut"));
    LblDateFin = new QLabel(QStringLiteral("Date de fin"), this);
    LblDateFin->setObjectName(QStringLiteral("LblDateFin"));

    CbNonReglees = new QCheckBox(QStringLiteral("Afficher uniquement les factures non réglées"), this);
    CbNonReglees->setObjectName(QStringLiteral("CbNonReglees"));

    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler"))
                     .taille(110, 34);
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider votre sélection de dates"))
                     .taille(110, 34);

    auto* dates = new QGridLayout;
    dates->setContentsMargins(24, 0, 0, 0);
    dates->addWidget(LblDateDebut, 0, 0);
    dates->addWidget(EdDateDebut, 0, 1);
    dates->addWidget(LblDateFin, 1, 0);
    dates->addWidget(EdDateFin, 1, 1);
    dates->setColumnStretch(2, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(RbToutHistorique);
    layout->addWidget(RbPeriode);
    layout->addLayout(dates);
    layout->addSpacing(6);
    layout->addWidget(CbNonReglees);
    layout->addStretch();
    layout->addLayout(bas);
    setFixedSize(480, 280);

    setTabOrder(RbToutHistorique, RbPeriode);
    setTabOrder(RbPeriode, EdDateDebut);
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, CbNonReglees);
    setTabOrder(CbNonReglees, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);

    connect(RbToutHistorique, &QRadioButton::toggled, this, [this] { ChoixPeriodeClick(); });
    connect(BtnValider, &QPushButton::clicked, this, &TFrmSelHistoClient::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ChoixPeriodeClick();
}

void TFrmSelHistoClient::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmSelHistoClient::FormShow() {
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelHistoClient::ChoixPeriodeClick() {
    const bool periode = RbPeriode->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(EdDateDebut), static_cast<QWidget*>(EdDateFin),
                       static_cast<QWidget*>(LblDateDebut), static_cast<QWidget*>(LblDateFin)})
        w->setEnabled(periode);
}

void TFrmSelHistoClient::BtnValiderClick() {
    periode_.NonReglees = CbNonReglees->isChecked();
    if (RbToutHistorique->isChecked()) {
        periode_.Debut = DebutHistoriqueComplet();
        periode_.Fin = Clock::now();
        accept();
        return;
    }
    const auto refuser = [](TPlannerDatePicker* champ, const char* message) {
        MessageDlgErreur(QString::fromUtf8(message));
        champ->setFocus();
        throw EAbort();
    };
    const auto debut = LireDateSaisie(EdDateDebut->text());
    const auto fin = LireDateSaisie(EdDateFin->text());
    if (EdDateDebut->text().trimmed().isEmpty())
        refuser(EdDateDebut, "La date de début de période est obligatoire, veuillez vérifier votre saisie");
    if (EdDateFin->text().trimmed().isEmpty())
        refuser(EdDateFin, "La date de fin de période est obligatoire, veuillez vérifier votre saisie");
    // a text that is no date: the check tells it and stops
    if (!debut)
        ControleDate(EdDateDebut->text(), EdDateDebut);
    if (!fin)
        ControleDate(EdDateFin->text(), EdDateFin);
    if (!debut || !fin)
        throw EAbort();
    if (*fin < *debut)
        refuser(EdDateDebut,
                "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie");
    periode_.Debut = WallClock(*debut);
    periode_.Fin = WallClock(*fin);
    accept();
}

std::optional<TPeriodeHistoClient> SelectPeriodeHistoClient(QWidget* parent) {
    TFrmSelHistoClient frm(parent);
    if (frm.exec() != QDialog::Accepted)
        return std::nullopt;
    return frm.Periode();
}
