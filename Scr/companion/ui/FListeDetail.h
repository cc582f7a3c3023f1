#pragma once
#include "common/ui/Navigation.h"
#include "companion/ui/FenetreCompagnon.h"

class QLabel;
class QPushButton;
class QTableView;
class QTabWidget;
class TDataSet;
class TDataSource;

// The base of the companion's list and detail windows (payment requests, registered clients, the
// certificates' mails): a list page "AdvListe" (the grid "DbgListe" and its four navigation
// buttons) and a detail page "AdvDetail" ("Retour à la liste", the fields, "* champs
// obligatoires", "Annuler" and "Enregistrer") in the pager "TabPage", whose tabs are hidden; the
// side menu "CREER", "MODIFIER", "SUPPRIMER" | "FERMER". Each show starts on the list. Escape
// closes the window from the list and goes back to the list from the detail.
namespace sap {
class TFrmListeDetail : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmListeDetail(QWidget* parent = nullptr);

    QAction* ActCloturer = nullptr;
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActValidation = nullptr;
    QAction* ActFermer = nullptr;
    QAction* ActSupprimer = nullptr;

    QTabWidget* TabPage = nullptr;
    QWidget* AdvListe = nullptr;
    QWidget* AdvDetail = nullptr;
    QTableView* DbgListe = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnRetourListe = nullptr;
    QLabel* LblChampOblig = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    // The record on the detail page is new, or was changed: going back to the list asks first.
    bool Nouveau = false;
    bool Modifie = false;

    // The list the grid shows, over its data source, with its columns; its navigation follows it.
    void Liste(TDataSet* liste, TDataSource* source, std::vector<DatasetTableModel::Column> colonnes);
    TDataSet* ListeCourante() const { return liste_; }
    // Where the descendant puts the detail's fields.
    QWidget* Detail() const { return detail_; }
    // The detail page shown, and the list page.
    void AfficherDetail();
    void AfficherListe();
    // The navigation buttons by the list's position.
    void EtatNavigation();

    virtual void ActFermerExecute();
    virtual void BtnRetourListeClick();
    virtual void BtnAnnulerClick();
    // The side menu toggled; the grid's "LIBELLE" column takes the width it gives or takes back.
    void imgMenuClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* detail_ = nullptr;
    TDataSet* liste_ = nullptr;
};
} // namespace sap
