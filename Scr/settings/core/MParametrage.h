#pragma once
#include "common/core/ServicesCotisations.h"
#include "settings/core/ControlesSaisie.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class TDataSet;
class TDataSource;
class TLogosEntites;
class TField;
class TSDataSource;
class TSQuery;
class IFenetreParametrage;
struct EtatFenetreParametrage;

// The data module of the general settings window: every settings table the window edits, each
// with cached updates; any change puts the company record into edit, and posting the company
// record is the save. Its before-post checks the whole form and asks the user's questions, and
// writes nothing; its after-post writes everything in one transaction on DbFactDev and then
// refreshes the settings objects. A refused check leaves every dataset as it was, in edit with
// what was typed; a failed transaction leaves every change pending and the objects as they were.
//
// The module reads the window through IFenetreParametrage (the unbound controls) and tells it
// where a refused check takes the user; with no window set it runs alone (the tests' way).
class TMdParametrage : public QObject {
    Q_OBJECT
public:
    explicit TMdParametrage(QObject* parent = nullptr);
    ~TMdParametrage() override;

    // The components, named as the window and the checks know them.
    TSQuery* TblEntreprise;
    TSQuery* QrPrefixe;
    TSQuery* QrParamGene;
    TSQuery* QrLibNAF;
    TSQuery* QrRechCP;      // postcodes starting with :CODE_POSTAL
    TSQuery* QrListeVille;  // towns starting with :VILLE of the postcodes starting with :CODE_POSTAL
    TSQuery* QrCodePostaux; // postcodes of the towns starting with :VILLE
    TSQuery* QrExercice;
    TSQuery* TblParam_Edt;
    TSQuery* QrTestCodeNAF; // the CODE_NAF row of :CODE
    TSQuery* QrCAPE;
    TSQuery* QrServPers;
    TSQuery* QrIntervenant;
    TSQuery* QrCouleurFact;
    TSQuery* QrLanguage;
    TSQuery* QrRechCodeLang; // :CODE_LANG
    TSQuery* QrParamImp;
    TSQuery* QrParamIK;
    TSQuery* QrParamScan;
    TSQuery* QrParamFidelite;
    TSQuery* QrParamPromo;
    TSQuery* QrRechFidClient;
    TSQuery* QrParamMEP;
    TSQuery* QrEntites;
    TSQuery* QrRechEntite;       // :ENTITE_RAISOC
    TSQuery* QrVerifSuppEntite;  // invoices of :ENTITE_RAISOC
    TSQuery* QrVerifSuppEntite2; // purchases of :ENTITE_RAISOC
    TSQuery* QrVerifSuppEntite3; // expense schedules of :ENTITE_RAISOC
    TSQuery* QrParamTailleLogo;
    TSQuery* QrRechServInitCA;
    TSQuery* QrRechBiensInitCA;
    TSDataSource* DsEntreprise;
    TSDataSource* DsPrefixe;
    TSDataSource* DsParamGene;
    TSDataSource* DsCodePostaux;
    TSDataSource* DsListeVille;
    TSDataSource* DsExercice;
    TSDataSource* DsParam_Edt;
    TSDataSource* DsCAPE;
    TSDataSource* DsServPers;
    TSDataSource* DsIntervenant;
    TSDataSource* DsLanguage;
    TSDataSource* DsParamImp;
    TSDataSource* DsParamIK;
    TSDataSource* DsParamScan;
    TSDataSource* DsParamFidelite;
    TSDataSource* DsParamPromo;
    TSDataSource* DsParamMEP;
    TSDataSource* DsEntites;
    TSDataSource* DsParamTailleLogo;

    // The window the module works for; null: none (the window-bound handlers then do nothing
    // and the checks read an empty state).
    void SetFenetre(IFenetreParametrage* fenetre) { fenetre_ = fenetre; }
    IFenetreParametrage* Fenetre() const { return fenetre_; }

    // What the window's creation and showing do to the module: opens the datasets in the
    // window's order with the company record in edit, fills the scale list, clears the password
    // mark and remembers the trading name.
    void Ouvrir();
    // The window's "Enregistrer": posts the company record when it is being edited, which checks
    // and saves everything. False when a check refused or the save failed (its message shown);
    // an error of a look-up or of a procedure the checks run reaches the caller.
    bool Enregistrer();
    // The window's "Annuler" once confirmed and the stored scale checked: every change dropped.
    void AnnulerModifications();

    // The trading name the window was shown with, then the one of the last successful save:
    // what the entity-dependent data is renamed from.
    const QString& RaisocInitiale() const { return FRaisocInitiale; }
    // The password page was touched since the window was created (set by the window).
    bool MdpModifie() const { return FMdpModifie; }
    void SetMdpModifie(bool modifie) { FMdpModifie = modifie; }
    // What the user typed in the client-secret edit (never stored as such): the record then
    // holds its sealed form, which the save writes. The save checks the length of this text.
    void SaisirClientSecret(const QString& enClair);
    // The document font chosen in its combo: FONT_NAME of the general settings; the font in
    // memory changes with the save, as every other setting.
    void ChoisirPolice(const QString& nom);
    // The mileage method of the scale page (0 per km, 1 per-km scale, 2 lump-sum scale): the rows
    // of the scale take the lump-sum flag of the method (1, 2) or are deleted (0), in the cache,
    // so that the save writes them with everything else and "Annuler" takes the change back.
    void ChangerMethodeIK(int methode);

    // The entities' logos changed and not saved yet: written or deleted once the save commits.
    TLogosEntites& LogosEntites() { return *FLogosEntites; }

    // The window's scale list: the rows of QrParamIK in IND_DE order, numbered from 1.
    const BaremeIK& FBaremeIK() const { return FBaremeIK_; }
    // Refills it from QrParamIK, values as they are (the window's creation, a row deleted).
    void RemplirBaremeIK();

    // Where the scale check reads its rows: the rows the window holds (the save), or the rows
    // stored in the database (closing or cancelling the window, which drops the others).
    enum class SourceBareme { Fenetre, Base };

    // The checks, each giving its failure without showing it.
    Controle ControleEntreprise(); // the company record before it is posted
    Controle ControleBareme(SourceBareme source);
    Controle ControleFidelite(); // the loyalty record before it is posted
    Controle ControleExercice(); // the first fiscal year before it is posted

    // Event handlers of the module's datasets (bound in the constructor).
    void TblEntrepriseBeforePost(TDataSet& ds);
    void TblEntrepriseAfterPost(TDataSet& ds);
    void TblEntrepriseAfterScroll(TDataSet& ds);
    void TblEntrepriseNewRecord(TDataSet& ds);
    void TblEntrepriseENT_CPValidate(TField& champ);
    void TblEntrepriseENT_SIRETValidate(TField& champ);
    void TblEntrepriseDT_DEBUT_ACTValidate(TField& champ);
    void DsEntrepriseStateChange(TDataSource& source);
    void QrExerciceBeforePost(TDataSet& ds);
    void TblParam_EdtNewRecord(TDataSet& ds);
    void QrEntitesNewRecord(TDataSet& ds);
    void QrParamIKNewRecord(TDataSet& ds);
    void QrParamFideliteBeforePost(TDataSet& ds);
    // The scale check of "Fermer" and "Annuler": a gap stops them with its message and the
    // mileage page shown.
    void ControleBaremeIK(SourceBareme source);

private:
    void lier();
    void mettreEntrepriseEnEdition();
    EtatFenetreParametrage etatFenetre() const;
    // Shows a refused check and aborts.
    [[noreturn]] void refuser(const EchecControle& echec);

    // The save: the datasets posted, the one transaction, the refresh.
    void posterDependants(const EtatFenetreParametrage& etat);
    QList<TDataSet*> datasetsEnregistres() const;
    void rafraichirObjets(const std::array<quint32, 7>& couleurs);

    void enregistrerLogosEntites();

    IFenetreParametrage* fenetre_ = nullptr;
    std::unique_ptr<TLogosEntites> FLogosEntites;
    QString FRaisocInitiale;
    bool FMdpModifie = false;
    std::optional<QString> FClientSecretSaisi;
    BaremeIK FBaremeIK_;
    // The initial turnover the checks were told to reset ("S" services, "B" goods), done by the save.
    QString FReinitCA;
    bool FEnregistrement = false; // the save is posting and writing: no dataset puts the company into edit
};
