#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>

class TclMailAccounts;
class TDataSet;
class TSQuery;

// The mail settings row PARAM_MAIL that the account dialog (TFrmAccounts) edits: the route
// (ID: 0 the desktop mail program, 1 to 5 the built-in client with a provider's preset), the
// identity, the SMTP and POP3 servers with their user names, passwords, ports and security. The
// passwords are stored sealed (SecretStore), never in clear; a clear value is read as it is.

// The choices of "Type de messagerie *".
enum TypeMessagerie { tmProgrammeMail = 0, tmGMail = 1, tmYahoo = 2, tmLive = 3, tmLaPoste = 4, tmAutre = 5 };
QString LibelleTypeMessagerie(int id);

// Pages and controls of the dialog the checks take the user to.
inline const QString kPageGeneralMail = QStringLiteral("TabGeneral");
inline const QString kPageServeursMail = QStringLiteral("TabServeurs");
inline const QString kPageAvanceMail = QStringLiteral("TabAvance");
inline const QString kCtrlNomMail = QStringLiteral("EdNom");
inline const QString kCtrlAdrMail = QStringLiteral("EdAdrMail");
inline const QString kCtrlServeurSMTP = QStringLiteral("EdServeurSMTP");
inline const QString kCtrlUserSMTP = QStringLiteral("EdUserSMTP");
inline const QString kCtrlPasswordSMTP = QStringLiteral("EdPasswordSMTP");
inline const QString kCtrlServeurPOP = QStringLiteral("EdServeurPOP");
inline const QString kCtrlUserPOP = QStringLiteral("EdUserPOP");
inline const QString kCtrlPasswordPOP = QStringLiteral("EdPasswordPOP");
inline const QString kCtrlPortPOP = QStringLiteral("EdPortPOP");
inline const QString kCtrlPortSMTP = QStringLiteral("EdPortSMTP");

// What a choice did to the two passwords, which the dialog holds apart from the row.
struct EffetChoix {
    bool viderMotDePassePop = false;
    bool viderMotDePasseSmtp = false;
};

// The data module of the account dialog: the row in a cached dataset that lives with it.
class TMdParamMessagerie : public QObject {
    Q_OBJECT
public:
    explicit TMdParamMessagerie(QObject* parent = nullptr);

    TSQuery* TblParamMail;

    // Opens the row, in edit; without one, inserts it with the company's identity and the
    // provider its address names ("gmail", "yahoo", "laposte", "live"; "Autre" else), that
    // preset applied. Reopening shows the row as saved.
    EffetChoix Ouvrir();
    bool Nouvelle() const { return nouvelle_; }
    // The radio choice: a preset (1 to 5) or the desktop mail program (0).
    EffetChoix AppliquerChoix(int id);
    // The checks of "Enregistrer" for the built-in client (none for the desktop program), with
    // the passwords the dialog holds; the questions are asked on the way. A failure's messages are
    // those to show, in order.
    Controle ControlerCompte(const QString& motDePassePop, const QString& motDePasseSmtp);
    // Seals the passwords into the row, posts it and writes it in one transaction; on a failure
    // the transaction is rolled back, the row stays in edit and the error reaches the caller.
    void Enregistrer(const QString& motDePassePop, const QString& motDePasseSmtp);
    // The pending change dropped.
    void Annuler();
    // The stored passwords, opened (the empty text when they cannot be: their message shown).
    QString MotDePassePop() const;
    QString MotDePasseSmtp() const;

private:
    bool nouvelle_ = false;
};

// The presets of a choice applied to a row in edit (ParametresFournisseur), the identity from
// the company's name and address when its address names the provider (always for "Autre").
EffetChoix ParametresFournisseur(TDataSet& ligne, int id, const QString& entMail, const QString& entRaisoc);

// What the account takes from the dialog ("Enregistrer"): texts as typed, the ports read as
// numbers (110 and 25 when they are not).
struct SaisieCompte {
    QString nom, adresse;
    QString serveurPop, utilisateurPop, motDePassePop, portPop;
    QString serveurSmtp, utilisateurSmtp, motDePasseSmtp, portSmtp;
    bool authPop = false, authSmtp = false;
    bool sslPop = false, sslSmtp = false;
    bool copieServeur = false, envoiImmediat = true;
};
void EnregistrerCompte(const SaisieCompte& saisie, TclMailAccounts& compte);

// The account of the PARAM_MAIL row (none: the account is left as it is).
void CompteDepuisParamMail(TclMailAccounts& compte);
// The route of the mailings: the ID of the PARAM_MAIL row, 0 without a row.
int TypeMessagerieParametre();
