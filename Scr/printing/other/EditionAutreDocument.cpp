#include "printing/other/EditionAutreDocument.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"

EditionAutreDocument::EditionAutreDocument(Variant variant, QObject* owner, TMdBaseFactDev& central,
                                           const char* nomImpression, const char* nomPdf,
                                           const char* nomImpPdf)
    : QObject(owner), variant_(variant), central_(&central) {
    setObjectName(QString::fromLatin1(variant == Variant::Print     ? nomImpression
                                      : variant == Variant::PdfTwin ? nomPdf
                                                                    : nomImpPdf));
}

EditionAutreDocument::~EditionAutreDocument() = default;

rpt::Band* EditionAutreDocument::Bande(const QString& nom) const {
    return cadre_.report()->band(nom);
}

QColor EditionAutreDocument::couleurFond() const {
    return FNoirEtBlanc ? QColor(Qt::white) : rpt::fromTColor(FCouleurDocument);
}

QColor EditionAutreDocument::couleurTexteFond() const {
    return FNoirEtBlanc ? QColor(Qt::black) : rpt::fromTColor(FCouleurTexte);
}

QString EditionAutreDocument::champ(const char* nom) const {
    return ChampTexte(FQrEntete, nom);
}

void EditionAutreDocument::lierEntete(TDataSet& entete, const char* colonneTitre) {
    FQrEntete = &entete;
    sourceEntete_ = std::make_unique<rpt::DataSetRowSource>(entete);
    cadre_.report()->setTitle(champ(colonneTitre));
}

void EditionAutreDocument::choisirLangueEtCouleurs(bool noirEtBlanc,
                                                   TColor (TParamEntite::*couleurEntite)() const,
                                                   TColor (TParamGeneraux::*couleurGenerale)() const) {
    QString code;
    const bool traduit = ChoisirEntiteLangue(*central_, champ("ENTITE_RAISOC"), code);
    ChargerLibellesLangue(traduit, code);
    FNoirEtBlanc = noirEtBlanc;
    FCouleurDocument = ParamEntite && ParamEntite->Existe() ? ((*ParamEntite).*couleurEntite)()
                                                            : (ParamGene->*couleurGenerale)();
    FCouleurTexte = CouleurTexteSurFond(FCouleurDocument);
}

void EditionAutreDocument::lireImmatriculation(const TDataSet& langue, bool traduit) {
    const MentionsImmatriculation m =
        LireMentionsImmatriculation(*central_, langue, traduit, impression() && ParamEdt->PreImprime());
    FMentionRcs = m.rcs;
    FMentionRm = m.rm;
    FMentionRcsRm = m.rcsRm;
    FAvecImmatriculation = m.avecNumero;
}

void EditionAutreDocument::lireSiret(bool jumellePdf) {
    FTexteSiret = TexteMentionSiret(ParamEnt ? ParamEnt->EntSiret() : QString(),
                                    ParamEnt ? ParamEnt->EntNaf() : QString(), jumellePdf);
}

void EditionAutreDocument::placerPiedSansCoupon(bool assurance, const QString& ligneSiret) {
    PlacerPiedSansCoupon(cadre_, *bandePied_, assurance, FAvecImmatriculation, ligneSiret, FLibNumContrat,
                         FLibCouvGeo);
}

QString LangueDocument::tr(const char* colonne, const QString& francais) const {
    return traduit ? ChampTexte(&langue, colonne) : francais;
}

QString LangueDocument::obligatoire(const char* colonne, const QString& francais) const {
    const QString t = tr(colonne, francais);
    return t.trimmed().isEmpty() ? francais : t;
}

void LangueDocument::ecrire(const char* nom, const QString& texte) const {
    if (rpt::Label* l = cadre.L(nom))
        l->setText(texte);
}

void LangueDocument::traduire(const char* nom, const char* colonne) const {
    if (traduit)
        ecrire(nom, ChampTexte(&langue, colonne));
}
