#pragma once
#include "common/ui/FListeReference.h"

class QComboBox;
class QLabel;
class TAdvEdit;
class TMdCodePostaux;

// The postal-code entry "Code postal", on the row the list has put in insert or edit state: the
// postal code (new rows only), the commune, the country and the INSEE code; the administrative
// data of the row shown read-only.
class TFrmAjoutModCP : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModCP(TMdCodePostaux* md, QWidget* parent = nullptr);
    ~TFrmAjoutModCP() override;

    TAdvEdit* EdCodePostal = nullptr;
    TAdvEdit* EdVille = nullptr;
    QComboBox* CbPays = nullptr;
    QLabel* LblLibPays = nullptr;
    TAdvEdit* EdCodeInsee = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdCodePostaux* md_;
};
