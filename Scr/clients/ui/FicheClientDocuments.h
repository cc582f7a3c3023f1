#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/PageGrille.h"

// "Documents": the files attached to the client, searched by type and label, opened or deleted
// (the file itself only inside the program's folders); scanning and attaching come with their
// own subsystem: their buttons show and stay off.
class TPageClientDocuments : public TPageGrille, public TPageFiche {
    Q_OBJECT
public:
    explicit TPageClientDocuments(IFicheClient& fiche);

    void Ouvrir() override;
    void Entrer() override { ActualiserBoutons(); }
    QList<QWidget*> OrdreTabulation() const override;

private:
    void FiltrerDocuments();
    void ActualiserBoutons();
    void BtnVisualiserClick();
    void BtnSupprimerDocClick();

    TDataSource* dsDocuments_;
    // The designed text of the documents query, the template of every search.
    QString sqlDocuments_;

    TDBAdvEdit* EdRechTypeDoc;
    TDBAdvEdit* EdRechLibelleDoc;
    QPushButton* BtnVisualiser;
    QPushButton* BtnNumeriser;
    QPushButton* BtnRattacher;
    QPushButton* BtnSupprimerDoc;
};
