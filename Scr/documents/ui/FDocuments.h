#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

class ActionsListe;
class QAction;
class QPushButton;
class QTableView;
class TFrmAjoutDocument;
class TFrmAjoutModDocument;
class TMdDocuments;

// "Liste des documents rattachés": every attachment, in the database's order; a file attached or
// scanned for a record the user picks, a row's file opened, a row deleted (and its file if the
// user wants).
class TFrmDocuments : public TForm {
    Q_OBJECT
public:
    explicit TFrmDocuments(QWidget* parent = nullptr);
    ~TFrmDocuments() override;
    TMdDocuments* Module() const { return md_; }

    QTableView* DbgFD;
    BoutonsNavigation Navigation;
    QPushButton* BtnAjouter;
    QPushButton* BtnNumeriser;
    QPushButton* BtnVisualiser;
    QPushButton* BtnSupprimer;
    QPushButton* BtnFermer;
    QAction* ActSupprimer;
    QPointer<TFrmAjoutDocument> FrmAjoutDocument;
    QPointer<TFrmAjoutModDocument> FrmAjoutModDocument;

    void BtnAjouterClick();
    void BtnNumeriserClick();
    void BtnVisualiserClick();
    void EtatBoutons();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdDocuments* md_;
    bool premier_ = true;
    ActionsListe* actions_ = nullptr;
};
