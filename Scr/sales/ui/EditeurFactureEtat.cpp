// The editor's state panel.
#include "sales/ui/EditeurFactureEtat.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/DataSource.h"
#include "sales/core/MFactures.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using EditeurFacture::activer;
using EditeurFacture::champ;
using EditeurFacture::libelle;
using EditeurFacture::montrer;
using EditeurFacture::u;

TPanneauEtat::TPanneauEtat(IEditeurFacture& editeur, QWidget* parent)
    : TPanneauEditeur("PnlEtat", editeur, parent) {
    TDataSource* ds = &md().Source(QStringLiteral("DsFactures"));
    CbxFactureFinalisee =
        ControlesLies::caseLiee(this, "CbxFactureFinalisee", u("Facture validée"), ds, "DF_VALIDE");
    CbxRgltEffectue = ControlesLies::caseLiee(this, "CbxRgltEffectue", u("Facture réglée"), ds, "DF_REGLEE");
    // What the document's actions decide, never typed.
    CbxFactureFinalisee->setEnabled(false);
    CbxRgltEffectue->setEnabled(false);
    LblAnnulation = libelle(this, "LblAnnulation", {});
    EdAnnulation = ControlesLies::edit(this, "EdAnnulation", ds, "DF_FA_AV_ASS");
    EdAnnulation->setReadOnly(true);
    EdAnnulation->setFixedWidth(130);
    const char* const noms[3] = {"lblPremiereRelance", "LblDeuxiemeRelance", "LblTroisiemeRelance"};
    const char* const textes[3] = {"1ière relance", "2ième relance", "3ième relance"};
    const char* const dates[3] = {"LblDatePremiereRelance", "LblDateDeuxiemeRelance",
                                  "LblDateTroisiemeRelance"};
    for (size_t i = 0; i < 3; ++i) {
        relances_[i] = libelle(this, noms[i], u(textes[i]));
        datesRelances_[i] = libelle(this, dates[i], {});
        datesRelances_[i]->setMinimumWidth(70);
    }
    LblEcheance = libelle(this, "LblEcheance", u("Date échéance *"));
    EdDateEcheance = new TDBPlannerDatePicker(this);
    EdDateEcheance->setObjectName(QStringLiteral("EdDateEcheance"));
    EdDateEcheance->SetDataField(ds, QStringLiteral("DF_DATE_ECHEANCE"));
    EdDateEcheance->setMaxLength(10);
    EdDateEcheance->setFixedWidth(110);
    EdDateEcheance->OnKeyPress = [this](QChar& key) {
        if (key.unicode() >= 32)
            DateKey(key, EdDateEcheance);
    };
    LblModePaiement = libelle(this, "LblModePaiement", u("Mode de paiement"));
    EdModePaiement = new TSDBLookupComboBox(this);
    EdModePaiement->setObjectName(QStringLiteral("EdModePaiement"));
    EdModePaiement->SetListSource(&md().Source(QStringLiteral("DsTypePaiement")), QStringLiteral("CODE"),
                                  QStringLiteral("LIBELLE"));
    EdModePaiement->SetDataField(ds, QStringLiteral("DF_TYPE_PAIEMENT"));
    CbxAvoirDevis = ControlesLies::caseLiee(this, "CbxAvoirDevis", u("Appliquer Avoir"), ds, "AVOIR_DEVIS");
    CbxDebours = ControlesLies::caseLiee(this, "CbxDebours", u("Facture de débours"), ds, "DF_DEBOURS");
    CbxRemiseFidelite =
        ControlesLies::caseLiee(this, "CbxRemiseFidelite", u("Remise fidélité appliquée"), ds, "REM_FID");
    // What the loyalty programme decides, never typed; shown with the loyalty display.
    CbxRemiseFidelite->setEnabled(false);
    CbxRemiseFidelite->hide();
    connect(CbxAvoirDevis, &QCheckBox::clicked, this, [this] { editeur_.AvoirDevisClick(); });

    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 2, 6, 2);
    g->setVerticalSpacing(3);
    g->addWidget(CbxFactureFinalisee, 0, 0, 1, 2);
    g->addWidget(CbxRgltEffectue, 1, 0, 1, 4);
    auto* annulation = new QHBoxLayout;
    annulation->addWidget(LblAnnulation);
    annulation->addWidget(EdAnnulation);
    annulation->addStretch();
    g->addLayout(annulation, 2, 0, 1, 4);
    for (int i = 0; i < 3; ++i) {
        g->addWidget(relances_[size_t(i)], 3 + i, 0);
        g->addWidget(datesRelances_[size_t(i)], 3 + i, 1);
    }
    g->addWidget(LblEcheance, 0, 2);
    g->addWidget(EdDateEcheance, 0, 3);
    g->addWidget(LblModePaiement, 3, 2);
    g->addWidget(EdModePaiement, 3, 3);
    g->addWidget(CbxAvoirDevis, 4, 2, 1, 2);
    g->addWidget(CbxDebours, 5, 2, 1, 2);
    g->addWidget(CbxRemiseFidelite, 6, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);
}

QList<QWidget*> TPanneauEtat::OrdreTabulation() const {
    return {EdDateEcheance, EdModePaiement, CbxAvoirDevis, CbxDebours};
}

void TPanneauEtat::Presenter(const EditeurDocument::PresentationType& p) {
    presentation_ = p;
    const bool echeance = !p.libelleEcheance.isEmpty();
    montrer({LblEcheance, EdDateEcheance}, echeance);
    if (echeance)
        LblEcheance->setText(p.libelleEcheance);
    EdDateEcheance->setToolTip(p.bulleEcheance);
    montrer({CbxDebours}, p.debours);
    montrer({CbxAvoirDevis}, p.avoirDevis);
    montrer({LblModePaiement, EdModePaiement}, p.modePaiement);
    LblModePaiement->setText(p.libelleModePaiement);
    for (size_t i = 0; i < 3; ++i)
        montrer({relances_[i], datesRelances_[i]}, p.relances);
    montrer({CbxFactureFinalisee, CbxRgltEffectue}, p.etats);
    CbxFactureFinalisee->setText(p.libelleFinalisee);
}

void TPanneauEtat::AfficherEtat() {
    TMdFactures& m = md();
    TSQuery& doc = m.TblFactures();
    const QString type = editeur_.TypeDocument();
    const QString numero = champ(m, "DF_NUM");
    const bool reglee = champ(m, "DF_REGLEE") == QLatin1String("T");
    const QDate dateReglee = doc.FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate();
    EditeurDocument::Reglement r{type, reglee, dateReglee, champ(m, "DF_TYPE_PAIEMENT"), {}, 0};
    if (reglee && (type == QLatin1String("AV") || type == QLatin1String("AA"))) {
        TSQuery& q = m.Requete(QStringLiteral("QrRechRembAvoir"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM_AV")).SetAsString(numero);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            r.remboursements << q.FieldByName(QStringLiteral("DF_NUM_RBT")).AsString();
        q.Close();
        r.remboursements.sort();
    } else if (reglee) {
        TSQuery& q = m.Requete(QStringLiteral("QrEncaisAC"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        q.ParamByName(QStringLiteral("TYPE_DF")).SetAsString(type);
        q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
        q.Open();
        r.recettes = q.IsEmpty() ? 0 : 1;
        q.Close();
    }
    CbxRgltEffectue->setText(EditeurDocument::LibelleReglement(r));
    const EditeurDocument::Annulation a = EditeurDocument::LibelleAnnulation(
        type, champ(m, "DF_ANNULEE") == QLatin1String("T"), reglee, dateReglee, champ(m, "DF_FA_AV_ASS"));
    LblAnnulation->setText(a.texte);
    LblAnnulation->setVisible(!a.texte.isEmpty());
    EdAnnulation->setVisible(a.numero);
    for (QLabel* l : datesRelances_)
        l->clear();
    if (presentation_.relances) {
        TSQuery& q = m.Requete(QStringLiteral("QrDateRelance"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const int envoi = q.FieldByName(QStringLiteral("NUMERO_ENVOI")).AsInteger();
            if (envoi >= 1 && envoi <= 3)
                datesRelances_[size_t(envoi - 1)]->setText(q.FieldByName(QStringLiteral("DATE_RELANCE"))
                                                               .AsDate()
                                                               .toString(QStringLiteral("dd/MM/yyyy")));
        }
        q.Close();
    }
}

void TPanneauEtat::MontrerRemiseFidelite(bool visible) {
    CbxRemiseFidelite->setVisible(visible);
}

void TPanneauEtat::RafraichirListes() {
    EdModePaiement->RefreshList();
}

void TPanneauEtat::Autoriser() {
    activer({CbxAvoirDevis, LblEcheance, EdDateEcheance, LblModePaiement, EdModePaiement, CbxDebours}, true);
}

void TPanneauEtat::Bloquer() {
    // The payment mode of a document viewed serves its cash-in, which comes with the payments'
    // window: until then nothing of the document changes here.
    activer({CbxAvoirDevis, LblEcheance, EdDateEcheance, CbxDebours, LblModePaiement, EdModePaiement}, false);
}
