#pragma once
// The panels of the document editor (TFrmAjoutModFactures_Light): what each knows of the window,
// and the base of the panels. Each panel is a widget class of its own with private controls
// (EditeurFacture<Panel>.h); the window builds them once, sets them up for the document's type
// and state (ActualiserEcran) and tells them what the module reports.
#include "sales/core/EditeurDocument.h"

#include <QList>
#include <QString>
#include <QWidget>

class TMdFactures;

// What a panel of the editor knows of the window.
class IEditeurFacture {
public:
    virtual ~IEditeurFacture() = default;
    // The document data module the editor works on.
    virtual TMdFactures& Module() const = 0;
    // The document's type ("FA", "DV", "BC", "AV") and how the list opened it.
    virtual QString TypeDocument() const = 0;
    virtual bool Creation() const = 0;
    virtual bool Consultation() const = 0;
    // The totals panel shows the module's figures again (AfficherTotaux).
    virtual void RafraichirTotaux() = 0;
    // The line actions and the navigation follow the current line.
    virtual void RafraichirLignes() = 0;
    // The requested deposit is open for typing by the document's state and its forced box.
    virtual void RafraichirAcompte() = 0;
    // What the panels' own controls start in the window: a client chosen or typed, the deposit
    // forced or not, the client's credit applied or not, a quote or an order to start from.
    virtual void ClientChange() {}
    virtual void AcompteForceClick() {}
    virtual void AvoirDevisClick() {}
    virtual void SelectionDevisClick(bool /*bdc*/) {}
};

// A panel of the editor, named after its component (PnlEntete, PnlLignes…).
class TPanneauEditeur : public QWidget {
    Q_OBJECT
public:
    TPanneauEditeur(const char* nom, IEditeurFacture& editeur, QWidget* parent);
    // The panel's controls in their tab order.
    virtual QList<QWidget*> OrdreTabulation() const { return {}; }

protected:
    TMdFactures& md() const { return editeur_.Module(); }
    IEditeurFacture& editeur_;
};

class QLabel;

namespace EditeurFacture {
// A text of the program, written in UTF-8 in the sources.
inline QString u(const char* texte) {
    return QString::fromUtf8(texte);
}
// A label named after its component.
QLabel* libelle(QWidget* parent, const char* nom, const QString& texte);
// A column of the document record, as text.
QString champ(TMdFactures& md, const char* nom);
// A group of controls shown or hidden, enabled or disabled, together.
void montrer(std::initializer_list<QWidget*> controles, bool visible);
void activer(std::initializer_list<QWidget*> controles, bool actif);
} // namespace EditeurFacture
