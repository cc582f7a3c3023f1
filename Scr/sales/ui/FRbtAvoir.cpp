/*
 * Completes the refund of a credit note whose row is already prepared in CdsRbtAvoir, then asks
 * the module to save it. The constructor binds the context labels and the three inputs to
 * DsRbtAvoir, so entries travel through that dataset and the window keeps no copy of them. Saving
 * passes just the avoirAcompte flag to EnregistrerRemboursement, and a refusal comes back as
 * messages plus the name of the field to correct. SaisieRbtAvoir runs the window modally and turns
 * its result into true or false. The module must outlive the window, which holds a plain pointer
 * to it.
 */
#include "sales/ui/FRbtAvoir.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The source texts are UTF-8 and contain accents and the euro sign, so reading them as Latin-1
// would garble them. Object and column names are plain ASCII, which is why they go through
// fromLatin1 instead.
QString lr(const char* texte) {
    return QString::fromUtf8(texte);
}

QLabel* rbLibelle(QWidget* parent, const char* nom, const char* texte) {
    auto* l = new QLabel(lr(texte), parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

// A value shown, not typed: the refund's context.
QLabel* rbValeur(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                 bool montant = false) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setMinimumWidth(montant ? 110 : 130);
    if (montant)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(
        QStringLiteral("QLabel { background: #f2f2f2; border: 1px solid #c8c8c8; padding: 2px; }"));
    // The binding supplies the text, so callers give a column and not a value. One column can feed
    // several labels, as AV_MONTANT does below, provided each has its own object name.
    FieldBinder::Bind(l, ds, QString::fromLatin1(colonne));
    return l;
}

// A list the module already has open is kept as it stands, without a new read. Rows added since
// then appear after an explicit Close and Open, as BtnAjoutBanqueClick does.
void ouvrirListe(TSQuery& q) {
    if (!q.Active())
        q.Open();
}

} // namespace

TFrmRbtAvoir::TFrmRbtAvoir(TMdFactures& md, bool avoirAcompte, QWidget* parent)
    : TForm(parent), md_(&md), avoirAcompte_(avoirAcompte) {
    setObjectName(QStringLiteral("FrmRbtAvoir"));
    setWindowTitle(lr("Remboursement de l'avoir"));
    resize(640, 400);
    // Escape takes the same path as the "Annuler" button, so any step added to that handler covers
    // both.
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves on from the inputs; the test excludes push buttons, so that Enter on a button is
    // not taken as a move to the next field.
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f); });

    // The formats are set on the fields of an open dataset, hence the test before FieldByName. The
    // three sections of the picture serve positive, negative and zero amounts in that order.
    TClientDataSet& rbt = md_->Cds(QStringLiteral("CdsRbtAvoir"));
    if (rbt.Active())
        for (const char* champ : {"AV_MONTANT", "MNT_TOT_AVOIR", "MNT_REMBOURSER", "DF_RESTE"})
            rbt.FieldByName(QString::fromLatin1(champ))
                .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    // Both lookup queries are opened before the combo boxes below are attached to their sources.
    ouvrirListe(md_->Requete(QStringLiteral("QrTypePaiement")));
    ouvrirListe(md_->Requete(QStringLiteral("QrBanque")));
    TDataSource* ds = &md_->Source(QStringLiteral("DsRbtAvoir"));

    auto* titre = new QLabel(lr("Remboursement de l'avoir"), this);
    titre->setObjectName(QStringLiteral("LblTitre"));
    titre->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));

    auto* avoir = new QGroupBox(this);
    avoir->setObjectName(QStringLiteral("GbAvoir"));
    auto* ga = new QGridLayout(avoir);
    ga->addWidget(rbLibelle(avoir, "LblClient", "Client"), 0, 0);
    auto* client = new QHBoxLayout;
    client->addWidget(rbValeur(avoir, "DbCliCode", ds, "AV_CLI_CODE"));
    client->addWidget(rbValeur(avoir, "DbCliRaisoc", ds, "CLI_RAISOC"), 1);
    ga->addLayout(client, 0, 1, 1, 3);
    ga->addWidget(rbLibelle(avoir, "LblNumAvoir", "Avoir N°"), 1, 0);
    ga->addWidget(rbValeur(avoir, "DbNumAvoir", ds, "DF_NUM"), 1, 1);
    ga->addWidget(rbLibelle(avoir, "LblReference", "Référence"), 1, 2);
    ga->addWidget(rbValeur(avoir, "DbReference", ds, "AV_REF"), 1, 3);
    ga->addWidget(rbLibelle(avoir, "LblNature", "Nature"), 2, 0);
    ga->addWidget(rbValeur(avoir, "DbNature", ds, "AV_NATURE"), 2, 1, 1, 3);
    ga->addWidget(rbLibelle(avoir, "LblMntAvoir", "Montant de l'avoir"), 3, 0);
    ga->addWidget(rbValeur(avoir, "DbMntAvoir", ds, "MNT_TOT_AVOIR", true), 3, 1);
    ga->addWidget(rbLibelle(avoir, "LblMntRembourse", "Montant remboursé"), 4, 0);
    ga->addWidget(rbValeur(avoir, "DbMntRembourse", ds, "MNT_REMBOURSER", true), 4, 1);
    ga->addWidget(rbLibelle(avoir, "LblMntARembourser", "Montant à rembourser"), 5, 0);
    // The amount to refund is a display, here and again as "Montant du règlement" below. Both
    // labels read AV_MONTANT, so they agree, and a partial refund cannot be typed in this window.
    ga->addWidget(rbValeur(avoir, "DbMntARembourser", ds, "AV_MONTANT", true), 5, 1);
    ga->setColumnStretch(3, 1);

    auto* saisie = new QGroupBox(this);
    saisie->setObjectName(QStringLiteral("GbSaisie"));
    EdDatePaiement = new TDBPlannerDatePicker(saisie);
    EdDatePaiement->setObjectName(QStringLiteral("EdDatePaiement"));
    EdDatePaiement->setMaxLength(10);
    EdDatePaiement->setFixedWidth(120);
    EdDatePaiement->SetDataField(ds, QStringLiteral("AV_DATE"));
    SaisieDateControlee(EdDatePaiement);
    EdModePaiement = new TSDBLookupComboBox(saisie);
    EdModePaiement->setObjectName(QStringLiteral("EdModePaiement"));
    EdModePaiement->setMinimumWidth(200);
    // The list shows LIBELLE while the refund's AV_PAIEMENT receives the matching CODE.
    EdModePaiement->SetListSource(&md_->Source(QStringLiteral("DsTypePaiement")), QStringLiteral("CODE"),
                                  QStringLiteral("LIBELLE"));
    EdModePaiement->SetDataField(ds, QStringLiteral("AV_PAIEMENT"));
    EdBanque = new TSDBLookupComboBox(saisie);
    EdBanque->setObjectName(QStringLiteral("EdBanque"));
    EdBanque->setMinimumWidth(200);
    // Here the key and the displayed column are the same, so the refund row receives the account's
    // name itself and not a code.
    EdBanque->SetListSource(&md_->Source(QStringLiteral("DsBanque")), QStringLiteral("RBA_NOM"),
                            QStringLiteral("RBA_NOM"));
    EdBanque->SetDataField(ds, QStringLiteral("RBA_NOM"));
    BtnAjoutBanque = Bouton(saisie, "BtnAjoutBanque", lr("Ajouter un compte bancaire"))
                         .bulle(lr("Ajouter un compte bancaire"))
                         .taille(210, 26)
                         .gris();
    // The button is usable when an opener is available under this window name. The name must stay
    // identical to the one BtnAjoutBanqueClick opens.
    BtnAjoutBanque->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModBanque")));

    auto* gs = new QGridLayout(saisie);
    gs->addWidget(rbLibelle(saisie, "LblDatePaiement", "Date de paiement *"), 0, 0);
    gs->addWidget(EdDatePaiement, 0, 1, Qt::AlignLeft);
    gs->addWidget(rbLibelle(saisie, "LblFactAss", "Facture associée"), 0, 2);
    gs->addWidget(rbValeur(saisie, "DbFactAss", ds, "FACT_ASS"), 0, 3);
    gs->addWidget(rbLibelle(saisie, "LblModePaiement", "Mode de paiement *"), 1, 0);
    gs->addWidget(EdModePaiement, 1, 1);
    gs->addWidget(rbLibelle(saisie, "LblMontantRglt", "Montant du règlement"), 1, 2);
    auto* montant = new QHBoxLayout;
    montant->addWidget(rbValeur(saisie, "DbMontantRglt", ds, "AV_MONTANT", true));
    montant->addWidget(rbLibelle(saisie, "LblEuro", "€"));
    gs->addLayout(montant, 1, 3);
    gs->addWidget(rbLibelle(saisie, "LblBanque", "Poste de trésorerie *"), 2, 0);
    gs->addWidget(EdBanque, 2, 1);
    gs->addWidget(BtnAjoutBanque, 2, 2, 1, 2, Qt::AlignLeft);
    gs->setColumnStretch(3, 1);

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", lr("Enregistrer"))
                         .bulle(lr("Enregistrer le remboursement de l'avoir"))
                         .taille(120, 34)
                         .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", lr("Annuler"))
                     .bulle(lr("Annuler le remboursement de l'avoir"))
                     .taille(120, 34)
                     .gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmRbtAvoir::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmRbtAvoir::BtnAnnulerClick);
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmRbtAvoir::BtnAjoutBanqueClick);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titre);
    layout->addWidget(avoir);
    layout->addWidget(saisie);
    layout->addStretch();
    layout->addLayout(bas);
    setTabOrder(EdDatePaiement, EdModePaiement);
    setTabOrder(EdModePaiement, EdBanque);
    setTabOrder(EdBanque, BtnAjoutBanque);
    setTabOrder(BtnAjoutBanque, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    EdDatePaiement->setFocus();
    // Without general settings the tooltips count as switched off.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// A Controle holding a value is a refusal: every message is shown, the focus goes to the field at
// fault and the window stays open for correction. The field is found by its objectName, so the
// names set in the constructor have to match those the module returns; a name that finds no widget
// just leaves the focus where it was.
void TFrmRbtAvoir::BtnEnregistrerClick() {
    if (const Controle refus = md_->EnregistrerRemboursement(avoirAcompte_)) {
        for (const QString& m : refus->messages)
            MessageDlgErreur(m);
        if (!refus->controle.isEmpty())
            if (auto* w = findChild<QWidget*>(refus->controle))
                w->setFocus();
        return;
    }
    accept();
}

// Closes with a negative result and does nothing to the dataset: what the inputs have already put
// in the refund row is not undone here.
void TFrmRbtAvoir::BtnAnnulerClick() {
    reject();
}

// The result of the window is not looked at, so the list is read again whether or not an account
// was added. The query must be closed first, because opening one that is still active would not
// fetch the new row, and RefreshList then makes the combo box take up the new rows.
void TFrmRbtAvoir::BtnAjoutBanqueClick() {
    OuvrirFenetre(QStringLiteral("TFrmAjoutModBanque"), this);
    TSQuery& banques = md_->Requete(QStringLiteral("QrBanque"));
    banques.Close();
    banques.Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}

// Blocks until the window closes; "Annuler" and Escape both give false.
bool SaisieRbtAvoir(TMdFactures& md, bool avoirAcompte, QWidget* parent) {
    TFrmRbtAvoir fenetre(md, avoirAcompte, parent);
    return fenetre.exec() == QDialog::Accepted;
}
