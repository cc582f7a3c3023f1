#include "printing/other/SortiesBdcFournisseur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/ExporterPDF.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "printing/other/FEBdCFournisseur.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/FEdition.h"
#include "printing/ui/FImpAperBdC.h"
#include "purchases/core/MBdcFournisseur.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamImp.h"

#include <QDate>
#include <QStringList>

namespace {

const QString kSbType = QStringLiteral("CF");

QString sbTexte(TDataSet& ds, const char* colonne) {
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

std::unique_ptr<TFrmEBdCFournisseur> sbEdition(const TBdcEdition& bdc, bool noirEtBlanc) {
    return std::make_unique<TFrmEBdCFournisseur>(nullptr, bdc.Entete(), bdc.Livraison(), noirEtBlanc,
                                                 *MdBaseFactDev);
}

ConstructeurPdf sbPdf(std::shared_ptr<TBdcEdition> bdc) {
    return [bdc] {
        std::unique_ptr<TFrmEBdCFournisseur> e = sbEdition(*bdc, ParamImp && ParamImp->PdfNoirEtBlanc());
        rpt::Report* r = e->QRFactDev;
        return EditionConstruite{std::move(e), r};
    };
}

void sbApercu(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSbType);
    auto bdc = std::make_shared<TBdcEdition>(d.DfNum, *MdBaseFactDev);
    std::unique_ptr<TFrmEBdCFournisseur> edition = sbEdition(*bdc, noirEtBlanc);
    PrevisualiserDocument(*edition->QRFactDev, bdc->Numero(), sbPdf(bdc), parent);
}

void sbImpression(QWidget* parent, const TDocumentApercu& d, bool noirEtBlanc) {
    TypeCourantEdition type(kSbType);
    TBdcEdition bdc(d.DfNum, *MdBaseFactDev);
    std::unique_ptr<TFrmEBdCFournisseur> edition = sbEdition(bdc, noirEtBlanc);
    ImprimerEdition(*edition->QRFactDev, [&] { sbApercu(parent, d, noirEtBlanc); });
}

QString sbPdfDocument(const TDocumentApercu& d) {
    TypeCourantEdition type(kSbType);
    TBdcEdition bdc(d.DfNum, *MdBaseFactDev);
    std::unique_ptr<TFrmEBdCFournisseur> edition = sbEdition(bdc, ParamImp && ParamImp->PdfNoirEtBlanc());
    return GenererPDFDocument(kSbType, bdc.Numero(), *edition->QRFactDev);
}

void sbMail(QWidget*, const TDocumentApercu& d) {
    QString chemin, sujet;
    QStringList adresses;
    {
        HourglassGuard sablier;
        TypeCourantEdition type(kSbType);
        TBdcEdition bdc(d.DfNum, *MdBaseFactDev);
        std::unique_ptr<TFrmEBdCFournisseur> edition = sbEdition(bdc, ParamImp && ParamImp->PdfNoirEtBlanc());
        chemin = GenererPDFDocument(kSbType, bdc.Numero(), *edition->QRFactDev);
        sujet = QStringLiteral("[") + (ParamEnt ? ParamEnt->EntRaisoc() : QString()) +
                QStringLiteral("] - Bon de commande fournisseur N°") + bdc.Numero() + QStringLiteral(" - ") +
                sbTexte(bdc.Entete(), "DF_REF");
        TSQuery& contacts = *bdc.Module().QrFouMail;
        contacts.Close();
        contacts.ParamByName(QStringLiteral("FOU_CODE")).SetAsString(sbTexte(bdc.Entete(), "FOU_CODE"));
        contacts.Open();
        for (contacts.First(); !contacts.Eof(); contacts.Next())
            adresses << contacts.FieldByName(QStringLiteral("FOU_MAIL")).AsString().trimmed();
        contacts.Close();
        adresses.removeAll(QString());
    }
    if (chemin.isEmpty())
        return; // the user cancelled the pick of the file the PDF printer made
    if (adresses.isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucun contact avec une adresse mail renseignée existe pour ce "
                           "fournisseur, <B>envoi du bon de commande par mail impossible</B> !"));
        return;
    }
    EnvoyerPdfDocument(adresses, sujet, chemin, d.DfNum);
}

void sbChoix(QWidget* parent, const TDocumentApercu& d) {
    const std::optional<TChoixImpression> choix = ChoixImpressionBdC(parent);
    if (!choix)
        return;
    if (choix->Choix == 1)
        sbApercu(parent, d, choix->NoirEtBlanc);
    else
        sbImpression(parent, d, choix->NoirEtBlanc);
    if (choix->EnvoiMail)
        sbMail(parent, d);
}

} // namespace

TBdcEdition::TBdcEdition(const QString& dfNum, TMdBaseFactDev& central) : numero_(dfNum) {
    (void)central;
    md_ = std::make_unique<TMdBdcFournisseur>();
    md_->OuvrirListe(QDate(1900, 1, 1), QDate(9999, 12, 30), {QStringLiteral("B.DF_NUM = :NUM_EDITION")},
                     {{QStringLiteral("NUM_EDITION"), dfNum}});
    if (md_->TblBdc->IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Le bon de commande fournisseur %1 n'existe plus : il ne peut pas être imprimé.")
                .arg(dfNum));
    md_->ChargerLignesBdc();
    md_->ChargerLignesEdition();
    TSQuery& liv = *md_->TblBdcLIV;
    liv.Close();
    liv.ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    liv.Open();
    // the header with our customer number at the supplier
    auto entete = std::make_unique<TSQuery>();
    entete->SetSQL(QStringLiteral("SELECT B.*, F.NUM_CLIENT FROM FOU_BDC B LEFT OUTER JOIN FOURNISSEUR F "
                                  "ON F.FOU_CODE = B.FOU_CODE WHERE B.DF_NUM = :DF_NUM"));
    entete->ParamByName(QStringLiteral("DF_NUM")).SetAsString(dfNum);
    entete->Open();
    entete_ = std::move(entete);
}

TBdcEdition::~TBdcEdition() = default;

TDataSet& TBdcEdition::Entete() const {
    return *entete_;
}

TDataSet& TBdcEdition::Livraison() const {
    return *md_->TblBdcLIV;
}

void InstallerSortiesBdcFournisseur() {
    TSortiesDocument s;
    s.Apercu = [](QWidget* parent, const TDocumentApercu& d) {
        sbApercu(parent, d, ParamImp && ParamImp->ImpNoirEtBlanc());
    };
    s.Impression = sbImpression;
    s.Pdf = sbPdfDocument;
    s.Mail = sbMail;
    s.Choix = sbChoix;
    EnregistrerSortiesDocument(kSbType, std::move(s));
}
