#pragma once
#include "common/core/AccesChamps.h"
#include "platform/data/ClientDataSet.h"
#include "purchases/core/BaseAchats.h"
#include "purchases/core/AchatsInterne.h"
#include "purchases/core/MBdcFournisseur.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

using AchatsInterne::reel;

#include <gtest/gtest.h>

// The supplier-order module on a database with the supplier 0000001 and its articles: A1
// (10.005, stock-managed good), A2 (4.00, stock-managed good), S1 (a service) and N1 (a good
// without stock management); the supplier 0000002 without articles.
struct Commandes : BaseAchats {
    Exercice2024 exercice;
    TMdBdcFournisseur md;
    QStringList numerosDemandes; // the types the number dialog was asked for
    QString numeroTape;          // what the number dialog gives
    ScopedMember<std::function<QString(const QString&)>> dialogue{
        DialoguesBdcFenetres().SaisieNumFact, [this](const QString& type) {
            numerosDemandes << type;
            return numeroTape;
        }};

    Commandes() {
        fournisseur(QStringLiteral("0000001"));
        fournisseur(QStringLiteral("0000002"), QStringLiteral("Sans articles"));
        Article(QStringLiteral("A1"), QStringLiteral("0000001"), 10.005);
        Article(QStringLiteral("A2"), QStringLiteral("0000001"), 4);
        Article(QStringLiteral("S1"), QStringLiteral("0000001"), 30, true, QStringLiteral("Services"));
        Article(QStringLiteral("N1"), QStringLiteral("0000001"), 2, false);
        md.Observateurs.MontrerControle = [this](const QString& nom) { focus << nom; };
        ouvrir();
    }
    void ouvrir() { md.OuvrirListe(QDate(2024, 1, 1), QDate(2024, 12, 31)); }
    TDataSet& b() const { return *md.TblBdc; }
    TClientDataSet& l() const { return *md.CdsLigFactAff; }
    // A new order of the supplier 0000001 delivered to the company, as the editor starts it.
    void nouvelle(const QString& fournisseur = QStringLiteral("0000001")) {
        b().Insert();
        md.PreparerEdition(true);
        md.ChoisirFournisseur(fournisseur);
        EcrireChamp(b(), "DF_REF", QStringLiteral("Réassort"));
        md.ChoisirLivraison(QStringLiteral("E"));
    }
    // A line of an article (its designation and price follow), or a free line with a price.
    void ligne(const char* code, double qte, std::optional<double> pu = std::nullopt, const char* type = "A",
               double remise = 0) {
        l().Append();
        if (*code)
            EcrireChamp(l(), "ART_CODE", QString::fromLatin1(code));
        else
            EcrireChamp(l(), "ART_DESIGNATION", QStringLiteral("Ligne libre"));
        EcrireChamp(l(), "ARt_QTE", qte);
        if (pu)
            EcrireChamp(l(), "ART_PU", *pu);
        EcrireChamp(l(), "DF_TYPE_REMISE", QString::fromLatin1(type));
        EcrireChamp(l(), "DF_REMISE", remise);
        l().Post();
    }
    std::pair<QString, QString> enregistrer() {
        return essayer([&] { md.EnregistrerBdc(); });
    }
    // Opens a stored order as the list does for "Modifier".
    void modifier(const QString& numero) {
        ouvrir();
        ASSERT_TRUE(b().Locate(QStringLiteral("DF_NUM"), numero));
        b().Edit();
        md.PreparerEdition(false);
    }
    // The line of rank n (from 1).
    void aller(int rang) { ASSERT_TRUE(l().Locate(QStringLiteral("DF_NB_LIG"), rang)); }
    // The stock rows above the identifier depuis as "article quantity=level", in their order.
    static QString stock(int depuis = 0) {
        return ValeurSql("SELECT LIST(ART_CODE || ' ' || CAST(STOCK_QTE AS INTEGER) || '=' || CAST(SUIVI_STOCK AS "
                         "INTEGER), ', ') FROM (SELECT ART_CODE, STOCK_QTE, SUIVI_STOCK FROM STOCK WHERE ID > :D "
                         "ORDER BY ID)",
                         {{"D", depuis}})
            .toString();
    }
    static int dernierMouvement() { return ValeurSql("SELECT COALESCE(MAX(ID), 0) FROM STOCK").toInt(); }
    // What the partial-reception dialog types: the total received of the line of rank n.
    void recu(int rang, double quantite) {
        aller(rang);
        l().Edit();
        EcrireChamp(l(), "ART_NB_RECU", quantite);
        l().Post();
    }
};

inline QString Num(const char* texte) {
    return QString::fromUtf8(texte);
}
