#include "sales/ui/FAideLigFact.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "sales/ui/FSaisieTS.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kFormatFrais = QStringLiteral("### ##0.00;-### ##0.00;0.00");

double montantSaisi(const TAdvEdit* e) {
    QString t = e->text().trimmed();
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    double v = 0;
    return TAdvEdit::LireNombre(t, &v) ? v : 0;
}

bool cochee(const TDataSet& ds) {
    return ds.FieldByName(QStringLiteral("SELECTED")).AsString() == QLatin1String("T");
}

double montantLigne(const TDataSet& ds) {
    return arrondi(ds.FieldByName(QStringLiteral("DF_MNT_LIG_TTC")).AsFloat(), 2);
}

void cocher(TDataSet& ds, bool oui) {
    ds.Edit();
    ds.FieldByName(QStringLiteral("SELECTED")).SetAsString(oui ? QStringLiteral("T") : QStringLiteral("F"));
    ds.Post();
}
} // namespace

EnsemblesAvoir EnsemblesAvoirCentraux() {
    TClientDataSet& lignes = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
    TClientDataSet& taxe = MdBaseFactDev->Cds(QStringLiteral("CdsTaxeSejour"));
    return {lignes, MdBaseFactDev->DataSourceOf(lignes), taxe, MdBaseFactDev->DataSourceOf(taxe)};
}

TFrmAideLigFact::TFrmAideLigFact(const FactureOrigineAvoir& origine, const EnsemblesAvoir& ensembles,
                                 QWidget* parent)
    : TForm(parent), lignes_(&ensembles.lignes), taxe_(&ensembles.taxe), sourceTaxe_(&ensembles.sourceTaxe),
      origine_(origine) {
    setObjectName(QStringLiteral("FrmAideLigFact"));
    setWindowTitle(QStringLiteral("Sélection des lignes de factures à rembourser dans l'avoir"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnValiderClick(); }, [this](QWidget* focus) { return focus == DBGrid1; });

    const auto col = [](const char* champ, const char* titre, int largeur, const char* coche = "") {
        DatasetTableModel::Column c;
        c.FieldName = QString::fromLatin1(champ);
        c.Title = QString::fromUtf8(titre);
        c.Width = largeur;
        c.CheckedValue = QString::fromLatin1(coche);
        return c;
    };
    DBGrid1 =
        CreerGrille(this, "DBGrid1", &ensembles.sourceLignes,
                    {col("ART_CODE", "Produit", 90), col("ART_DESIGNATION_TXT", "Désignation", 220),
                     col("TYP_ART", "Type", 70), col("ART_QTE", "Qté/Hr.", 60), col("ART_PU", "P.U.", 70),
                     col("DF_MNT_LIG", "Montant", 80), col("DF_TYPE_REMISE", "Remise", 80),
                     col("DF_MNT_LIG_TTC", "Total", 80), col("SELECTED", "Sélection", 70, "T")});
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { DataAware::Guarded([this] { BtnSelectionClick(); }); });
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, lignes_, [this] { Navigation.Etat(lignes_); }, nav);

    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous"))
                  .bulle(QStringLiteral("Sélectionner toutes les lignes"))
                  .taille(90, 30)
                  .gris();
    BtnSelection = Bouton(this, "BtnSelection", QStringLiteral("Sélection"))
                       .bulle(QStringLiteral("Sélectionner ou désélectionner la ligne"))
                       .taille(90, 30)
                       .gris();
    BtnTaxeSejour = Bouton(this, "BtnTaxeSejour", QStringLiteral("Taxe de Séjour"))
                        .bulle(QStringLiteral("Saisir la taxe de séjour à rembourser"))
                        .taille(120, 30)
                        .gris();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Passer à l'étape suivante"))
                     .taille(110, 34)
                     .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la création de l'avoir"))
                     .taille(110, 34)
                     .gris();
    const auto frais = [this](const char* nomCase, const char* texte, const char* nomEdit) {
        auto* c = new QCheckBox(QString::fromUtf8(texte), this);
        c->setObjectName(QString::fromLatin1(nomCase));
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nomEdit));
        e->setEditType(TAdvEditType::etFloat);
        e->NbDecimales = 2;
        e->setMaxLength(12);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(100);
        connect(c, &QCheckBox::toggled, this, [e](bool on) {
            e->setEnabled(on);
            if (!on)
                e->setText(core::formatFloat(kFormatFrais, 0));
        });
        return std::pair{c, e};
    };
    std::tie(CbxFDP, EdFDP) = frais("CbxFDP", "Frais de port", "EdFDP");
    std::tie(CbxFDD, EdFDD) = frais("CbxFDD", "Frais de dossier", "EdFDD");
    LblRemise = new QLabel(this);
    LblRemise->setObjectName(QStringLiteral("LblRemise"));
    LblRemise->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblUniteRemise = new QLabel(this);
    LblUniteRemise->setObjectName(QStringLiteral("LblUniteRemise"));
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LblTotal->setMinimumWidth(90);

    RelierGarde(BtnSelection, &QPushButton::clicked, this, &TFrmAideLigFact::BtnSelectionClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmAideLigFact::BtnTousClick);
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmAideLigFact::BtnValiderClick);
    RelierGarde(BtnTaxeSejour, &QPushButton::clicked, this, [this] {
        TFrmSaisieTSAV taxe(*taxe_, *sourceTaxe_, this);
        taxe.exec();
    });
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* outils = new QHBoxLayout;
    Navigation.AjouterA(outils);
    outils->addSpacing(12);
    outils->addWidget(BtnSelection);
    outils->addWidget(BtnTous);
    outils->addStretch();
    outils->addWidget(new QLabel(QStringLiteral("Total"), this));
    outils->addWidget(LblTotal);
    outils->addWidget(new QLabel(QStringLiteral("€"), this));
    auto* g = new QGridLayout;
    g->addWidget(CbxFDP, 0, 0);
    g->addWidget(EdFDP, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Remise globale de la facture"), this), 0, 4);
    g->addWidget(LblRemise, 0, 5);
    g->addWidget(LblUniteRemise, 0, 6);
    g->addWidget(CbxFDD, 1, 0);
    g->addWidget(EdFDD, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 1, 2);
    g->addWidget(BtnTaxeSejour, 1, 4);
    g->setColumnStretch(3, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->addWidget(DBGrid1, 1);
    v->addLayout(outils);
    v->addLayout(g);
    v->addLayout(bas);
    resize(940, 520);
    QWidget* ordre[] = {DBGrid1, BtnSelection, BtnTous,       CbxFDP,     EdFDP,
                        CbxFDD,  EdFDD,        BtnTaxeSejour, BtnValider, BtnAnnuler};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmAideLigFact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmAideLigFact::FormShow() {
    CbxFDP->setChecked(false);
    CbxFDD->setChecked(false);
    EdFDP->setEnabled(false);
    EdFDD->setEnabled(false);
    EdFDP->setText(core::formatFloat(kFormatFrais, origine_.fraisPort));
    EdFDD->setText(core::formatFloat(kFormatFrais, origine_.fraisDossier));
    LblUniteRemise->setText(origine_.typeRemise == QLatin1String("P") ? QStringLiteral("%")
                                                                      : QStringLiteral("€"));
    LblRemise->setText(core::formatFloat(QStringLiteral("### ##0.00"), origine_.remise));
    total_ = 0;
    afficherTotal();
    const bool lignes = !lignes_->IsEmpty();
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(BtnTous),
                       static_cast<QWidget*>(BtnSelection)})
        w->setEnabled(lignes);
    BtnTaxeSejour->setVisible(origine_.taxeSejour);
    Navigation.Etat(lignes_);
    (lignes ? static_cast<QWidget*>(DBGrid1) : static_cast<QWidget*>(BtnValider))->setFocus();
}

void TFrmAideLigFact::afficherTotal() {
    LblTotal->setText(core::formatFloat(QStringLiteral("### ##0.00"), total_));
}

void TFrmAideLigFact::BtnSelectionClick() {
    if (lignes_->IsEmpty())
        return;
    const bool oui = !cochee(*lignes_);
    cocher(*lignes_, oui);
    total_ += oui ? montantLigne(*lignes_) : -montantLigne(*lignes_);
    afficherTotal();
    bool toutes = true;
    const int courante = lignes_->RecNo();
    for (lignes_->First(); !lignes_->Eof(); lignes_->Next())
        toutes = toutes && cochee(*lignes_);
    lignes_->SetRecNo(courante);
    BtnTous->setText(toutes ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}

void TFrmAideLigFact::BtnTousClick() {
    if (lignes_->IsEmpty())
        return;
    total_ = 0;
    const bool tous = BtnTous->text() == QLatin1String("Tous");
    const int courante = lignes_->RecNo();
    for (lignes_->First(); !lignes_->Eof(); lignes_->Next()) {
        cocher(*lignes_, tous);
        if (tous)
            total_ += montantLigne(*lignes_);
    }
    lignes_->SetRecNo(courante);
    BtnTous->setText(tous ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
    afficherTotal();
}

void TFrmAideLigFact::BtnValiderClick() {
    if (lignes_->State() != TDataSetState::dsBrowse)
        lignes_->Post();
    bool uneLigne = false;
    const int courante = lignes_->IsEmpty() ? 0 : lignes_->RecNo();
    for (lignes_->First(); !lignes_->Eof(); lignes_->Next())
        uneLigne = uneLigne || cochee(*lignes_);
    if (courante > 0)
        lignes_->SetRecNo(courante);
    if (!uneLigne && !CbxFDP->isChecked() && !CbxFDD->isChecked()) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner au moins un élément pour générer l'avoir"));
        return;
    }
    struct Frais {
        QCheckBox* coche;
        TAdvEdit* edit;
        double facture;
        const char* trop;
        const char* obligatoire;
    };
    const Frais frais[] = {
        {CbxFDP, EdFDP, origine_.fraisPort,
         "Le montant des frais de port saisi sur l'avoir est supérieur au montant des frais de port de la "
         "facture "
         "initiale, veuillez vérifier votre saisie",
         "La saisie du montant des frais de port à rembourser est obligatoire si vous cochez la case \"Frais "
         "de "
         "port\""},
        {CbxFDD, EdFDD, origine_.fraisDossier,
         "Le montant des frais de dossier saisi sur l'avoir est supérieur au montant des frais de dossier de "
         "la "
         "facture initiale, veuillez vérifier votre saisie",
         "La saisie du montant des frais de dossier à rembourser est obligatoire si vous cochez la case "
         "\"Frais "
         "de dossier\""},
    };
    double montants[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const Frais& f = frais[i];
        if (!f.coche->isChecked())
            continue;
        const double m = montantSaisi(f.edit);
        if (arrondi(m, 2) > arrondi(f.facture, 2)) {
            MessageDlgErreur(QString::fromUtf8(f.trop));
            f.edit->setFocus();
            return;
        }
        if (m == 0) {
            MessageDlgErreur(QString::fromUtf8(f.obligatoire));
            f.edit->setFocus();
            return;
        }
        montants[i] = m;
    }
    choix_.lignes = true;
    choix_.rembourserPort = CbxFDP->isChecked();
    choix_.fraisPort = montants[0];
    choix_.rembourserDossier = CbxFDD->isChecked();
    choix_.fraisDossier = montants[1];
    accept();
}

bool SelectLigFactAvoir(const FactureOrigineAvoir& origine, ChoixAvoir& choix, QWidget* parent) {
    TFrmAideLigFact fenetre(origine, EnsemblesAvoirCentraux(), parent);
    if (fenetre.exec() != QDialog::Accepted)
        return false;
    choix = fenetre.Choix();
    return true;
}
