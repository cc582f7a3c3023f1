/*
 * Prints an article's card in the page header, followed by one detail row per tariff. Two sources
 * feed the report: the card's controls read the article through article_, while the rows come from
 * the module's tariff dataset. The constructor lays out every control a card may need, leaving
 * some labels empty. Before printing, remplir fills those labels, removes the ones that do not
 * apply to the article and shortens the card to match. The control names link the two steps, so a
 * name changed in one must be changed in the other.
 */
#include "printing/ui/FEArticles.h"

#include "catalogue/core/MArticles.h"
#include "common/core/QrSigma.h"
#include "platform/core/NumberPicture.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"

namespace {

// Sections for positive, negative and zero amounts, shared by the bound controls and the texts
// formatted in remplir.
const QString kFaMontant = QStringLiteral("### ##0.00;-### ##0.00;0.00");

// The totals of the article's stock entries and exits, one row when it has any.
const QString kFaSqlStock = QStringLiteral(
    "SELECT SUM(CASE WHEN S.TYPE_STOCK = 'Entree' THEN S.STOCK_QTE END) AS ENTREE, "
    "COALESCE(SUM(CASE WHEN S.TYPE_STOCK = 'Sortie' THEN S.STOCK_QTE END), 0) AS SORTIE, "
    "SUM(CASE WHEN S.TYPE_STOCK = 'Entree' THEN S.STOCK_QTE * S.PRIX_UNIT END) AS VALEUR_ENTREE, "
    "SUM(CASE WHEN S.TYPE_STOCK = 'Sortie' THEN S.STOCK_QTE * S.PRIX_UNIT END) AS VALEUR_SORTIE, "
    "COUNT(CASE WHEN S.TYPE_STOCK = 'Entree' THEN 1 END) AS NB_ENTREE, "
    "COUNT(CASE WHEN S.TYPE_STOCK = 'Sortie' THEN 1 END) AS NB_SORTIE "
    "FROM STOCK S JOIN ARTICLES A ON A.ART_CODE = S.ART_CODE "
    "WHERE S.ART_CODE = :ART_CODE AND S.TYPE_STOCK IN ('Entree', 'Sortie') HAVING COUNT(*) > 0");

QString faTexte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsString();
}

// An average price: 0 without movement, nothing when the quantities sum to 0.
QString faPrixMoyen(const TDataSet& stock, const char* nombre, const char* valeur, const char* quantite) {
    // The count is tested first because the sums are null without a movement of that kind. It
    // separates "no movement", printed as zero, from movements that cancel out.
    if (stock.FieldByName(QString::fromLatin1(nombre)).AsInteger() == 0)
        return core::formatFloat(kFaMontant, 0);
    // Entries of 5 and -5 sum to 0: the text stays empty and the division is avoided.
    const double q = stock.FieldByName(QString::fromLatin1(quantite)).AsFloat();
    if (q == 0)
        return {};
    // Weighted by quantity: 10 units at 5 and 20 units at 8 give 210 / 30, so 7.00, not the 6.50
    // of a plain mean.
    return core::formatFloat(kFaMontant, stock.FieldByName(QString::fromLatin1(valeur)).AsFloat() / q);
}

} // namespace

TFrmEArticles::TFrmEArticles(QObject* owner, bool noirEtBlanc, TMdArticles& articles)
    : TFrmEArticles(owner, noirEtBlanc, articles, false) {}

TFrmEArticlesPDF::TFrmEArticlesPDF(QObject* owner, bool noirEtBlanc, TMdArticles& articles)
    : TFrmEArticles(owner, noirEtBlanc, articles, true) {}

// Defined here, where DataSetRowSource.h is included, since destroying article_ needs the complete
// type.
TFrmEArticles::~TFrmEArticles() = default;

// Both public constructors end here. The module is kept by address for remplir, so it must outlive
// the layout.
TFrmEArticles::TFrmEArticles(QObject* owner, bool noirEtBlanc, TMdArticles& articles, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrEArticles"), QStringLiteral("Articles"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrEArticles(Etat()), md_(&articles) {
    // The layout is the parent of both queries, which are deleted with it. They are only prepared
    // here; remplir sets their parameter and opens them.
    TblStock = new TSQuery(this);
    TblStock->setObjectName(QStringLiteral("TblStock"));
    // An aggregate without GROUP BY returns one row even when nothing matches. The HAVING clause
    // drops that row, so an empty result means that the article has no entry or exit. With exits
    // only, ENTREE is null, while SORTIE is turned into 0 when there are only entries.
    TblStock->SetSQL(kFaSqlStock);
    qrFournisseur_ = new TSQuery(this);
    qrFournisseur_->SetSQL(
        QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR WHERE FOU_CODE = :FOU_CODE"));
    // Gives the card its own source, because the report's rows are the tariffs and not the
    // article.
    article_ = std::make_unique<rpt::DataSetRowSource>(*articles.TblArticles);

    // The card.
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("Header"), 426);
    trait(h, QStringLiteral("QRShape1"), 8, 7, 9, 380);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("FICHE ARTICLE"), 750, 7, 17);
    const QFont gras = police(11, true), f = police(9);
    // Adds a card control and points it to article_; without setSource it would not read the
    // article's record.
    auto article = [&](const char* nom, const char* champ, qreal g, qreal haut, qreal l, const QFont& p,
                       const QString& image = {}) {
        rpt::DataText* d = donnee(h, QString::fromLatin1(nom), QString::fromLatin1(champ), g, haut, l, 18, p,
                                  Qt::AlignLeft, image);
        d->setSource(article_.get());
        return d;
    };
    libelle(h, QStringLiteral("QRLabel2"), QStringLiteral("Code Article"), 23, 18, 100, 18, gras);
    article("QRDBText1", "ART_CODE", 130, 18, 300, gras);
    article("QRDBText2", "ART_LIBCOURT", 29, 44, 695, gras);
    rpt::RichText* designation = riche(h, QStringLiteral("QRDBRichText1"), 29, 70, 694, 100);
    designation->bind(article_.get(), QStringLiteral("ART_DESIGNATION"));
    // The box stays 100 high, from 70 to 170, so a long designation cannot push into the first
    // card line at 175.
    designation->setAutoStretch(false);
    const qreal droite = pdf ? 211 : 231;
    struct Ligne {
        const char *legende, *texte, *valeur, *champ;
        qreal haut;
    };
    // A null field marks a value that is not bound to the article: its label starts empty and
    // remplir writes the text.
    const Ligne carteLignes[] = {
        {"QRLabel3", "Type de produit", "QRDBText3", "TYPE_ART", 175},
        {"QRLabel4", "Fournisseur", "LblFournisseur", nullptr, 199},
        {"QRLabel5", "Référence fournisseur", "QRDBText4", "ART_REF_FOURNISSEUR", 223},
        {"LblPrixAchat", "Prix d'achat ou prix unitaire (€)", "QRDBText5", "ART_PRIX_ACHAT", 247},
        {"LblEcoPart", "Eco-participation", "LblEcoPartValeur", nullptr, 271},
        {"LblGestionStock", "Gestion de Stock", "LblGestionStockValeur", nullptr, 295},
        {"LblStockLimite", "Stock Limite (alerte)", "QRDBText6", "ART_STOCK_LIMITE", 319}};
    for (const Ligne& l : carteLignes) {
        libelle(h, QString::fromLatin1(l.legende), QString::fromUtf8(l.texte), 28, l.haut, 200, 16, f);
        // Only fields starting with ART_PRIX get the amount picture: ART_PRIX_ACHAT prints with
        // two decimals, while ART_STOCK_LIMITE gets no picture.
        if (l.champ)
            article(l.valeur, l.champ, droite, l.haut, 480, f,
                    QString::fromLatin1(l.champ).startsWith(QLatin1String("ART_PRIX")) ? kFaMontant
                                                                                       : QString());
        else
            libelle(h, QString::fromLatin1(l.valeur), {}, droite, l.haut, 480, 16, f);
    }
    // The stock table, each column as wide as the room to the next one (its bold caption whole).
    struct Stock {
        const char *legende, *texte, *valeur;
        qreal gauche, largeur;
    };
    const Stock stock[] = {{"LblStockQte", "Produits/Articles en stock", "LblStockQteValeur", 28, 178},
                           {"LblStockEntree", "Entrée de stock", "LblStockEntreeValeur", 211, 125},
                           {"LblPrixEntree", "Prix Achat Moyen (€)", "LblPrixEntreeValeur", 339, 135},
                           {"LblStockSortie", "Sortie de stock", "LblStockSortieValeur", 477, 125},
                           {"LblPrixSortie", "Prix vente Moyen (€)", "LblPrixSortieValeur", 605, 135}};
    // Captions stand at 343 and their values at 364, empty until remplir writes the totals or
    // removes the whole table.
    for (const Stock& s : stock) {
        libelle(h, QString::fromLatin1(s.legende), QString::fromUtf8(s.texte), s.gauche, 343, s.largeur, 16,
                police(9, true), Qt::AlignHCenter);
        libelle(h, QString::fromLatin1(s.valeur), {}, s.gauche, 364, s.largeur, 16, f, Qt::AlignHCenter);
    }
    libelle(h, QStringLiteral("LblNoteEuros"), QStringLiteral("Les montants sont en €uros sauf précision"),
            29, 390, 400, 14, police(8));

    // The tariffs.
    const Qt::Alignment c = Qt::AlignHCenter, d = Qt::AlignRight;
    // Each caption shares its left and width with the detail control below it, such as 251 and 102
    // for the selling price.
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                  {{"QRLabel10", "Tarif", 8, 238, c},
                   {"QRLabel11", "Prix de vente", 251, 102, c},
                   {"QRLabel12", "Marge Brute %", 357, 102, c},
                   {"QRLabel13", "Eco. Part.", 464, 65, c},
                   {"QRLabel14", pdf ? "Cotisat. Soc." : "Cotis. Soc.", 535, 90, c},
                   {"QRLabel15", "Prél. Lib.", 631, 69, c},
                   {"QRLabel16", "C.F.P.", 704, 62, c},
                   {"QRLabel17", "Prix Net", 771, 69, c},
                   {"QRLabel18", "Marge nette %", 843, 105, c},
                   {"QRLabel19", "Marge nette €", 953, 94, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("QrBandDetail"), 22);
    const QFont p = police(8);
    donnee(b, QStringLiteral("QRDBText10"), QStringLiteral("ART_TAR_LIB"), 8, 3, 238, 16, p);
    donnee(b, QStringLiteral("QRDBText11"), QStringLiteral("ART_PRIX_BRUT"), 251, 3, 102, 16, p, d,
           kFaMontant);
    donnee(b, QStringLiteral("QRDBText12"), QStringLiteral("ART_MARGE_BRUT"), 357, 3, 102, 16, p, d,
           kFaMontant);
    // The eco-participation belongs to the article, so this one column reads article_ and repeats
    // the same amount on each tariff row.
    donnee(b, QStringLiteral("QRDBText13"), QStringLiteral("MNT_ECO_PART"), 464, 3, 65, 16, p, d, kFaMontant)
        ->setSource(article_.get());
    donnee(b, QStringLiteral("QRDBText14"), QStringLiteral("MNT_CHARGES_SOC"), 535, 3, 90, 16, p, d,
           kFaMontant);
    // No tariff amount of the personal income tax's levy exists: the column stays empty.
    libelle(b, QStringLiteral("QRDBText15"), {}, 631, 3, 69, 16, p, d);
    donnee(b, QStringLiteral("QRDBText16"), QStringLiteral("MNT_CONT_FORM"), 704, 3, 62, 16, p, d,
           kFaMontant);
    donnee(b, QStringLiteral("QRDBText17"), QStringLiteral("ART_PRIX_VENTE"), 771, 3, 69, 16, p, d,
           kFaMontant);
    donnee(b, QStringLiteral("QRDBText18"), QStringLiteral("MARGE_NETTE"), 843, 3, 105, 16, p, d, kFaMontant);
    donnee(b, QStringLiteral("QRDBText19"), QStringLiteral("MARGE_NET_EUROS"), 953, 3, 94, 16, p, d,
           kFaMontant);
    pied(32, {9, 835, 876, 984, 1014, 1032});
    // Attached last: the tariffs drive the detail band, one row per record.
    lignes(*articles.TblArtTarif);
}

// Adapts the card to the current article. Goods without followed stock, goods without movements,
// goods with movements and services each keep their own set of controls and their own heights.
void TFrmEArticles::remplir() {
    TDataSet& a = *md_->TblArticles;
    rpt::Shape* trait = S("QRShape1");
    // Used without a null check, so the constructor must go on creating a band named Header.
    rpt::Band* carte = Bande(QStringLiteral("Header"));
    rpt::Label* note = L("LblNoteEuros");
    // Takes the height of the vertical line, the height of the card and the top of the euro note.
    // They change together so that the tariffs move up when lines are removed; the full card uses
    // 386, 416 and 396.
    auto hauteurs = [&](qreal ligne, qreal bande, qreal haut) {
        if (trait)
            trait->setHeight(ligne);
        carte->setHeight(bande);
        if (note)
            note->setTop(haut);
    };
    rpt::Label* prixAchat = L("LblPrixAchat");
    // Removes the five captions and five values together, in the cases where there are no totals
    // to show.
    auto supprimerTableStock = [this] {
        supprimer({"LblStockQte", "LblStockQteValeur", "LblStockEntree", "LblStockEntreeValeur",
                   "LblPrixEntree", "LblPrixEntreeValeur", "LblStockSortie", "LblStockSortieValeur",
                   "LblPrixSortie", "LblPrixSortieValeur"});
    };
    // Any type other than "Services" is handled as goods, an empty one included.
    if (faTexte(a, "TYPE_ART") != QLatin1String("Services")) {
        // goods
        if (rpt::Label* eco = L("LblEcoPartValeur")) {
            const QString code = faTexte(a, "ECO_PART");
            // The query belongs to the module. It is closed before its parameter changes, so that
            // Open runs it for this code, and closed again once the text is read.
            TSQuery& q = *md_->QrRechEcoPart;
            q.Close();
            q.ParamByName(QStringLiteral("CODE")).SetAsString(code);
            q.Open();
            eco->setText(q.IsEmpty() ? QStringLiteral("Non renseignée")
                                     : faTexte(q, "CODE") + QStringLiteral(" - ") + faTexte(q, "LIBELLE"));
            q.Close();
        }
        rpt::Label* gestion = L("LblGestionStockValeur");
        // Only the exact value "T" means that the stock is followed; an empty field counts as no.
        if (faTexte(a, "ART_GESTION_STOCK") != QLatin1String("T")) {
            if (gestion)
                gestion->setText(QStringLiteral("Non"));
            supprimer({"LblStockLimite", "QRDBText6"});
            supprimerTableStock();
            hauteurs(310, 340, 320);
        } else {
            if (gestion)
                gestion->setText(QStringLiteral("Oui"));
            TblStock->Close();
            TblStock->ParamByName(QStringLiteral("ART_CODE")).SetAsString(faTexte(a, "ART_CODE"));
            TblStock->Open();
            // Stock is followed but nothing has moved: the alert limit stays on the card and only
            // the table goes.
            if (TblStock->IsEmpty()) {
                supprimerTableStock();
                hauteurs(340, 360, 350);
            } else {
                const TDataSet& s = *TblStock;
                const double entree = s.FieldByName(QStringLiteral("ENTREE")).AsFloat();
                const double sortie = s.FieldByName(QStringLiteral("SORTIE")).AsFloat();
                auto ecrire = [this](const char* nom, const QString& texte) {
                    if (rpt::Label* l = L(nom))
                        l->setText(texte);
                };
                // Stock on hand is entries less exits: 30 in and 12 out print 18.00.
                ecrire("LblStockQteValeur", core::formatFloat(kFaMontant, entree - sortie));
                // A null sum means exits only: the cell stays empty, whereas the exits cell prints
                // a zero when there are only entries.
                ecrire("LblStockEntreeValeur", s.FieldByName(QStringLiteral("ENTREE")).IsNull()
                                                   ? QString()
                                                   : core::formatFloat(kFaMontant, entree));
                ecrire("LblStockSortieValeur", core::formatFloat(kFaMontant, sortie));
                ecrire("LblPrixEntreeValeur", faPrixMoyen(s, "NB_ENTREE", "VALEUR_ENTREE", "ENTREE"));
                ecrire("LblPrixSortieValeur", faPrixMoyen(s, "NB_SORTIE", "VALEUR_SORTIE", "SORTIE"));
                hauteurs(386, 416, 396);
            }
        }
        // The PDF keeps the caption set by the constructor, with its euro sign; the printed card
        // replaces it according to the type of article.
        if (prixAchat && !Pdf())
            prixAchat->setText(QStringLiteral("Prix d'achat ou prix unitaire"));
    } else {
        // A service keeps its type, supplier, supplier reference and price lines, so its card is
        // the shortest, 300 high.
        supprimer({"LblEcoPart", "LblEcoPartValeur", "LblGestionStock", "LblGestionStockValeur",
                   "LblStockLimite", "QRDBText6"});
        supprimerTableStock();
        if (prixAchat && !Pdf())
            prixAchat->setText(QStringLiteral("Frais associés à la prestation"));
        hauteurs(270, 300, 280);
    }
    // The supplier.
    if (rpt::Label* fournisseur = L("LblFournisseur")) {
        const QString code = faTexte(a, "FOU_CODE");
        QString texte = QStringLiteral("Non renseigné");
        // An empty code skips the query and keeps "Non renseigné". A code that finds no supplier
        // still prints, followed by the dash and no name.
        if (!code.isEmpty()) {
            qrFournisseur_->Close();
            qrFournisseur_->ParamByName(QStringLiteral("FOU_CODE")).SetAsString(code);
            qrFournisseur_->Open();
            texte = code + QStringLiteral(" - ") +
                    (qrFournisseur_->IsEmpty() ? QString() : faTexte(*qrFournisseur_, "FOU_RAISOC"));
            qrFournisseur_->Close();
        }
        fournisseur->setText(texte);
    }
    // The designation in black and white with the rest.
    if (auto* d = qobject_cast<rpt::RichText*>(Controle(QStringLiteral("QRDBRichText1"))))
        d->setBlackAndWhite(FNoirEtBlanc);
}
