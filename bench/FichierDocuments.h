#pragma once
// The sample business of the sales documents' benchmarks: 100 000 documents (two fiscal years of
// 50 000, or as many as asked), written once, then opened as the program opens it, in its open year; and a
// new invoice typed into the module as the line dialog leaves its lines.
#include "Taille.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"

#include <QDate>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace ventes_banc {

inline const int kDocumentsParAnnee = Taille(50000, 40);

struct FichierDocuments {
    TempHome home;
    BilanJeuDonnees bilan;
    std::unique_ptr<TMdBaseFactDev> central;
    std::optional<ScopedMember<QDateTime>> horloge;

    // documents: of each fiscal year; annees: the years, the last one open.
    explicit FichierDocuments(int documents = kDocumentsParAnnee, int annees = 2) {
        OptionsJeuDonnees o;
        o.documents = documents;
        o.annees = annees;
        const auto debut = std::chrono::steady_clock::now();
        bilan = CreerBaseJeuDonnees(o);
        std::fprintf(stderr, "jeu de données : %d documents en %.0f s\n", bilan.documents,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
        AppContext.release();
        // The last day of the open year: a new invoice comes after every one of the file, as the
        // chronological numbering asks.
        horloge.emplace(AppContext.fixedNow, QDateTime(QDate(o.derniereAnnee, 12, 31), QTime(10, 0)));
        central = std::make_unique<TMdBaseFactDev>();
        MdBaseFactDev = central.get();
        CreerObjetsParametres();
        WExercice = o.annees;
        WTypeDoc = QStringLiteral("FA");
    }
    ~FichierDocuments() { MdBaseFactDev = nullptr; }
};

inline void Champ(TDataSet& ds, const char* nom, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
}

// The line of rank i + 1 as the line dialog leaves it: services and goods in turn, one in five
// with a 10 % discount.
inline void TaperLigne(TDataSet& l, int i) {
    Champ(l, "ART_DESIGNATION", QStringLiteral("Prestation %1").arg(i + 1));
    Champ(l, "TYPE_ART", i % 2 ? QStringLiteral("Services") : QStringLiteral("Biens"));
    Champ(l, "ART_PU", 12.345 + i % 50);
    Champ(l, "ARt_QTE", 1.0 + i % 3);
    Champ(l, "DF_TYPE_REMISE", i % 5 ? QStringLiteral("A") : QStringLiteral("P"));
    Champ(l, "DF_REMISE", i % 5 ? 0.0 : 10.0);
}

// The editor as the module sees it: nothing to show.
struct EditeurMuet : IEditeurDocument {
    void MontrerControle(const QString&) override {}
    void AfficherTotaux() override {}
    void EtatDocumentChange() override {}
    void EtatLignesChange() override {}
    bool AutreEntite() const override { return false; }
    void MontrerEntite(bool) override {}
    void MontrerUniteFidelite(const QString&) override {}
    void MontrerTypeRemise(TypeRemise) override {}
    void RecalculerFidelite() override {}
};

// A new invoice for one of the first forty clients of the file, with its lines.
inline void NouvelleFacture(TMdFactures& md, int rang, int lignes) {
    md.CreerDocument();
    TDataSet& doc = md.TblFactures();
    Champ(doc, "CLI_CODE", QStringLiteral("%1").arg(rang % 40 + 1, 5, 10, QLatin1Char('0')));
    Champ(doc, "CLI_RAISOC", QStringLiteral("Client du banc"));
    Champ(doc, "COD_CIV", QStringLiteral("M."));
    TClientDataSet& l = md.CdsLigFactAff();
    for (int i = 0; i < lignes; ++i) {
        l.Append();
        TaperLigne(l, i);
        l.Post();
    }
}

} // namespace ventes_banc
