#include "contributions/ui/FAjoutModACCRE.h"

#include "common/ui/AdvEdit.h"
#include "contributions/core/MAccre.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

QPointer<TFrmAjoutModACCRE> FrmAjoutModACCRE;

namespace {
const char* const kTitresPeriodes[] = {"Première période", "Seconde période", "Troisième période"};
const char* const kHintPremiere = "Jusqu’à la fin du 3ième trimestre civil qui suit le début d'activité";
const char* const kHintSuivantes = "Les 4 trimestres suivants";
const char* const kNomsPeriodes[] = {"1", "2", "3"};
} // namespace

TFrmAjoutModACCREBase::TFrmAjoutModACCREBase(TMdAccreBase* md, const QString& nom, const QString& titre,
                                             const QString& titreServices, int periodes, bool forcer,
                                             QWidget* parent)
    : TFrmSaisieAnnuelle(md,
                         {nom, titre, periodes > 1 ? QSize(640, 420) : QSize(560, 420),
                          // Escape closes as "Fermer" does, without the cancel question.
                          false},
                         parent) {
    auto* ligneAnnee = new QHBoxLayout;
    auto* lblAnnee = new QLabel(QStringLiteral("Année *"), this);
    lblAnnee->setObjectName(QStringLiteral("LblAnnee"));
    ligneAnnee->addWidget(lblAnnee);
    ligneAnnee->addWidget(ChampAnnee());
    ligneAnnee->addStretch();
    Contenu()->addLayout(ligneAnnee);

    const std::pair<const char*, QString> familles[] = {
        {"BIENS", QStringLiteral("ACRE (Activités de vente de biens)")},
        {"SERV", titreServices},
    };
    for (const auto& [famille, titreGroupe] : familles) {
        auto* groupe = new QGroupBox(titreGroupe, this);
        const QString f = QString::fromLatin1(famille);
        groupe->setObjectName(f == QLatin1String("BIENS") ? QStringLiteral("GbBiens")
                                                          : QStringLiteral("GbServices"));
        auto* g = new QGridLayout(groupe);
        for (int p = 0; p < periodes; ++p) {
            auto* t = new QLabel(periodes > 1 ? QString::fromUtf8(kTitresPeriodes[p])
                                              : QStringLiteral("Première année"),
                                 groupe);
            t->setObjectName(QStringLiteral("LblTitre%1%2").arg(f).arg(p + 1));
            t->setToolTip(QString::fromUtf8(p == 0 ? kHintPremiere : kHintSuivantes));
            t->setAlignment(Qt::AlignCenter);
            g->addWidget(t, 0, p + 1);
        }
        const std::pair<const char*, const char*> lignes[] = {{"_TX_COT_", "Taux cotisations sociales (%)"},
                                                              {"_TX_IMP_", "Taux d'imposition (%)"}};
        for (int r = 0; r < 2; ++r) {
            auto* l = new QLabel(QString::fromUtf8(lignes[r].second), groupe);
            g->addWidget(l, r + 1, 0);
            for (int p = 0; p < periodes; ++p) {
                const QString colonne = f + QString::fromLatin1(lignes[r].first) + kNomsPeriodes[p];
                // EdBiensTxCot1, EdServTxImp3…
                const QString nomEdit =
                    QStringLiteral("Ed%1Tx%2%3")
                        .arg(f == QLatin1String("BIENS") ? QStringLiteral("Biens") : QStringLiteral("Serv"))
                        .arg(r == 0 ? QStringLiteral("Cot") : QStringLiteral("Imp"))
                        .arg(p + 1);
                TDBAdvEdit* e = Champ(nomEdit, colonne, 2, 3);
                e->setParent(groupe);
                montants_ << e;
                g->addWidget(e, r + 1, p + 1, Qt::AlignCenter);
            }
        }
        Contenu()->addWidget(groupe);
    }
    auto* bas = new QHBoxLayout;
    auto* obligatoires = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    obligatoires->setObjectName(QStringLiteral("LblObligatoires"));
    bas->addWidget(obligatoires);
    bas->addStretch();
    if (forcer)
        bas->addWidget(CaseForcer(QStringLiteral("CbxForcerTaux"), QStringLiteral("Forcer les taux "),
                                  QStringLiteral("FORCER_TAUX"),
                                  QStringLiteral("Cocher cette case pour forcer le taux ")));
    Contenu()->addLayout(bas);
    Contenu()->addStretch();

    // Year, the goods rates period by period, the services rates, the force box, the buttons.
    QWidget* precedent = EdAnnee;
    QList<QWidget*> ordre{EdAnnee};
    for (const char* f : {"BIENS", "SERV"})
        for (int p = 0; p < periodes; ++p)
            for (const char* genre : {"_TX_COT_", "_TX_IMP_"})
                ordre << EditDe(QString::fromLatin1(f) + genre + kNomsPeriodes[p]);
    if (CbxForcer)
        ordre << CbxForcer;
    ordre << BtnFermer << BtnAnnuler << BtnEnregistrer;
    for (QWidget* w : ordre) {
        if (w != precedent)
            setTabOrder(precedent, w);
        precedent = w;
    }
}

void TFrmAjoutModACCREBase::ApresEnregistrement() {
    Md()->Rouvrir();
}

TFrmAjoutModACCRE::TFrmAjoutModACCRE(TMdAccreBase* md, QWidget* parent)
    : TFrmAjoutModACCREBase(
          md, QStringLiteral("FrmAjoutModACCRE"),
          QStringLiteral("Ajout/Modification des taux de l'ACRE selon votre activité déclarée"),
          QStringLiteral("ACCRE (Activités de services)"), 3, true, parent) {}

void TFrmAjoutModACCRE::FormShow() {
    // A new row keeps its rates open; an existing one opens them when they are forced.
    ActiverMontants(Md()->FCreation || ChampVrai(*Md()->Qr, "FORCER_TAUX"));
}
