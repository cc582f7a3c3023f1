#pragma once
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"

#include <QPointer>

class TMdFactures;

// "Ajouter contact client": one contact of the client typed in a document, the current row of
// the module's CdsContactCli, which the client entry has put in insert or edit. "Enregistrer"
// posts it (its checks keep the window open on the faulty field), "Annuler" (Escape) asks and
// drops the change, "Fermer" leaves the row as it is.
class TFrmAjoutContactClientFact : public TForm, public IFenetreDocument {
    Q_OBJECT
public:
    explicit TFrmAjoutContactClientFact(TMdFactures& md, QWidget* parent = nullptr);
    ~TFrmAjoutContactClientFact() override;

    void MontrerControle(const QString& controle) override;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Controles;
    Controles* c_;
    TMdFactures* md_;
};

// The one open contact window (null while closed).
extern QPointer<TFrmAjoutContactClientFact> FrmAjoutContactClientFact;

// Shows the contact window on the current contact; the window's modal result.
int SaisieContactClientFact(TMdFactures& md, QWidget* parent = nullptr);
