#pragma once
#include "common/core/ServicesDocuments.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class ActionsListe;
class QAction;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdVisuDocument;

// "Liste des documents rattachés" of one record (its kind and keys as the calling screen gives
// them), narrowed by document type and label as the user types; a row's file opened, a row
// deleted (and its file if the user wants).
class TFrmVisuDocuments : public TForm {
    Q_OBJECT
public:
    TFrmVisuDocuments(const RattachementDocument& r, QWidget* parent = nullptr);
    ~TFrmVisuDocuments() override;
    TMdVisuDocument* Module() const { return md_; }

    TAdvEdit* EdRechDoc;
    TAdvEdit* EdRechLibelle;
    QTableView* DbgFD;
    BoutonsNavigation Navigation;
    QPushButton* BtnVisualiser;
    QPushButton* BtnSupprimer;
    QPushButton* BtnFermer;
    QAction* ActSupprimer;

    void Rechercher();
    void BtnVisualiserClick();
    void EtatBoutons();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdVisuDocument* md_;
    bool premier_ = true;
    ActionsListe* actions_ = nullptr;
};
