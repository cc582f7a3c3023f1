#include "sales/ui/FAideAvoir.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {
const QString kFormatAvoirs = QStringLiteral("### ##0.00;-### ##0.00;0.00");
constexpr int kColonneRembourse = 5; // DF_RBT, hidden

// A credit note refunded already is drawn struck through.
class ModeleAvoirs : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::FontRole &&
            DatasetTableModel::data(index.sibling(index.row(), kColonneRembourse), Qt::DisplayRole)
                    .toString() == QLatin1String("T")) {
            QFont f;
            f.setStrikeOut(true);
            return f;
        }
        return DatasetTableModel::data(index, role);
    }
};
} // namespace

TFrmAideAvoirClient::TFrmAideAvoirClient(const QString& cliCode, const QString& raisonSociale,
                                         QWidget* parent)
    : TForm(parent) {
    setObjectName(QStringLiteral("FrmAideAvoirClient"));
    setWindowTitle(QStringLiteral("Visualisation des avoirs client"));
    EchapFerme(Fermeture::Reject);
    avoirs_ = CreerRequete(this, "QrAvoirsClient",
                           QStringLiteral("SELECT DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, "
                                          "MNT_AVOIR - MNT_REMBOURSE AS A_REMBOURSER, DF_RBT FROM CLI_AVOIR "
                                          "WHERE CLI_CODE = :CLI_CODE ORDER BY DF_AVOIR"));
    avoirs_->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    avoirs_->Open();
    double totaux[3] = {0, 0, 0};
    for (avoirs_->First(); !avoirs_->Eof(); avoirs_->Next()) {
        int i = 0;
        for (const char* c : {"MNT_AVOIR", "MNT_REMBOURSE", "A_REMBOURSER"})
            totaux[i++] += avoirs_->FieldByName(QString::fromLatin1(c)).AsFloat();
    }
    avoirs_->First();
    for (const char* c : {"MNT_AVOIR", "MNT_REMBOURSE", "A_REMBOURSER"})
        avoirs_->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(kFormatAvoirs);

    auto* source = new TSDataSource(this);
    source->setObjectName(QStringLiteral("DsAvoirsClient"));
    source->SetDataSet(avoirs_);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* modele = new ModeleAvoirs(source, DBGrid1);
    modele->SetColumns({{QStringLiteral("DF_NUM"), QStringLiteral("N° Facture/Acompte"), {}, 140},
                        {QStringLiteral("DF_AVOIR"), QStringLiteral("N° Avoir"), {}, 140},
                        {QStringLiteral("MNT_AVOIR"), QStringLiteral("Avoir"), {}, 100},
                        {QStringLiteral("MNT_REMBOURSE"), QStringLiteral("Remboursé"), {}, 100},
                        {QStringLiteral("A_REMBOURSER"), QStringLiteral("A Rembourser"), {}, 100},
                        {QStringLiteral("DF_RBT"), QString(), {}, 0}});
    modele->AttachView(DBGrid1);
    DBGrid1->setColumnHidden(kColonneRembourse, true);
    Navigation = BoutonsNavigation::Creer(this, avoirs_, [this] { Navigation.Etat(avoirs_); });

    LblCodeClient = new QLabel(cliCode, this);
    LblCodeClient->setObjectName(QStringLiteral("LblCodeClient"));
    LblRaisoc = new QLabel(raisonSociale, this);
    LblRaisoc->setObjectName(QStringLiteral("LblRaisoc"));
    LblRaisoc->setStyleSheet(QStringLiteral("font-weight: bold;"));
    const auto total = [this](const char* nom, double v) {
        auto* l = new QLabel(core::formatFloat(kFormatAvoirs, v), this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(96);
        return l;
    };
    LblTotAvoir = total("LblTotAvoir", totaux[0]);
    LblTotRembourse = total("LblTotRembourse", totaux[1]);
    LblTotARembourser = total("LblTotARembourser", totaux[2]);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34)
                    .gris();
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* client = new QHBoxLayout;
    client->addWidget(new QLabel(QStringLiteral("Client"), this));
    client->addWidget(LblCodeClient);
    client->addSpacing(12);
    client->addWidget(LblRaisoc, 1);
    auto* totaux2 = new QHBoxLayout;
    Navigation.AjouterA(totaux2);
    totaux2->addStretch();
    totaux2->addWidget(new QLabel(QStringLiteral("Totaux"), this));
    for (QLabel* l : {LblTotAvoir, LblTotRembourse, LblTotARembourser})
        totaux2->addWidget(l);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->addLayout(client);
    v->addWidget(DBGrid1, 1);
    v->addLayout(totaux2);
    v->addLayout(bas);
    resize(660, 420);
    Navigation.Etat(avoirs_);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void AfficherAvoirsClient(const QString& cliCode, const QString& raisonSociale, QWidget* parent) {
    TFrmAideAvoirClient fenetre(cliCode, raisonSociale, parent);
    fenetre.exec();
}
