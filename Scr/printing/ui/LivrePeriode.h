#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TDataSet;
class TFrmEListe;
struct TValeursEtat;

// What the books of a range (the revenue book, the purchase book) share in their print: the
// file name of their PDF, the print choice and output of the rows already read, and the entry of
// their PDF twin in the PDF table.

// "<titre>-ddMMyyyy-ddMMyyyy.pdf"
QString NomFichierLivrePeriode(const QString& titre, const QDate& debut, const QDate& fin);

// The layout of a book over its rows, in black and white or not.
using CreationLivre = std::function<std::unique_ptr<TFrmEListe>(bool noirEtBlanc)>;

// The print choice, then the layout creer makes printed, previewed or exported under codeEtat
// with the range, the initial amount and the total; the rows' controls are off meanwhile. False
// when the user gave up the choice.
bool SortirLivrePeriode(QWidget* parent, const QString& codeEtat, TDataSet& livre, double initial, double total,
                        const QDate& debut, const QDate& fin, const CreationLivre& creer);

// The PDF twin of a book under codeEtat: its file NomFichierLivrePeriode(titre, …), its layout
// made by creer over the rows the print handed over (none: nothing to write).
using CreationLivrePdf =
    std::function<std::unique_ptr<TFrmEListe>(QObject* owner, const TValeursEtat& v, bool noirEtBlanc, TDataSet& livre)>;
void EnregistrerLivrePdf(const QString& codeEtat, const QString& titre, CreationLivrePdf creer);
