#pragma once
#include "sales/core/Programme.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The invoice whose detail is shown, as the invoice list's current row gives it.
struct FactureSP {
    QString dfNum;
    QString dfType = QStringLiteral("FA");
    QString cliCode;
    QDate dfDate;
};

// The discount codes of a line as the grid shows them: "A" "Aucune", "M" "En €uros", "P" "En %".
QString TexteTypeRemise(const QString& code);
QString CodeTypeRemise(const QString& texte); // empty for another text
// The net total of a line ("Total Net"): its gross less its own discount, at the cent.
double TotalNetLigne(const QString& typeRemise, double quantite, double prixUnitaire, double remise,
                     double montantLigne);

// The editor of an intervention open over the detail, which decides the checks of its post.
enum class EditeurIntervention { Aucun, Simple, Mensuel };

// The data of "Visualisation des interventions pour la facture": the invoice's lines and the
// interventions of the current line, each post or deletion written at once in its own
// transaction. A line without any intervention gets one as soon as it becomes current: the
// invoice's intervener (or "IN00001" when the invoice has none known), the invoice's client
// and date, the line's quantity.
//
// The companion's detail (Programme::BrevalisSAP) differs: its automatic intervention is always
// "IN00001", with neither a start date nor a monthly flag; its single-date editor checks the
// worker, the date of the service and the duration, its period editor nothing; its check's log
// sends the user to the main program to mend the errors.
class TMdDetailFactureSP : public QObject {
    Q_OBJECT
public:
    TMdDetailFactureSP(const FactureSP& facture, QObject* parent = nullptr,
                       Programme programme = Programme::BrevalisME);

    TSQuery* TblLigneDF;
    TSDataSource* DsLigneDF;
    TSQuery* TblInterventions; // cached, written by ID
    TSDataSource* DsInterventions;
    TSQuery* QrIntervenant; // INT_CODE and PRENOM_NOM, for the editors' look-up
    TSDataSource* DsIntervenant;
    TSQuery* QrArticle;
    TSQuery* TblFactDev;

    EditeurIntervention Editeur = EditeurIntervention::Aucun;
    // Where a refused check takes the user: the editor focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // After a move or a cancel in the interventions: the window's button states.
    std::function<void()> EtatInterventions;

    // Opens the invoice's lines on the first (which loads its interventions).
    void Ouvrir();
    // The interventions of the current line; the automatic one when it has none.
    void ChargerInterventions();
    // "Ajouter": refused for a monthly-invoiced intervention (the message shown, false).
    bool Ajouter();
    // "Modifier": the current intervention put in edit; the editor it takes.
    EditeurIntervention Modifier();
    // The editor's "Enregistrer": checks, then post and write (an error raises, the entry stays).
    void Enregistrer();
    // The editor's "Annuler": the pending entry dropped.
    void Annuler();
    // "Supprimer": the current intervention deleted and the deletion written.
    void Supprimer();
    // The editor closed: an entry it left unsaved is dropped, so that a later move posts nothing
    // unchecked.
    void FinEditeur();

    // The closing check of every line: the log written, the number of errors.
    struct Resultat {
        bool ok = true;
        QString fichier;
        int erreurs = 0;
    };
    Resultat Controler(const QDateTime& moment);

    static inline const QString kEdIntervenant = QStringLiteral("EdIntervenant");
    static inline const QString kEdDatePrestaDebut = QStringLiteral("EdDatePrestaDebut");
    static inline const QString kEdDatePresta = QStringLiteral("EdDatePresta");
    static inline const QString kEdDuree = QStringLiteral("EdDuree");

private:
    // The interventions of the current line; the automatic one, when asked, for a line without.
    void ChargerInterventions(bool automatique);
    void Nouvelle(TDataSet& ds);
    void Verifier(TDataSet& ds);
    void EcrireInterventions();
    [[noreturn]] void Refuser(const QString& message, const QString& controle) const;
    int UniteArticle(const QString& artCode);
    FactureSP facture_;
    Programme programme_;
    bool automatique_ = false;
};
