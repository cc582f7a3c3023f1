#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdAccreBase;
class TMdAccre;

// The ACRE rate list of one scheme: one panel per reduced period with its dates computed from the
// start of activity, the grid of the yearly rates, the defaults written on first opening or on
// request, and the deletion refused for the program's own rows and for years with documents.
class TFrmAccreBase : public TFrmListeAnnuelle {
    Q_OBJECT
public:
    QPushButton* BtnValeursDefaut;
    QList<QLabel*> LblPeriodes; // the dates of each period

    void EtatBoutons() override;
    void AfficherPeriodes();

protected:
    TFrmAccreBase(TMdAccreBase* md, const QString& nom, const QStringList& periodes, QWidget* parent);
    void OuvrirListe() override;
    void Supprimer() override;
    TMdAccreBase* MdAccre() const;
};

class TFrmAccre : public TFrmAccreBase {
    Q_OBJECT
public:
    explicit TFrmAccre(QWidget* parent = nullptr);

protected:
    void OuvrirDialogue() override;
};

// The unit global of the window, cleared when it closes.
extern QPointer<TFrmAccre> FrmAccre;
