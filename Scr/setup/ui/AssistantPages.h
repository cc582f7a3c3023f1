#pragma once
#include "common/ui/EditeurPied.h"
#include "common/ui/Form.h"
#include "settings/core/ControlesSaisie.h"

#include <array>

class QBoxLayout;
class QPushButton;
class QStackedWidget;
class TDataSource;
class TDBAdvEdit;

// An assistant of the settings lists (the translations, the trading entities): one modal dialog
// whose steps are the pages of PcPages (hiding a dialog would end its modal loop), each page named
// after the step's window and giving the dialog its caption, with the step's buttons BtnAnnuler,
// BtnPrecedent and BtnSuivant. "Etape     Suivante" checks the step and shows the next one, the
// last step's "Terminer" posts the row; "Etape Précédente" goes back without a check; every entry
// is bound to the one row, so moving back and forth keeps it. Any other end (the cancel button,
// after its question when the settings ask for one, Escape, the close box) puts the row back.
class TAssistantPages : public TForm {
    Q_OBJECT
public:
    ~TAssistantPages() override;

    QStackedWidget* PcPages;
    // The step shown: its page's object name, and its number from 1.
    QString EtapeCourante() const;
    int Etape() const;
    // "Terminer" posted the row.
    bool Termine() const { return FTermine; }

    void BtnSuivantClick();
    void BtnPrecedentClick();
    void BtnAnnulerClick();

protected:
    explicit TAssistantPages(QWidget* parent);

    // A new step page: its window's name and caption; the caller fills the layout given, then
    // ends the page with terminerEtape.
    QWidget* ajouterEtape(const char* nom, const QString& titre, QBoxLayout*& contenu);
    // The step's buttons under its content; the last step's forward button is "Terminer".
    void terminerEtape(QWidget* page, QBoxLayout* contenu, bool derniere = false);
    // A bound edit of the step: its component name, column and typing limit (the column's size).
    TDBAdvEdit* champ(QWidget* parent, const QString& nom, TDataSource* source, const char* colonne,
                      int longueur);
    void afficher(int etape);
    void refuser(const EchecControle& echec);

    // What the assistant makes of each moment.
    virtual Controle ControleEtape(int etape) = 0;
    virtual void Terminer() = 0;
    virtual void AnnulerSaisie() = 0;
    // The step comes to the front: what it shows again and where the cursor starts.
    virtual void EntrerEtape(int etape) = 0;

    void done(int resultat) override;
    void showEvent(QShowEvent* e) override;

    bool FTermine = false;

private:
    // Writes into the row what the step's controls hold typed and not yet written.
    void ecrireSaisies(QWidget* page);

    bool fini_ = false;
};

// "Terminer": each footer's text written into its column, then its printed height, in order.
template <size_t N> std::array<int, N> HauteursPieds(const std::array<TEditeurPied*, N>& pieds) {
    std::array<int, N> hauteurs{};
    for (size_t i = 0; i < N; ++i) {
        pieds[i]->Ecrire();
        hauteurs[i] = pieds[i]->Hauteur();
    }
    return hauteurs;
}
