#include "catalogue/ui/FArtVentesAnn.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/ExportCatalogue.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Navigation.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TParamGeneraux.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

QPointer<TFrmArtVentesAnn> FrmArtVentesAnn;

namespace {

struct Affichage {
    const char* mesure;
    const char* cumul;
    const char* moyenne;
    const char* caption;
};
const Affichage kAffichages[] = {
    {"QTE", "TOTAL_QTE", "AVG_QTE", "Quantités annuelles vendues par articles"},
    {"MONTANT", "TOTAL_MNT", "AVG_MNT", "Montant annuels vendus par articles"},
    {"PANIER", "TOTAL_PANIER", "AVG_PANIER", "Panier moyen par articles"},
};
const char* const kMois[] = {"Janvier", "Février", "Mars",  "Avril", "Mai",  "Juin",
                             "Juillet", "Aout",    "Sept.", "Oct.",  "Nov.", "Déc."};

} // namespace

TFrmArtVentesAnn::TFrmArtVentesAnn(TMdArticles* md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmArtVentesAnn"));
    EchapFerme(Fermeture::Reject);
    setFixedSize(1180, 620);

    LblLibArticle = new QLabel(this);
    LblLibArticle->setObjectName(QStringLiteral("LblLibArticle"));
    QFont gras = LblLibArticle->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 1);
    LblLibArticle->setFont(gras);
    LblLibArticle->setGeometry(12, 22, 640, 26);

    RgAffichage = new TRadioGroup(
        QStringLiteral("RgAffichage"), QString(),
        {QStringLiteral("Quantité"), QStringLiteral("Montant des ventes"), QStringLiteral("Panier moyen")},
        this, 3);
    RgAffichage->SetItemIndex(0);
    RgAffichage->setGeometry(700, 6, 468, 48);
    connect(RgAffichage, &TRadioGroup::Click, this, [this] { Afficher(); });

    DbgVentesAnn = new QTableView(this);
    DbgVentesAnn->setObjectName(QStringLiteral("DbgVentesAnn"));
    DbgVentesAnn->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgVentesAnn->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgVentesAnn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgVentesAnn->verticalHeader()->hide();
    DbgVentesAnn->setGeometry(12, 62, 1156, 494);
    modele_ = new DatasetTableModel(md_->DsArtVentesAnn, this);

    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.taille = {};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->CdsArtVentesAnn, [this] { EtatNavigation(); }, nav);
    BtnPremier = n.first;
    BtnPrecedent = n.prec;
    BtnSuivant = n.suiv;
    BtnDernier = n.last;
    BtnExportExcel = Bouton(this, "BtnExportExcel", QStringLiteral("Export Excel")).gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).gris();
    int x = 12;
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier}) {
        b->setGeometry(x, 570, 44, 34);
        x += 48;
    }
    BtnExportExcel->setGeometry(900, 570, 130, 34);
    BtnFermer->setGeometry(1038, 570, 130, 34);
    connect(BtnExportExcel, &QPushButton::clicked, this, &TFrmArtVentesAnn::ExporterVentesAnnuelles);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgVentesAnn, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(md_->DsArtVentesAnn, &TDataSource::recordChanged, this, [this] { EtatNavigation(); });
    md_->ActualiserVentesAnnuelles = [this] { EtatNavigation(); };

    if (!ParamGene->AppBulleAide())
        for (QWidget* w : findChildren<QWidget*>())
            w->setToolTip(QString());
    Afficher();
}

TFrmArtVentesAnn::~TFrmArtVentesAnn() {
    DbgVentesAnn->setModel(nullptr);
    md_->ActualiserVentesAnnuelles = nullptr;
}

QString TFrmArtVentesAnn::Mesure() const {
    const int i = std::clamp(RgAffichage->ItemIndex(), 0, 2);
    return QString::fromLatin1(kAffichages[i].mesure);
}

// The 14 value columns bound to the measure chosen, and the caption that names it.
void TFrmArtVentesAnn::Afficher() {
    const Affichage& a = kAffichages[std::clamp(RgAffichage->ItemIndex(), 0, 2)];
    setWindowTitle(QString::fromUtf8(a.caption));
    const QString format = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    std::vector<DatasetTableModel::Column> cols{
        {QStringLiteral("ART_CODE"), QStringLiteral("Article"), {}, 104}};
    for (int m = 1; m <= 12; ++m) {
        const QString champ = ColonneMois(m, QString::fromLatin1(a.mesure));
        cols.push_back({champ, QString::fromUtf8(kMois[m - 1]), {}, 70});
        md_->CdsArtVentesAnn->FieldByName(champ).SetDisplayFormat(format);
    }
    cols.push_back({QString::fromLatin1(a.cumul), QStringLiteral("Cumul"), {}, 86});
    cols.push_back({QString::fromLatin1(a.moyenne), QStringLiteral("Moyenne"), {}, 90});
    for (const char* c : {a.cumul, a.moyenne})
        md_->CdsArtVentesAnn->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(format);
    modele_->SetColumns(cols);
    modele_->AttachView(DbgVentesAnn);
    DbgVentesAnn->horizontalHeader()->setStretchLastSection(true);
    EtatNavigation();
}

void TFrmArtVentesAnn::EtatNavigation() {
    TClientDataSet& cds = *md_->CdsArtVentesAnn;
    const bool vide = !cds.Active() || cds.IsEmpty();
    LblLibArticle->setText(vide ? QString() : cds.FieldByName(QStringLiteral("ART_LIBCOURT")).AsString());
    ::EtatNavigation(&cds, BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier);
    BtnExportExcel->setEnabled(!vide);
    RgAffichage->setEnabled(!vide);
}

void TFrmArtVentesAnn::ExporterVentesAnnuelles() {
    if (!BtnExportExcel->isEnabled())
        return;
    ::ExporterVentesAnnuelles(*md_->CdsArtVentesAnn, Mesure(), this);
}
