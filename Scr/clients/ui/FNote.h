#pragma once
#include "clients/core/MClient.h"
#include "clients/core/MNote.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <functional>

class ActionsListe;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class TAdvEdit;
class TClientDataSet;
class TDBPlannerDatePicker;
class TDataSource;
class TEditeurDesignation;
class TRadioGroup;
class TSDBText;

// "Liste des notes clients": the notes under a template (every note, or the reminders of the
// start of the day), searched by client code and name.
class TFrmNote : public TForm {
    Q_OBJECT
public:
    explicit TFrmNote(const QString& modele = kModeleToutesNotes, QWidget* parent = nullptr);
    ~TFrmNote() override;
    TMdNote* Module() const { return md_; }

    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechNom = nullptr;
    QTableView* GrdNotes = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

    void Filtrer();
    void EtatBoutons();
    void BtnCreerClick();
    void BtnModifierClick();
    void BtnSupprimerClick();
    void BtnImprimerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdNote* md_;
    ActionsListe* actions_ = nullptr;
    bool ouvert_ = false;
};

// The note entry, on the note its caller put in insert (creation) or edit state: in the client
// data module (the client list's "Suivi / Note") or in the notes list's module.
class TFrmAjoutModNote : public TForm, public IFenetreClient {
    Q_OBJECT
public:
    TFrmAjoutModNote(TMdClient& md, bool creation, QWidget* parent = nullptr);
    TFrmAjoutModNote(TMdNote& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModNote() override;

    void MontrerControle(const QString& page, const QString& controle) override;

    TSDBText* DBTxtCodeClient = nullptr;
    QLabel* LblRaisonSociale = nullptr;
    TSDBText* DBTxtDateCreat = nullptr;
    TSDBText* DBTxtDateMod = nullptr;
    QCheckBox* CbxRappel = nullptr;
    TDBPlannerDatePicker* EdDateEcheance = nullptr;
    TEditeurDesignation* EdNote = nullptr;
    QPushButton* BtnListeContacts = nullptr;
    QPushButton* BtnAjoutContact = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnImprimer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnImprimerClick();
    void BtnListeContactsClick();
    void BtnAjoutContactClick();
    void CbxRappelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    // What the window asks of its data module.
    struct SourceNote {
        TDataSet* note;
        TSQuery* contacts;
        QString raisonSociale;
        std::function<void()> enregistrer;
        std::function<void()> remplirImpression;
        TClientDataSet* impression;
        QString codeEtat;
        std::function<void()> detacher;
    };
    TFrmAjoutModNote(SourceNote source, bool creation, QWidget* parent);
    QString codeClient() const;
    void ouvrirContacts();

    SourceNote s_;
    bool creation_;
    TDataSource* dsNote_;
    bool montre_ = false;
};

// "Sélectionner les notes clients à imprimer": every note or those of the clients ticked.
class TFrmSelNoteClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelNoteClient(QWidget* parent = nullptr);

    QLabel* LblEntete = nullptr;
    TRadioGroup* RgSelection = nullptr;
    QTableWidget* LstClients = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void RgSelectionClick();
    void BtnValiderClick();
};
