#include "common/ui/FChoixLigne.h"

#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmChoixLigne::TFrmChoixLigne(const Options& options, QWidget* parent) : TForm(parent) {
    setObjectName(options.nom);
    setWindowTitle(options.titre);
    setFixedSize(options.taille);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); }, [this](QWidget*) { return DbgExercice->hasFocus(); });
    QrSelect = new TSQuery(this);
    QrSelect->setObjectName(QStringLiteral("QrSelect"));
    QrSelect->SetSQL(options.sql);
    DsSelect = new TSDataSource(this);
    DsSelect->setObjectName(QStringLiteral("DsSelect"));
    DsSelect->SetDataSet(QrSelect);
    DbgExercice = CreerGrille(this, "DbgExercice", DsSelect, options.colonnes);

    BoutonsNavigation::Options nav;
    nav.taille = options.tailleNavigation;
    Navigation = BoutonsNavigation::Creer(
        this, QrSelect, [this] { Navigation.Etat(QrSelect); }, nav);
    const auto bouton = [this, &options](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        if (!options.tailleBoutons.isEmpty())
            b->setFixedSize(options.tailleBoutons);
        return b;
    };
    BtnAnnuler = bouton("BtnAnnuler", QStringLiteral("Annuler"));
    BtnValider = bouton("BtnValider", QStringLiteral("Valider"));
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgExercice);
    layout->addLayout(bas);
    if (options.tabulationValider) {
        setTabOrder(DbgExercice, BtnValider);
        setTabOrder(BtnValider, BtnAnnuler);
    }

    QrSelect->AfterScroll = [this](TDataSet& ds) { Navigation.Etat(&ds); };
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgExercice, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(DbgExercice, &QTableView::clicked, this, [this] { Navigation.Etat(QrSelect); });
}

TFrmChoixLigne::~TFrmChoixLigne() {
    QrSelect->AfterScroll = nullptr;
}

bool TFrmChoixLigne::Choisie() const {
    return result() == QDialog::Accepted && QrSelect->Active() && !QrSelect->IsEmpty();
}

void TFrmChoixLigne::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    QrSelect->Close();
    QrSelect->Open();
    Navigation.Etat(QrSelect);
    DbgExercice->setFocus();
}
