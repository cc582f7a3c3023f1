#pragma once
#include "companion/ui/FenetreCompagnon.h"

class QAction;
class QToolButton;

namespace sap {

// The companion's main window: four large buttons for the URSSAF immediate advance (register a
// client, the clients' account statuses, send payment requests, follow them) and the side menu
// (settings, planning, dashboard, fiscal certificates, help, quit). Every screen opens by its
// opener's name and its command stays disabled until that opener is registered; the window is
// shaded while a screen it opened runs. At each show it refreshes the clients' contacts and
// offers to refresh their account statuses; its close runs what the program registered for it
// (the backup) and ends the program.
class TFrmPrincipale : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmPrincipale(QWidget* parent = nullptr);

    QAction* ActParametrage = nullptr;
    QAction* ActPlanning = nullptr;
    QAction* ActDashBoard = nullptr;
    QAction* ActAttestationFiscales = nullptr;
    QAction* ActAide = nullptr;
    QAction* ActQuitter = nullptr;
    QToolButton* BtnInscrireClient = nullptr;
    QToolButton* BtnObtenirStatusClient = nullptr;
    QToolButton* BtnTransmettreDDE = nullptr;
    QToolButton* BtnInfosDDE = nullptr;
    // The shade over the window while a screen it opened runs.
    QWidget* scStyledForm1 = nullptr;

    // The side menu opened or closed, the window wider or narrower by its width.
    void imgMenuClick() override;
    void ActParametrageExecute();
    void ActPlanningExecute();
    void ActDashBoardExecute();
    void ActAttestationFiscalesExecute();
    void ActAideExecute();
    void BtnInscrireClientClick();
    void BtnObtenirStatusClientClick();
    void BtnTransmettreDDEClick();
    void BtnInfosDDEClick();
    // Each command enabled while the screen it opens has its opener.
    void EtatCommandes();
    // The status refresh of each show (SAP_CONTACT_CLI first).
    void FormShow();
    void Ombrer(bool oui);
    // Leaving the window closes it, as its close button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* bouton(const char* nom, const QString& texte, const QString& bulle, QWidget* parent);
    // Opens the screen over the shaded window.
    void ouvrir(const QString& fenetre);
    bool fermeture_ = false;
};

// The address of the user manual of the immediate advance.
QString AdresseManuelCompagnon();
} // namespace sap
