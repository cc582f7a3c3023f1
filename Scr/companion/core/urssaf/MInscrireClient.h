#pragma once
#include "settings/core/ComposantsModule.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QObject>
#include <QString>

class TClientUrssaf;
class TField;
class TSDataSource;
class TSQuery;

// The registration of a private client with the URSSAF immediate advance (TMdInscrireClient): the
// client's CLI_SAP row as the registration window edits it, its reference lists, the rules of
// the birth country and commune, the checks of the save with the six patterns of the service,
// and the registration itself. The INSEE commune search that the window offers works on the same
// module (the search's work table and the commune it assigns).

// What the window tells the module of itself: the control to focus (by its name), and whether
// the birth commune may be typed.
class IFenetreInscription {
public:
    virtual ~IFenetreInscription() = default;
    virtual void Focus(const QString& controle) = 0;
    virtual void ActiverCommuneNaissance(bool actif) = 0;
};

// What the window holds that is not stored: the civility chosen (1 Monsieur, 2 Madame, 0 none),
// the confirmed e-mail, and the bank details, which reach only the message sent.
struct SaisieInscription {
    int civilite = 0;
    QString confirmationMail;
    QString iban, bic, titulaire;
};

class TMdInscrireClient : public QObject {
    Q_OBJECT
public:
    explicit TMdInscrireClient(QObject* parent = nullptr);

    // The patterns of the service, without nested repetition (a long text is refused at once):
    // names of unaccented letters with inner apostrophes, hyphens and blanks, two characters at
    // least; a French mobile number (06, 07 or +33 then 6 or 7); an e-mail address; a BIC of 8 or
    // 11 characters; an IBAN of two letters, two digits, four letters or digits, seven digits and
    // up to sixteen letters or digits.
    static bool IsNomValid(const QString& texte);
    static bool IsPrenomValid(const QString& texte);
    static bool IsNumTelValid(const QString& texte);
    static bool IsMailValid(const QString& texte);
    static bool IsBICValid(const QString& texte);
    static bool IsIBANValid(const QString& texte);

    TSQuery* TblCliSAP;    // the client's row (cached; each post written at once)
    TSQuery* QrLettreVoie; // SAP_LETTRE_VOIE
    TSQuery* QrTypeVoie;   // SAP_REF_CODE_VOIES
    TSQuery* QrRechINSEE;  // the communes of the last INSEE search
    RequetesCP CodesPostaux;
    TSDataSource* DsCliSAP;
    TSDataSource* DsLettreVoie;
    TSDataSource* DsTypeVoie;
    TSDataSource* DsRechINSEE;

    void SetFenetre(IFenetreInscription* f) { fenetre_ = f; }

    // The reference lists and the client's row: edited when it exists, else a new row with its
    // defaults (France, no civility); the birth commune enabled by the country stored. The
    // country rule does not run meanwhile.
    void Ouvrir(const QString& cliCode);
    const QString& CliCode() const { return cliCode_; }
    // The civility stored: 1, 2, or 0 for none.
    int Civilite() const;
    // While "Monsieur" is checked the usage name follows the birth name (copied at once).
    void SuivreNomUsage(bool monsieur);
    // Whether the birth country stored asks for a birth commune (SAISIE_COMMUNE "T").
    bool CommuneRequise() const;

    // A country chosen in the birth-country picker: its code, then its label (its rule runs).
    void AffecterPaysNaissance(const QString& code, const QString& libelle);
    // A birth commune given by a picker, the INSEE search or the manual commune: the three
    // columns set without the commune rule.
    void AffecterCommuneNaissance(const QString& departement, const QString& commune, const QString& libelle);

    // The checks of the save in their order, each giving its message and the control to focus;
    // CIVILITE, ACTIF and CODECOMMUNE set on the way.
    Controle ControleInscription(const SaisieInscription& saisie);
    // The save: the checks (a refusal shown, its control focused, silent abort), the row
    // written, the token, the registration message. The client's URSSAF identifier, or "" when
    // the URSSAF refused it (its answer kept as the web client keeps it).
    QString Inscrire(TClientUrssaf& client, const SaisieInscription& saisie);

    // The INSEE search: its work table emptied, then filled by one search (the token asked first).
    void ViderRechercheINSEE();
    void RechercherINSEE(TClientUrssaf& client, const QDate& date, bool toutesDates, const QString& nom,
                         bool outreMer);
    // The commune of the current search row becomes the client's birth commune, added to the
    // local reference of communes when it is not there (one transaction).
    void AffecterCommuneINSEE();

private:
    void ControlerPaysNaissance(TField& f);
    void ControlerCommuneNaissance(TField& f);
    void Focus(const char* controle);
    void Ecrire();

    IFenetreInscription* fenetre_ = nullptr;
    QString cliCode_;
    bool monsieur_ = false;
    bool reglePays_ = true;
};
