#include "catalogue/ui/FArticles.h"

#include "catalogue/core/ExportsArticles.h"
#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/ExportCatalogue.h"
#include "catalogue/ui/FArtVentesAnn.h"
#include "catalogue/ui/FCodeArt.h"
#include "catalogue/ui/FDetailVente.h"
#include "catalogue/ui/FImpDataArticles.h"
#include "catalogue/ui/FModeCodeArt.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideBase.h"
#include "common/ui/FormOpener.h"
#include "common/ui/ImportClasseur.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/core/ValueText.h"
#include "platform/os/Clock.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TParamGeneraux.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>

QPointer<TFrmArticles> FrmArticles;

namespace {

const QString kEditeur = QStringLiteral("TFrmAjoutModArticles_2");
const QString kEtatArticle = QStringLiteral("TFrmEArticles");
const QString kEtatTous = QStringLiteral("TFrmEArticles_Tous");

const QString kFormatMontantListe = QStringLiteral("### ##0.00;-### ##0.00;0.00");

// The columns of the list, in order, with the field each one shows.
struct ColonneListeArticles {
    const char* titre;
    const char* champ;
    int largeur;
};
const ColonneListeArticles kColonnesListe[] = {
    {"Famille", "FAMILLE", 80},          {"Sous-Famille", "SOUS_FAMILLE", 95},
    {"Référence", "ART_CODE", 115},      {"Libellé", "ART_LIBCOURT", 0},
    {"Tarif", "ART_TAR_LIB", 130},       {"Prix Achat", "PRIX_REVIENT", 85},
    {"Marge (%)", "ART_MARGE_BRUT", 78}, {"Prix Brut", "ART_PRIX_BRUT", 85},
    {"Cotisations", "MNT_CHARGES", 88},  {"Prix Net", "ART_PRIX_VENTE", 85},
};

} // namespace

TFrmArticles::TFrmArticles(QWidget* parent) : TForm(parent), md_(new TMdArticles(this)) {
    setObjectName(QStringLiteral("FrmArticles"));
    setWindowTitle(QStringLiteral("Articles / Prestations"));
    EchapFerme(Fermeture::Reject, Modificateurs::Aucun);
    Raccourci(Qt::Key_Insert, Qt::ControlModifier, [this] { BtnCreerClick(); });
    Raccourci(Qt::Key_M, Qt::ControlModifier, [this] { BtnModifierClick(); });
    Raccourci(Qt::Key_Delete, Qt::ControlModifier, [this] {
        if (BtnSupprimer->isEnabled())
            BtnSupprimerClick();
    });
    Raccourci(Qt::Key_D, Qt::ControlModifier, [this] {
        if (BtnDupliquer->isEnabled())
            BtnDupliquerClick();
    });
    setFixedSize(1200, 660);
    md_->ActualiserListe = [this] {
        EtatBoutons();
        EtatNavigation();
    };

    auto recherche = [this](const char* nom, int longueur, const QString& bulle) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setToolTip(bulle);
        connect(e, &QLineEdit::textChanged, this, [this] { Recherche(); });
        return e;
    };
    EdRechFamille = recherche("EdRechFamille", 7, QStringLiteral("Recherche par code famille"));
    EdRechSousFamille = recherche("EdRechSousFamille", 7, QStringLiteral("Recherche par code sous-famille"));
    EdRechArticle = recherche("EdRechArticle", 15, QStringLiteral("Recherche par référence"));
    EdRechLib = recherche("EdRechLib", 100, QStringLiteral("Recherche par libellé"));

    LblRecherche = new QLabel(QStringLiteral("Rechercher :"), this);
    LblRecherche->setObjectName(QStringLiteral("LblRecherche"));

    RgChoixArticles =
        new TRadioGroup(QStringLiteral("RgChoixArticles"), QString(),
                        {QStringLiteral("Tous les Art. / Prest."), QStringLiteral("Art. / Prest. actifs"),
                         QStringLiteral("Art. / Prest.inactfs")},
                        this, 3);
    RgChoixArticles->SetItemIndex(1);
    connect(RgChoixArticles, &TRadioGroup::Click, this, [this] { Recherche(); });

    DbgArticles = new QTableView(this);
    DbgArticles->setObjectName(QStringLiteral("DbgArticles"));
    DbgArticles->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgArticles->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgArticles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgArticles->verticalHeader()->hide();
    DbgArticles->horizontalHeader()->setStretchLastSection(true);
    modele_ = new DatasetTableModel(md_->DsArticles, this);
    connect(DbgArticles, &QTableView::doubleClicked, this, [this] {
        if (ListeVide())
            BtnCreerClick();
        else
            BtnModifierClick();
    });
    connect(DbgArticles, &QTableView::clicked, this, [this] {
        EtatBoutons();
        EtatNavigation();
    });

    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer un article (Ctrl+Inser)"))
                   .gris();
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier l'article (Ctrl+M)"))
                      .gris();
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer l'article (Ctrl+Suppr)"))
                       .gris();
    BtnActInact = Bouton(this, "BtnActInact", QStringLiteral("Act./Inact."))
                      .bulle(QStringLiteral("Activer ou désactiver l'article"))
                      .gris();
    BtnDupliquer = Bouton(this, "BtnDupliquer", QStringLiteral("Dupliquer"))
                       .bulle(QStringLiteral("Dupliquer l'article (Ctrl+D)"))
                       .gris();
    BtnModifierRef = Bouton(this, "BtnModifierRef", QStringLiteral("Modifier Référence"))
                         .bulle(QStringLiteral("Modifier la référence de l'article"))
                         .gris();
    BtnDetailVentes = Bouton(this, "BtnDetailVentes", QStringLiteral("Détail Ventes"))
                          .bulle(QStringLiteral("Détail des ventes de l'article"))
                          .gris();
    BtnImprimer =
        Bouton(this, "BtnImprimer", QStringLiteral("Imprimer")).bulle(QStringLiteral("Imprimer")).gris();
    BtnImport = Bouton(this, "BtnImport", QStringLiteral("Import"))
                    .bulle(QStringLiteral("Importer des articles depuis un fichier Excel"))
                    .gris();
    BtnExport = Bouton(this, "BtnExport", QStringLiteral("Export"))
                    .bulle(QStringLiteral("Exporter la liste dans un fichier Excel"))
                    .gris();
    BtnStatMensuelles = Bouton(this, "BtnStatMensuelles", QStringLiteral("Statistiques mensuelles"))
                            .bulle(QStringLiteral("Ventes mensuelles de tous les articles"))
                            .gris();
    BtnFermer =
        Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer (Echap)")).gris();
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->TblArticles,
        [this] {
            EtatBoutons();
            EtatNavigation();
        },
        nav);
    BtnPremier = n.first;
    BtnPrecedent = n.prec;
    BtnSuivant = n.suiv;
    BtnDernier = n.last;

    connect(BtnCreer, &QPushButton::clicked, this, &TFrmArticles::BtnCreerClick);
    connect(BtnModifier, &QPushButton::clicked, this, &TFrmArticles::BtnModifierClick);
    connect(BtnSupprimer, &QPushButton::clicked, this, &TFrmArticles::BtnSupprimerClick);
    connect(BtnActInact, &QPushButton::clicked, this, &TFrmArticles::BtnActInactClick);
    connect(BtnDupliquer, &QPushButton::clicked, this, &TFrmArticles::BtnDupliquerClick);
    connect(BtnImprimer, &QPushButton::clicked, this, &TFrmArticles::BtnImprimerClick);
    connect(BtnExport, &QPushButton::clicked, this, &TFrmArticles::BtnExportClick);
    RelierGarde(BtnImport, &QPushButton::clicked, this, &TFrmArticles::BtnImportClick);
    connect(BtnStatMensuelles, &QPushButton::clicked, this, &TFrmArticles::BtnStatMensuellesClick);
    RelierGarde(BtnModifierRef, &QPushButton::clicked, this, &TFrmArticles::BtnModifierRefClick);
    RelierGarde(BtnDetailVentes, &QPushButton::clicked, this, &TFrmArticles::BtnDetailVentesClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    // Buttons on the right, in the order of the work; navigation under the list.
    int y = 96;
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnActInact, BtnDupliquer, BtnModifierRef,
                           BtnDetailVentes, BtnImprimer, BtnImport, BtnExport, BtnStatMensuelles}) {
        b->setGeometry(1004, y, 184, 34);
        y += 42;
    }
    BtnFermer->setGeometry(1004, 612, 184, 34);
    int x = 12;
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier}) {
        b->setGeometry(x, 612, 44, 34);
        x += 48;
    }
    RgChoixArticles->setGeometry(540, 4, 452, 46);
    DbgArticles->setGeometry(12, 96, 980, 506);

    setTabOrder(EdRechFamille, EdRechSousFamille);
    setTabOrder(EdRechSousFamille, EdRechArticle);
    setTabOrder(EdRechArticle, EdRechLib);
    setTabOrder(EdRechLib, RgChoixArticles);
    setTabOrder(RgChoixArticles, DbgArticles);

    RecalculerTarifs();
}

TFrmArticles::~TFrmArticles() {
    DbgArticles->setModel(nullptr);
    md_->ActualiserListe = nullptr;
}

void TFrmArticles::RecalculerTarifs() {
    AttenteGuard attente(TFenetreAttente::Validation,
                         QStringLiteral("Recalcul des éléments de tarif des articles/prestations..."));
    md_->RecalculerTarifs();
}

void TFrmArticles::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montre_)
        return;
    montre_ = true;
    FormShow();
}

void TFrmArticles::FormShow() {
    const bool bulles = ParamGene->AppBulleAide();
    for (QWidget* w : findChildren<QWidget*>())
        if (!bulles)
            w->setToolTip(QString());
    Disposer();
    Recherche();
    DbgArticles->setFocus();
}

// The family and sub-family boxes and columns by the two settings; the boxes stand over their
// columns and the others share the width left. "Prix Achat" is the article's price under the
// one-price setting, else the tariff's cost.
void TFrmArticles::Disposer() {
    const bool famille = ParamGene->Famille();
    const bool sousFamille = ParamGene->SousFamille();
    std::vector<DatasetTableModel::Column> cols;
    for (const ColonneListeArticles& c : kColonnesListe) {
        QString champ = QString::fromLatin1(c.champ);
        if (champ == u"PRIX_REVIENT" && ParamGene->ArtPuUnique())
            champ = QStringLiteral("ART_PRIX_ACHAT");
        cols.push_back({champ, QString::fromUtf8(c.titre), {}, c.largeur});
    }
    modele_->SetColumns(cols);
    modele_->AttachView(DbgArticles);
    DbgArticles->setColumnHidden(0, !famille);
    DbgArticles->setColumnHidden(1, !sousFamille);
    EdRechFamille->setVisible(famille);
    EdRechSousFamille->setVisible(sousFamille);
    // the label column takes the width the other shown columns leave
    int autres = 0;
    for (int c = 0; c < int(std::size(kColonnesListe)); ++c)
        if (c != 3 && !DbgArticles->isColumnHidden(c))
            autres += kColonnesListe[c].largeur;
    const int utile = DbgArticles->width() - 2 * DbgArticles->frameWidth() - 20; // the vertical scroll bar
    for (int c = 0; c < int(std::size(kColonnesListe)); ++c)
        if (c != 3)
            DbgArticles->setColumnWidth(c, kColonnesListe[c].largeur);
    DbgArticles->setColumnWidth(3, std::max(160, utile - autres));
    const int gauche = DbgArticles->x() + DbgArticles->frameWidth();
    int x = gauche;
    auto placer = [&](TAdvEdit* e, int colonne) {
        if (!e->isVisibleTo(this))
            return;
        const int w = DbgArticles->columnWidth(colonne);
        e->setGeometry(x, 62, w - 4, 26);
        x += w;
    };
    placer(EdRechFamille, 0);
    placer(EdRechSousFamille, 1);
    placer(EdRechArticle, 2);
    placer(EdRechLib, 3);
    LblRecherche->setGeometry(gauche, 38, 200, 22);
}

void TFrmArticles::Recherche() {
    QStringList conditions;
    QVariantMap params;
    struct Boite {
        TAdvEdit* edit;
        const char* colonne;
    };
    const Boite boites[] = {{EdRechFamille, "A.FAMILLE"},
                            {EdRechSousFamille, "A.SOUS_FAMILLE"},
                            {EdRechArticle, "A.ART_CODE"},
                            {EdRechLib, "A.ART_LIBCOURT"}};
    int i = 0;
    for (const Boite& b : boites) {
        const QString texte = b.edit->text();
        if (texte.trimmed().isEmpty())
            continue;
        // The typed text is a bound value; its % and _ are characters, not wildcards.
        const QString param = QStringLiteral("RECH%1").arg(i++);
        conditions << ConditionMotif(QString::fromLatin1(b.colonne), param);
        params.insert(param, MotifContient(texte));
    }
    if (RgChoixArticles->ItemIndex() == 1)
        conditions << QStringLiteral("A.ACTIF = 'T'");
    else if (RgChoixArticles->ItemIndex() == 2)
        conditions << QStringLiteral("A.ACTIF = 'F'");
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral(" Where ") + conditions.join(QStringLiteral(" And "));
    md_->OuvrirArticles(where, params);
    const bool troisDec = ParamGene->Get3Dec();
    const QString prix = troisDec ? QStringLiteral("### ##0.000") : QStringLiteral("### ##0.00");
    for (const char* champ : {"ART_PRIX_ACHAT", "PRIX_REVIENT", "ART_PRIX_BRUT", "ART_PRIX_VENTE"})
        md_->TblArticles->FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(prix);
    for (const char* champ : {"ART_MARGE_BRUT", "MNT_CHARGES"})
        md_->TblArticles->FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(kFormatMontantListe);
    EtatBoutons();
    EtatNavigation();
}

bool TFrmArticles::ListeVide() const {
    return !md_->TblArticles->Active() || md_->TblArticles->IsEmpty();
}

QString TFrmArticles::CodeCourant() const {
    return md_->TblArticles->FieldByName(QStringLiteral("ART_CODE")).AsString();
}

void TFrmArticles::EtatBoutons() {
    const bool rempli = !ListeVide();
    BtnCreer->setEnabled(OuvreurDisponible(kEditeur));
    BtnModifier->setEnabled(rempli && OuvreurDisponible(kEditeur));
    for (QPushButton* b : {BtnSupprimer, BtnActInact, BtnDupliquer, BtnExport, BtnStatMensuelles,
                           BtnModifierRef, BtnDetailVentes})
        b->setEnabled(rempli);
    BtnImprimer->setEnabled(rempli && OuvreurDisponible(kEtatArticle) && OuvreurDisponible(kEtatTous));
}

void TFrmArticles::EtatNavigation() {
    ::EtatNavigation(md_->TblArticles, BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier);
}

void TFrmArticles::Repositionner(const QString& code) {
    Recherche();
    if (!code.isEmpty() && !md_->TblArticles->Locate(QStringLiteral("ART_CODE"), code))
        md_->TblArticles->First();
    EtatBoutons();
    EtatNavigation();
}

void TFrmArticles::OuvrirEditeur() {
    OuvrirFenetre(kEditeur, *md_, this);
    TSQuery& q = *md_->TblArticles;
    // an editor closed without saving leaves nothing pending behind it
    if (q.State() == TDataSetState::dsInsert || q.State() == TDataSetState::dsEdit)
        md_->AnnulerSaisie();
    const QString code = q.IsEmpty() ? QString() : CodeCourant();
    Repositionner(code == kCodeArticleTempo ? QString() : code);
}

void TFrmArticles::BtnCreerClick() {
    if (!BtnCreer->isEnabled())
        return;
    md_->TblArticles->Insert();
    OuvrirEditeur();
}

void TFrmArticles::BtnModifierClick() {
    if (!BtnModifier->isEnabled())
        return;
    md_->TblArticles->Edit();
    OuvrirEditeur();
}

void TFrmArticles::BtnSupprimerClick() {
    if (ListeVide())
        return;
    if (ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(
            QStringLiteral("Confirmez-vous la suppression de cet article ou de cette prestation ?"),
            QString()))
        return;
    const QString code = CodeCourant();
    md_->SupprimerArticle(code);
    Repositionner(code);
}

void TFrmArticles::BtnActInactClick() {
    if (ListeVide())
        return;
    const bool actif = md_->TblArticles->FieldByName(QStringLiteral("ACTIF")).AsString() == u"T";
    md_->ActiverArticle(CodeCourant(), !actif);
    Recherche();
}

void TFrmArticles::BtnDupliquerClick() {
    if (ListeVide())
        return;
    const QString ancien = CodeCourant();
    const QString nouveau = SaisirCodeArticle(ancien);
    if (nouveau.isEmpty())
        return;
    if (!md_->DupliquerArticle(ancien, nouveau))
        return;
    MessageDlgInfo(QStringLiteral("Votre article a été dupliqué"));
    ReprendreListe();
}

void TFrmArticles::ReprendreListe() {
    for (TAdvEdit* e : {EdRechFamille, EdRechSousFamille, EdRechArticle, EdRechLib}) {
        const QSignalBlocker bloque(e);
        e->clear();
    }
    RecalculerTarifs();
    Recherche();
}

void TFrmArticles::BtnImportClick() {
    const QString fichier = ChoisirClasseurImport(this);
    if (fichier.isEmpty())
        return;
    // A file that is no readable workbook opens no window.
    QString erreur;
    const std::optional<QVector<QStringList>> feuille = LireClasseurArticles(fichier, false, erreur);
    if (!feuille) {
        MessageDlgErreur(erreur);
        return;
    }
    QPointer<TFrmImpDataArticles> fenetre;
    CreerFicheSelect(fenetre, [&] { return new TFrmImpDataArticles(fichier, *feuille, this); });
    ReprendreListe();
}

void TFrmArticles::BtnImprimerClick() {
    if (!BtnImprimer->isEnabled())
        return;
    const bool unSeul = MessageDlgInfoAsk(
        QStringLiteral(
            "Voulez-vous imprimer l'article sélectionné dans le tableau (cliquez sur \"Oui\") ou la "
            "liste de tous les articles (cliquez sur \"Non\")"),
        QString());
    if (unSeul) {
        md_->OuvrirTarifs();
        OuvrirFenetre(kEtatArticle, *md_, this);
        return;
    }
    const int choix = RgChoixArticles->ItemIndex();
    md_->OuvrirArticlesEdition(choix == 1   ? QStringLiteral(" Where Actif = 'T'")
                               : choix == 2 ? QStringLiteral(" Where Actif = 'F'")
                                            : QString());
    md_->TblArticlesEdition->First();
    OuvrirFenetre(kEtatTous, *md_, this);
}

void TFrmArticles::BtnExportClick() {
    if (ListeVide())
        return;
    ExporterListeArticles(*md_, this);
}

void TFrmArticles::BtnStatMensuellesClick() {
    if (ListeVide())
        return;
    {
        AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Calcul des statistiques...."));
        if (!CalculerVentesAnnuelles(*md_->CdsArtVentesAnn, WDtDebEx, Clock::now().date()))
            return;
    }
    CreerFicheSelect(FrmArtVentesAnn, [this] { return new TFrmArtVentesAnn(md_); });
}

void TFrmArticles::BtnModifierRefClick() {
    if (ListeVide())
        return;
    if (ModifierCodeArticle(CodeCourant(), this))
        Repositionner(QString());
}

void TFrmArticles::BtnDetailVentesClick() {
    if (ListeVide())
        return;
    AfficherDetailVentes(*md_, this);
}
