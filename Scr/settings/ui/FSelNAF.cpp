#include "settings/ui/FSelNAF.h"

#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

TFrmSelNAF::TFrmSelNAF(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelNAF"));
    setWindowTitle(QStringLiteral("Sélectionner le code NAF"));
    setFixedSize(956, 562);
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { accept(); }, [this](QWidget*) { return DbgExercice->hasFocus(); });
    QrSelect = new TSQuery(this);
    QrSelect->setObjectName(QStringLiteral("QrSelect"));
    QrSelect->SetSQL(QStringLiteral("SELECT CODE, LIBELLE FROM CODE_NAF"));
    DsSelect = new TSDataSource(this);
    DsSelect->setObjectName(QStringLiteral("DsSelect"));
    DsSelect->SetDataSet(QrSelect);

    DbgExercice = new QTableView(this);
    DbgExercice->setObjectName(QStringLiteral("DbgExercice"));
    DbgExercice->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgExercice->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgExercice->verticalHeader()->hide();
    auto* modele = new DatasetTableModel(DsSelect, this);
    modele->SetColumns({{QStringLiteral("CODE"), QStringLiteral("NAF"), {}, 121},
                        {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 732}});
    modele->AttachView(DbgExercice);
    // The label takes what the window gives beyond the designed widths.
    DbgExercice->horizontalHeader()->setStretchLastSection(true);

    const auto bouton = [this](const char* nom, const QString& texte) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QString::fromLatin1(nom));
        b->setAutoDefault(false);
        return b;
    };
    BtnFirst = bouton("BtnFirst", QStringLiteral("|<"));
    BtnPrec = bouton("BtnPrec", QStringLiteral("<"));
    BtnSuiv = bouton("BtnSuiv", QStringLiteral(">"));
    BtnLast = bouton("BtnLast", QStringLiteral(">|"));
    BtnAnnuler = bouton("BtnAnnuler", QStringLiteral("Annuler"));
    BtnValider = bouton("BtnValider", QStringLiteral("Valider"));
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgExercice);
    layout->addLayout(bas);

    connect(BtnFirst, &QPushButton::clicked, this, [this] {
        QrSelect->First();
        EtatNavigation();
    });
    connect(BtnPrec, &QPushButton::clicked, this, [this] {
        QrSelect->Prior();
        EtatNavigation();
    });
    connect(BtnSuiv, &QPushButton::clicked, this, [this] {
        QrSelect->Next();
        EtatNavigation();
    });
    connect(BtnLast, &QPushButton::clicked, this, [this] {
        QrSelect->Last();
        EtatNavigation();
    });
    connect(BtnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgExercice, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(DbgExercice, &QTableView::clicked, this, [this] { EtatNavigation(); });
}

void TFrmSelNAF::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmSelNAF::FormShow() {
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    QrSelect->Close();
    QrSelect->Open();
    EtatNavigation();
    DbgExercice->setFocus();
}

void TFrmSelNAF::EtatNavigation() {
    const bool vide = !QrSelect->Active() || QrSelect->IsEmpty();
    const bool debut = !vide && QrSelect->Bof();
    const bool fin = !vide && QrSelect->Eof();
    BtnFirst->setEnabled(!vide && !debut);
    BtnPrec->setEnabled(!vide && !debut);
    BtnSuiv->setEnabled(!vide && !fin);
    BtnLast->setEnabled(!vide && !fin);
}

bool RechercheCodeNAF(QString& code, QString& libelle) {
    auto frm = std::make_unique<TFrmSelNAF>();
    if (frm->exec() != QDialog::Accepted)
        return false;
    const bool ligne = frm->QrSelect->Active() && !frm->QrSelect->IsEmpty();
    code = ligne ? frm->QrSelect->FieldByName(QStringLiteral("CODE")).AsString() : QString();
    libelle = ligne ? frm->QrSelect->FieldByName(QStringLiteral("LIBELLE")).AsString() : QString();
    return true;
}
