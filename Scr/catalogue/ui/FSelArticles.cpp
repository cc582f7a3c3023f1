#include "catalogue/ui/FSelArticles.h"

#include "common/core/ConfigBDE.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "db/procedures/Catalogue.h"
#include "settings/core/TParamGeneraux.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace {

const QString kColonnes = QStringLiteral(
    "SELECT A.ART_CODE, A.ART_DESIGNATION, A.ART_PRIX_ACHAT, A.DF_TYPE_TVA, A.TYPE_ART, A.DF_NB_LIG, "
    "A.ECO_PART, A.ART_LIBCOURT, A.FOU_CODE, A.ART_REF_FOURNISSEUR, A.ART_STOCK, A.ART_STOCK_LIMITE, "
    "A.ART_GESTION_STOCK, A.INT_CODE, A.SERV_PERS, A.UNIT_J_H, A.ART_FACTURABLE, A.UNITE, "
    "A.ART_ALERTE_STOCK, A.ACTIF, A.ART_CHEM_IMAGE, A.ART_LIEN_WEB, A.FAMILLE, A.SOUS_FAMILLE, "
    "A.SAP_CODE_NATURE, A.SAP_CODE_ACTIVITE, A.SAP_API_TIERS, A.NB_HEURES_FORFAIT, A.SP_DESCRIPTION_SAP, "
    "T.ART_MARGE_BRUT, T.ART_PRIX_BRUT, T.ART_PRIX_VENTE, T.ART_TAR_DEFAUT, T.ART_TAR_ID, T.ART_TAR_LIB, "
    "T.MNT_CHARGES, T.MNT_A_ZERO, T.PRIX_REVIENT, T.ART_PRIX_FORFAIT, T.APPLIQUER_FORFAIT "
    "FROM ARTICLES A ");

QString Select(bool modeFournisseur) {
    // sales: an article without tariff cannot be sold, so the join is inner
    return kColonnes + (modeFournisseur ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN")) +
           QStringLiteral(" ART_TARIF T ON A.ART_CODE = T.ART_CODE");
}

QStringList Conditions(bool modeFournisseur) {
    QStringList c;
    if (modeFournisseur)
        c << QStringLiteral("A.FOU_CODE = :FOU_CODE");
    c << QStringLiteral("A.ACTIF = 'T'");
    return c;
}

std::vector<TColonneAide> Colonnes() {
    const QString montant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    const QString prix = ParamGene->Get3Dec() ? QStringLiteral("### ##0.000;-### ##0.000;0.000") : montant;
    return {{QStringLiteral("ART_CODE"), QStringLiteral("Référence")},
            {QStringLiteral("ART_REF_FOURNISSEUR"), QStringLiteral("Ref. four.")},
            {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé")},
            {QStringLiteral("ART_TAR_LIB"), QStringLiteral("Tarif")},
            {QStringLiteral("PRIX_REVIENT"), QStringLiteral("Prix Achat"), false, true, prix},
            {QStringLiteral("ART_MARGE_BRUT"), QStringLiteral("Marge (%)"), false, true, montant},
            {QStringLiteral("ART_PRIX_BRUT"), QStringLiteral("Prix Brut"), false, true, prix},
            {QStringLiteral("MNT_CHARGES"), QStringLiteral("Cotisations"), false, true, montant},
            {QStringLiteral("ART_PRIX_VENTE"), QStringLiteral("Prix Net"), false, true, prix}};
}

std::vector<TChampRecherche> Recherches() {
    return {{QStringLiteral("EdRechArticle"), QStringLiteral("A.ART_CODE"), 15,
             QStringLiteral("Recherche par référence")},
            {QStringLiteral("EdRechArtRefFou"), QStringLiteral("A.ART_REF_FOURNISSEUR"), 30,
             QStringLiteral("Recherche par référence fournisseur")},
            {QStringLiteral("EdRechLib"), QStringLiteral("A.ART_LIBCOURT"), 30,
             QStringLiteral("Recherche par libellé")},
            {QStringLiteral("EdRechTarif"), QStringLiteral("T.ART_TAR_LIB"), 60,
             QStringLiteral("Recherche par tarif")}};
}

bool EstT(const TSQuery& q, const char* champ) {
    return q.FieldByName(QString::fromLatin1(champ)).AsString() == u"T";
}

} // namespace

TFrmSelArticles::TFrmSelArticles(bool modeFournisseur, const QString& codeFournisseur, QWidget* parent)
    : TFrmAideBase(QStringLiteral("Sélection de l'article"), Select(modeFournisseur),
                   Conditions(modeFournisseur), QStringLiteral("A.ART_CODE, T.ART_TAR_ID"), Colonnes(),
                   Recherches(), parent),
      modeFournisseur_(modeFournisseur) {
    setObjectName(QStringLiteral("FrmSelArticles"));
    DBGrid1->setObjectName(QStringLiteral("DbgArticle"));
    Query()->setObjectName(QStringLiteral("QrSelect"));
    if (modeFournisseur_)
        parametresFixes_.insert(QStringLiteral("FOU_CODE"), codeFournisseur);

    // The stock panel between the list and the buttons.
    const int panneau = 64;
    const int bas = height();
    setFixedSize(width(), bas + panneau);
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier, BtnValider, BtnAnnuler})
        b->move(b->x(), b->y() + panneau);
    const int y = DBGrid1->geometry().bottom() + 10;
    auto ligne = [this, y](int rang, const char* titre, const char* nomTitre, const char* nomValeur) {
        auto* l = new QLabel(QString::fromUtf8(titre), this);
        l->setObjectName(QString::fromLatin1(nomTitre));
        l->setGeometry(12 + rang * 320, y + 14, 170, 24);
        auto* v = new QLabel(this);
        v->setObjectName(QString::fromLatin1(nomValeur));
        v->setGeometry(12 + rang * 320 + 170, y + 14, 80, 24);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont gras = v->font();
        gras.setBold(true);
        v->setFont(gras);
        return v;
    };
    LblValStock = ligne(0, "Stock", "LblStock", "LblValStock");
    LblValStockVirtuel = ligne(1, "Déstockage prévisionnel ", "LblDestockage", "LblValStockVirtuel");
    LblValTotal = ligne(2, "Total ", "LblTotalStock", "LblValTotal");
    QrSelect()->AfterScroll = [this](TDataSet&) { QrSelectAfterScroll(); };
    Rechercher();
}

void TFrmSelArticles::ApresRecherche() {
    QrSelectAfterScroll();
}

void TFrmSelArticles::QrSelectAfterScroll() {
    TSQuery& q = *QrSelect();
    const bool ligne = q.Active() && !q.IsEmpty();
    if (!ligne) {
        for (QLabel* l : {LblValStock, LblValStockVirtuel, LblValTotal}) {
            l->clear();
            l->setStyleSheet(QString());
        }
        return;
    }
    if (q.FieldByName(QStringLiteral("TYPE_ART")).AsString() == u"Services") {
        for (QLabel* l : {LblValStock, LblValStockVirtuel, LblValTotal}) {
            l->setText(QStringLiteral("N/A"));
            l->setStyleSheet(QString());
        }
        return;
    }
    const auto niveau =
        Bdd::STOCK_ARTICLE({.ART_CODE = q.FieldByName(QStringLiteral("ART_CODE")).AsString()});
    // Decimals: a stock of 2.5 units is not 2.
    const double stock = niveau.VAL_STOCK;
    const double virtuel = niveau.VAL_STOCK_VIRTUEL;
    const double total = stock - virtuel;
    auto texte = [](double v) { return QString::number(v, 'g', 12).replace(u'.', u','); };
    LblValStock->setText(texte(stock));
    LblValStockVirtuel->setText(texte(virtuel));
    LblValTotal->setText(texte(total));
    const double limite = std::round(q.FieldByName(QStringLiteral("ART_STOCK_LIMITE")).AsFloat());
    const char* couleur = total == limite ? "#FF8040" : (total < limite ? "#FF0000" : "#008000");
    LblValTotal->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(couleur)));
}

TArticleVente LireArticleVente(TFrmSelArticles& dlg) {
    const TSQuery& q = *dlg.QrSelect();
    TArticleVente a;
    if (!q.Active() || q.IsEmpty())
        return a;
    auto s = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    a.code = s("ART_CODE");
    a.designation = s("ART_DESIGNATION");
    a.intervenant = s("INT_CODE");
    a.unite = s("UNITE");
    a.codeNature = s("SAP_CODE_NATURE");
    a.codeActivite = s("SAP_CODE_ACTIVITE");
    a.servPers = EstT(q, "SERV_PERS");
    a.unitJH = q.FieldByName(QStringLiteral("UNIT_J_H")).AsInteger();
    a.tarId = q.FieldByName(QStringLiteral("ART_TAR_ID")).AsInteger();
    a.prixBrut = q.FieldByName(QStringLiteral("ART_PRIX_BRUT")).AsFloat();
    a.mntAZero = EstT(q, "MNT_A_ZERO");
    a.appliquerForfait = EstT(q, "APPLIQUER_FORFAIT");
    a.spDescriptionSap = EstT(q, "SP_DESCRIPTION_SAP");
    a.prixForfait = q.FieldByName(QStringLiteral("ART_PRIX_FORFAIT")).AsFloat();
    a.libCourt = s("ART_LIBCOURT");
    a.lienWeb = s("ART_LIEN_WEB");
    return a;
}

TArticleAchat LireArticleAchat(TFrmSelArticles& dlg) {
    const TSQuery& q = *dlg.QrSelect();
    TArticleAchat a;
    if (!q.Active() || q.IsEmpty())
        return a;
    a.code = q.FieldByName(QStringLiteral("ART_CODE")).AsString();
    a.referenceFournisseur = q.FieldByName(QStringLiteral("ART_REF_FOURNISSEUR")).AsString();
    a.designation = q.FieldByName(QStringLiteral("ART_DESIGNATION")).AsString();
    a.unite = q.FieldByName(QStringLiteral("UNITE")).AsString();
    return a;
}

std::optional<TArticleVente> SelectionnerArticleVente() {
    TFrmSelArticles dlg(false, QString());
    if (!ExecuterAide(dlg))
        return std::nullopt;
    return LireArticleVente(dlg);
}

std::optional<TArticleAchat> SelectionnerArticle(const QString& codeFournisseur, bool modeFournisseur) {
    TFrmSelArticles dlg(modeFournisseur, codeFournisseur);
    if (!ExecuterAide(dlg))
        return std::nullopt;
    return LireArticleAchat(dlg);
}
