#include "books/ui/FSelExercice.h"
#include "books/ui/ColonnesExercice.h"

#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

TFrmSelExercice::TFrmSelExercice(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelExercice"));
    setWindowTitle(QStringLiteral("Sélection de l'exercice"));
    setFixedSize(520, 340);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); }, [this](QWidget*) { return DbgExercice->hasFocus(); });
    QrSelect = new TSQuery(this);
    QrSelect->setObjectName(QStringLiteral("QrSelect"));
    QrSelect->SetSQL(QStringLiteral("Select * From Exercices\nWhere EX_Cloture = 'F'"));
    DsSelect = new TSDataSource(this);
    DsSelect->setObjectName(QStringLiteral("DsSelect"));
    DsSelect->SetDataSet(QrSelect);

    DbgExercice = CreerGrille(this, "DbgExercice", DsSelect, ColonnesExercice());

    Navigation = BoutonsNavigation::Creer(this, QrSelect, [this] { Navigation.Etat(QrSelect); });
    const auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        b->setFixedSize(100, 34);
        return b;
    };
    BtnAnnuler = bouton("BtnAnnuler", QStringLiteral("Annuler"));
    BtnValider = bouton("BtnValider", QStringLiteral("Valider"));
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgExercice);
    layout->addLayout(bas);
    setTabOrder(DbgExercice, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);

    QrSelect->AfterScroll = [this](TDataSet& ds) { Navigation.Etat(&ds); };
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgExercice, &QTableView::doubleClicked, this, &QDialog::accept);
}

TFrmSelExercice::~TFrmSelExercice() {
    QrSelect->AfterScroll = nullptr;
}

void TFrmSelExercice::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmSelExercice::FormShow() {
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    QrSelect->Close();
    QrSelect->Open();
    Navigation.Etat(QrSelect);
    DbgExercice->setFocus();
}

bool SelectExercice(int& id, QDate& debut, QDate& fin) {
    auto frm = std::make_unique<TFrmSelExercice>();
    if (frm->exec() != QDialog::Accepted)
        return false;
    // "Valider" on an empty list chooses nothing.
    if (!frm->QrSelect->Active() || frm->QrSelect->IsEmpty())
        return false;
    id = frm->QrSelect->FieldByName(QStringLiteral("ID")).AsInteger();
    debut = frm->QrSelect->FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    fin = frm->QrSelect->FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
    return true;
}
