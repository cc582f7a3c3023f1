#pragma once
#include "clients/ui/FicheClientPage.h"

class QCheckBox;
class QFontComboBox;
class QPushButton;
class QTextEdit;
class QToolButton;
class TDBPlannerDatePicker;
class TSDBText;

// "Notes": the client's note in rich text (bold, italic, underline, alignment, bullets, colour,
// pictures kept inside the note, font and size; web and mail addresses become links), with its
// dates and its reminder at the program's opening.
class TPageClientNotes : public TPageFicheSimple {
    Q_OBJECT
public:
    explicit TPageClientNotes(IFicheClient& fiche);

    void Ouvrir() override;
    void Afficher() override;
    void Entrer() override;
    void AvantEnregistrement() override;
    bool Filtrer(QObject* objet, QEvent* e) override;
    bool EntreePropre(QWidget* focus) const override;
    QList<QWidget*> OrdreTabulation() const override;

private:
    void ChargerNoteAffichage();
    void CbxRappelClick();
    void ActiverMiseEnForme(bool actif);
    void AppliquerTaille();
    void BtnImageClick();
    void BtnImprimerNoteClick();
    void LienSaisi();

    TDataSource* dsNote_;
    // The card is being shown: the font list follows the note without changing it.
    bool affichage_ = false;

    TSDBText* DBTDateCreatNote;
    TSDBText* DBTDateModNote;
    TDBPlannerDatePicker* EdDateEcheance;
    QCheckBox* CbxRappel;
    QWidget* PnlMiseEnForme;
    QToolButton* BtnGras;
    QToolButton* BtnItalique;
    QToolButton* BtnSouligne;
    QToolButton* BtnAlignGauche;
    QToolButton* BtnAlignCentre;
    QToolButton* BtnAlignDroite;
    QToolButton* BtnAlignJustifie;
    QToolButton* BtnPuces;
    QToolButton* BtnCouleurTexte;
    QToolButton* BtnImage;
    QFontComboBox* CbxPolice;
    QComboBox* CbxTaille;
    QTextEdit* EdNote;
    QPushButton* BtnImprimerNote;
};
