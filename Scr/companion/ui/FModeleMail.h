#pragma once
#include "companion/ui/FAjoutDataRef.h"

#include <QList>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class TEditeurDesignation;

namespace sap {

class TMdModeleMail;
class TToggleSwitch;
struct TypeModeleMail;

// "Configuration" / "Configurer les courriels": the companion's mail templates. The list page
// ("AdvListe") offers the mail to the URSSAF desk and the fiscal certificates' mail, each with its
// "Configurer" button and its switch "M'ajouter en copie" (the panels of the sales documents' mails
// are there, hidden); "Configurer" shows the configuration page ("TabConfiguration"): the six
// variables of that kind, a click inserting its word at the caret, and the rich editor of its
// body. "Retour" and "SAUVEGARDER" write the row; Enter and Escape do nothing here.
class TFrmModeleMail : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    explicit TFrmModeleMail(QWidget* parent = nullptr);

    QStackedWidget* TabPage = nullptr;
    QWidget* AdvListe = nullptr;
    QWidget* TabConfiguration = nullptr;
    QPushButton* BtnRetourListe = nullptr;
    TEditeurDesignation* EditeurTexte = nullptr;
    QTextEdit* EdTexte = nullptr;
    QList<QPushButton*> Variables; // LblNomPrenom … LblDateEcheance
    QString WTypeDoc;

    TMdModeleMail& Md() { return *md_; }

    void FormShow();
    // The kind of that "Configurer" button shown on the configuration page.
    void Configurer(const QString& bouton);
    void BtnRetourListeClick();
    void ActSauvegarderExecute() override;
    // "FERMER" with something not saved asks "Voulez-vous enregistrer votre saisie ?" first.
    void ActFermerExecute() override;
    void ActAnnulerExecute();
    // The column being edited; empty on the list page.
    const QString& ColonneCourante() const { return colonne_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* panneau(QWidget* parent, const char* nom, const QString& titre,
                     const QList<QPair<const char*, const char*>>& lignes, const char* copie, bool visible);
    void ecrireCorps();
    TMdModeleMail* md_;
    QString colonne_;
    bool montre_ = false;
};

} // namespace sap
