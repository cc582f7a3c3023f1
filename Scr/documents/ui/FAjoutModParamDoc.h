#pragma once
#include "common/ui/FListeReference.h"

class TAdvEdit;
class TMdParamDoc;

// "Ajout / Modification type de document": the name of a new document type, on the row the
// caller has inserted into the types' module.
class TFrmAjoutModParamDoc : public TFrmSaisieReference {
    Q_OBJECT
public:
    // mode 1: a new type (the only one offered).
    TFrmAjoutModParamDoc(TMdParamDoc* md, int mode, QWidget* parent = nullptr);
    ~TFrmAjoutModParamDoc() override;

    TAdvEdit* EdTypDoc = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdParamDoc* md_;
};
