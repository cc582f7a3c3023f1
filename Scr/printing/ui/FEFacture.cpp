#include "printing/ui/FEFacture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesBanques.h"
#include "common/core/UCommun.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "printing/ui/ReponsesEdition.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"

#include <stdexcept>

TFrmEFacture::TFrmEFacture(ClasseEdition classe, QObject* owner, TDataSet& entete, TDataSet& options,
                           TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central)
    : QObject(owner), classe_(classe), central_(&central) {
    setObjectName(NomClasseEdition(classe).mid(1));
    // 1. The design.
    concevoir();
    // 2. The article's web link under each line only when it prints.
    if (!ParamEdt->ImpArtLibCourt()) {
        supprimer({"EdArtLibCourt"});
        if (bandeEnfant_)
            bandeEnfant_->remove();
    }
    // 3. The numbering, header and company rows as they stand now.
    for (const char* q : {"QrPrefixe2", "QrEntreprise"}) {
        TSQuery& r = central_->Requete(QString::fromLatin1(q));
        r.Close();
        r.Open();
    }
    // 4. The PDF twins leave the edition date to their fill; the result is the same.
    if (impression() && !ParamEdt->ImpDateEdition())
        supprimer({"LblEdite"});
    // 5. The rules beside the logo and before the client's address.
    if (!ParamGene->EdtMargeLogo())
        supprimer({"LigneVerticalImg"});
    if (!ParamGene->EdtMargeAdr())
        supprimer({"LigneVerticalAdr"});
    // 6. The document.
    FEntete = &entete;
    FOptions = &options;
    FTaxeSejour = &taxeSejour;
    FClient = &client;
    entete_ = std::make_unique<rpt::DataSetRowSource>(entete);
    // 7. The print job's (and the PDF's) title.
    QRFactDev->setTitle(entete.FieldByName(QStringLiteral("DF_NUM")).AsString());
    // 8. Entity and language: a document of another entity prints in French with its footer.
    const QString entite = entete.FieldByName(QStringLiteral("ENTITE_RAISOC")).AsString();
    const QString societe = central_->Requete(QStringLiteral("QrEntreprise"))
                                .FieldByName(QStringLiteral("ENT_RAISOC"))
                                .AsString();
    if (!entite.isEmpty() && entite != societe) {
        ChargerPiedDocument(true, entite);
        TraduireDocument(false, true, QStringLiteral("FR"));
    } else {
        ChargerPiedDocument(false, QString());
        if (!ParamGene->MultiLingue()) {
            TraduireDocument(false, false, QStringLiteral("FR"));
        } else {
            TSQuery& langues = central_->Requete(QStringLiteral("QrRechLangue"));
            langues.Close();
            langues.Open();
            int lignes = 0;
            QString code;
            for (langues.First(); !langues.Eof() && lignes < 2; langues.Next()) {
                if (lignes == 0)
                    code = langues.FieldByName(QStringLiteral("CODE_LANG")).AsString();
                ++lignes;
            }
            if (lignes == 0)
                TraduireDocument(false, false, QStringLiteral("FR"));
            else if (lignes == 1)
                TraduireDocument(true, false, code);
            else if (ChoixLangueEdition(code))
                TraduireDocument(true, false, code);
            else
                TraduireDocument(false, false, QStringLiteral("FR"));
        }
    }
    // 9-11. Black and white, and the colour of the document type.
    FNoirEtBlanc = noirEtBlanc;
    const bool deLEntite = ParamEntite && ParamEntite->Existe();
    const QString t = type();
    if (t == QLatin1String("FA"))
        FCouleurDoc = deLEntite ? ParamEntite->CouleurFact() : ParamGene->CouleurFact();
    else if (t == QLatin1String("DV"))
        FCouleurDoc = deLEntite ? ParamEntite->CouleurDev() : ParamGene->CouleurDev();
    else if (t == QLatin1String("AV"))
        FCouleurDoc = deLEntite ? ParamEntite->CouleurAav() : ParamGene->CouleurAav();
    else if (t == QLatin1String("BC"))
        FCouleurDoc = deLEntite ? ParamEntite->CouleurBdc() : ParamGene->CouleurBdc();
    if (!impression())
        FCouleurTexte = CouleurTexteSurFond(FCouleurDoc);

    lignes_ = std::make_unique<rpt::DataSetRowSource>(central_->Cds(QStringLiteral("CdsLigFact")));
    QRFactDev->setRowSource(lignes_.get());
    QRFactDev->setBeforeFirstPreparation([this](rpt::Report&) { ChoisirCompte(); });
    QRFactDev->setBeforePrint([this](rpt::Report&) { QRFactDevBeforePrint(); });
}

TFrmEFacture::~TFrmEFacture() = default;

// --- controls by name

rpt::Element* TFrmEFacture::Controle(const QString& nom) const {
    return cadre_.Controle(nom);
}

rpt::Band* TFrmEFacture::Bande(const QString& nom) const {
    return QRFactDev->band(nom);
}

rpt::Label* TFrmEFacture::L(const char* nom) const {
    return cadre_.L(nom);
}

rpt::Shape* TFrmEFacture::S(const char* nom) const {
    return cadre_.S(nom);
}

rpt::RichText* TFrmEFacture::R(const char* nom) const {
    return cadre_.R(nom);
}

rpt::Image* TFrmEFacture::I(const char* nom) const {
    return cadre_.I(nom);
}

rpt::DataText* TFrmEFacture::D(const char* nom) const {
    return cadre_.D(nom);
}

void TFrmEFacture::supprimer(std::initializer_list<const char*> noms) {
    cadre_.supprimer(noms);
}

QString TFrmEFacture::type() const {
    return WTypeDoc;
}

QString TFrmEFacture::champ(const char* nom) const {
    return FEntete->FieldByName(QString::fromLatin1(nom)).AsString();
}

double TFrmEFacture::reel(const TDataSet* ds, const char* nom) const {
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const TField* f = ds->FindField(QString::fromLatin1(nom));
    return f ? f->AsFloat() : 0;
}

// --- the fill

void TFrmEFacture::QRFactDevBeforePrint() {
    remplirEntete();
    remplirRecapitulatif();
    remplirModalites();
}

void TFrmEFacture::ChoisirCompte() {
    compteChoisi_ = true;
    compte_.reset();
    // Only a transfer invoice whose bank details print names an account.
    if (type() != QLatin1String("FA") || !ParamEdt->ImpVirement())
        return;
    TSQuery& pf = central_->Requete(QStringLiteral("QrTypePaiementFact"));
    pf.Close();
    pf.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ("CLI_CODE"));
    pf.ParamByName(QStringLiteral("DF_NUM")).SetAsString(champ("DF_NUM"));
    pf.Open();
    if (pf.IsEmpty() ||
        pf.FieldByName(QStringLiteral("PAIEMENT")).AsString().toUpper() != QLatin1String("VIREMENT"))
        return;
    compte_ = CompteVirementDocument(*central_, QString());
}
