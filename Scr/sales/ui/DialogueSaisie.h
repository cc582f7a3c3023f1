#pragma once
#include "common/ui/Form.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <optional>

class QLabel;
class QPushButton;
class THTMLabel;
class TAdvEdit;
class TPlannerDatePicker;

// The shape of the small dialogs that ask one value (a number, a code, a date): a heading, the
// field with its label, "Valider" and, for some, "Annuler". "Valider" (Enter) runs the dialog's
// check: a refusal shows its messages and puts the focus back on the field, the dialog staying
// open; otherwise it closes with OK. Escape ("Annuler" where there is one) closes it without a
// value. A dialog without close box keeps only its title bar.
class TDialogueSaisie : public TForm {
    Q_OBJECT
public:
    struct Options {
        QString nom;     // the object name (FrmNumFact…)
        QString titre;   // the caption
        QString entete;  // the heading's mark-up
        QString libelle; // the field's label; none when empty
        const char* nomEntete = "LblTitre";
        const char* nomLibelle = "LblLibelle";
        QString bulleValider;
        QString bulleAnnuler; // with "Annuler" when not empty
        bool annuler = false;
        bool caseFermeture = false;
        int largeur = 420;
    };

    THTMLabel* Entete() const { return entete_; }
    QLabel* Libelle() const { return libelle_; }
    QPushButton* Valider() const { return valider_; }
    QPushButton* Annuler() const { return annuler_; }

    // "Valider": the check, then OK.
    void BtnValiderClick();

protected:
    TDialogueSaisie(const Options& options, QWidget* parent);
    // Places the field (made by the dialog, named as its component) under the heading.
    void PlacerChamp(QWidget* champ);
    // The dialog's check of what was typed; it may keep the value it read.
    virtual Controle Verifier() = 0;
    // The fields of these dialogs: a text of at most longueur characters; a date typed as
    // "dd/MM/yyyy" (its keys filtered, its text checked on leaving) or picked in a calendar.
    TAdvEdit* ChampTexte(const char* nom, int longueur, const QString& bulle);
    TPlannerDatePicker* ChampDate(const QString& bulle);
    // The date of the picker; nothing when it is empty. A text that is no date is refused with
    // its message (the date check aborts).
    static std::optional<QDate> DateSaisie(TPlannerDatePicker* champ);
    void showEvent(QShowEvent* e) override;

private:
    THTMLabel* entete_ = nullptr;
    QLabel* libelle_ = nullptr;
    QPushButton* valider_ = nullptr;
    QPushButton* annuler_ = nullptr;
    QWidget* champ_ = nullptr;
};
