/*
 * Lets the user narrow the purchase statistics to one expense type, one supplier or both, then
 * prints them. The two lists are refilled from the database when the window is shown. On
 * validation the query is run and summed first, the output is chosen next, and the report is built
 * last from the same open query. The query is a local of BtnOuiClick, so the report and its values
 * can't outlive that call.
 */
#include "purchases/ui/FStatAchat.h"

#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/ui/EtatAchat.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// This is the first entry of both lists. The choice is recognised by its index 0, not by this
// text, so it has to stay first.
const QString kTous = QStringLiteral("Tous");
}

TFrmStatAchat::TFrmStatAchat(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmStatAchat"));
    setWindowTitle(QStringLiteral("Sélectionner les postes à visualiser"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnOuiClick(); });
    HTMLabel1 = new THTMLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setHTMLText(QStringLiteral("Sélection des données <B>du livre des achats à visualiser</B>"));
    CbPosteDepense = new QComboBox(this);
    CbPosteDepense->setObjectName(QStringLiteral("CbPosteDepense"));
    CbFournisseur = new QComboBox(this);
    CbFournisseur->setObjectName(QStringLiteral("CbFournisseur"));
    for (QComboBox* c : {CbPosteDepense, CbFournisseur})
        c->setMinimumWidth(320);
    CbxSousTotal = new QCheckBox(QStringLiteral("Sous-total par exercice"), this);
    CbxSousTotal->setObjectName(QStringLiteral("CbxSousTotal"));
    BtnOui = Bouton(this, "BtnOui", QStringLiteral("Imprimer")).taille(110, 34).accent();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnOui, &QPushButton::clicked, this, &TFrmStatAchat::BtnOuiClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Poste de dépense"), CbPosteDepense);
    f->addRow(QStringLiteral("Fournisseur"), CbFournisseur);
    f->addRow(QString(), CbxSousTotal);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnOui);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addWidget(HTMLabel1);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    setTabOrder(CbPosteDepense, CbFournisseur);
    setTabOrder(CbFournisseur, CbxSousTotal);
    setTabOrder(CbxSousTotal, BtnOui);
    setTabOrder(BtnOui, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(520, 240);
}

void TFrmStatAchat::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous show comes from the window system, for instance after the window was
    // minimised; refilling then would lose the user's choices.
    if (e->spontaneous())
        return;
    CbPosteDepense->clear();
    CbPosteDepense->addItem(kTous);
    TSQuery types;
    types.SetSQL(QStringLiteral(
        "SELECT CODE_TYP_DEP FROM TYPE_DEPENSE WHERE CODE_TYP_DEP <> 'AVOIR' ORDER BY CODE_TYP_DEP"));
    types.Open();
    for (; !types.Eof(); types.Next())
        CbPosteDepense->addItem(types.FieldByName(QStringLiteral("CODE_TYP_DEP")).AsString());
    CbFournisseur->clear();
    CbFournisseur->addItem(kTous);
    TSQuery fournisseurs;
    fournisseurs.SetSQL(QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR ORDER BY FOU_CODE"));
    fournisseurs.Open();
    for (; !fournisseurs.Eof(); fournisseurs.Next()) {
        const QString code = fournisseurs.FieldByName(QStringLiteral("FOU_CODE")).AsString();
        // The code is stored as item data because the visible text isn't usable as a filter: code
        // F12 with the name Durand shows "F12 - Durand" but filters on "F12".
        CbFournisseur->addItem(code + QStringLiteral(" - ") +
                                   fournisseurs.FieldByName(QStringLiteral("FOU_RAISOC")).AsString(),
                               code);
    }
    CbPosteDepense->setCurrentIndex(0);
    CbFournisseur->setCurrentIndex(0);
}

void TFrmStatAchat::BtnOuiClick() {
    FiltreStatAchats filtre;
    // Index 0, or -1 when nothing is selected, leaves the filter field empty, which the headings
    // below show as "Tous".
    if (CbPosteDepense->currentIndex() > 0)
        filtre.type = CbPosteDepense->currentText();
    if (CbFournisseur->currentIndex() > 0)
        filtre.fournisseur = CbFournisseur->currentData().toString();
    TSQuery stats;
    double somme = 0, initial = 0;
    {
        // The block ends the hourglass before the output choice appears.
        const HourglassGuard sablier;
        PreparerStatAchats(stats, filtre);
        stats.Open();
        // Bound controls are kept from following the cursor during the sum. Amounts of 100, 250
        // and -50 give 300, and an empty result gives 0 without stopping the print. The cursor
        // then returns to the first row, since the loop left it at the end.
        stats.DisableControls();
        for (stats.First(); !stats.Eof(); stats.Next())
            somme += stats.FieldByName(QStringLiteral("MONTANT")).AsFloat();
        stats.First();
        stats.EnableControls();
        initial = MontantInitialStatAchats(filtre);
    }
    DonneesStatAchat d;
    d.stats = &stats;
    d.type = filtre.type.isEmpty() ? QStringLiteral(": Tous") : QStringLiteral(": ") + filtre.type;
    d.fournisseur = filtre.fournisseur.isEmpty() ? QStringLiteral(": Tous")
                                                 : QStringLiteral(": ") + CbFournisseur->currentText();
    d.sousTotal = CbxSousTotal->isChecked();
    // Giving up the choice ends here, before any report is created.
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    // The report has no Qt parent, so this pointer alone owns it and frees it on return, even
    // after an exception. The box for subtotals selects the class; both variants receive the same
    // figures and the same query.
    std::unique_ptr<TFrmEStatAchat> etat;
    if (d.sousTotal)
        etat = std::make_unique<TFrmEStatAchat>(nullptr, initial, somme, d.fournisseur, d.type, stats);
    else
        etat = std::make_unique<TFrmEStatAchat_2>(nullptr, initial, somme, d.fournisseur, d.type, stats);
    etat->FNoirEtBlanc = choix->NoirEtBlanc;
    TValeursEtat v;
    v.CodeEtat = QStringLiteral("SA1");
    v.MontantInitial = initial;
    v.MontantTotal = somme;
    v.Donnees = d;
    // Controls are disabled again while the output walks through the rows.
    stats.DisableControls();
    SortirEtat(*etat->Etat(), choix->Choix, std::move(v), this);
    stats.EnableControls();
}

void AfficherStatAchat(QWidget* parent) {
    // The QPointer resets itself to null when the window is destroyed, so the opener never
    // receives a dangling pointer from an earlier opening.
    static QPointer<TFrmStatAchat> fenetre;
    CreerFicheSelect(fenetre, [parent] { return new TFrmStatAchat(parent); });
}
