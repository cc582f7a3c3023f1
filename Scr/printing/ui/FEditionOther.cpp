#include "printing/ui/FEditionOther.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/report/Report.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QHash>

namespace {

QHash<QString, TEtatPdf>& eoTable() {
    static QHash<QString, TEtatPdf> table;
    return table;
}

} // namespace

void EnregistrerEtatPdf(const QString& codeEtat, TEtatPdf etat) {
    if (!etat.Construire)
        eoTable().remove(codeEtat);
    else
        eoTable().insert(codeEtat, std::move(etat));
}

bool EtatPdfDisponible(const QString& codeEtat) {
    return eoTable().contains(codeEtat);
}

TFrmEditionOther::TFrmEditionOther(const rpt::PreparedReport* pages, TValeursEtat valeurs, QWidget* parent)
    : rpt::PreviewWindow(pages, parent), valeurs_(std::move(valeurs)) {
    setObjectName(QStringLiteral("FrmEditionOther"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TFrmEditionOther::showEvent(QShowEvent* e) {
    rpt::PreviewWindow::showEvent(e);
    AfficherHint(*this, ParamGene->AppBulleAide());
}

QString TFrmEditionOther::ExporterPdf() {
    // A copy: a builder may register again while it runs.
    const TEtatPdf etat = eoTable().value(valeurs_.CodeEtat);
    const QString nom = etat.NomFichier ? etat.NomFichier(valeurs_) : QString();
    if (!etat.Construire || nom.isEmpty()) {
        MessageDlgErreur(kExportPdfIndisponible);
        return {};
    }
    HourglassGuard sablier;
    EditionConstruite edition = etat.Construire(this, valeurs_, ParamImp->PdfNoirEtBlanc());
    if (!edition.report) {
        MessageDlgErreur(kExportPdfIndisponible);
        return {};
    }
    rpt::Report& report = *edition.report;
    // The twin lives as long as the window: its report may be read again by the next press.
    if (edition.edition) {
        auto* gardees = findChild<QObject*>(QStringLiteral("EditionsPdf"));
        if (!gardees) {
            gardees = new QObject(this);
            gardees->setObjectName(QStringLiteral("EditionsPdf"));
        }
        edition.edition.release()->setParent(gardees);
    }
    return ExporterPDFResultat(report, nom, etat.Regle == NomFichierEtat::Unique);
}

void TFrmEditionOther::BtnPDFClick() {
    const QString chemin = ExporterPdf();
    if (!chemin.isEmpty())
        MessageDlgInfo(QStringLiteral("La génération du fichier ") + chemin +
                       QStringLiteral(" a été effectué"));
}

bool PrevisualiserValeurs(rpt::Report& report, TValeursEtat valeurs, QWidget* parent) {
    valeurs.Apercu = &report;
    {
        HourglassGuard sablier;
        report.prepare();
        WNbPages = report.pageCount();
        report.prepare();
    }
    TFrmEditionOther fenetre(&report.prepared(), std::move(valeurs), parent);
    fenetre.exec();
    fenetre.preview()->setPrepared(nullptr);
    return true;
}

bool PrevisualiserEtat(rpt::Report& report, const QString& codeEtat, const QString& texte,
                       const QDateTime& debut, const QDateTime& fin, std::any donnees, QWidget* parent) {
    TValeursEtat v;
    v.CodeEtat = codeEtat;
    v.Texte = texte;
    v.DateDebut = debut;
    v.DateFin = fin;
    v.Donnees = std::move(donnees);
    return PrevisualiserValeurs(report, std::move(v), parent);
}

bool PrevisualiserLivre(rpt::Report& report, const QString& codeEtat, const QString& texte,
                        const QDateTime& debut, const QDateTime& fin, double montantInitial,
                        double montantTotal, std::any donnees, QWidget* parent) {
    TValeursEtat v;
    v.CodeEtat = codeEtat;
    v.Texte = texte;
    v.DateDebut = debut;
    v.DateFin = fin;
    v.MontantInitial = montantInitial;
    v.MontantTotal = montantTotal;
    v.Donnees = std::move(donnees);
    return PrevisualiserValeurs(report, std::move(v), parent);
}

bool PrevisualiserEtatCA(rpt::Report& report, const QString& codeEtat, const QString& debutTexte,
                         const QString& finTexte, const QString& texteCA, int typeCA, std::any donnees,
                         QWidget* parent) {
    TValeursEtat v;
    v.CodeEtat = codeEtat;
    v.DateDebutTexte = debutTexte;
    v.DateFinTexte = finTexte;
    v.TexteCA = texteCA;
    v.TypeCA = typeCA;
    v.Donnees = std::move(donnees);
    return PrevisualiserValeurs(report, std::move(v), parent);
}

bool PrevisualiserHistoClient(rpt::Report& report, const QString& codeEtat, const QString& texte,
                              const QDateTime& debut, const QDateTime& fin, const QString& codeClient,
                              const QString& raisonSociale, bool enAttente, double solde, std::any donnees,
                              QWidget* parent) {
    TValeursEtat v;
    v.CodeEtat = codeEtat;
    v.Texte = texte;
    v.DateDebut = debut;
    v.DateFin = fin;
    v.CodeClient = codeClient;
    v.RaisonSociale = raisonSociale;
    v.EnAttente = enAttente;
    v.Solde = solde;
    v.Donnees = std::move(donnees);
    return PrevisualiserValeurs(report, std::move(v), parent);
}

void SortirEtat(rpt::Report& report, int choix, TValeursEtat valeurs, QWidget* parent) {
    if (choix == 1)
        PrevisualiserValeurs(report, std::move(valeurs), parent);
    else
        ImprimerEdition(report, [&] { PrevisualiserValeurs(report, std::move(valeurs), parent); });
}
