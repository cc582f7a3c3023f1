#include "purchases/core/MStock.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Catalogue.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Query.h"
#include "platform/os/Clock.h"
#include "purchases/core/AchatsInterne.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHash>

using namespace AchatsInterne;

namespace {
// One row per article that has movements: the slot %s takes the search's conditions. The
// entries leave out the returns of credit notes; the level counts every movement. The movements
// are summed first by article, kind and credit-note return (a few rows per article), and only
// those sums joined to the articles: a single grouping over the join evaluates every conditional
// sum on each of the tens of thousands of movements, three times slower.
const QString kSqlStock = QStringLiteral(
    "SELECT G.ART_CODE, A.ART_LIBCOURT, A.ART_STOCK_LIMITE, "
    "SUM(IIF(G.T = 'Entree' AND G.AV = 0, G.Q, NULL)) AS ENTREE, "
    "COALESCE(SUM(IIF(G.T = 'Sortie', G.Q, NULL)), 0) AS SORTIE, "
    "COALESCE(SUM(IIF(G.T = 'Entree', G.Q, NULL)), 0) - COALESCE(SUM(IIF(G.T = 'Sortie', G.Q, NULL)), 0) AS "
    "SOMME, "
    "IIF(SUM(IIF(G.T = 'Entree', G.N, 0)) = 0, 0, "
    "SUM(IIF(G.T = 'Entree', G.V, NULL)) / NULLIF(SUM(IIF(G.T = 'Entree', G.Q, NULL)), 0)) AS PRIX_ENTREE, "
    "IIF(SUM(IIF(G.T = 'Sortie', G.N, 0)) = 0, 0, "
    "SUM(IIF(G.T = 'Sortie', G.V, NULL)) / NULLIF(SUM(IIF(G.T = 'Sortie', G.Q, NULL)), 0)) AS PRIX_SORTIE "
    "FROM (SELECT S.ART_CODE, S.TYPE_STOCK AS T, IIF(S.TYPE_MAJ = 'Avoir facture', 1, 0) AS AV, "
    "SUM(S.STOCK_QTE) AS Q, SUM(S.STOCK_QTE * S.PRIX_UNIT) AS V, COUNT(*) AS N FROM STOCK S GROUP BY 1, 2, "
    "3) G "
    "JOIN ARTICLES A ON A.ART_CODE = G.ART_CODE %s "
    "GROUP BY G.ART_CODE, A.ART_LIBCOURT, A.ART_STOCK_LIMITE ORDER BY G.ART_CODE");
const char* const kColonnesMouvement =
    "ID;ART_CODE;TYPE_STOCK;STOCK_QTE;DF_NUM;DATE_MAJ;TYPE_MAJ;SUIVI_STOCK;PRIX_UNIT;UNITE";
} // namespace

TMdStock::TMdStock(QObject* parent) : QObject(parent), modele_(kSqlStock) {
    setObjectName(u("MdStock"));
    TblStock = CreerRequete(this, "TblStock", QString(modele_).replace(u("%s"), QString()));
    TblDetailStock = CreerRequeteCache(this, "TblDetailStock",
                                       u("SELECT * FROM STOCK WHERE ART_CODE = :ART_CODE ORDER BY ID DESC"),
                                       "STOCK", "ID", kColonnesMouvement);
    TblDetailStock_Chart =
        CreerRequete(this, "TblDetailStock_Chart",
                     u("SELECT ID, DATE_MAJ, SUIVI_STOCK FROM STOCK WHERE ART_CODE = :ART_CODE ORDER BY ID"));
    QrArticle =
        CreerRequete(this, "QrArticle",
                     u("SELECT A.ART_CODE, A.ART_LIBCOURT FROM ARTICLES A WHERE A.ART_GESTION_STOCK = 'T' "
                       "AND A.TYPE_ART = 'Biens' AND A.ACTIF = 'T' AND NOT EXISTS (SELECT 1 FROM STOCK S "
                       "WHERE S.ART_CODE = A.ART_CODE) ORDER BY A.ART_CODE"));
    QrRechPUArticle = CreerRequete(
        this, "QrRechPUArticle", u("SELECT ART_PRIX_ACHAT, UNITE FROM ARTICLES WHERE ART_CODE = :ART_CODE"));
    QrTypeStock = CreerRequete(
        this, "QrTypeStock", u("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_STOCK' ORDER BY DIF_LIB"));
    QrSuiviStock = CreerRequete(
        this, "QrSuiviStock",
        u("SELECT FIRST 1 SUIVI_STOCK FROM STOCK WHERE ART_CODE = :ART_CODE ORDER BY ART_CODE DESC, ID "
          "DESC"));
    DsStock = CreerSource(this, "DsStock", TblStock);
    DsDetailStock = CreerSource(this, "DsDetailStock", TblDetailStock);
    DsArticle = CreerSource(this, "DsArticle", QrArticle);
    DsTypeStock = CreerSource(this, "DsTypeStock", QrTypeStock);

    TblStock->AfterOpen = [](TDataSet& ds) {
        const bool trois = ParamGene && ParamGene->Get3Dec();
        for (const char* c : {"ENTREE", "SORTIE", "SOMME", "ART_STOCK_LIMITE"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(u(kFormatMontant));
        for (const char* c : {"PRIX_ENTREE", "PRIX_SORTIE"})
            ds.FieldByName(QString::fromLatin1(c))
                .SetDisplayFormat(trois ? u("### ##0.000;-### ##0.000;0.000") : u(kFormatMontant));
    };
    TblDetailStock->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(u("TYPE_STOCK")).SetDisplayLabel(u("Type de stock"));
        ds.FieldByName(u("STOCK_QTE")).SetDisplayLabel(u("Quantité"));
        ds.FieldByName(u("PRIX_UNIT")).SetDisplayLabel(u("Prix unitaire"));
        ds.FieldByName(u("ART_CODE")).SetDisplayLabel(u("Produit"));
        ds.FieldByName(u("PRIX_UNIT"))
            .SetDisplayFormat(ParamGene && ParamGene->Get3Dec() ? u("### ##0.000;### ##0.000;0.000")
                                                                : u("### ##0.00;### ##0.00;0.00"));
        ds.FieldByName(u("DATE_MAJ")).SetDisplayFormat(u("DD/MM/YYYY HH:MM:SS"));
        // The initialisation's price is the purchase price of the article picked.
        ds.FieldByName(u("ART_CODE")).OnChange = [](TField& f) {
            TDataSet& m = f.DataSet();
            if (TexteChamp(m, "TYPE_MAJ") != kInitialisationStock || Vierge(f.AsString()))
                return;
            std::unique_ptr<TSQuery> q(
                CreerRequete(nullptr, "QrPrixArticle",
                             u("SELECT ART_PRIX_ACHAT, UNITE FROM ARTICLES WHERE ART_CODE = :ART_CODE")));
            q->ParamByName(u("ART_CODE")).SetAsString(f.AsString());
            q->Open();
            EcrireChamp(m, "PRIX_UNIT", q->IsEmpty() ? 0.0 : reel(*q, "ART_PRIX_ACHAT"));
            EcrireChamp(m, "UNITE", q->IsEmpty() ? QString() : TexteChamp(*q, "UNITE"));
        };
    };
    TblDetailStock->OnNewRecord = [this](TDataSet& ds) { nouveauMouvement(ds); };
    TblDetailStock->BeforePost = [this](TDataSet& ds) {
        AppliquerControle(controleMouvement(ds), MontrerControle);
    };
    TblDetailStock->AfterPost = [](TDataSet& ds) {
        // The article's stock lock may be held a moment by another workstation.
        EnregistrerAvecReessais([&ds] { ::Enregistrer(MdBaseFactDev->DbFactDev(), {&ds}); });
    };
}

TMdStock::~TMdStock() = default;

void TMdStock::Filtrer(const CriteresStock& c) {
    criteres_ = c;
    QStringList conditions;
    QVariantMap parametres;
    if (!Vierge(c.code)) {
        conditions << ConditionMotif(u("A.ART_CODE"), u("CODE"));
        parametres.insert(u("CODE"), MotifContient(c.code.trimmed()));
    }
    if (!Vierge(c.libelle)) {
        conditions << ConditionMotif(u("A.ART_LIBCOURT"), u("LIBELLE"));
        parametres.insert(u("LIBELLE"), MotifContient(c.libelle.trimmed()));
    }
    if (c.actifs == CriteresStock::Actifs::Actifs)
        conditions << u("A.ACTIF = 'T'");
    else if (c.actifs == CriteresStock::Actifs::Inactifs)
        conditions << u("A.ACTIF = 'F'");
    TblStock->Close();
    TblStock->SetSQL(QString(modele_).replace(
        u("%s"), conditions.isEmpty() ? QString() : u("WHERE ") + conditions.join(u(" AND "))));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        TblStock->ParamByName(it.key()).SetValue(it.value());
    TblStock->Open();
    TblStock->First();
}

void TMdStock::Rafraichir(const QString& code) {
    Filtrer(criteres_);
    if (!Vierge(code))
        TblStock->Locate(u("ART_CODE"), code);
}

void TMdStock::OuvrirDetail() {
    const QString code =
        TblStock->Active() && !TblStock->IsEmpty() ? TexteChamp(*TblStock, "ART_CODE") : QString();
    for (TSQuery* q : {TblDetailStock, TblDetailStock_Chart}) {
        q->Close();
        q->ParamByName(u("ART_CODE")).SetAsString(code);
        q->Open();
    }
}

double TMdStock::ValeurStock() {
    return Bdd::VALEUR_STOCK().VAL_STOCK;
}

QString TMdStock::TexteValeurStock(double valeur) {
    return core::formatFloat(u("### ##0.00 €;-### ##0.00 €;-"), valeur);
}

void TMdStock::nouveauMouvement(TDataSet& ds) {
    const QString code =
        TblStock->Active() && !TblStock->IsEmpty() ? TexteChamp(*TblStock, "ART_CODE") : QString();
    EcrireChamp(ds, "ART_CODE", FInitialisation ? QString() : code);
    EcrireChamp(ds, "STOCK_QTE", 0.0);
    const QDateTime maintenant = Clock::now();
    EcrireChamp(ds, "DATE_MAJ",
                QDateTime(maintenant.date(), QTime(maintenant.time().hour(), maintenant.time().minute()),
                          maintenant.timeSpec()));
    EcrireChamp(ds, "TYPE_MAJ", FInitialisation ? kInitialisationStock : kSaisieManuelle);
    if (FInitialisation) {
        EcrireChamp(ds, "TYPE_STOCK", u("Entree"));
        EcrireChamp(ds, "PRIX_UNIT", 0.0);
        return;
    }
    QrRechPUArticle->Close();
    QrRechPUArticle->ParamByName(u("ART_CODE")).SetAsString(code);
    QrRechPUArticle->Open();
    EcrireChamp(ds, "PRIX_UNIT", QrRechPUArticle->IsEmpty() ? 0.0 : reel(*QrRechPUArticle, "ART_PRIX_ACHAT"));
    EcrireChamp(ds, "UNITE", QrRechPUArticle->IsEmpty() ? QString() : TexteChamp(*QrRechPUArticle, "UNITE"));
}

Controle TMdStock::controleMouvement(TDataSet& ds) {
    if (auto c = ChampTexteRequis(ds.FieldByName(u("ART_CODE")), {}, ControlesStock::EdProduit))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(u("TYPE_STOCK")), {}, ControlesStock::EdTypeStock))
        return c;
    if (auto c = ChampNumRequis(ds.FieldByName(u("STOCK_QTE")), {}, ControlesStock::EdQuantite))
        return c;
    return ChampNumRequis(ds.FieldByName(u("PRIX_UNIT")), {}, ControlesStock::EdPrixUnit);
}

void TMdStock::NouveauMouvement() {
    FInitialisation = false;
    OuvrirDetail();
    TblDetailStock->Insert();
}

bool TMdStock::NouvelleInitialisation() {
    QrArticle->Close();
    QrArticle->Open();
    if (QrArticle->IsEmpty()) {
        MessageDlgInfo(u("Tous les articles avec une gestion de stock ont été initialisé "));
        return false;
    }
    FInitialisation = true;
    TblDetailStock->Close();
    TblDetailStock->ParamByName(u("ART_CODE")).SetAsString(QString());
    TblDetailStock->Open();
    TblDetailStock->Insert();
    FInitialisation = false;
    return true;
}

double TMdStock::NiveauApres() {
    TDataSet& m = *TblDetailStock;
    QrSuiviStock->Close();
    QrSuiviStock->ParamByName(u("ART_CODE")).SetAsString(TexteChamp(m, "ART_CODE"));
    QrSuiviStock->Open();
    const double avant = QrSuiviStock->IsEmpty() ? 0 : reel(*QrSuiviStock, "SUIVI_STOCK");
    QrSuiviStock->Close();
    const double q = reel(m, "STOCK_QTE");
    return TexteChamp(m, "TYPE_STOCK") == QLatin1String("Entree") ? avant + q : avant - q;
}

bool TMdStock::EnregistrerMouvement() {
    TDataSet& m = *TblDetailStock;
    if (enSaisie(m)) {
        const bool initialisation = TexteChamp(m, "TYPE_MAJ") == kInitialisationStock;
        const QString code = TexteChamp(m, "ART_CODE");
        if (!Vierge(code))
            EcrireChamp(m, "SUIVI_STOCK", NiveauApres());
        try {
            m.Post();
        } catch (const EAbort&) {
            if (m.State() == TDataSetState::dsBrowse && m.UpdatesPending())
                m.Edit(); // written nothing: the entry stays as typed
            return false;
        }
        if (initialisation && TblStock->Active())
            Rafraichir(code); // the article is listed once it has a movement
    } else if (m.Active() && m.UpdatesPending()) {
        EnregistrerAvecReessais([&m] { ::Enregistrer(MdBaseFactDev->DbFactDev(), {&m}); });
    }
    return true;
}

void TMdStock::AnnulerMouvement() {
    if (enSaisie(*TblDetailStock))
        TblDetailStock->Cancel();
    ::Annuler({TblDetailStock});
}

QStringList LotsRecalculStock(const QList<std::pair<QString, int>>& articles, int maxMouvements) {
    constexpr qsizetype kLongueurListe = 8191;
    QStringList lots;
    QString lot;
    qsizetype longueur = 0; // in characters, as the database counts, not in UTF-16 units
    int mouvements = 0;
    for (const auto& [code, n] : articles) {
        const qsizetype caracteres = code.toUcs4().size();
        const QString element = QStringLiteral("%1").arg(caracteres, 2, 10, QLatin1Char('0')) + code;
        if (!lot.isEmpty() &&
            (mouvements + n > maxMouvements || longueur + 2 + caracteres > kLongueurListe)) {
            lots << lot;
            lot.clear();
            longueur = 0;
            mouvements = 0;
        }
        lot += element;
        longueur += 2 + caracteres;
        mouvements += n;
    }
    if (!lot.isEmpty())
        lots << lot;
    return lots;
}

void TMdStock::Recalculer() {
    TDataSet& s = *TblStock;
    if (!s.Active())
        return;
    const TBookmark marque = s.IsEmpty() ? TBookmark() : s.GetBookmark();
    s.DisableControls();
    const struct Fin {
        TDataSet& s;
        TBookmark marque;
        ~Fin() {
            if (marque != TBookmark() && s.BookmarkValid(marque))
                s.GotoBookmark(marque);
            s.EnableControls();
        }
    } fin{s, marque};
    // One reading of every movement finds the articles whose levels are wrong; only those of
    // the list are written, in lots of a transaction each. A lot's locks are held while its
    // levels are written, a fraction of a second for 10 000 movements; each commit writes the
    // pages its lot changed, which lie all over the file, so the lots are few and large.
    QHash<QString, int> faux;
    {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT ART_CODE, MOUVEMENTS FROM ARTICLES_STOCK_FAUX"));
        q.Open();
        for (; !q.Eof(); q.Next())
            faux.insert(TexteChamp(q, "ART_CODE"), q.FieldByName(QStringLiteral("MOUVEMENTS")).AsInteger());
    }
    QList<std::pair<QString, int>> articles;
    if (!faux.isEmpty())
        for (s.First(); !s.Eof(); s.Next()) {
            const QString code = TexteChamp(s, "ART_CODE");
            if (const auto i = faux.constFind(code); i != faux.cend())
                articles.append({code, *i});
        }
    constexpr int kMouvementsParLot = 10000;
    for (const QString& lot : LotsRecalculStock(articles, kMouvementsParLot)) {
        // A lock met rolls the lot back and tries it again.
        EnregistrerAvecReessais([&lot] {
            EtapesEnregistrement etapes;
            etapes.apres = [&lot] { Bdd::RECALCULER_STOCK_ARTICLES({.LISTE = lot}); };
            Enregistrer(MdBaseFactDev->DbFactDev(), {}, etapes);
        });
    }
    MessageDlgInfo(u("Le recalcul du stock s'est terminé avec succès"));
}
