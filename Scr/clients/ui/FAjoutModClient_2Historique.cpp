// The pages of the client card that show what the business already has with the client: the
// history of documents and payments, the attached documents and the loyalty points.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/ui/FSelHistoClient.h"
#include "clients/ui/TableauBordClient.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesSysteme.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/FAideBase.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/VclDerivControles.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/data/StoredProc.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

using namespace FicheClient;

namespace {

// An attached file may be opened when it is a plain document: an existing regular file, neither
// a program nor a desktop launcher.
bool FichierOuvrable(const QFileInfo& f) {
    if (!f.exists() || !f.isFile() || f.isSymLink())
        return false;
    const QString ext = f.suffix().toLower();
    static const QStringList executables = {
        QStringLiteral("desktop"),  QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"),
        QStringLiteral("com"),      QStringLiteral("msi"), QStringLiteral("sh"),  QStringLiteral("run"),
        QStringLiteral("appimage"), QStringLiteral("jar"), QStringLiteral("lnk"), QStringLiteral("scr"),
        QStringLiteral("ps1"),      QStringLiteral("vbs")};
    return !f.isExecutable() && !executables.contains(ext);
}

// The folders the program keeps documents in: an attached file is deleted only inside them.
QStringList DossiersDocuments() {
    QStringList dossiers = {WorkFolder::path()};
    if (ParamChem) {
        for (const QString* d :
             {&ParamChem->WChemDevis(), &ParamChem->WChemFacture(), &ParamChem->WChemAvoir(),
              &ParamChem->WChemAcompte(), &ParamChem->WChemAAcompte(), &ParamChem->WChemResultat(),
              &ParamChem->WChemContact(), &ParamChem->WChemBdC(), &ParamChem->WChemBdcFou(),
              &ParamChem->WChemExportXls(), &ParamChem->WChemContrat()})
            if (!d->trimmed().isEmpty())
                dossiers << *d;
    }
    return dossiers;
}

bool DansDossiersDocuments(const QFileInfo& f) {
    const QString chemin = f.canonicalFilePath();
    if (chemin.isEmpty())
        return false;
    for (const QString& d : DossiersDocuments()) {
        const QString racine = QFileInfo(d).canonicalFilePath();
        if (!racine.isEmpty() && chemin.startsWith(racine + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace

void TFrmAjoutModClient_2::relierHistorique() {
    connect(BtnHistoPeriode, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnHistoPeriodeClick);
    connect(GrdHistorique, &QTableView::clicked, this,
            [this] { actualiserNavigation(NavHistorique, factClient()); });
    connect(BtnVisualiser, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnVisualiserClick);
    connect(BtnSupprimerDoc, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnSupprimerDocClick);
    connect(GrdDocuments, &QTableView::clicked, this, [this] { ActualiserBoutonsDocuments(); });
    for (QLineEdit* e : {static_cast<QLineEdit*>(EdRechTypeDoc), static_cast<QLineEdit*>(EdRechLibelleDoc)})
        connect(e, &QLineEdit::textChanged, this, [this] { FiltrerDocuments(); });
    connect(GrdFidelite, &QTableView::clicked, this, [this] { ActualiserBoutonsFidelite(); });
    // The history's buttons follow its computation; scanning, attaching and the note's report
    // come with the windows of their own subsystems: until then their buttons show and stay off.
    for (QPushButton* b :
         {BtnImprimerHisto, BtnApercu, BtnHistoPeriode, BtnNumeriser, BtnRattacher, BtnImprimerNote})
        b->setEnabled(false);
    // Legal categories and origins are added in windows still to come; payment modes once their
    // window is there.
    BtnAjoutCatJur->setEnabled(false);
    BtnAjoutOrigine->setEnabled(false);
    BtnAjoutModePaiement->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModPai")));
}

// --- history

void TFrmAjoutModClient_2::AfficherPeriode() {
    const bool tout = FDateDebHisto.date() == DebutHistoriqueComplet().date();
    LblTitreImpayes->setVisible(FImpayesSeuls);
    if (tout) {
        LblPeriode->setText(QStringLiteral("Période de visualisation : Toutes"));
    } else {
        LblPeriode->setText(QStringLiteral("Liste des documents && règlements du ")
                                .replace(QStringLiteral("&&"), QStringLiteral("&")));
        LblDateDeb->setText(FDateDebHisto.date().toString(QStringLiteral("dd/MM/yyyy")));
        LblDateFin->setText(FDateFinHisto.date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    for (QLabel* l : {LblDateDeb, LblAu, LblDateFin})
        l->setVisible(!tout);
}

void TFrmAjoutModClient_2::AfficherHistorique() {
    const bool historique = calculerHistorique();
    BtnHistoPeriode->setEnabled(historique);
}

bool TFrmAjoutModClient_2::calculerHistorique() {
    bool historique = false;
    DataAware::Guarded([&] {
        historique = md_->HistoriqueClient(TexteChamp(*md_->TblClient, "CLI_CODE"), FDateDebHisto,
                                           FDateFinHisto, FImpayesSeuls, FSoldeHisto);
    });
    // The in-memory rows are made by the first computation.
    dsFactClient_->SetDataSet(md_->CdsFactClient);
    if (md_->CdsTablBord)
        AfficherTableauBordClient(PnlTableauBord, *md_->CdsTablBord);
    LblSoldeHisto->setText(core::formatFloat(kFormatSolde, FSoldeHisto));
    ActualiserBoutonsHistorique(historique);
    return historique;
}

void TFrmAjoutModClient_2::ActualiserBoutonsHistorique(bool historique) {
    TDataSet* docs = factClient();
    actualiserNavigation(NavHistorique, docs);
    const bool ligne = historique && docs && docs->Active() && !docs->IsEmpty();
    // The report and the previews are there once their layouts are.
    BtnImprimerHisto->setEnabled(historique && ImpressionHistoClientDisponible());
    BtnApercu->setEnabled(ligne && ApercuDocumentDisponible(TexteChamp(*docs, "DF_TYPE")));
}

void TFrmAjoutModClient_2::BtnHistoPeriodeClick() {
    const std::optional<TPeriodeHistoClient> periode = SelectPeriodeHistoClient(this);
    if (!periode)
        return;
    FDateDebHisto = periode->Debut;
    FDateFinHisto = periode->Fin;
    FImpayesSeuls = periode->NonReglees;
    AfficherPeriode();
    calculerHistorique();
}

void TFrmAjoutModClient_2::BtnImprimerHistoClick() {
    // The report takes the delivery address as it is stored.
    Refreshe(*md_->TblCliAdr, {QStringLiteral("CLI_CODE")});
    ImprimerHistoClient(this, {TexteChamp(*md_->TblClient, "CLI_CODE"),
                               TexteChamp(*md_->TblClient, "CLI_RAISOC"), FDateDebHisto, FDateFinHisto,
                               FImpayesSeuls, FSoldeHisto, md_->CdsFactClient, md_->CdsTablBord});
}

void TFrmAjoutModClient_2::BtnApercuClick() {
    TDataSet* docs = factClient();
    if (!docs || !docs->Active() || docs->IsEmpty())
        return;
    const TDocumentApercu document{TexteChamp(*docs, "DF_NUM"), TexteChamp(*docs, "DF_TYPE"),
                                   docs->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                                   TexteChamp(*md_->TblClient, "CLI_CODE")};
    if (!ApercuDocumentDisponible(document.DfType))
        return;
    const QString& t = document.DfType;
    if (t == u"FA" || t == u"DV" || t == u"BC" || t == u"AV") {
        HistoriqueModuleClient(*md_).PreparerLignesApercu(document.DfNum, t);
        WTypeDoc = t;
    }
    AfficherApercuDocument(this, document);
}

// --- documents

void TFrmAjoutModClient_2::FiltrerDocuments() {
    TSQuery& q = *md_->QrDocuments;
    QString conditions;
    const QString type = EdRechTypeDoc->text().trimmed();
    const QString libelle = EdRechLibelleDoc->text().trimmed();
    if (!type.isEmpty())
        conditions += QStringLiteral("AND UPPER(D.TYPE_DOC) LIKE :TYPE_DOC ESCAPE '!' ");
    if (!libelle.isEmpty())
        conditions += QStringLiteral("AND LOWER(D.LIBELLE) LIKE :LIBELLE ESCAPE '!' ");
    q.Close();
    q.SetSQL(AvecConditions(FSqlDocuments, conditions));
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(TexteChamp(*md_->TblClient, "CLI_CODE"));
    if (!type.isEmpty())
        q.ParamByName(QStringLiteral("TYPE_DOC")).SetAsString(MotifContient(EdRechTypeDoc->text().toUpper()));
    if (!libelle.isEmpty())
        q.ParamByName(QStringLiteral("LIBELLE"))
            .SetAsString(MotifContient(EdRechLibelleDoc->text().toLower()));
    q.Open();
    ActualiserBoutonsDocuments();
}

void TFrmAjoutModClient_2::ActualiserBoutonsDocuments() {
    TDataSet* ds = md_->QrDocuments;
    actualiserNavigation(NavDocuments, ds);
    const bool documents = ds->Active() && !ds->IsEmpty();
    BtnVisualiser->setEnabled(documents);
    BtnSupprimerDoc->setEnabled(documents);
}

void TFrmAjoutModClient_2::BtnVisualiserClick() {
    TDataSet& q = *md_->QrDocuments;
    if (q.IsEmpty())
        return;
    const QFileInfo f(TexteChamp(q, "CHEMIN") + TexteChamp(q, "FICHIER"));
    if (!f.exists()) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         MessageErreurSysteme(2));
        return;
    }
    if (!FichierOuvrable(f)) {
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         QStringLiteral("Ce fichier n'est pas un document : il n'est pas ouvert"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(f.absoluteFilePath())))
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                         MessageErreurSysteme());
}

void TFrmAjoutModClient_2::BtnSupprimerDocClick() {
    TSQuery& q = *md_->QrDocuments;
    if (q.IsEmpty())
        return;
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de ce document ?"), QString()))
        return;
    const QFileInfo fichier(TexteChamp(q, "CHEMIN") + TexteChamp(q, "FICHIER"));
    try {
        q.Delete();
        if (!Enregistrer(MdBaseFactDev->DbFactDev(), {&q}))
            throw EAbort();
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        FiltrerDocuments();
        return;
    }
    Refreshe(q, {QStringLiteral("ID")});
    ActualiserBoutonsDocuments();
    if (!MessageDlgInfoAsk(QStringLiteral("Souhaitez-vous supprimer le fichier associé ?"), QString()))
        return;
    // Only a file the program keeps: a row may name any file of the computer.
    if (!fichier.exists() || !DansDossiersDocuments(fichier) || !QFile::remove(fichier.absoluteFilePath()))
        MessageDlgErreur(QStringLiteral("Suppression du fichier impossible"));
}

// --- loyalty

void TFrmAjoutModClient_2::ActualiserBoutonsFidelite() {
    actualiserNavigation(NavFidelite, md_->QrFidClient);
}

void TFrmAjoutModClient_2::ChargerFidelite() {
    ActualiserBoutonsFidelite();
    QLabel* const chiffres[] = {LblFactTotal,  LblPointsTotal,  LblMontantTotal,
                                LblFactDroits, LblPointsDroits, LblMontantDroits};
    for (QLabel* l : chiffres)
        l->setText(QStringLiteral("-"));
    // Without a rule in force the points are not counted.
    if (ParamFid && (ParamFid->FidActif1() || ParamFid->FidActif2())) {
        DataAware::Guarded([&] {
            const int limite = ParamFid->FidActif2() ? ParamFid->FidNbFactures2() : 9999;
            const auto r = Bdd::CALCUL_POINTS_FID({.CLI_CODE = TexteChamp(*md_->TblClient, "CLI_CODE"),
                                                   .DF_NUM = QString(),
                                                   .NOMBRE_LIMIT = limite});
            if (r.NB_FACTURES_TOTAL <= 0)
                return;
            LblFactTotal->setText(QString::number(r.NB_FACTURES_TOTAL));
            LblPointsTotal->setText(QString::number(r.NB_POINTS_TOTAL));
            LblMontantTotal->setText(core::formatFloat(kFormatMontantFid, r.MONTANT_TOTAL));
            LblFactDroits->setText(QString::number(r.NB_FACTURES_DROITS));
            LblPointsDroits->setText(QString::number(r.NB_POINTS_DROITS));
            LblMontantDroits->setText(core::formatFloat(kFormatMontantFid, r.MONTANT_DROITS));
        });
    }
    Refreshe(*md_->QrFidClient, {QStringLiteral("DF_NUM")});
    ActualiserBoutonsFidelite();
}
