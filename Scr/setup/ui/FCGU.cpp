#include "setup/ui/FCGU.h"

#include "common/ui/ColorerBouton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmCGU> FrmCGU;

namespace {
const char* const kConditions =
    "CONDITIONS GÉNÉRALES D'UTILISATION DU LOGICIEL BREVALIS\n\n"
    "1. Droit d'utilisation\n"
    "Brevalis concède à l'utilisateur un droit personnel et non exclusif d'utiliser le logiciel pour les "
    "besoins "
    "de sa propre entreprise, sur les postes pour lesquels il a acquis une licence.\n\n"
    "2. Propriété\n"
    "Le logiciel, sa documentation et ses mises à jour restent la propriété de Brevalis. Les données saisies "
    "par "
    "l'utilisateur restent sa propriété exclusive.\n\n"
    "3. Restrictions d'utilisation\n"
    "L'utilisateur s'interdit de copier, modifier, décompiler, louer ou céder le logiciel, sauf dans les cas "
    "autorisés par la loi. Une copie de sauvegarde est permise.\n\n"
    "4. Limitation de responsabilité\n"
    "Le logiciel est un outil d'aide à la gestion. L'utilisateur reste responsable de ses déclarations, de "
    "la "
    "conservation de ses sauvegardes et du contrôle des documents qu'il émet. La responsabilité de Brevalis "
    "ne "
    "saurait excéder le prix payé pour la licence.\n\n"
    "5. Données personnelles\n"
    "Les informations transmises à la fin du paramétrage sont utilisées par Brevalis seul. L'utilisateur "
    "dispose "
    "d'un droit d'accès, de rectification et de suppression auprès du service clients de Brevalis.";
} // namespace

TFrmCGU::TFrmCGU(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmCGU"));
    setWindowTitle(QStringLiteral("Conditions Générales d'Utilisation du logiciel Brevalis me"));
    EchapFerme(Fermeture::Close);
    resize(640, 480);
    AdvMemo1 = new QPlainTextEdit(this);
    AdvMemo1->setObjectName(QStringLiteral("AdvMemo1"));
    AdvMemo1->setReadOnly(true);
    AdvMemo1->setPlainText(QString::fromUtf8(kConditions));
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setAutoDefault(false);
    BtnFermer->setMinimumWidth(120);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    auto* l = new QVBoxLayout(this);
    l->addWidget(AdvMemo1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BtnFermer);
    l->addLayout(b);
    connect(BtnFermer, &QPushButton::clicked, this, &QWidget::close);
}
