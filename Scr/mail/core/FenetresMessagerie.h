#pragma once
#include "mail/core/MessagePersister.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TDataSet;

// What the mail data module asks of the windows, which the mail windows implement (the module
// itself has none): the wait window of the transfers, the compose window's routines, the address
// pickers of the document screens, and the list of the open mailbox.

// Results of the compose routines.
enum ResultatComposition { rcAnnule = 0, rcBrouillon = 1, rcEnvoyer = 2 };
// Modes of ComposerMessage.
enum ModeComposition { mcNouveau = 0, mcRepondre = 1, mcRepondreATous = 2, mcTransferer = 3 };
// The HTML flavour of the built messages: 1 HTML with styles (every caller's), 0 formatting tags.
inline constexpr int kHtmlAvecStyles = 1;
// The width, in characters, at which an answered text is quoted.
inline constexpr int kLargeurCitation = 80;

// The wait window "Veuillez patienter quelques instants" with its bar and "Arrêter".
class IAttenteMessage {
public:
    virtual ~IAttenteMessage() = default;
    // "Réception du message" (n < 2) or "Réception des messages", bar at 0, shown.
    virtual void AfficherReception(int n) = 0;
    // "Envoi du message" (n < 2) or "Envoi des messages", bar at 0, shown.
    virtual void AfficherEnvoi(int n) = 0;
    // The bar at p, then pending window messages are processed.
    virtual void Progression(int pourcent) = 0;
    virtual void Reinitialiser() = 0;
    virtual void Masquer() = 0;
    // Raised by "Arrêter" and Escape.
    std::function<void()> OnStop;
};

// The compose window's routines, each on a message source that the window rewrites when the
// user sends or keeps the message.
class IComposeurMail {
public:
    virtual ~IComposeurMail() = default;
    virtual int NouveauMessageDocument(QByteArray& source, const QString& document, bool citer, int largeur,
                                       int saveur) = 0;
    virtual int ComposerMessage(QByteArray& source, int mode, const QString& adresse, int saveur,
                                int largeur) = 0;
    virtual void VisualiserMessage(const QByteArray& source) = 0;
};

// The open mailbox window as the module fills its list.
class IBoiteMail {
public:
    virtual ~IBoiteMail() = default;
    virtual void ViderListe() = 0;
    // One row: the sender, the subject, the date's text and the priority icon (-1 none, 1 high,
    // 2 low); the row's data is the message.
    virtual void AjouterLigne(TclMailMessageItem* message, const QString& de, const QString& objet,
                              const QString& date, int icone) = 0;
    virtual void SuspendreListe(bool suspendre) = 0;
    virtual void SelectionnerDossier(TclMailMessageStatus dossier) = 0;
    // Busy opening or writing a message: a second request is ignored.
    virtual bool Occupee() const = 0;
    virtual void SetOccupee(bool occupee) = 0;
};

// What the mail windows give the mail data module and the mailing route.
class IFenetresMessagerie {
public:
    virtual ~IFenetresMessagerie() = default;
    // A new wait window, hidden; null when there is none to show.
    virtual std::unique_ptr<IAttenteMessage> CreerAttente() = 0;
    virtual IComposeurMail& Composeur() = 0;
    // The document screens' address pickers (TFrmChoixAdrMail, TFrmChoixAdrMailFou) over the
    // list their data module filled; true on "Valider", with the ticked addresses appended.
    virtual bool ChoixAdrMail(QString& adresses, TDataSet& cdsClientMail) = 0;
    virtual bool ChoixAdrMailFou(QString& adresses, TDataSet& cdsFouMail) = 0;
};
