#include "purchases/ui/FReceptions.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DatasetTableModel.h"
#include "purchases/core/MBdcFournisseur.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>

namespace {
// The grid of the received quantities: only the last column is typed in.
class ModeleReception : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DatasetTableModel::flags(index);
        if (index.column() != 3)
            f &= ~Qt::ItemIsEditable;
        return f;
    }
};
} // namespace

TFrmTypeRecep::TFrmTypeRecep(QWidget* parent)
    : TDialogueSaisie({.nom = QStringLiteral("FrmTypeRecep"),
                       .titre = QStringLiteral("Réception"),
                       .entete = QStringLiteral("Sélection du type <B>de réception</B>"),
                       .libelle = {},
                       .bulleValider = {},
                       .bulleAnnuler = {},
                       .annuler = true,
                       .largeur = 420},
                      parent) {
    RgTypeRecep =
        new TRadioGroup(QStringLiteral("RgTypeRecep"), QString(),
                        {QStringLiteral("Réception Partielle"), QStringLiteral("Réception Totale")}, this, 2);
    PlacerChamp(RgTypeRecep);
}

Controle TFrmTypeRecep::Verifier() {
    if (RgTypeRecep->ItemIndex() < 0)
        return Refus(QStringLiteral(
            "Le choix d'un type de réception est obligatoire, veuillez vérifier votre saisie"));
    return std::nullopt;
}

TFrmReceptPart::TFrmReceptPart(TMdBdcFournisseur& md, QWidget* parent)
    : TDialogueSaisie({.nom = QStringLiteral("FrmReceptPart"),
                       .titre = QStringLiteral("Réception partielle"),
                       .entete = QStringLiteral("Saisie de la quantité d'articles <B>réceptionnés</B>"),
                       .libelle = {},
                       .bulleValider = {},
                       .bulleAnnuler = {},
                       .annuler = true,
                       .largeur = 820},
                      parent),
      md_(&md) {
    DbgReception = new QTableView(this);
    DbgReception->setObjectName(QStringLiteral("DbgReception"));
    auto* modele = new ModeleReception(md_->DsLigFactAff, DbgReception);
    modele->SetColumns({{QStringLiteral("ART_REF_FOURNISSEUR"), QStringLiteral("Produit"), {}, 140},
                        {QStringLiteral("ART_DESIGNATION_TXT"), QStringLiteral("Désignation"), {}, 350},
                        {QStringLiteral("ARt_QTE"), QStringLiteral("Qté. Commandée"), {}, 130},
                        {QStringLiteral("ART_NB_RECU"), QStringLiteral("Qté Totale reçue"), {}, 130}});
    modele->SetEditable(true);
    modele->AttachView(DbgReception);
    DbgReception->verticalHeader()->hide();
    DbgReception->horizontalHeader()->setStretchLastSection(true);
    DbgReception->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgReception->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DbgReception->setMinimumSize(760, 260);
    PlacerChamp(DbgReception);
    resize(820, 420);
}

Controle TFrmReceptPart::Verifier() {
    return md_->ControleQuantitesRecues();
}

std::optional<int> ChoisirTypeReception(QWidget* parent) {
    TFrmTypeRecep dlg(parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.RgTypeRecep->ItemIndex();
}

bool SaisirReceptionPartielle(TMdBdcFournisseur& md, QWidget* parent) {
    TFrmReceptPart dlg(md, parent);
    return dlg.exec() == QDialog::Accepted;
}
