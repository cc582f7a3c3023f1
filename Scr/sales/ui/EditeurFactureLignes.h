#pragma once
#include "sales/ui/EditeurFacturePanneau.h"

#include <array>

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QTextBrowser;
struct BoutonsNavigation;

// The editor's lines (PnlLignes): the grid DbgFactDev on the in-memory lines, the five line
// actions with the button set of the document type and their labels, the "Dupliquer la ligne"
// command, the four navigation buttons and the floating rich designation RveHint.
class TPanneauLignes : public TPanneauEditeur {
    Q_OBJECT
public:
    TPanneauLignes(IEditeurFacture& editeur, QWidget* parent);
    ~TPanneauLignes() override;

    void Presenter(const EditeurDocument::PresentationType& p);
    // The grid's column widths by the company's activity.
    void Colonnes(const EditeurDocument::LargeursColonnes& largeurs);
    // The line actions by the current line (the tail of AutoriserSaisie), or all off (view).
    void ActiverActions();
    void Bloquer();
    // The four navigation buttons by the position in the lines (ActiverNavigation).
    void ActiverNavigation();
    void NavigationInactive();
    // The unit price's picture: three decimals or two.
    void FormatPrix(bool troisDecimales);
    QList<QWidget*> OrdreTabulation() const override;

    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void ActMonterExecute();
    void ActDescendreExecute();
    void Dupliquerlaligne1Click();
    void DbgFactDevDblClick();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void saisirLigne();
    void designationSurvolee(const QPoint& position);
    bool actionsOuvertes() const;

    QTableView* DbgFactDev;
    QTextBrowser* RveHint;
    // The five sets (invoice, quote, order, credit note) of five buttons: add, modify, delete,
    // up, down; one set shows.
    std::array<std::array<QPushButton*, 5>, 4> jeux_{};
    std::array<QLabel*, 5> libelles_{};
    std::array<QAction*, 5> actions_{};
    QAction* dupliquer_ = nullptr;
    BoutonsNavigation* navigation_ = nullptr;
    bool bloque_ = false;
};
