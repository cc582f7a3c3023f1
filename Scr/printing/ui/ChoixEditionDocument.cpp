#include "printing/ui/ChoixEditionDocument.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesMessagerie.h"
#include "common/ui/ExporterPDF.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "printing/ui/FEFactureAE2_PDF.h"
#include "printing/ui/FEFactureAE3IMPPDF.h"
#include "printing/ui/FEFacturesAE2IMPPDF.h"
#include "printing/ui/FEFacturesAE3_PDF.h"
#include "printing/ui/FEdition.h"
#include "printing/ui/FImpAper.h"
#include "sales/core/MFactures.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QVariantMap>

namespace {

QString ceTexte(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsString();
}

} // namespace

// --- the document read again

TypeCourantEdition::TypeCourantEdition(const QString& type) : ancien_(WTypeDoc) {
    WTypeDoc = type;
}

TypeCourantEdition::~TypeCourantEdition() {
    WTypeDoc = ancien_;
}

TDocumentEdition::TDocumentEdition(const TDocumentApercu& document, TMdBaseFactDev& central)
    : document_(document), md_(std::make_unique<TMdFactures>()) {
    TypeCourantEdition type(document.DfType);
    md_->OuvrirListe(document.IdExercice, QString(), QDate(2000, 1, 1), QDate(2000, 1, 1),
                     QStringLiteral("AND X.DF_NUM = :NUM_EDITION"),
                     {{QStringLiteral("NUM_EDITION"), document.DfNum}});
    TSQuery& entete = md_->TblFactures();
    if (entete.IsEmpty())
        throw EDatabaseError(QStringLiteral("Le document %1 n'existe plus : il ne peut pas être imprimé.")
                                 .arg(document.DfNum));
    md_->OuvrirOptionsEtTaxe();
    TSQuery& client = md_->Requete(QStringLiteral("QrClient"));
    client.Close();
    client.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(ceTexte(entete, "CLI_CODE"));
    client.Open();
    central.ChargerLignesEdition(document.DfNum, document.DfType);
}

TDocumentEdition::~TDocumentEdition() = default;

TDataSet& TDocumentEdition::Entete() const {
    return md_->TblFactures();
}
TDataSet& TDocumentEdition::Options() const {
    return md_->TblFactOpt();
}
TDataSet& TDocumentEdition::TaxeSejour() const {
    return md_->TblTaxeSejour();
}
TDataSet& TDocumentEdition::Client() const {
    return md_->Requete(QStringLiteral("QrClient"));
}
QString TDocumentEdition::Numero() const {
    return ceTexte(Entete(), "DF_NUM");
}
QString TDocumentEdition::ContratAssocie() const {
    TSQuery& q = md_->Requete(QStringLiteral("QrRechContratAssocie"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(Numero());
    q.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(document_.IdExercice);
    q.Open();
    const QString contrat = q.IsEmpty() ? QString() : ceTexte(q, "DF_NUM_CO");
    q.Close();
    return contrat;
}

// --- the choice of the layout

namespace {

// The layout of the document's kind, in black and white by that kind.
std::unique_ptr<TFrmEFacture> ceCreer(SortieEdition sortie, TDataSet& entete, TDataSet& options,
                                      TDataSet& taxeSejour, TDataSet& client,
                                      const std::function<bool(GenreEdition)>& noirEtBlanc, QObject* owner) {
    WTypeDoc = ceTexte(entete, "DF_TYPE");
    const GenreEdition genre = GenreEditionDocument(ParamGene->SousTotFact(), ParamEnt->Activite());
    MdBaseFactDev->Cds(QStringLiteral("CdsLigFact")).SetIndexName(IndexLignesEdition(genre));
    return CreerEditionClasse(ClasseEditionDocument(genre, sortie, ParamImp->PdfMentions()), entete, options,
                              taxeSejour, client, noirEtBlanc(genre), owner);
}

} // namespace

std::unique_ptr<TFrmEFacture> CreerEditionDocument(SortieEdition sortie, TDataSet& entete, TDataSet& options,
                                                   TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc,
                                                   QObject* owner) {
    // A batch writes its PDFs in the colours its caller asks, whatever the PDF settings.
    const bool nb = sortie == SortieEdition::Pdf ? ParamImp->PdfNoirEtBlanc() : noirEtBlanc;
    std::unique_ptr<TFrmEFacture> edition = ceCreer(
        sortie, entete, options, taxeSejour, client, [nb](GenreEdition) { return nb; }, owner);
    if (edition && sortie == SortieEdition::PdfLot)
        edition->TitrerBrouillonProforma();
    return edition;
}

std::unique_ptr<TFrmEFacture> CreerEditionMail(const TDocumentEdition& document) {
    return ceCreer(
        SortieEdition::Pdf, document.Entete(), document.Options(), document.TaxeSejour(), document.Client(),
        [](GenreEdition genre) { return genre == GenreEdition::Simple && ParamImp->PdfNoirEtBlanc(); },
        nullptr);
}

std::unique_ptr<TFrmEFacture> CreerEditionClasse(ClasseEdition classe, TDataSet& entete, TDataSet& options,
                                                 TDataSet& taxeSejour, TDataSet& client, bool nb,
                                                 QObject* owner) {
    switch (classe) {
    case ClasseEdition::AE2:
        return std::make_unique<TFrmEFactureAE2>(owner, entete, options, taxeSejour, client, nb,
                                                 *MdBaseFactDev);
    case ClasseEdition::AE3:
        return std::make_unique<TFrmEFactureAE3>(owner, entete, options, taxeSejour, client, nb,
                                                 *MdBaseFactDev);
    case ClasseEdition::AE2_PDF:
        return std::make_unique<TFrmEFactureAE2_PDF>(owner, entete, options, taxeSejour, client, nb,
                                                     *MdBaseFactDev);
    case ClasseEdition::AE3_PDF:
        return std::make_unique<TFrmFacturesAE3_PDF>(owner, entete, options, taxeSejour, client, nb,
                                                     *MdBaseFactDev);
    case ClasseEdition::AE2_IMPPDF:
        return std::make_unique<TFrmEFactureAE2_IMPPDF>(owner, entete, options, taxeSejour, client, nb,
                                                        *MdBaseFactDev);
    case ClasseEdition::AE3_IMPPDF:
        return std::make_unique<TFrmEFactureAE3IMPPDF>(owner, entete, options, taxeSejour, client, nb,
                                                       *MdBaseFactDev);
    }
    return nullptr;
}

std::unique_ptr<TFrmEFacture> CreerEditionDocument(SortieEdition sortie, const TDocumentEdition& document,
                                                   bool noirEtBlanc, QObject* owner) {
    return CreerEditionDocument(sortie, document.Entete(), document.Options(), document.TaxeSejour(),
                                document.Client(), noirEtBlanc, owner);
}

// --- the outputs of a document

namespace {

ConstructeurPdf cePdf(std::shared_ptr<TDocumentEdition> document) {
    return [document] {
        std::unique_ptr<TFrmEFacture> e = CreerEditionDocument(SortieEdition::Pdf, *document, false);
        rpt::Report* r = e->QRFactDev;
        return EditionConstruite{std::move(e), r};
    };
}

void ceApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(d.DfType);
    auto document = std::make_shared<TDocumentEdition>(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFacture> edition =
        CreerEditionDocument(SortieEdition::Impression, *document, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDev, document->Numero(), cePdf(document), parent);
}

void ceImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(d.DfType);
    TDocumentEdition document(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFacture> edition =
        CreerEditionDocument(SortieEdition::Impression, document, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDev, [&] { ceApercu(parent, d, noirEtBlanc); });
}

QString cePdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(d.DfType);
    TDocumentEdition document(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFacture> edition = CreerEditionDocument(SortieEdition::Pdf, document, false);
    return GenererPDFDocument(d.DfType, document.Numero(), *edition->QRFactDev);
}

void ceMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet, cliCode;
    QStringList autres;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(d.DfType);
        TDocumentEdition document(d, *MdBaseFactDev);
        std::unique_ptr<TFrmEFacture> edition = CreerEditionMail(document);
        chemin = GenererPDFDocument(d.DfType, document.Numero(), *edition->QRFactDev);
        // the contract's terms go with the invoice, the quote or the order it gave
        if (const QString contrat = document.ContratAssocie(); !contrat.isEmpty() && !chemin.isEmpty()) {
            const QString pdf = EcrirePdfDocument({contrat, QStringLiteral("CO"), d.IdExercice, d.CliCode});
            if (!pdf.isEmpty())
                autres << pdf;
        }
        const char* quoi = d.DfType == QLatin1String("DV")   ? "] - Devis N°"
                           : d.DfType == QLatin1String("BC") ? "] - Bon de commande N°"
                                                             : "] - Facture N°";
        sujet = QStringLiteral("[") + ParamEnt->EntRaisoc() + QString::fromUtf8(quoi) + document.Numero() +
                QStringLiteral(" - ") + ceTexte(document.Entete(), "DF_REF");
        cliCode = ceTexte(document.Entete(), "CLI_CODE");
    }
    EnvoyerPdfAuxContacts(chemin, sujet, cliCode, d.DfNum, {}, autres);
}

void ceChoix(QWidget* parent, const TDocumentApercu& d) {
    QString reglee;
    {
        TypeCourantEdition type(d.DfType);
        reglee = ceTexte(TDocumentEdition(d, *MdBaseFactDev).Entete(), "DF_REGLEE");
    }
    ChoixSortieDocument(parent, d, reglee == QLatin1String("T"), ceApercu, ceImpression, ceMail);
}

} // namespace

void ChoixSortieDocument(QWidget* parent, const TDocumentApercu& d, bool reglee,
                         const std::function<void(QWidget*, const TDocumentApercu&, bool)>& apercu,
                         const std::function<void(QWidget*, const TDocumentApercu&, bool)>& impression,
                         const std::function<void(QWidget*, const TDocumentApercu&)>& mail) {
    std::optional<TChoixImpression> choix;
    if (reglee) {
        choix = ChoixImpressionDuplicata(parent, !d.SansMail);
        if (choix)
            WDuplicata = choix->Duplicata;
    } else {
        WDuplicata = false;
        choix = ChoixImpressionMail(parent, !d.SansMail);
    }
    if (!choix)
        return;
    if (choix->Choix == 1)
        apercu(parent, d, choix->NoirEtBlanc);
    else
        impression(parent, d, choix->NoirEtBlanc);
    if (choix->EnvoiMail && !d.SansMail)
        mail(parent, d);
}

void EnvoyerPdfAuxContacts(const QString& chemin, const QString& sujet, const QString& cliCode,
                           const QString& numero, DestinatairesDocument destinataires,
                           const QStringList& autresDocuments) {
    if (chemin.isEmpty())
        return; // the user cancelled the pick of the file the PDF printer made
    TSQuery contacts;
    contacts.SetSQL(
        QStringLiteral("SELECT CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE AND CLI_MAIL <> ''") +
        (destinataires.destinatairesFactures ? QStringLiteral(" AND ENVOI_FACT = 'T'") : QString()));
    contacts.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    contacts.Open();
    QStringList adresses;
    for (contacts.First(); !contacts.Eof(); contacts.Next())
        adresses << contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString().trimmed();
    adresses.removeAll(QString());
    if (adresses.isEmpty()) {
        const QString fin = QStringLiteral("envoi de la facture par mail impossible");
        MessageDlgErreur(
            QStringLiteral("Aucun contact avec une adresse mail renseignée existe pour ce client, ") +
            (destinataires.refusEnGras ? QStringLiteral("<B>") + fin + QStringLiteral("</B>") : fin) +
            QStringLiteral(" !"));
        return;
    }
    EnvoyerPdfDocument(adresses, sujet, chemin, numero, autresDocuments);
}

void EnvoyerPdfDocument(const QStringList& adresses, const QString& sujet, const QString& chemin,
                        const QString& numero, const QStringList& autresDocuments) {
    MailSortant mail;
    mail.destinataires = adresses.join(QLatin1Char(';'));
    mail.sujet = sujet;
    mail.document = chemin;
    mail.autresDocuments = autresDocuments;
    // the program's own account when one is set, else the default mail program
    if (!ServicesMessagerie().EnvoyerMail(mail))
        MessageDlgErreur(
            QStringLiteral("Le programme de messagerie n'a pas pris le message : le document <B>%1</B> "
                           "est enregistré dans le fichier %2.")
                .arg(numero, chemin));
}

void InstallerSortiesDocuments() {
    for (const char* type : {"FA", "DV", "BC"}) {
        TSortiesDocument s;
        s.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
            ceApercu(parent, d, ParamImp->ImpNoirEtBlanc());
        };
        s.Impression = ceImpression;
        s.Pdf = cePdfDocument;
        s.Mail = ceMail;
        s.Choix = ceChoix;
        EnregistrerSortiesDocument(QString::fromLatin1(type), std::move(s));
    }
}
