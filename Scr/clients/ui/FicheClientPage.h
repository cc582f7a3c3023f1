#pragma once
// The pages of the client card (TFrmAjoutModClient_2): what each page knows of the card, the
// base of the pages, and what they share: the builders of their controls and the formats of their
// figures. Each page is a widget class of its own with private controls (FicheClient<Page>.h);
// the card shows one at a time and tells it when it opens, shows and comes to the front.
#include "common/ui/AdvEdit.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QComboBox;
class QEvent;
class QHBoxLayout;
class QLabel;
class TDataSet;
class TDataSource;
class TMdClient;
class TSDBLookupComboBox;
struct RequetesCodesPostaux;

// What a page of the client card knows of the card.
class IFicheClient {
public:
    virtual ~IFicheClient() = default;
    // The client data module the card works on.
    virtual TMdClient& Module() const = 0;
    // The module's postcode queries, as the card set them for the look-ups of the address blocks,
    // and the data sources of the two list boxes of a block.
    virtual const RequetesCodesPostaux& RecherchesCP() const = 0;
    virtual TDataSource* SourceCodesPostaux() const = 0;
    virtual TDataSource* SourceListeVille() const = 0;
    // The title chosen on the address page (0 "Aucune" to 3 "M.").
    virtual int Civilite() const = 0;
};

// What every page of the client card does for the card, besides being a widget (a plain page
// derives from QWidget and TPageFiche, a list page from TPageGrille and TPageFiche).
class TPageFiche {
public:
    explicit TPageFiche(IFicheClient& fiche) : fiche_(fiche) {}
    virtual ~TPageFiche() = default;

    // When the card opens on its client (its lists read again, its satellites open).
    virtual void Ouvrir() {}
    // When the card shows: the page's first state.
    virtual void Afficher() {}
    // When the page comes to the front: its entry step.
    virtual void Entrer() {}
    // Before the save: what the page gives up or completes.
    virtual void AvantEnregistrement() {}
    // An event of any control of the card, seen once by the card's window-wide filter (the
    // look-ups of the fields left); true consumes it.
    virtual bool Filtrer(QObject*, QEvent*) { return false; }
    // Enter keeps its own meaning in this control of the page (it does not move on).
    virtual bool EntreePropre(QWidget*) const { return false; }
    // The page's controls in their tab order.
    virtual QList<QWidget*> OrdreTabulation() const { return {}; }

protected:
    TMdClient& md() const { return fiche_.Module(); }
    IFicheClient& fiche_;
};

// A plain page of the card, named after its component (AdvGeneral, AdvNotes…).
class TPageFicheSimple : public QWidget, public TPageFiche {
    Q_OBJECT
public:
    TPageFicheSimple(const char* nom, IFicheClient& fiche);
};

namespace FicheClient {

inline const QString kLettresChiffres =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
inline const QString kPlusChiffres = QStringLiteral("+0123456789");
// The hints of the phone entries, on the card and in the contact dialog.
inline const QString kTelPrefixe =
    QStringLiteral("Saisir le préfixe téléphonique, le premier caractère du préfixe doit être +");
inline const QString kTelFixe = QStringLiteral(
    "Saisir le numéro de téléphone fixe, pour un numéro de téléphone en France, celui-ci doit commencer par "
    "01,02,03,04,05,08 ou 09");
inline const QString kTelFax = QStringLiteral(
    "Saisir le numéro de fax, pour un numéro de téléphone en France, celui-ci doit commencer par "
    "01,02,03,04,05,08 ou 09");
inline const QString kTelPortable = QStringLiteral(
    "Saisir le numéro de téléphone portable, pour un numéro de téléphone en France, celui-ci doit commencer "
    "par 06 ou 07");

// The balance of the card and of its history page.
inline const QString kFormatSolde = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");
// The amounts of the loyalty page (zero as "-").
inline const QString kFormatMontantFid = QStringLiteral("### ##0.00;-### ##0.00;-");

// The designed text of a module's query with search conditions before its ORDER BY.
QString AvecConditions(const QString& sql, const QString& conditions);

// A data source of the page over one of the module's datasets.
TDataSource* Source(QObject* parent, TDataSet* ds);
// A bound edit with its entry limit and the characters it takes.
TDBAdvEdit* saisie(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int limite,
                   TAdvEditType type = TAdvEditType::etString, const QString& validChars = {});
// A look-up list bound to a column, its rows from liste.
TSDBLookupComboBox* listeLiee(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                              TDataSource* liste, const char* cle, const char* affiche);
// The postcode or town list box of an address block, hidden until a look-up offers a choice.
QComboBox* listeCP(QWidget* parent, const char* nom);
// The widgets side by side, with a stretch at the end when asked.
QHBoxLayout* ligne(std::initializer_list<QWidget*> widgets, bool etirer = false);
// The "* Champs obligatoires" note.
QLabel* noteObligatoires(QWidget* parent);
// Writes a column of the dataset's current row, putting it in edit state first when needed.
void ecrire(TDataSet& ds, const char* colonne, const QVariant& valeur);
// A group of controls enabled or disabled together.
void activer(std::initializer_list<QWidget*> controles, bool actif);

} // namespace FicheClient
