/*
 * Prints the list reports and registers how their PDFs are built. Each print action packs its
 * report code, its dates or texts and its data into a TValeursEtat, and elSortir asks for the
 * print choice, builds the layout and passes its report on with those values. InstallerEtatsListes
 * ties the same codes to a file name rule and a factory that rebuilds the layout as its PDF twin
 * from the values alone. The two sides meet in the std::any of Donnees, so the type stored when
 * printing must be exactly the type the factory of that code reads.
 */
#include "printing/ui/EtatsListes.h"

#include "catalogue/core/MArticles.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/Dataset.h"
#include "printing/ui/FEAlerteFactures.h"
#include "printing/ui/FEAlerteStock.h"
#include "printing/ui/FEArticles.h"
#include "printing/ui/FEArticles_Tous.h"
#include "printing/ui/FEDatesFactures.h"
#include "printing/ui/FEHistoClient.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"

namespace {

// Keeps the day only, zero-padded: 5 March 2024 at any hour gives 05/03/2024.
QString elDate(const QDateTime& d) {
    return d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// std::any_cast matches the exact type without following inheritance: a pointer stored as a
// derived dataset's type would not be found as TDataSet*. A mismatch or an empty Donnees gives
// null, which the PDF factories turn into an empty EditionConstruite.
template <class T> T* elDonnees(const TValeursEtat& v) {
    const auto* p = std::any_cast<T*>(&v.Donnees);
    return p ? *p : nullptr;
}

// A layout and its report as the PDF table hands them over.
template <class E> EditionConstruite elConstruite(std::unique_ptr<E> e) {
    // Read before the move, since e is empty once the result owns the layout.
    rpt::Report* r = e->Etat();
    return EditionConstruite{std::move(e), r};
}

// The print choice, then the print or the preview of the layout the factory makes with the black
// and white chosen.
template <class Fabrique> void elSortir(QWidget* parent, TValeursEtat valeurs, Fabrique fabrique) {
    // No value means that no choice was made: the action ends before any layout is built.
    const std::optional<TChoixImpression> choix = ChoixImpression(parent);
    if (!choix)
        return;
    // The layout lives in this local and goes when the function returns, so the report passed
    // below is valid only during the SortirEtat call. The factory also runs before the return,
    // which lets the callers' lambdas capture by reference.
    const auto edition = fabrique(choix->NoirEtBlanc);
    SortirEtat(*edition->Etat(), choix->Choix, std::move(valeurs), parent);
}

// The code must be one that InstallerEtatsListes registers, as it is what links the printed report
// to its PDF entry.
TValeursEtat elValeurs(const char* code, std::any donnees, const QString& texte = {}) {
    TValeursEtat v;
    v.CodeEtat = QString::fromLatin1(code);
    v.Texte = texte;
    v.Donnees = std::move(donnees);
    return v;
}

QString elTexte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsString();
}

} // namespace

void EditerAlerteStock(QWidget* parent, TDataSet& articles) {
    elSortir(parent, elValeurs("AS", &articles),
             [&](bool nb) { return std::make_unique<TFrmEAlerteStock>(nullptr, nb, articles); });
}

void EditerAlerteFactures(QWidget* parent, TDataSet& liste) {
    elSortir(parent, elValeurs("AF", &liste),
             [&](bool nb) { return std::make_unique<TFrmEAlerteFactures>(nullptr, nb, liste); });
}

void EditerDatesFactures(QWidget* parent, TDataSet& factures, const QDate& debut, const QDate& fin) {
    TValeursEtat v = elValeurs("DF", &factures);
    // Both bounds are set to midnight, as only their day is printed. They travel in the values so
    // that the PDF factory can format the same two dates again.
    v.DateDebut = QDateTime(debut, QTime(0, 0));
    v.DateFin = QDateTime(fin, QTime(0, 0));
    // Formatted before v is moved into elSortir, as its dates must not be read afterwards.
    const QString d = elDate(v.DateDebut), f = elDate(v.DateFin);
    elSortir(parent, std::move(v),
             [&](bool nb) { return std::make_unique<TFrmEDatesFactures>(nullptr, nb, d, f, factures); });
}

void InstallerEtatsListes() {
    using N = NomFichierEtat;
    // The returned function holds its own copy of the name, so it stays valid after this routine
    // ends, and it ignores the values it receives.
    auto fixe = [](const char* nom) {
        return [nom = QString::fromUtf8(nom)](const TValeursEtat&) { return nom; };
    };
    EnregistrerEtatPdf(
        QStringLiteral("AS"),
        {N::Fixe, fixe("Alerte Stock.pdf"), [](QObject* owner, const TValeursEtat& v, bool nb) {
             TDataSet* ds = elDonnees<TDataSet>(v);
             return ds ? elConstruite(std::make_unique<TFrmEAlerteStockPDF>(owner, nb, *ds))
                       : EditionConstruite{};
         }});
    EnregistrerEtatPdf(
        QStringLiteral("AF"),
        {N::Fixe, fixe("Alerte Devis Factures.pdf"), [](QObject* owner, const TValeursEtat& v, bool nb) {
             TDataSet* ds = elDonnees<TDataSet>(v);
             return ds ? elConstruite(std::make_unique<TFrmEAlerteFacturesPDF>(owner, nb, *ds))
                       : EditionConstruite{};
         }});
    EnregistrerEtatPdf(
        QStringLiteral("DF"),
        {N::Fixe, fixe("Factures entre 2 dates.pdf"), [](QObject* owner, const TValeursEtat& v, bool nb) {
             TDataSet* ds = elDonnees<TDataSet>(v);
             return ds ? elConstruite(std::make_unique<TFrmEDatesFacturesPDF>(owner, nb, elDate(v.DateDebut),
                                                                              elDate(v.DateFin), *ds))
                       : EditionConstruite{};
         }});
    // The file name carries the article code, which the TFrmEArticles opener below puts in Texte:
    // code A12 gives "Fiche Article - A12.pdf".
    EnregistrerEtatPdf(
        QStringLiteral("AT"),
        {N::Unique,
         [](const TValeursEtat& v) { return QStringLiteral("Fiche Article - ") + v.Texte + ".pdf"; },
         [](QObject* owner, const TValeursEtat& v, bool nb) {
             // This code stores the article module, not a dataset, because the card needs the
             // article, its tariffs and a query of the module.
             TMdArticles* md = elDonnees<TMdArticles>(v);
             return md ? elConstruite(std::make_unique<TFrmEArticlesPDF>(owner, nb, *md))
                       : EditionConstruite{};
         }});
    EnregistrerEtatPdf(
        QStringLiteral("TA"),
        {N::Unique,
         [](const TValeursEtat& v) { return QStringLiteral("Liste Articles - ") + v.Texte + ".pdf"; },
         [](QObject* owner, const TValeursEtat& v, bool nb) {
             TDataSet* ds = elDonnees<TDataSet>(v);
             return ds ? elConstruite(std::make_unique<TFrmEArticles_TousPDF>(owner, nb, *ds))
                       : EditionConstruite{};
         }});
    EnregistrerEtatPdf(
        QStringLiteral("HC"),
        {N::Unique, fixe("Historique Client.pdf"), [](QObject* owner, const TValeursEtat& v, bool nb) {
             // Here Donnees holds the structure itself, so the cast names the structure and not a
             // pointer to it. Both datasets are checked because the layout takes them by
             // reference.
             const auto* h = std::any_cast<THistoClientImpression>(&v.Donnees);
             if (!h || !h->Documents || !h->TableauBord)
                 return EditionConstruite{};
             return elConstruite(std::make_unique<TFrmEHistoClientPDF>(
                 owner, v.CodeClient, v.RaisonSociale, v.DateDebut, v.DateFin, v.EnAttente, v.Solde, nb,
                 *h->Documents, *h->TableauBord));
         }});

    EnregistrerImpressionDatesFactures(&EditerDatesFactures);
    EnregistrerImpressionHistoClient([](QWidget* parent, const THistoClientImpression& h) {
        if (!h.Documents || !h.TableauBord)
            return;
        // The structure is copied into Donnees for the PDF factory, and its client, dates and
        // balance are also copied into the fields that this factory reads. The printed layout
        // below takes them straight from h.
        TValeursEtat v = elValeurs("HC", h);
        v.DateDebut = h.Debut;
        v.DateFin = h.Fin;
        v.CodeClient = h.CliCode;
        v.RaisonSociale = h.RaisonSociale;
        v.EnAttente = h.NonReglees;
        v.Solde = h.Solde;
        elSortir(parent, std::move(v), [&](bool nb) {
            return std::make_unique<TFrmEHistoClient>(nullptr, h.CliCode, h.RaisonSociale, h.Debut, h.Fin,
                                                      h.NonReglees, h.Solde, nb, *h.Documents,
                                                      *h.TableauBord);
        });
    });

    EnregistrerOuvreur<TMdArticles>(QStringLiteral("TFrmEArticles"), [](QWidget* parent, TMdArticles* md) {
        if (!md)
            return;
        // The code is read now, from the article the module stands on, and becomes Texte for the
        // PDF's name.
        elSortir(parent, elValeurs("AT", md, elTexte(*md->TblArticles, "ART_CODE")),
                 [&](bool nb) { return std::make_unique<TFrmEArticles>(nullptr, nb, *md); });
    });
    EnregistrerOuvreur<TMdArticles>(
        QStringLiteral("TFrmEArticles_Tous"), [](QWidget* parent, TMdArticles* md) {
            if (!md)
                return;
            // The reference fixes the pointer's type as TDataSet*, the one the TA factory looks
            // for in Donnees.
            TDataSet& articles = *md->TblArticlesEdition;
            elSortir(parent, elValeurs("TA", &articles),
                     [&](bool nb) { return std::make_unique<TFrmEArticles_Tous>(nullptr, nb, articles); });
        });
}
