#include "contributions/ui/FMaRetraite.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kPictureMontantMr = "### ##0.00";

QLabel* mrValeur(QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    QFont gras = l->font();
    gras.setBold(true);
    l->setFont(gras);
    return l;
}

// An amount of the row, to the cent with its thousands apart.
void mrLierMontant(QLabel* l, TDataSource* source, const char* champ) {
    FieldBinder::BindCustom(l, source, QString::fromLatin1(champ), [l](FieldBinder&, TField* f) {
        l->setText(f && !f->IsNull()
                       ? core::formatFloat(QString::fromLatin1(kPictureMontantMr), f->AsFloat()).trimmed()
                       : QString());
    });
}
} // namespace

TFrmMaRetraite::TFrmMaRetraite(TDataSource& retraite, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMaRetraite"));
    setWindowTitle(QStringLiteral("Ma validation de trimestres pour l'année..."));
    EchapFerme(Fermeture::Accept);

    DbTxtAnnee = mrValeur(this, "DbTxtAnnee");
    DbTxtVal1Trim = mrValeur(this, "DbTxtVal1Trim");
    DbTxtVal2Trim = mrValeur(this, "DbTxtVal2Trim");
    DbTxtVal3Trim = mrValeur(this, "DbTxtVal3Trim");
    DbTxtVal4Trim = mrValeur(this, "DbTxtVal4Trim");
    DbTxtMntCA = mrValeur(this, "DbTxtMntCA");
    DbTxtMntRetenu = mrValeur(this, "DbTxtMntRetenu");
    DbTxtTrimAcquis = mrValeur(this, "DbTxtTrimAcquis");
    DbTxtMntEcart = mrValeur(this, "DbTxtMntEcart");
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    BtnFermer->setAutoDefault(false);
    BtnFermer->setMinimumSize(110, 30);

    struct Ligne {
        const char* libelle;
        QLabel* valeur;
        bool euro;
    };
    const Ligne lignes[] = {
        {"Année", DbTxtAnnee, false},
        {"CA pour valider 1 trimestre", DbTxtVal1Trim, true},
        {"CA pour valider 2 trimestres", DbTxtVal2Trim, true},
        {"CA pour valider 3 trimestres", DbTxtVal3Trim, true},
        {"CA pour valider 4 trimestres", DbTxtVal4Trim, true},
        {"CA sur l'année", DbTxtMntCA, false},
        {"CA retenu", DbTxtMntRetenu, false},
        {"Trimestres acquis", DbTxtTrimAcquis, false},
        {"CA à réaliser pour acquérir 4 trimestres", DbTxtMntEcart, false},
    };
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(12);
    grille->setVerticalSpacing(8);
    grille->setColumnMinimumWidth(2, 14);
    int ligne = 0;
    for (const Ligne& l : lignes) {
        grille->addWidget(new QLabel(QString::fromUtf8(l.libelle), this), ligne, 0);
        grille->addWidget(l.valeur, ligne, 1);
        if (l.euro)
            grille->addWidget(new QLabel(QStringLiteral("€"), this), ligne, 2);
        ++ligne;
    }
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(grille);
    layout->addLayout(boutons);
    setFixedSize(sizeHint().expandedTo(QSize(440, 0)));

    TDataSource* source = &retraite;
    FieldBinder::Bind(DbTxtAnnee, source, QStringLiteral("ANNEE"));
    mrLierMontant(DbTxtVal1Trim, source, "VAL_1_TRIM");
    mrLierMontant(DbTxtVal2Trim, source, "VAL_2_TRIM");
    mrLierMontant(DbTxtVal3Trim, source, "VAL_3_TRIM");
    mrLierMontant(DbTxtVal4Trim, source, "VAL_4_TRIM");
    mrLierMontant(DbTxtMntCA, source, "MNT_CA");
    mrLierMontant(DbTxtMntRetenu, source, "MNT_RETENU");
    FieldBinder::Bind(DbTxtTrimAcquis, source, QStringLiteral("TRIM_ACQUIS"));
    mrLierMontant(DbTxtMntEcart, source, "MNT_ECART");

    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmMaRetraite::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    BtnFermer->setFocus();
}
