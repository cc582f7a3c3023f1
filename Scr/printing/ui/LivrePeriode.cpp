/*
 * Prints a book over a date range and registers its PDF version. SortirLivrePeriode packs the
 * dates, amounts and rows into a TValeursEtat for SortirEtat; the callbacks registered by
 * EnregistrerLivrePdf read the file name and the rows back from such values.
 */
#include "printing/ui/LivrePeriode.h"

#include "platform/data/Dataset.h"
#include "printing/ui/FEListe.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"

#include <QDateTime>
#include <optional>

QString NomFichierLivrePeriode(const QString& titre, const QDate& debut, const QDate& fin) {
    // The title "Achats" from 1 January to 31 March 2024 gives "Achats-01012024-31032024.pdf".
    return QStringLiteral("%1-%2-%3.pdf")
        .arg(titre, debut.toString(QStringLiteral("ddMMyyyy")), fin.toString(QStringLiteral("ddMMyyyy")));
}

bool SortirLivrePeriode(QWidget* parent, const QString& codeEtat, TDataSet& livre, double initial, double total,
                        const QDate& debut, const QDate& fin, const CreationLivre& creer) {
    const std::optional<TChoixImpression> choix = ChoixImpression(parent);
    if (!choix)
        return false;
    const std::unique_ptr<TFrmEListe> etat = creer(choix->NoirEtBlanc);
    TValeursEtat v;
    v.CodeEtat = codeEtat;
    v.DateDebut = QDateTime(debut, QTime(0, 0));
    v.DateFin = QDateTime(fin, QTime(0, 0));
    v.MontantInitial = initial;
    v.MontantTotal = total;
    // Stored as exactly TDataSet*, the type the PDF callback asks any_cast for; a pointer to a
    // derived class would not match.
    v.Donnees = &livre;
    livre.DisableControls();
    SortirEtat(*etat->Etat(), choix->Choix, std::move(v), parent);
    livre.EnableControls();
    return true;
}

void EnregistrerLivrePdf(const QString& codeEtat, const QString& titre, CreationLivrePdf creer) {
    EnregistrerEtatPdf(
        codeEtat,
        {NomFichierEtat::Unique,
         [titre](const TValeursEtat& v) { return NomFichierLivrePeriode(titre, v.DateDebut.date(), v.DateFin.date()); },
         [creer = std::move(creer)](QObject* owner, const TValeursEtat& v, bool nb) {
             // This form of any_cast returns null on another type instead of throwing, and an
             // empty edition results.
             const auto* p = std::any_cast<TDataSet*>(&v.Donnees);
             if (!p || !*p)
                 return EditionConstruite{};
             std::unique_ptr<TFrmEListe> e = creer(owner, v, nb, **p);
             // Taken before the return, because the move there leaves e empty.
             rpt::Report* r = e->Etat();
             return EditionConstruite{std::move(e), r};
         }});
}
