#include "contributions/ui/FAjoutModSeuilsTVABS.h"

#include "common/ui/AdvEdit.h"
#include "contributions/core/MSeuilsTVA.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

QPointer<TFrmAjoutModSeuilsTVABS> FrmAjoutModSeuilsTVABS;

TFrmAjoutModSeuilsTVABS::TFrmAjoutModSeuilsTVABS(TMdSeuilsTVA* md, QWidget* parent)
    : TFrmSaisieAnnuelle(md,
                         {QStringLiteral("FrmAjoutModSeuilsTVABS"),
                          QStringLiteral("Ajout / Modification des seuils de TVA"), QSize(520, 340)},
                         parent),
      md_(md) {
    auto* haut = new QHBoxLayout;
    auto* lblAnnee = new QLabel(QStringLiteral("Année"), this);
    lblAnnee->setObjectName(QStringLiteral("LblAnnee"));
    haut->addWidget(lblAnnee);
    haut->addWidget(ChampAnnee());
    haut->addStretch();
    haut->addWidget(CaseForcer(QStringLiteral("CbxForcerTaux"), QStringLiteral("Forcer les taux "),
                               QStringLiteral("FORCER_TAUX"), {}));
    Contenu()->addLayout(haut);
    const struct {
        const char* nom;
        const char* titre;
        const char* seuil;
        const char* tolerance;
        const char* edSeuil;
        const char* edTolerance;
    } groupes[] = {
        {"GbBiens", "Activité de ventes (Marchandises / Hébergement)", "SEUILS_TVA_BIENS",
         "SEUILS_TVA_TOLERANCE_BIENS", "EdSeuilBiens", "EdToleranceBiens"},
        {"GbServices", "Activité de ventes (Services / Activités libérales)", "SEUILS_TVA_SERVICES",
         "SEUILS_TVA_TOLERANCE_SERVICES", "EdSeuilServices", "EdToleranceServices"},
    };
    for (const auto& g : groupes) {
        auto* groupe = new QGroupBox(QString::fromUtf8(g.titre), this);
        groupe->setObjectName(QString::fromLatin1(g.nom));
        auto* grille = new QGridLayout(groupe);
        grille->addWidget(new QLabel(QStringLiteral("Seuil franchise en base de TVA"), groupe), 0, 0);
        grille->addWidget(new QLabel(QStringLiteral("Seuil de tolérance franchise en base"), groupe), 1, 0);
        TDBAdvEdit* seuil = Champ(QString::fromLatin1(g.edSeuil), QString::fromLatin1(g.seuil), 7, 2);
        TDBAdvEdit* tolerance =
            Champ(QString::fromLatin1(g.edTolerance), QString::fromLatin1(g.tolerance), 7, 2);
        for (TDBAdvEdit* e : {seuil, tolerance}) {
            e->setParent(groupe);
            montants_ << e;
        }
        grille->addWidget(seuil, 0, 1);
        grille->addWidget(new QLabel(QStringLiteral("€"), groupe), 0, 2);
        grille->addWidget(tolerance, 1, 1);
        grille->addWidget(new QLabel(QStringLiteral("€"), groupe), 1, 2);
        grille->setColumnStretch(0, 1);
        Contenu()->addWidget(groupe);
    }
    Contenu()->addStretch();
    QWidget* precedent = EdAnnee;
    for (QWidget* w : QList<QWidget*>{CbxForcer, montants_[0], montants_[1], montants_[2], montants_[3],
                                      BtnFermer, BtnAnnuler, BtnEnregistrer}) {
        setTabOrder(precedent, w);
        precedent = w;
    }
}

void TFrmAjoutModSeuilsTVABS::FormShow() {
    ActiverMontants(ChampVrai(*Md()->Qr, "FORCER_TAUX"));
    if (!Md()->FCreation)
        montants_[0]->setFocus();
}

void TFrmAjoutModSeuilsTVABS::ForcerClick(bool coche) {
    ActiverMontants(coche);
    // Unticked: the defaults of the typed year take the place of what was there.
    if (!coche)
        md_->ChargerSeuilsDefaut();
}
