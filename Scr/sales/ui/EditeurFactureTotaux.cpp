// The editor's totals panel.
#include "sales/ui/EditeurFactureTotaux.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/DataSource.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using EditeurFacture::activer;
using EditeurFacture::champ;
using EditeurFacture::libelle;
using EditeurFacture::montrer;
using EditeurFacture::u;

namespace {
// A small framed panel of a caption, an amount and its unit.
QFrame* panneau(QWidget* parent, const char* nom, QLabel* legende, QLabel* montant, QLabel* unite) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(nom));
    f->setFrameShape(QFrame::StyledPanel);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(6, 2, 6, 2);
    for (QLabel* w : {legende, montant, unite}) {
        w->setParent(f);
        l->addWidget(w);
    }
    l->setStretch(0, 1);
    return f;
}
} // namespace

QLabel* TPanneauTotaux::libelle(const char* nom, const QString& texte, bool montant) {
    auto* l = new QLabel(texte, this);
    l->setObjectName(QString::fromLatin1(nom));
    if (montant) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }
    return l;
}

TPanneauTotaux::TPanneauTotaux(IEditeurFacture& editeur, QWidget* parent)
    : TPanneauEditeur("PnlTotaux", editeur, parent) {
    TDataSource* ds = &md().Source(QStringLiteral("DsFactures"));
    LblTotal = libelle("LblTotal", u("Total"));
    HCMntTotHT = libelle("HCMntTotHT", {}, true);
    LblFdP = libelle("LblFdP", u("Port/Dossier"));
    LblMntFactOpt = libelle("LblMntFactOpt", {}, true);
    LblDontEcoPart = libelle("LblDontEcoPart", u("Dont eco-part."));
    LblEcoPart = libelle("LblEcoPart", {}, true);
    LblRemise = libelle("LblRemise", u("Remise globale"));
    EdTypeRemPrinc = new TSDBLookupComboBox(this);
    EdTypeRemPrinc->setObjectName(QStringLiteral("EdTypeRemPrinc"));
    EdTypeRemPrinc->SetListSource(&md().Source(QStringLiteral("DsTypeRemise")),
                                  QStringLiteral("DF_TYPE_REMISE"), QStringLiteral("DF_REMISE_LIB"));
    EdTypeRemPrinc->SetDataField(ds, QStringLiteral("DF_TYPE_REMISE"));
    EdRemise = ControlesLies::edit(this, "EdRemise", ds, "DF_REMISE");
    EdRemise->setEditType(TAdvEditType::etFloat);
    EdRemise->NbDecimales = 2;
    EdRemise->setAlignment(Qt::AlignRight);
    EdRemise->setFixedWidth(90);
    LblUTRemise = libelle("LblUTRemise", {});
    LblTotalNet = libelle("LblTotalNet", u("Total net de taxes"));
    QFont gras = LblTotalNet->font();
    gras.setBold(true);
    LblTotalNet->setFont(gras);
    HCMntTot = libelle("HCMntTot", {}, true);
    HCMntTot->setFont(gras);
    LblAcompteDemande = libelle("LblAcompteDemande", u("Acompte demandé"));
    EdAcompte = ControlesLies::edit(this, "EdAcompte", ds, "DF_ACOMPTE");
    EdAcompte->setEditType(TAdvEditType::etFloat);
    EdAcompte->NbDecimales = 2;
    EdAcompte->setAlignment(Qt::AlignRight);
    EdAcompte->setFixedWidth(90);
    SLabel4 = libelle("SLabel4", u("€"));
    CbxAcompteForce = ControlesLies::caseLiee(this, "CbxAcompteForce", u("Forcer"), ds, "ACPT_DV_FORC");
    CbxAcompteForce->setToolTip(u("Forcer le montant de l'acompte demandé"));
    connect(CbxAcompteForce, &QCheckBox::clicked, this, [this] {
        editeur_.RafraichirAcompte();
        editeur_.AcompteForceClick();
    });

    LblVersement = new QLabel(u("Versement"));
    LblVersement->setObjectName(QStringLiteral("LblVersement"));
    HCVersement = new QLabel;
    HCVersement->setObjectName(QStringLiteral("HCVersement"));
    Label34 = new QLabel(u("€"));
    Label34->setObjectName(QStringLiteral("Label34"));
    PnlVersement = panneau(this, "PnlVersement", LblVersement, HCVersement, Label34);
    Label31 = new QLabel(u("Avoir(s) client"));
    Label31->setObjectName(QStringLiteral("Label31"));
    HCAvoir = new QLabel;
    HCAvoir->setObjectName(QStringLiteral("HCAvoir"));
    PnlAvoir = panneau(this, "PnlAvoir", Label31, HCAvoir, new QLabel(u("€")));
    Label28 = new QLabel(u("Avoir(s) remboursé(s)"));
    Label28->setObjectName(QStringLiteral("Label28"));
    HCAvoirRembourse = new QLabel;
    HCAvoirRembourse->setObjectName(QStringLiteral("HCAvoirRembourse"));
    PnlAvoirRembourse = panneau(this, "PnlAvoirRembourse", Label28, HCAvoirRembourse, new QLabel(u("€")));
    LblARegler = new QLabel(u("Solde"));
    LblARegler->setObjectName(QStringLiteral("LblARegler"));
    LblARegler->setFont(gras);
    HCARegler = new QLabel;
    HCARegler->setObjectName(QStringLiteral("HCARegler"));
    HCARegler->setFont(gras);
    Label25 = new QLabel(u("€"));
    Label25->setObjectName(QStringLiteral("Label25"));
    PnlARegler = panneau(this, "PnlARegler", LblARegler, HCARegler, Label25);
    for (QLabel* l : {HCVersement, HCAvoir, HCAvoirRembourse, HCARegler}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }

    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(2);
    int r = 0;
    const auto ligne = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        g->addWidget(a, r, 0);
        g->addWidget(b, r, 2);
        if (c)
            g->addWidget(c, r, 3);
        ++r;
    };
    ligne(LblTotal, HCMntTotHT);
    ligne(LblFdP, LblMntFactOpt);
    ligne(LblDontEcoPart, LblEcoPart);
    g->addWidget(LblRemise, r, 0);
    g->addWidget(EdTypeRemPrinc, r, 1);
    g->addWidget(EdRemise, r, 2);
    g->addWidget(LblUTRemise, r, 3);
    ++r;
    ligne(LblTotalNet, HCMntTot);
    g->addWidget(LblAcompteDemande, r, 0);
    g->addWidget(CbxAcompteForce, r, 1);
    g->addWidget(EdAcompte, r, 2);
    g->addWidget(SLabel4, r, 3);
    ++r;
    for (QFrame* f : {PnlVersement, PnlAvoir, PnlAvoirRembourse, PnlARegler})
        g->addWidget(f, r++, 0, 1, 4);
    g->setRowStretch(r, 1);
    g->setColumnStretch(0, 1);
}

QList<QWidget*> TPanneauTotaux::OrdreTabulation() const {
    return {EdTypeRemPrinc, EdRemise, CbxAcompteForce, EdAcompte};
}

void TPanneauTotaux::Presenter(const EditeurDocument::PresentationType& p) {
    presentation_ = p;
    montrer({CbxAcompteForce}, p.acompteForce);
    montrer({LblAcompteDemande, EdAcompte, SLabel4}, p.acompte);
    PnlVersement->setVisible(p.versement);
    LblVersement->setText(p.libelleVersement);
    PnlAvoir->setVisible(p.panneauAvoir);
    PnlAvoirRembourse->setVisible(p.avoirRembourse);
    LblARegler->setText(p.libelleARegler);
}

void TPanneauTotaux::LibelleOptions() {
    LblFdP->setText(EditeurDocument::LibelleOptions(ParamGene->AppFraisPort(), ParamGene->FraisDossier(),
                                                    ParamGene->GestionTs()));
}

void TPanneauTotaux::AfficherTotaux() {
    const EditeurDocument::Totaux t = EditeurDocument::CalculerTotaux(md());
    HCMntTotHT->setText(t.totalHT);
    LblMntFactOpt->setText(t.options);
    LblEcoPart->setText(t.ecoPart);
    HCMntTot->setText(t.total);
    HCVersement->setText(t.verse);
    HCAvoir->setText(t.avoir);
    HCARegler->setText(t.aRegler);
    HCAvoirRembourse->setText(t.avoirRembourse);
}

void TPanneauTotaux::MontrerTypeRemise(TypeRemise type) {
    switch (type) {
    case TypeRemise::Pourcentage:
        LblUTRemise->setText(QStringLiteral("%"));
        EdRemise->MaxValue = 100;
        break;
    case TypeRemise::Montant:
        LblUTRemise->setText(u("€"));
        EdRemise->MaxValue = 0;
        break;
    default:
        LblUTRemise->clear();
        break;
    }
    EdRemise->setEnabled(type != TypeRemise::Aucune && type != TypeRemise::Autre && !editeur_.Consultation());
}

void TPanneauTotaux::Autoriser() {
    activer({EdAcompte, CbxAcompteForce, EdTypeRemPrinc, EdRemise}, true);
}

void TPanneauTotaux::Bloquer() {
    activer({EdTypeRemPrinc, EdRemise, EdAcompte, CbxAcompteForce}, false);
}

void TPanneauTotaux::RafraichirListes() {
    EdTypeRemPrinc->RefreshList();
}

void TPanneauTotaux::ActiverAcompte(bool actif) {
    EdAcompte->setEnabled(actif);
}
