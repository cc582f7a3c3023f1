#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TMdVirement;

// "Liste des virements entre vos comptes": the transfers between the user's posts of the current
// fiscal year, created and modified (the nature only, once saved) in the transfer window and
// deleted after the optional question.
class TFrmLstVirement : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmLstVirement(QWidget* parent = nullptr);
    TMdVirement* Module() const { return md_; }

    QPointer<QDialog> FrmVirement;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmLstVirement(TMdVirement* md, QWidget* parent);
    void OuvrirVirement(bool creation);
    TMdVirement* md_;
};
