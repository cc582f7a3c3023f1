#pragma once
#include "companion/ui/FListeDetail.h"

#include <QPointer>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class TDBAdvEdit;
class TMdClientAICI;

namespace sap {

// "Liste des clients inscrits": the clients registered for the immediate advance with the state
// of their URSSAF account (green when activated, red otherwise), searched by code and name and
// sorted on the server by a header's click (the first click descending); one client's
// registration read-only on the detail page; "METTRE A JOUR" asks the URSSAF the state of every
// listed client (or of the one shown), "ENVOYER MAIL URSSAF" opens the mail to the service desk
// about the current client. The window never writes CLI_SAP: the states come from the status
// calls.
class TFrmClientsAICI : public TFrmListeDetail {
    Q_OBJECT
public:
    explicit TFrmClientsAICI(QWidget* parent = nullptr);

    TMdClientAICI* Md = nullptr;
    QAction* ActDetail = nullptr;
    QAction* ActMettreAJour = nullptr;
    QAction* ActEnvoyerMailUrssaf = nullptr;
    QLineEdit* EdRechClient = nullptr;
    QLineEdit* EdRechRaisoc = nullptr;
    // The detail page.
    QFrame* PnlEtatCompte = nullptr;
    QRadioButton* RbMonsieur = nullptr;
    QRadioButton* RbMadame = nullptr;
    QLabel* LblNoteMail = nullptr;
    // The window dimmed while a refresh runs.
    QWidget* scStyledForm1 = nullptr;

    // The processing-results window on the run's log (TFrmMemoImport, modal); the tests replace it.
    std::function<void(const QString& titre, const QString& fichierLog)> MemoImport;

    // The list again with the two boxes and the current order, on its first row.
    void Recherche();
    // A click on the header of column `colonne`: the order flipped, on that column's stored field.
    void DbgListeCanSort(int colonne);
    void ActDetailExecute();
    void ActMettreAJourExecute();
    void ActEnvoyerMailUrssafExecute();
    void BtnRetourListeClick() override;
    void imgMenuClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void TabPageChange();
    void EtatActions();
    void Ombrer(bool oui);
    void MettreAJourClientAffiche();
    void MettreAJourListe();

    QString ordre_;
    bool descendant_ = false;
    bool montree_ = false;
};

inline QPointer<TFrmClientsAICI> FrmClientsAICI;

} // namespace sap
