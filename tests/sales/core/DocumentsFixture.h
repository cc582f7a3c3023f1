#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

// The windows as the module sees them: what each was told.
struct EditeurTest : IEditeurDocument {
    QStringList controles;
    int totaux = 0;
    int etats = 0;
    int lignes = 0;
    int fidelite = 0;
    bool autreEntite = false;
    QList<bool> entites;
    QStringList unites;
    QList<TypeRemise> typesRemise;
    void MontrerControle(const QString& c) override { controles << c; }
    void AfficherTotaux() override { ++totaux; }
    void EtatDocumentChange() override { ++etats; }
    void EtatLignesChange() override { ++lignes; }
    bool AutreEntite() const override { return autreEntite; }
    void MontrerEntite(bool autre) override { entites << autre; }
    void MontrerUniteFidelite(const QString& u) override { unites << u; }
    void MontrerTypeRemise(TypeRemise t) override { typesRemise << t; }
    void RecalculerFidelite() override { ++fidelite; }
};

struct SaisieLigneTest : ISaisieLigne {
    QStringList controles;
    bool pageSP = false;
    QList<bool> tarif, pages, periodes;
    int designations = 0, interventions = 0;
    QString designation;
    void MontrerControle(const QString& c) override { controles << c; }
    void ActiverTarif(bool a) override { tarif << a; }
    void ActiverPrix(bool, bool, bool) override {}
    void MontrerRemiseLigne(bool, const QString&) override {}
    void ActualiserDesignation() override { ++designations; }
    void MontrerPageServicesPersonne(bool sp) override {
        pageSP = sp;
        pages << sp;
    }
    bool PageServicesPersonne() const override { return pageSP; }
    void MontrerPeriode(bool mensuel) override { periodes << mensuel; }
    void SaisirInterventions() override { ++interventions; }
    void EcrireDesignation(const QString& texte) override { designation = texte; }
};

struct ListeTest : IListeDocuments {
    QString entite = QStringLiteral("TOUTES");
    int maj = 0;
    void MajBoutons() override { ++maj; }
    QString EntiteFiltre() const override { return entite; }
};

struct FenetreTest : IFenetreDocument {
    QStringList controles;
    void MontrerControle(const QString& c) override { controles << c; }
};

// A new invoice of the rank-th kind for the client (CL001 unless said), with that many lines
// (quantities 1 to 3, prices of the rank, designations of that length), written into the stored
// lines and saved.
inline void EnregistrerFactureLignes(TMdFactures& md, int rang, int lignes, int longueurDesignation = 0,
                                     const QString& client = QStringLiteral("CL001")) {
    md.CreerDocument();
    const auto champ = [](TDataSet& ds, const char* nom, const QVariant& v) {
        ds.FieldByName(QString::fromLatin1(nom)).SetValue(v);
    };
    champ(md.TblFactures(), "CLI_CODE", client);
    champ(md.TblFactures(), "CLI_RAISOC", QStringLiteral("Client ") + client);
    champ(md.TblFactures(), "COD_CIV", QStringLiteral("SARL"));
    TClientDataSet& l = md.CdsLigFactAff();
    for (int j = 0; j < lignes; ++j) {
        l.Append();
        champ(l, "ART_DESIGNATION",
              longueurDesignation > 0 ? QString(longueurDesignation, QLatin1Char('a' + j % 26))
                                      : QStringLiteral("Prestation %1").arg(j + 1));
        champ(l, "TYPE_ART", QStringLiteral("Services"));
        champ(l, "ART_PU", 1.25 * (rang % 7 + 1) + j);
        champ(l, "ARt_QTE", 1.0 + j % 3);
        l.Post();
    }
    ASSERT_FALSE(md.EcrireLignesDocument());
    md.Enregistrer();
}

// The sales module of a workstation on the configured database (the caller's, or a parent
// process's), on 15 March 2024, fiscal year 1, the open year's invoices listed.
struct PosteVentes {
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QString> typeDoc{WTypeDoc, QStringLiteral("FA")};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC)};
    EditeurTest editeur;
    std::unique_ptr<TMdFactures> md;

    PosteVentes() {
        CreerObjetsParametres();
        md = std::make_unique<TMdFactures>();
        md->Contexte().Editeur = &editeur;
        md->OuvrirListe(1, QStringLiteral("FA"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    }
};

// The document data module on a real database holding valid settings (numbering "FA-AAAA-",
// "DV-", "BC-", "AC-"…, quotes and orders valid 30 days, company "Atelier Lune", activity 21) on
// 15 March 2024, fiscal year 1, with the editor open.
struct Documents {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    ScopedMember<QString> typeDoc{WTypeDoc, QStringLiteral("FA")};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC)};
    std::unique_ptr<TMdFactures> md;
    EditeurTest editeur;
    QDate dateAcompte = QDate(2024, 3, 16);
    QString numeroSaisi;

    // reglages: SQL on the settings rows before they are loaded.
    explicit Documents(const QString& type = QStringLiteral("FA"),
                       const std::function<void()>& reglages = {}) {
        WTypeDoc = type;
        EcrireParametresValides();
        if (reglages)
            reglages();
        CreerObjetsParametres();
        md = std::make_unique<TMdFactures>();
        md->Contexte().Editeur = &editeur;
        md->Contexte().SelectDateFactAC = [this]() -> std::optional<QDate> { return dateAcompte; };
        md->Contexte().SaisieNumFact = [this](const QString&) { return numeroSaisi; };
        ouvrirListe();
    }

    void ouvrirListe() { md->OuvrirListe(1, WTypeDoc, QDate(2024, 1, 1), QDate(2024, 12, 31)); }
    TDataSet& doc() { return md->TblFactures(); }
    static void champ(TDataSet& ds, const char* nom, const QVariant& valeur) {
        ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
    }
    static QString texte(const TDataSet& ds, const char* nom) {
        return ds.FieldByName(QString::fromLatin1(nom)).AsString();
    }
    static double reel(const TDataSet& ds, const char* nom) {
        return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
    }

    // A new document of the current type for the client CL001 (a company).
    void nouveau() {
        md->CreerDocument();
        champ(doc(), "CLI_CODE", QStringLiteral("CL001"));
        champ(doc(), "CLI_RAISOC", QStringLiteral("Dupont et Fils"));
        champ(doc(), "COD_CIV", QStringLiteral("SARL"));
    }
    // A line typed as the line dialog would leave it (no article).
    void ligne(double pu, double qte, const char* typeRemise = "A", double remise = 0) {
        TClientDataSet& l = md->CdsLigFactAff();
        l.Append();
        champ(l, "ART_DESIGNATION", QStringLiteral("Prestation"));
        champ(l, "TYPE_ART", QStringLiteral("Services"));
        champ(l, "ART_PU", pu);
        champ(l, "ARt_QTE", qte);
        champ(l, "DF_TYPE_REMISE", QString::fromLatin1(typeRemise));
        champ(l, "DF_REMISE", remise);
        l.Post();
    }
    // The options row of the document.
    void options(double fraisPort, double fraisDossier, double escompte, const char* remFdp = "F",
                 const char* remFdd = "F") {
        TSQuery& o = md->TblFactOpt();
        if (o.IsEmpty())
            o.Insert();
        else
            o.Edit();
        champ(o, "DF_FRAIS_PORT", fraisPort);
        champ(o, "DF_FRAIS_DOSSIER", fraisDossier);
        champ(o, "DF_ESCOMPTE", escompte);
        champ(o, "REM_FDP", QString::fromLatin1(remFdp));
        champ(o, "REM_FDD", QString::fromLatin1(remFdd));
        o.Post();
    }
    // The lines in their order as (rank, DF_LIG, unit price), and the line of each intervention
    // by its code; the current line stays current.
    QList<std::tuple<int, int, double>> rangsLignes() {
        QList<std::tuple<int, int, double>> r;
        TClientDataSet& l = md->CdsLigFactAff();
        const TBookmark ici = l.GetBookmark();
        for (l.First(); !l.Eof(); l.Next())
            r << std::tuple{l.FieldByName("DF_NB_LIG").AsInteger(), l.FieldByName("DF_LIG").AsInteger(),
                            l.FieldByName("ART_PU").AsFloat()};
        if (ici != 0)
            l.GotoBookmark(ici);
        return r;
    }
    QMap<QString, int> lignesInterventions() {
        QMap<QString, int> r;
        TClientDataSet& iv = md->CdsInterventions();
        for (iv.First(); !iv.Eof(); iv.Next())
            r.insert(iv.FieldByName("INT_CODE").AsString(), iv.FieldByName("DF_LIG").AsInteger());
        return r;
    }
    // The lines written into the stored ones, then the document saved.
    void enregistrer() {
        const Controle refus = md->EcrireLignesDocument();
        ASSERT_FALSE(refus) << refus->messages.join(QLatin1Char(' ')).toStdString();
        md->Enregistrer();
    }
};
