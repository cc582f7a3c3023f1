#include "printing/other/SortiesAutresDocuments.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/ExporterPDF.h"
#include "platform/data/DataSetCore.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "printing/other/FEFactureAE5.h"
#include "printing/other/FEFacturesAA.h"
#include "printing/other/FEFacturesAV.h"
#include "printing/other/FEFactures_AC.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FEdition.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamImp.h"

namespace {

const QString kSaAvoir = QStringLiteral("AV");
const QString kSaAcompte = QStringLiteral("AC");
const QString kSaAvoirAcompte = QStringLiteral("AA");
const QString kSaContrat = QStringLiteral("CO");

QString saTexte(const TDataSet& ds, const char* colonne) {
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

ConstructeurPdf saPdf(std::shared_ptr<TAvoirEdition> avoir) {
    return [avoir] {
        std::unique_ptr<TFrmEFactureAV> e =
            CreerEditionAvoir(SortieAutre::Pdf, *avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
        rpt::Report* r = e->QRFactDev;
        return EditionConstruite{std::move(e), r};
    };
}

void saApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAvoir);
    auto avoir = std::make_shared<TAvoirEdition>(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFactureAV> edition = CreerEditionAvoir(SortieAutre::Impression, *avoir, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDev, avoir->Numero(), saPdf(avoir), parent);
}

void saImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAvoir);
    TAvoirEdition avoir(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFactureAV> edition = CreerEditionAvoir(SortieAutre::Impression, avoir, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDev, [&] { saApercu(parent, d, noirEtBlanc); });
}

QString saPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSaAvoir);
    TAvoirEdition avoir(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFactureAV> edition =
        CreerEditionAvoir(SortieAutre::Pdf, avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSaAvoir, avoir.Numero(), *edition->QRFactDev);
}

// A document deleted meanwhile (from another workstation) is told, not printed blank.
[[noreturn]] void saDocumentDisparu(const QString& numero) {
    throw EDatabaseError(
        QStringLiteral("Le document %1 n'existe plus : il ne peut pas être imprimé.").arg(numero));
}

QString saSujet(const QString& document) {
    return QStringLiteral("[") + (ParamEnt ? ParamEnt->EntRaisoc() : QString()) + QStringLiteral("] - ") +
           document;
}

void saMailCouleurs(const TDocumentApercu& d, bool noirEtBlanc) {
    QString chemin, sujet, cliCode;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSaAvoir);
        TAvoirEdition avoir(d, *MdBaseFactDev);
        std::unique_ptr<TFrmEFactureAV> edition = CreerEditionAvoir(SortieAutre::Pdf, avoir, noirEtBlanc);
        chemin = GenererPDFDocument(kSaAvoir, avoir.Numero(), *edition->QRFactDev);
        sujet = saSujet(QStringLiteral("Avoir N°") + avoir.Numero() + QStringLiteral(" - ") +
                        saTexte(avoir.Document().Entete(), "DF_REF"));
        cliCode = saTexte(avoir.Document().Entete(), "CLI_CODE");
    }
    EnvoyerPdfAuxContacts(chemin, sujet, cliCode, d.DfNum);
}

void saMail(QWidget*, const TDocumentApercu& d) {
    saMailCouleurs(d, ParamImp && ParamImp->PdfNoirEtBlanc());
}

// The duplicate is offered on a refunded credit note only. A credit note mailed after its preview
// goes in colour; after a print, in the black and white of the PDF setting.
void saChoix(QWidget* parent, const TDocumentApercu& d) {
    QString reglee;
    {
        TypeCourantEdition type(kSaAvoir);
        reglee = saTexte(TDocumentEdition(d, *MdBaseFactDev).Entete(), "DF_REGLEE");
    }
    bool vu = false;
    ChoixSortieDocument(
        parent, d, reglee == QLatin1String("T"),
        [&vu](QWidget* p, const TDocumentApercu& document, bool noirEtBlanc) {
            vu = true;
            saApercu(p, document, noirEtBlanc);
        },
        saImpression,
        [&vu](QWidget*, const TDocumentApercu& document) {
            saMailCouleurs(document, !vu && ParamImp && ParamImp->PdfNoirEtBlanc());
        });
}

// The deposit invoices.

ConstructeurPdf acPdf(std::shared_ptr<TAcompteEdition> acompte) {
    return [acompte] {
        std::unique_ptr<TFrmEFactures_AC> e =
            CreerEditionAcompte(SortieAutre::Pdf, *acompte, ParamImp && ParamImp->PdfNoirEtBlanc());
        rpt::Report* r = e->QRFactDevAC;
        return EditionConstruite{std::move(e), r};
    };
}

void acApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAcompte);
    auto acompte = std::make_shared<TAcompteEdition>(d.DfNum);
    std::unique_ptr<TFrmEFactures_AC> edition =
        CreerEditionAcompte(SortieAutre::Impression, *acompte, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDevAC, acompte->Numero(), acPdf(acompte), parent);
}

void acImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAcompte);
    TAcompteEdition acompte(d.DfNum);
    std::unique_ptr<TFrmEFactures_AC> edition =
        CreerEditionAcompte(SortieAutre::Impression, acompte, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDevAC, [&] { acApercu(parent, d, noirEtBlanc); });
}

QString acPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSaAcompte);
    TAcompteEdition acompte(d.DfNum);
    std::unique_ptr<TFrmEFactures_AC> edition =
        CreerEditionAcompte(SortieAutre::Pdf, acompte, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSaAcompte, acompte.Numero(), *edition->QRFactDevAC);
}

void acMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet, cliCode;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSaAcompte);
        TAcompteEdition acompte(d.DfNum);
        std::unique_ptr<TFrmEFactures_AC> edition =
            CreerEditionAcompte(SortieAutre::Pdf, acompte, ParamImp && ParamImp->PdfNoirEtBlanc());
        chemin = GenererPDFDocument(kSaAcompte, acompte.Numero(), *edition->QRFactDevAC);
        sujet = saSujet(QStringLiteral("Facture Acompte N°") + acompte.Numero());
        cliCode = saTexte(acompte.Acompte(), "CLI_CODE");
    }
    EnvoyerPdfAuxContacts(chemin, sujet, cliCode, d.DfNum,
                          {.destinatairesFactures = true, .refusEnGras = false});
}

// The duplicate is offered on a paid deposit only.
void acChoix(QWidget* parent, const TDocumentApercu& d) {
    const QString reglee = saTexte(TAcompteEdition(d.DfNum).Acompte(), "DF_REGLEE");
    ChoixSortieDocument(parent, d, reglee == QLatin1String("T"), acApercu, acImpression, acMail);
}

// The credit notes on a deposit.

ConstructeurPdf aaPdf(std::shared_ptr<TAvoirAcompteEdition> avoir) {
    return [avoir] {
        std::unique_ptr<TFrmEFactureAA> e =
            CreerEditionAvoirAcompte(SortieAutre::Pdf, *avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
        rpt::Report* r = e->QRFactDevAA;
        return EditionConstruite{std::move(e), r};
    };
}

void aaApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAvoirAcompte);
    auto avoir = std::make_shared<TAvoirAcompteEdition>(d.DfNum);
    std::unique_ptr<TFrmEFactureAA> edition =
        CreerEditionAvoirAcompte(SortieAutre::Impression, *avoir, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDevAA, avoir->Numero(), aaPdf(avoir), parent);
}

void aaImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAvoirAcompte);
    TAvoirAcompteEdition avoir(d.DfNum);
    std::unique_ptr<TFrmEFactureAA> edition =
        CreerEditionAvoirAcompte(SortieAutre::Impression, avoir, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDevAA, [&] { aaApercu(parent, d, noirEtBlanc); });
}

QString aaPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSaAvoirAcompte);
    TAvoirAcompteEdition avoir(d.DfNum);
    std::unique_ptr<TFrmEFactureAA> edition =
        CreerEditionAvoirAcompte(SortieAutre::Pdf, avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSaAvoirAcompte, avoir.Numero(), *edition->QRFactDevAA);
}

void aaMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet, cliCode;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSaAvoirAcompte);
        TAvoirAcompteEdition avoir(d.DfNum);
        std::unique_ptr<TFrmEFactureAA> edition =
            CreerEditionAvoirAcompte(SortieAutre::Pdf, avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
        chemin = GenererPDFDocument(kSaAvoirAcompte, avoir.Numero(), *edition->QRFactDevAA);
        sujet = saSujet(QStringLiteral("Avoir d'acompte N°") + avoir.Numero());
        cliCode = saTexte(avoir.Entete(), "CLI_CODE");
    }
    EnvoyerPdfAuxContacts(chemin, sujet, cliCode, d.DfNum,
                          {.destinatairesFactures = true, .refusEnGras = false});
}

// The duplicate is offered on a refunded credit note only.
void aaChoix(QWidget* parent, const TDocumentApercu& d) {
    const QString reglee = saTexte(TAvoirAcompteEdition(d.DfNum).Entete(), "DF_REGLEE");
    ChoixSortieDocument(parent, d, reglee == QLatin1String("T"), aaApercu, aaImpression, aaMail);
}

// The contracts.

ConstructeurPdf coPdf(std::shared_ptr<TContratImpression> contrat) {
    return [contrat] {
        std::unique_ptr<TFrmEFactureAE5> e =
            CreerEditionContrat(SortieAutre::Pdf, *contrat, ParamImp && ParamImp->PdfNoirEtBlanc());
        rpt::Report* r = e->QRFactDev;
        return EditionConstruite{std::move(e), r};
    };
}

void coApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaContrat);
    auto contrat = std::make_shared<TContratImpression>(d.DfNum);
    std::unique_ptr<TFrmEFactureAE5> edition =
        CreerEditionContrat(SortieAutre::Impression, *contrat, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDev, contrat->Numero(), coPdf(contrat), parent);
}

void coImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaContrat);
    TContratImpression contrat(d.DfNum);
    std::unique_ptr<TFrmEFactureAE5> edition =
        CreerEditionContrat(SortieAutre::Impression, contrat, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDev, [&] { coApercu(parent, d, noirEtBlanc); });
}

QString coPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSaContrat);
    TContratImpression contrat(d.DfNum);
    std::unique_ptr<TFrmEFactureAE5> edition =
        CreerEditionContrat(SortieAutre::Pdf, contrat, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSaContrat, contrat.Numero(), *edition->QRFactDev);
}

void coMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet, cliCode;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSaContrat);
        TContratImpression contrat(d.DfNum);
        std::unique_ptr<TFrmEFactureAE5> edition =
            CreerEditionContrat(SortieAutre::Pdf, contrat, ParamImp && ParamImp->PdfNoirEtBlanc());
        chemin = GenererPDFDocument(kSaContrat, contrat.Numero(), *edition->QRFactDev);
        sujet = saSujet(QStringLiteral("Contrat N°") + contrat.Numero() + QStringLiteral(" - ") +
                        saTexte(contrat.Entete(), "DF_REF"));
        cliCode = saTexte(contrat.Entete(), "CLI_CODE");
    }
    EnvoyerPdfAuxContacts(chemin, sujet, cliCode, d.DfNum);
}

void coChoix(QWidget* parent, const TDocumentApercu& d) {
    ChoixSortieDocument(parent, d, false, coApercu, coImpression, coMail);
}

} // namespace

TContratImpression::TContratImpression(const QString& numero) : numero_(numero) {
    entete_ = std::make_unique<TSQuery>();
    entete_->SetSQL(QStringLiteral("SELECT * FROM CONTRATS WHERE DF_NUM_CO = :DF_NUM_CO"));
    entete_->ParamByName(QStringLiteral("DF_NUM_CO")).SetAsString(numero);
    entete_->Open();
    if (entete_->IsEmpty())
        throw EDatabaseError(QStringLiteral("Le contrat N° ") + numero + QStringLiteral(" n'existe plus."));
    options_ = std::make_unique<TSQuery>();
    options_->SetSQL(QStringLiteral("SELECT * FROM FACTOPT WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'CO'"));
    options_->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    options_->Open();
    client_ = std::make_unique<TSQuery>();
    client_->SetSQL(QStringLiteral("SELECT * FROM CLIENT WHERE CLI_CODE = :CLI_CODE"));
    client_->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(saTexte(*entete_, "CLI_CODE"));
    client_->Open();
    MdBaseFactDev->ChargerLignesContratEdition(numero);
    MdBaseFactDev->Cds(QStringLiteral("CdsLigFact")).SetIndexName(QStringLiteral("Ligne"));
}

TContratImpression::~TContratImpression() = default;

TDataSet& TContratImpression::Entete() const {
    return *entete_;
}

TDataSet& TContratImpression::Options() const {
    return *options_;
}

TDataSet& TContratImpression::Client() const {
    return *client_;
}

std::unique_ptr<TFrmEFactureAE5> CreerEditionContrat(SortieAutre sortie, const TContratImpression& contrat,
                                                     bool noirEtBlanc, QObject* owner) {
    if (sortie == SortieAutre::Impression)
        return std::make_unique<TFrmEFactureAE5>(owner, contrat.Entete(), contrat.Options(), contrat.Client(),
                                                 noirEtBlanc, *MdBaseFactDev);
    if (sortie == SortieAutre::Pdf && ParamImp && ParamImp->PdfMentions())
        return std::make_unique<TFrmEFactureAE5_IMPPDF>(owner, contrat.Entete(), contrat.Options(),
                                                        contrat.Client(), noirEtBlanc, *MdBaseFactDev);
    return std::make_unique<TFrmEFactureAE5_PDF>(owner, contrat.Entete(), contrat.Options(), contrat.Client(),
                                                 noirEtBlanc, *MdBaseFactDev);
}

TAvoirEdition::TAvoirEdition(const TDocumentApercu& document, TMdBaseFactDev& central) {
    TDocumentApercu d = document;
    d.DfType = kSaAvoir;
    document_ = std::make_unique<TDocumentEdition>(d, central);
    remboursement_ = std::make_unique<TSQuery>();
    remboursement_->SetSQL(QStringLiteral("SELECT MNT_REMBOURSE FROM CLI_AVOIR WHERE DF_AVOIR = :DF_AVOIR"));
    remboursement_->ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(document.DfNum);
}

TAvoirEdition::~TAvoirEdition() = default;

TDataSet& TAvoirEdition::Remboursement() const {
    return *remboursement_;
}

QString TAvoirEdition::Numero() const {
    return document_->Numero();
}

std::unique_ptr<TFrmEFactureAV> CreerEditionAvoir(SortieAutre sortie, const TAvoirEdition& avoir,
                                                  bool noirEtBlanc, QObject* owner) {
    const TDocumentEdition& d = avoir.Document();
    if (sortie == SortieAutre::Impression)
        return std::make_unique<TFrmEFactureAV>(owner, d.Entete(), d.Options(), d.TaxeSejour(),
                                                avoir.Remboursement(), noirEtBlanc, *MdBaseFactDev);
    if (sortie == SortieAutre::Pdf && ParamImp && ParamImp->PdfMentions())
        return std::make_unique<TFrmEFacturesAV_IMPPDF>(owner, d.Entete(), d.Options(), d.TaxeSejour(),
                                                        avoir.Remboursement(), noirEtBlanc, *MdBaseFactDev);
    return std::make_unique<TFrmEFacturesAV_PDF>(owner, d.Entete(), d.Options(), d.TaxeSejour(),
                                                 avoir.Remboursement(), noirEtBlanc, *MdBaseFactDev);
}

TAcompteEdition::TAcompteEdition(const QString& numero) : numero_(numero) {
    acompte_ = std::make_unique<TSQuery>();
    acompte_->SetSQL(QStringLiteral(
        "SELECT A.*, COALESCE(F.CLI_RAISOC, C.CLI_RAISOC) AS CLI_RAISOC, C.COD_CIV FROM FACTACT A "
        "LEFT JOIN FACTDEV F ON F.DF_NUM = A.DF_FACT_ASS AND F.DF_TYPE = 'FA' "
        "LEFT JOIN CLIENT C ON C.CLI_CODE = A.CLI_CODE WHERE A.DF_NUM = :DF_NUM"));
    acompte_->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    acompte_->Open();
    if (acompte_->IsEmpty())
        saDocumentDisparu(numero);
    facture_ = std::make_unique<TSQuery>();
    facture_->SetSQL(QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'FA'"));
    facture_->ParamByName(QStringLiteral("DF_NUM")).SetAsString(saTexte(*acompte_, "DF_FACT_ASS"));
    facture_->Open();
}

TAcompteEdition::~TAcompteEdition() = default;

TDataSet& TAcompteEdition::Acompte() const {
    return *acompte_;
}

TDataSet& TAcompteEdition::Facture() const {
    return *facture_;
}

std::unique_ptr<TFrmEFactures_AC> CreerEditionAcompte(SortieAutre sortie, const TAcompteEdition& acompte,
                                                      bool noirEtBlanc, QObject* owner) {
    if (sortie == SortieAutre::Impression)
        return std::make_unique<TFrmEFactures_AC>(owner, acompte.Facture(), acompte.Acompte(), noirEtBlanc,
                                                  *MdBaseFactDev);
    if (sortie == SortieAutre::Pdf && ParamImp && ParamImp->PdfMentions())
        return std::make_unique<TFrmEFactures_ACIMPPDF>(owner, acompte.Facture(), acompte.Acompte(),
                                                        noirEtBlanc, *MdBaseFactDev);
    return std::make_unique<TFrmEFactures_AC_PDF>(owner, acompte.Facture(), acompte.Acompte(), noirEtBlanc,
                                                  *MdBaseFactDev);
}

TAvoirAcompteEdition::TAvoirAcompteEdition(const QString& numero) : numero_(numero) {
    entete_ = std::make_unique<TSQuery>();
    entete_->SetSQL(QStringLiteral("SELECT * FROM FACTDEV WHERE DF_NUM = :DF_NUM AND DF_TYPE = 'AA'"));
    entete_->ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    entete_->Open();
    if (entete_->IsEmpty())
        saDocumentDisparu(numero);
    remboursement_ = std::make_unique<TSQuery>();
    remboursement_->SetSQL(QStringLiteral("SELECT MNT_REMBOURSE FROM CLI_AVOIR WHERE DF_AVOIR = :DF_AVOIR"));
    remboursement_->ParamByName(QStringLiteral("DF_AVOIR")).SetAsString(numero);
}

TAvoirAcompteEdition::~TAvoirAcompteEdition() = default;

TDataSet& TAvoirAcompteEdition::Entete() const {
    return *entete_;
}

TDataSet& TAvoirAcompteEdition::Remboursement() const {
    return *remboursement_;
}

std::unique_ptr<TFrmEFactureAA> CreerEditionAvoirAcompte(SortieAutre sortie,
                                                         const TAvoirAcompteEdition& avoir, bool noirEtBlanc,
                                                         QObject* owner) {
    if (sortie == SortieAutre::Impression)
        return std::make_unique<TFrmEFactureAA>(owner, avoir.Entete(), avoir.Remboursement(), noirEtBlanc,
                                                *MdBaseFactDev);
    if (sortie == SortieAutre::Pdf && ParamImp && ParamImp->PdfMentions())
        return std::make_unique<TFrmEFactureAAIMPPDF>(owner, avoir.Entete(), avoir.Remboursement(),
                                                      noirEtBlanc, *MdBaseFactDev);
    return std::make_unique<TFrmEFactureAA_PDF>(owner, avoir.Entete(), avoir.Remboursement(), noirEtBlanc,
                                                *MdBaseFactDev);
}

void InstallerSortiesAutresDocuments() {
    TSortiesDocument s;
    s.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
        saApercu(parent, d, ParamImp && ParamImp->ImpNoirEtBlanc());
    };
    s.Impression = saImpression;
    s.Pdf = saPdfDocument;
    s.Mail = saMail;
    s.Choix = saChoix;
    EnregistrerSortiesDocument(kSaAvoir, std::move(s));
    // the batch of a year and the closing: the PDF twin in colour on the rows the batch opened
    EnregistrerEditionPdf(kSaAvoir, [](QObject* owner, const TDonneesEditionPdf& d) {
        auto e = std::make_unique<TFrmEFacturesAV_PDF>(owner, *d.Entete, *d.Options, *d.TaxeSejour,
                                                       *d.Remboursements, d.NoirEtBlanc, *MdBaseFactDev);
        rpt::Report* r = e->QRFactDev;
        return EditionConstruite{std::move(e), r};
    });
    TSortiesDocument ac;
    ac.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
        acApercu(parent, d, ParamImp && ParamImp->ImpNoirEtBlanc());
    };
    ac.Impression = acImpression;
    ac.Pdf = acPdfDocument;
    ac.Mail = acMail;
    ac.Choix = acChoix;
    EnregistrerSortiesDocument(kSaAcompte, std::move(ac));
    // the batch: the deposit with its invoice, the PDF twin
    EnregistrerEditionPdf(kSaAcompte, [](QObject* owner, const TDonneesEditionPdf& d) {
        auto e = std::make_unique<TFrmEFactures_AC_PDF>(owner, *d.Entete, *d.Acompte, d.NoirEtBlanc,
                                                        *MdBaseFactDev);
        rpt::Report* r = e->QRFactDevAC;
        return EditionConstruite{std::move(e), r};
    });
    TSortiesDocument aa;
    aa.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
        aaApercu(parent, d, ParamImp && ParamImp->ImpNoirEtBlanc());
    };
    aa.Impression = aaImpression;
    aa.Pdf = aaPdfDocument;
    aa.Mail = aaMail;
    aa.Choix = aaChoix;
    EnregistrerSortiesDocument(kSaAvoirAcompte, std::move(aa));
    EnregistrerEditionPdf(kSaAvoirAcompte, [](QObject* owner, const TDonneesEditionPdf& d) {
        auto e = std::make_unique<TFrmEFactureAA_PDF>(owner, *d.Entete, *d.Remboursements, d.NoirEtBlanc,
                                                      *MdBaseFactDev);
        rpt::Report* r = e->QRFactDevAA;
        return EditionConstruite{std::move(e), r};
    });
    TSortiesDocument co;
    co.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
        coApercu(parent, d, ParamImp && ParamImp->ImpNoirEtBlanc());
    };
    co.Impression = coImpression;
    co.Pdf = coPdfDocument;
    co.Mail = coMail;
    co.Choix = coChoix;
    EnregistrerSortiesDocument(kSaContrat, std::move(co));
}
