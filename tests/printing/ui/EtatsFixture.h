#pragma once
#include "EditionFixture.h"

#include "printing/ui/FEditionOther.h"

#include <QStringList>
#include <functional>

class TClientDataSet;
class TFrmEditionOther;

// The business of Edition whose reports go into a results folder of the test (not made yet),
// with the list reports registered and printers of the test.
struct Etats : Edition {
    ImprimantesTest imprimantes;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimantes};
    QString resultats;
    Etats();
    ~Etats();

    // The files of the results folder, sorted.
    QStringList fichiers() const;
    // The preview of the report under its values, driven by `conduire` and closed afterwards.
    static void apercu(rpt::Report& report, const TValeursEtat& valeurs,
                       const std::function<void(TFrmEditionOther*)>& conduire);
    // The PDF the preview's button writes for those values; its path, empty when none.
    QString pdf(rpt::Report& report, const TValeursEtat& valeurs);
    // Articles: goods followed in stock, goods without stock, a service; their tariffs, an
    // eco-participation, a supplier.
    void articles();
    // n overdue invoices (FA-2024-00001…, 101.00…) in the central module's list, on its first.
    static TClientDataSet& listeEchues(int n);
};

TValeursEtat ValeursEtat(const char* code, std::any donnees = {}, const QString& texte = {});

// Structure checked by qpdf.
void VerifierQpdf(const QString& chemin);
// Page 1 of a PDF as poppler draws it at 96 dots per inch, into the test's output folder (the
// gallery's pages of the reports); the picture.
QImage PageImage(const QString& chemin, const QString& nom);
