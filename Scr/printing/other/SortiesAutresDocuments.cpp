#include "printing/other/SortiesAutresDocuments.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/ExporterPDF.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "printing/other/FEFacturesAV.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FEdition.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamImp.h"

namespace {

const QString kSaAvoir = QStringLiteral("AV");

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

void saImpression(QWidget*, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSaAvoir);
    TAvoirEdition avoir(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFactureAV> edition = CreerEditionAvoir(SortieAutre::Impression, avoir, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDev);
}

QString saPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSaAvoir);
    TAvoirEdition avoir(d, *MdBaseFactDev);
    std::unique_ptr<TFrmEFactureAV> edition =
        CreerEditionAvoir(SortieAutre::Pdf, avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSaAvoir, avoir.Numero(), *edition->QRFactDev);
}

void saMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet, cliCode;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSaAvoir);
        TAvoirEdition avoir(d, *MdBaseFactDev);
        std::unique_ptr<TFrmEFactureAV> edition =
            CreerEditionAvoir(SortieAutre::Pdf, avoir, ParamImp && ParamImp->PdfNoirEtBlanc());
        chemin = GenererPDFDocument(kSaAvoir, avoir.Numero(), *edition->QRFactDev);
        sujet = QStringLiteral("[") + (ParamEnt ? ParamEnt->EntRaisoc() : QString()) + QStringLiteral("] - Avoir N°") +
                avoir.Numero() + QStringLiteral(" - ") + saTexte(avoir.Document().Entete(), "DF_REF");
        cliCode = saTexte(avoir.Document().Entete(), "CLI_CODE");
    }
    if (chemin.isEmpty())
        return; // the user cancelled the pick of the file the PDF printer made
    TSQuery contacts;
    contacts.SetSQL(
        QStringLiteral("SELECT CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_CODE = :CLI_CODE AND CLI_MAIL <> ''"));
    contacts.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    contacts.Open();
    QStringList adresses;
    for (contacts.First(); !contacts.Eof(); contacts.Next())
        adresses << contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString().trimmed();
    adresses.removeAll(QString());
    if (adresses.isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun contact avec une adresse mail renseignée existe pour ce client, "
                                        "<B>envoi de l'avoir par mail impossible</B> !"));
        return;
    }
    EnvoyerPdfDocument(adresses, sujet, chemin, d.DfNum);
}

// The duplicate is offered on a refunded credit note only.
void saChoix(QWidget* parent, const TDocumentApercu& d) {
    QString reglee;
    {
        TypeCourantEdition type(kSaAvoir);
        reglee = saTexte(TDocumentEdition(d, *MdBaseFactDev).Entete(), "DF_REGLEE");
    }
    ChoixSortieDocument(parent, d, reglee == QLatin1String("T"), saApercu, saImpression, saMail);
}

} // namespace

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

std::unique_ptr<TFrmEFactureAV> CreerEditionAvoir(SortieAutre sortie, const TAvoirEdition& avoir, bool noirEtBlanc,
                                                  QObject* owner) {
    const TDocumentEdition& d = avoir.Document();
    if (sortie == SortieAutre::Impression)
        return std::make_unique<TFrmEFactureAV>(owner, d.Entete(), d.Options(), d.TaxeSejour(),
                                                avoir.Remboursement(), noirEtBlanc, *MdBaseFactDev);
    if (sortie == SortieAutre::Pdf && ParamImp && ParamImp->PdfMentions())
        return std::make_unique<TFrmEFacturesAV_IMPPDF>(owner, d.Entete(), d.Options(), d.TaxeSejour(),
                                                        avoir.Remboursement(), noirEtBlanc, *MdBaseFactDev);
    return std::make_unique<TFrmEFacturesAV_PDF>(owner, d.Entete(), d.Options(), d.TaxeSejour(), avoir.Remboursement(),
                                                 noirEtBlanc, *MdBaseFactDev);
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
}
