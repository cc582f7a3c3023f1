#include "companion/ui/planning/FSelFacturationRdV.h"

#include "common/core/MessageDlg.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "platform/os/Clock.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace sap {

TFrmSelFacturationRdV::TFrmSelFacturationRdV(QWidget* parent) : TFrmHSelection_Date(parent) {
    setObjectName(QStringLiteral("FrmSelFacturationRdV"));
    Titre(QStringLiteral("Période de facturation"));
    auto* f = new QFormLayout(Contenu());
    f->setContentsMargins(20, 16, 20, 16);
    const auto bascule = [this](const char* nom, const QString& texte, const QString& bulle) {
        auto* c = new QCheckBox(texte, Contenu());
        c->setObjectName(QLatin1String(nom));
        c->setToolTip(bulle);
        return c;
    };
    CbxMoisEnCours =
        bascule("CbxMoisEnCours", QStringLiteral("Mois en cours"),
                QStringLiteral("Activer cette case pour générer la facture sur le mois en cours."));
    CbxMoisPrecedent =
        bascule("CbxMoisPrecedent", QStringLiteral("Mois précédent"),
                QStringLiteral("Activer cette case pour générer la facture sur le mois précédent"));
    CbxAutre =
        bascule("CbxAutre", QStringLiteral("Autre période"),
                QStringLiteral("Activer cette case pour générer la facture sur la période de votre choix"));
    EdDate = new TPlannerDatePicker(Contenu());
    EdDate->setObjectName(QStringLiteral("EdDate"));
    EdDate->setToolTip(QStringLiteral("Sélectionner la date de début de facturation"));
    EdDateFin = new TPlannerDatePicker(Contenu());
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdDateFin->setToolTip(QStringLiteral("Sélectionner la date de fin de la période de facturation"));
    EdDate->setEnabled(false);
    EdDateFin->setEnabled(false);
    f->addRow(CbxMoisEnCours);
    f->addRow(CbxMoisPrecedent);
    f->addRow(CbxAutre);
    f->addRow(QStringLiteral("Facturation du"), EdDate);
    f->addRow(QStringLiteral("au"), EdDateFin);
    for (QCheckBox* c : {CbxMoisEnCours, CbxMoisPrecedent, CbxAutre})
        RelierGarde(c, &QCheckBox::toggled, this, [this, c](bool on) { basculer(c, on); });
    RelierGarde(ActValider, &QAction::triggered, this, [this] { ActValiderExecute(); });
    EdDate->setMinimumWidth(150);
    EdDateFin->setMinimumWidth(150);
    resize(480, 300);
}

void TFrmSelFacturationRdV::basculer(QCheckBox* c, bool on) {
    const QDate aujourdhui = Clock::today();
    const QSignalBlocker b1(CbxMoisEnCours), b2(CbxMoisPrecedent), b3(CbxAutre);
    for (QCheckBox* autre : {CbxMoisEnCours, CbxMoisPrecedent, CbxAutre})
        autre->setChecked(on && autre == c);
    if (!on) {
        EdDate->setEnabled(false);
        EdDateFin->setEnabled(false);
        return;
    }
    QDate premier(aujourdhui.year(), aujourdhui.month(), 1);
    if (c == CbxMoisPrecedent)
        premier = premier.addMonths(-1);
    EdDate->setDate(premier);
    EdDateFin->setDate(premier.addMonths(1).addDays(-1));
    EdDate->setEnabled(c == CbxAutre);
    EdDateFin->setEnabled(c == CbxAutre);
}

PeriodeFacturation TFrmSelFacturationRdV::Periode() const {
    return {EdDate->Date(), EdDateFin->Date()};
}

void TFrmSelFacturationRdV::ActValiderExecute() {
    if (!CbxMoisEnCours->isChecked() && !CbxMoisPrecedent->isChecked() && !CbxAutre->isChecked()) {
        MessageDlgErreur(kMessageAucunePeriode);
        return;
    }
    const PeriodeFacturation p = Periode();
    if (!p.debut.isValid() || !p.fin.isValid()) {
        MessageDlgErreur(QStringLiteral("Date saisie incorrecte"));
        return;
    }
    if (p.debut > p.fin) {
        MessageDlgErreur(kMessageOrdrePeriode);
        return;
    }
    if (p.debut.year() != p.fin.year() || p.debut.month() != p.fin.month()) {
        MessageDlgErreur(kMessageMoisPeriode);
        return;
    }
    accept();
}

std::optional<PeriodeFacturation> SelectPeriodeRdV(QWidget* parent) {
    TFrmSelFacturationRdV w(parent);
    if (w.exec() != QDialog::Accepted)
        return std::nullopt;
    return w.Periode();
}

} // namespace sap
