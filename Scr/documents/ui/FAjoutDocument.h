#pragma once
#include "documents/ui/FAjoutDocStd.h"

class TChoixRattachement;

// "Ajouter un document": a file attached to a record the user picks in the record choice, on the
// row the list of all attachments has inserted.
class TFrmAjoutDocument : public TFrmAjoutDocBase {
    Q_OBJECT
public:
    explicit TFrmAjoutDocument(TMdDocuments& md, QWidget* parent = nullptr);

    TDBAdvEdit* EdId;
    TChoixRattachement* Rattachement;

protected:
    void ControlerAvantEnregistrement() override;
    void showEvent(QShowEvent* e) override;

private:
    bool premier_ = true;
};
