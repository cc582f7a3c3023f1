#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class TFrmAjoutModParamDoc;
class TMdParamDoc;

// "Paramétrage - Type de documents": the document types of the attachments, created and deleted
// (a type that attachments use stays); a type is never renamed, so "Modifier" stays disabled.
class TFrmParam_Doc : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmParam_Doc(QWidget* parent = nullptr);
    TMdParamDoc* Module() const { return md_; }

    QPointer<TFrmAjoutModParamDoc> FrmAjoutModParamDoc;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override {}
    void Supprimer() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TFrmParam_Doc(TMdParamDoc* md, QWidget* parent);
    TMdParamDoc* md_;
};
