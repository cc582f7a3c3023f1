#pragma once
#include "common/ui/Navigation.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/FenetreCompagnon.h"
#include "personalservices/core/MDetailFactureSP.h"

#include <QPointer>

class QTableView;

namespace sap {

class TFrmModInterSP;
class TFrmModInterSP_M;

// "Détail de la facture": the lines of one personal-services invoice with their discounted
// totals and, for the current line, the interventions that back it (a line without any gets the
// automatic one). Closing checks that every line's quantity is its interventions' total, writes
// the check's log and offers it, and asks before closing with errors left. The payment requests'
// screens open it on the invoice chosen (view-only from a request's slot); it changes nothing
// but the automatic interventions, its intervention editors being the tests' own.
class TFrmDetailFactureSP : public TFenetreSaisie {
    Q_OBJECT
public:
    TFrmDetailFactureSP(QWidget* owner, const QString& client, const QString& numero, const QString& type,
                        const QDate& date, bool visu);
    ~TFrmDetailFactureSP() override;

    TMdDetailFactureSP& Donnees() const { return *md_; }
    // What the window was opened on.
    QString Client, NumFact, TypeDF;
    QDate DateFacture;
    bool Visu = false;
    // The close action is closing the window: the close checks nothing more.
    bool BtnFermeture = false;

    QTableView* DbgDetailFacture = nullptr;
    BoutonsNavigation NavigationLignes;
    QTableView* DbgListe = nullptr;
    BoutonsNavigation Navigation;

    // The check of every line: the log written, the errors offered; true without error.
    bool ControleOK();
    void ActFermerExecute();
    void imgMenuClick() override;
    // Every other way of closing: the check, or the question, decides.
    void reject() override;

    // The editors of the current intervention, which no command of the window opens.
    void ModifierIntervention();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void EtatInterventions();
    TMdDetailFactureSP* md_;
    bool premier_ = true;
    QPointer<TFrmModInterSP> FrmModInterSP;
    QPointer<TFrmModInterSP_M> FrmModInterSP_M;
};

// Registers the opener of the detail (Ouvreurs::DetailFactureSP, on a FactureSAPChoisie).
void InstallerDetailFactureSP();

inline const QString kQuestionFermerErreursGestion = QStringLiteral(
    "Voulez-vous fermer la fenêtre (la ou les erreurs sont à corriger dans l'application de gestion) ?");
inline const QString kQuestionFermerSansCorriger =
    QStringLiteral("Voulez-vous fermer la fenêtre sans corriger les erreurs ?");

} // namespace sap
