#pragma once
#include "common/ui/FAideBase.h"

class QLabel;
class QPlainTextEdit;

// The personal-services nature and activity picker "Sélection du code activité de la
// prestation de Service à la Personne" (SAP_ACTIVITES, by nature code), with the detail and
// the family of the current row under the list. Restricted to one nature, it lists only that
// nature and its search boxes are locked.
class TFrmSAPSelCodeActivite : public TFrmAideBase {
    Q_OBJECT
public:
    TFrmSAPSelCodeActivite(bool restreindre, const QString& nature, QWidget* parent = nullptr);
    ~TFrmSAPSelCodeActivite() override;
    QPlainTextEdit* MemDetail = nullptr;
    QLabel* LblTypeActivite = nullptr;

    // The activity type shown for a family code ("SAPD", "APAH", "GE"; empty for any other).
    static QString TypeActivite(const QString& codeRefActivite);

private:
    void afficherDetail();
};

// Shows the picker. nature: in, the current nature code; out, the chosen row's CODE_REF_NATURE.
// activite: out, its ACTIVITE. With restreindre and a nature code that is not blank, only the
// rows of that nature are listed. True when the user validated.
bool SelectCodeActiviteSAP(QString& nature, QString& activite, bool restreindre, QWidget* parent = nullptr);
