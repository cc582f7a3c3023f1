/*
 * Shows the sales of the current article, then the discounts of one chosen sale.
 * AfficherDetailVentes has the rows loaded into CdsDetailVente and opens the list with the totals
 * that come back, unless there are no rows. The grid, the move buttons and the detail window all
 * rely on the cursor of that one dataset: the row that is current when "Détail" is pressed is the
 * sale displayed. Both windows turn their figures into label texts while they are being built.
 */
#include "catalogue/ui/FDetailVente.h"

#include "catalogue/core/MArticles.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The third section is for zero, which shows as a dash in both formats; in the second the dash
// comes without the euro sign.
const QString kFormatQuantite = QStringLiteral("### ##0.00;-### ##0.00;-");
const QString kFormatEuros = QStringLiteral("### ##0.00 €;-### ##0.00 €;-");

// Makes a bold label that holds a value. The parent owns it, and the object name allows it to be
// found later.
QLabel* valeur(QWidget* parent, const char* nom, const QString& texte = {}) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

// Reads the current row of TblArticles, so the text describes whichever article is selected at the
// time of the call.
QString texteArticle(const TMdArticles& md) {
    return TexteChamp(*md.TblArticles, "ART_CODE") + QStringLiteral(" - ") +
           TexteChamp(*md.TblArticles, "ART_LIBCOURT");
}
} // namespace

// Turns a discount type into the word shown: "A" or empty means none, "M" an amount, and any other
// value a percentage. TFrmDetailVenteArticle compares the result with "Pourcentage", so changing
// that word here means changing it there.
QString UniteRemise(const QString& type) {
    if (type == QLatin1String("A") || type.isEmpty())
        return QStringLiteral("Aucune");
    if (type == QLatin1String("M"))
        return QStringLiteral("€uros");
    return QStringLiteral("Pourcentage");
}

// The totals are formatted once into labels and not kept, so they do not follow later changes to
// the dataset. The module is kept by pointer for the buttons and must outlive the window.
TFrmDetailVente::TFrmDetailVente(TMdArticles& md, const TotauxDetailVentes& totaux, QWidget* parent)
    : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmDetailVente"));
    setWindowTitle(QStringLiteral("Détail des ventes de l'article ") + texteArticle(md));
    EchapFerme(Fermeture::Reject);
    TClientDataSet& cds = *md_->CdsDetailVente;
    // These formats belong to the dataset's fields, not to the grid, and so remain on the module's
    // table after the window is gone.
    for (const char* c : {"ART_QTE", "ART_PU", "MNT_REMISE", "MNT_ESCOMPTE", "MNT_LIG"})
        cds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(kFormatQuantite);

    LblQuantite = valeur(this, "LblQuantite", core::formatFloat(kFormatQuantite, totaux.quantite));
    LblTotal = valeur(this, "LblTotal", core::formatFloat(kFormatEuros, totaux.total));
    LblPrixMoyen = valeur(this, "LblPrixMoyen", core::formatFloat(kFormatEuros, totaux.prixMoyen));
    LblNbFactures = valeur(this, "LblNbFactures", QString::number(totaux.factures));
    LblNbAvoirs = valeur(this, "LblNbAvoirs", QString::number(totaux.avoirs));
    const Qt::Alignment d = Qt::AlignRight | Qt::AlignVCenter;
    GrdDetailVente = CreerGrille(this, "GrdDetailVente", md_->DsDetailVente,
                                 {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), Qt::AlignCenter, 90},
                                  {QStringLiteral("DF_NUM"), QStringLiteral("N°"), {}, 120},
                                  {QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 90},
                                  {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 220},
                                  {QStringLiteral("ART_QTE"), QStringLiteral("Quantité"), d, 80},
                                  {QStringLiteral("ART_PU"), QStringLiteral("P.U."), d, 90},
                                  {QStringLiteral("MNT_REMISE"), QStringLiteral("Remise"), d, 90},
                                  {QStringLiteral("MNT_ESCOMPTE"), QStringLiteral("Escompte"), d, 90},
                                  {QStringLiteral("MNT_LIG"), QStringLiteral("Montant"), d, 100}});
    Navigation = BoutonsNavigation::Creer(this, md_->CdsDetailVente, [this] { EtatBoutons(); });
    BtnDetail = Bouton(this, "BtnDetail", QStringLiteral("Détail"))
                    .bulle(QStringLiteral("Détail de la vente sélectionnée"))
                    .taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnDetail, &QPushButton::clicked, this, &TFrmDetailVente::BtnDetailClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdDetailVente, &QTableView::clicked, this, [this] { EtatBoutons(); });

    auto* totauxGrille = new QGridLayout;
    // Pairs each caption with its value label, so that one loop can lay them all out.
    const struct {
        const char* texte;
        QLabel* valeur;
    } lignes[] = {{"Quantité vendue", LblQuantite},
                  {"Total des ventes", LblTotal},
                  {"Prix moyen", LblPrixMoyen},
                  {"Nombre de factures", LblNbFactures},
                  {"Nombre d'avoirs", LblNbAvoirs}};
    int colonne = 0;
    for (const auto& l : lignes) {
        totauxGrille->addWidget(new QLabel(QString::fromUtf8(l.texte), this), 0, colonne);
        // Caption in row 0, value below it in row 1. The column advances only here, after both are
        // placed, so the five pairs fill columns 0 to 4.
        totauxGrille->addWidget(l.valeur, 1, colonne++);
    }
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnDetail);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(totauxGrille);
    v->addWidget(GrdDetailVente, 1);
    v->addLayout(bas);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1040, 560);
    // Comes last because it uses Navigation and BtnDetail, which must already exist.
    EtatBoutons();
}

// Called after a move, after a click in the grid and at the end of construction, so that the
// buttons match the current row.
void TFrmDetailVente::EtatBoutons() {
    Navigation.Etat(md_->CdsDetailVente);
    BtnDetail->setEnabled(!md_->CdsDetailVente->IsEmpty());
}

// Opens the detail of the current row; with no row there would be nothing to read, so the test is
// repeated here whatever the state of the button.
void TFrmDetailVente::BtnDetailClick() {
    if (md_->CdsDetailVente->IsEmpty())
        return;
    // Static, so it lasts between calls; as a QPointer it returns to null when the window is
    // destroyed and never points to a dead one.
    static QPointer<TFrmDetailVenteArticle> fenetre;
    CreerFicheSelect(fenetre, [this] { return new TFrmDetailVenteArticle(*md_, this); });
}

// Reads the current sale once, during construction. The module is not kept, so moving in the list
// afterwards does not alter an open detail window.
TFrmDetailVenteArticle::TFrmDetailVenteArticle(TMdArticles& md, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmDetailVenteArticle"));
    setWindowTitle(QStringLiteral("Détail de la vente de cet article"));
    EchapFerme(Fermeture::Reject);
    const TDataSet& ds = *md.CdsDetailVente;
    // Formats a field of the current sale. It holds the dataset by reference and is used only
    // inside this constructor.
    const auto montant = [&ds](const char* c) {
        return core::formatFloat(kFormatQuantite, ds.FieldByName(QString::fromLatin1(c)).AsFloat());
    };
    const QString typeLigne = TexteChamp(ds, "DF_TYPE_REM_LIG");
    const QString typeGlo = TexteChamp(ds, "DF_TYPE_REM_GLO");
    LblTypeRemiseLigne = valeur(this, "LblTypeRemiseLigne", UniteRemise(typeLigne));
    LblSoitLigne = new QLabel(QStringLiteral("Soit"), this);
    LblSoitLigne->setObjectName(QStringLiteral("LblSoitLigne"));
    LblMntRemiseLigne = valeur(this, "LblMntRemiseLigne", montant("DF_MNT_REMISE") + QStringLiteral(" €"));
    LblTypeRemiseGlo = valeur(this, "LblTypeRemiseGlo", UniteRemise(typeGlo));
    LblSoitGlo = new QLabel(QStringLiteral("Soit"), this);
    LblSoitGlo->setObjectName(QStringLiteral("LblSoitGlo"));
    LblMntRemiseGlo = valeur(this, "LblMntRemiseGlo", montant("DF_MNT_REM_GLO") + QStringLiteral(" €"));
    // A discount in percent shows what it took off; none or an amount shows the value alone.
    for (auto [type, soit, mnt] : {std::tuple{typeLigne, LblSoitLigne, LblMntRemiseLigne},
                                   std::tuple{typeGlo, LblSoitGlo, LblMntRemiseGlo}}) {
        // The test goes through UniteRemise, so every type other than "A", "M" or empty counts as
        // a percentage. For "M" the "Soit" label and the amount after it are both hidden, as the
        // value already is an amount.
        const bool pourcentage = UniteRemise(type) == QLatin1String("Pourcentage");
        soit->setVisible(pourcentage);
        mnt->setVisible(pourcentage);
    }
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Article"), valeur(this, "LblArticle", texteArticle(md)));
    f->addRow(QStringLiteral("Facture N°"), valeur(this, "LblDfNum", TexteChamp(ds, "DF_NUM")));
    f->addRow(QStringLiteral("Client"), valeur(this, "LblClient", TexteChamp(ds, "CLI_RAISOC")));
    f->addRow(QStringLiteral("Quantité"), valeur(this, "LblQuantite", montant("ART_QTE")));
    f->addRow(QStringLiteral("Prix Unitaire"), valeur(this, "LblPrixUnitaire", montant("ART_PU")));
    // Lays out one discount on a line: value, unit, "Soit", amount. A 10 percent discount worth 5
    // euros uses all four labels; for a discount in euros the last two are hidden and the layout
    // gives them no room.
    const auto remise = [this](QLabel* valeurRemise, QLabel* unite, QLabel* soit, QLabel* mnt) {
        auto* h = new QHBoxLayout;
        h->addWidget(valeurRemise);
        h->addWidget(unite);
        h->addWidget(soit);
        h->addWidget(mnt);
        h->addStretch();
        (void)this;
        return h;
    };
    f->addRow(QStringLiteral("Type remise (ligne facture)"), LblTypeRemiseLigne);
    f->addRow(QStringLiteral("Montant remise (ligne facture)"),
              remise(valeur(this, "LblRemiseLigne", montant("DF_REMISE_LIG")),
                     new QLabel(UniteRemise(typeLigne), this), LblSoitLigne, LblMntRemiseLigne));
    f->addRow(QStringLiteral("Type remise (facture)"), LblTypeRemiseGlo);
    f->addRow(QStringLiteral("Montant remise (facture)"),
              remise(valeur(this, "LblRemiseGlo", montant("DF_REMISE_GLO")),
                     new QLabel(UniteRemise(typeGlo), this), LblSoitGlo, LblMntRemiseGlo));
    f->addRow(QStringLiteral("Montant escompte accordée"),
              valeur(this, "LblEscompte", montant("MNT_ESCOMPTE")));
    f->addRow(QStringLiteral("Montant Total"), valeur(this, "LblMontantTotal", montant("MNT_LIG")));
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    // The layouts built without a parent are taken over here, and the window then owns them
    // through its main layout.
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    resize(560, 380);
}

// Entry point of the sales detail. It does nothing when the article table is closed or empty,
// since there is then no code to search for.
void AfficherDetailVentes(TMdArticles& md, QWidget* parent) {
    if (!md.TblArticles->Active() || md.TblArticles->IsEmpty())
        return;
    // Has to run before the emptiness test below, which looks at the rows this call loads.
    const TotauxDetailVentes totaux = ChargerDetailVentes(md, TexteChamp(*md.TblArticles, "ART_CODE"));
    if (md.CdsDetailVente->IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune vente pour cet article"));
        return;
    }
    static QPointer<TFrmDetailVente> fenetre;
    // The lambda captures totaux and md by reference, so the window must be built before this
    // function returns. The window keeps no reference to totaux itself.
    CreerFicheSelect(fenetre, [&] { return new TFrmDetailVente(md, totaux, parent); });
}
