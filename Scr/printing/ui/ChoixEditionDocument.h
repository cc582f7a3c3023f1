#pragma once
#include "common/ui/ApercuEtats.h"
#include "printing/core/ChoixEdition.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TDataSet;
class TFrmEFacture;
class TMdBaseFactDev;
class TMdFactures;

// The current document type (WTypeDoc) for the time of one output: the layouts and the preview's
// PDF button read it while the document is built, prepared and written, and the window that asked
// keeps its own afterwards.
class TypeCourantEdition {
public:
    explicit TypeCourantEdition(const QString& type);
    ~TypeCourantEdition();
    TypeCourantEdition(const TypeCourantEdition&) = delete;
    TypeCourantEdition& operator=(const TypeCourantEdition&) = delete;

private:
    QString ancien_;
};

// One quote, order or invoice read again from the database for an output, on datasets of its own:
// its header, options, tourist tax (with its total) and client in a document module made for it,
// and its lines in the central module's CdsLigFact.
class TDocumentEdition {
public:
    // The lines go into the central module's CdsLigFact. A document that no longer exists raises
    // EDatabaseError with its French message.
    TDocumentEdition(const TDocumentApercu& document, TMdBaseFactDev& central);
    ~TDocumentEdition();
    TDocumentEdition(const TDocumentEdition&) = delete;
    TDocumentEdition& operator=(const TDocumentEdition&) = delete;

    const TDocumentApercu& Document() const { return document_; }
    TDataSet& Entete() const;
    TDataSet& Options() const;
    TDataSet& TaxeSejour() const;
    TDataSet& Client() const;
    QString Numero() const;
    // The contract that generated the document in its accounting year; empty without one.
    QString ContratAssocie() const;

private:
    TDocumentApercu document_;
    std::unique_ptr<TMdFactures> md_;
};

// The one choice of a layout for a quote, order or invoice: the goods and services kind when the
// settings ask for subtotals and the company sells both, else the plain one; CdsLigFact on the
// index that kind reads; for print and preview the print layout in black and white as asked, for
// a PDF the look and the black and white of the PDF settings; a batch always takes the PDF twins,
// in the black and white asked. The current document type (WTypeDoc) becomes the header's. The caller has
// filled CdsLigFact with the document's lines.
std::unique_ptr<TFrmEFacture> CreerEditionDocument(SortieEdition sortie, TDataSet& entete, TDataSet& options,
                                                   TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc,
                                                   QObject* owner = nullptr);
std::unique_ptr<TFrmEFacture> CreerEditionDocument(SortieEdition sortie, const TDocumentEdition& document,
                                                   bool noirEtBlanc, QObject* owner = nullptr);
// The PDF layout of a document mailed: as CreerEditionDocument makes it for a PDF, but the goods
// and services layout in colour whatever the PDF setting.
std::unique_ptr<TFrmEFacture> CreerEditionMail(const TDocumentEdition& document);
// The layout of a given class on the central module's line set (left on its current index).
std::unique_ptr<TFrmEFacture> CreerEditionClasse(ClasseEdition classe, TDataSet& entete, TDataSet& options,
                                                 TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc,
                                                 QObject* owner = nullptr);

// A document's print action: the duplicate offered on a document settled (an invoice paid, a
// quote or order accepted, a credit note refunded), then the print or the preview, then the mail.
void ChoixSortieDocument(QWidget* parent, const TDocumentApercu& d, bool reglee,
                         const std::function<void(QWidget*, const TDocumentApercu&, bool)>& apercu,
                         const std::function<void(QWidget*, const TDocumentApercu&, bool)>& impression,
                         const std::function<void(QWidget*, const TDocumentApercu&)>& mail);

// The PDF of a document handed to the mail for the addresses, under the subject; told when the
// mail program did not take it (the file stays where it was written).
void EnvoyerPdfDocument(const QStringList& adresses, const QString& sujet, const QString& chemin,
                        const QString& numero, const QStringList& autresDocuments = {});

// Who the PDF of a document is mailed to among the client's contacts that have an address, and
// how the refusal reads when there is none.
struct DestinatairesDocument {
    bool destinatairesFactures = false; // only the contacts marked to receive the invoices
    bool refusEnGras = true;            // the refusal's end in bold
};
// The PDF at chemin (empty: the user cancelled its writing, nothing done) mailed to the client's
// contacts, with the other files the default mail program attaches after it; with no contact, the
// refusal "Aucun contact avec une adresse mail renseignée…".
void EnvoyerPdfAuxContacts(const QString& chemin, const QString& sujet, const QString& cliCode,
                           const QString& numero, DestinatairesDocument destinataires = {},
                           const QStringList& autresDocuments = {});

// Registers the outputs of "FA", "DV" and "BC" (ApercuEtats.h): preview, print, PDF, mail and the
// print choice, each on the document read again.
void InstallerSortiesDocuments();
